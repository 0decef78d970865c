// CD audio's 50-ms state machine on timer 1: the end of a looping track,
// the steps of a fade-out and the queued track after it.
#include "game/sound/cda.h"
#include "game/sound/cda_intern.h"
#include "game/sound/cda_mm.h"

static uint32_t cda_Mode(CdAudioState* cd) {
  MCI_STATUS_PARMS status = {};
  status.dwCallback = (DWORD_PTR)cd->window;
  status.dwItem = MCI_STATUS_MODE;
  if (mciSendCommandA(cd->device, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status) != 0) return 0;
  return (uint32_t)status.dwReturn;
}

void CDA_Tick() {
  CdAudioState* cd = g_CdAudio;
  if (!cd || !cd->open) return;
  if (cd->state == CDA_PLAYING) {
    if (cda_Mode(cd) == MCI_MODE_PLAY) return;
    if (!cd->loop) {
      cd->state = CDA_IDLE;
      return;
    }
    const int track = cd->queued != CDA_NO_TRACK ? cd->queued : cd->current;
    cda_Stop(cd);
    CDA_PlayTrack(track, cd->loop);
    return;
  }
  if (cd->state != CDA_FADING) return;
  if (cd->counter > 0) {
    --cd->counter;
    cda_SetFade(cd, cd->counter);
    if (cd->counter == 0 || !cd->fadeEnabled) {
      cd->counter = 0;
      cda_Stop(cd);
      cd->state = CDA_FADING;  // paused at level 0
    }
    return;
  }
  if (cd->queued != CDA_NO_TRACK) {
    CDA_PlayTrack(cd->queued, cd->loop);
    return;
  }
  cda_SetFade(cd, CDA_FULL_LEVEL);
  cd->state = CDA_IDLE;
}

void CDA_TimerProc(PltWindow, uint32_t, uintptr_t, uint32_t) { CDA_Tick(); }
