// CD audio's plays, seeks, stops, levels and fade-outs.
#include "game/shell/sys_trace.h"
#include "game/sound/cda.h"
#include "game/sound/cda_intern.h"
#include "game/sound/cda_mm.h"
#include "platform/plt_thread.h"

// A TMSF position: track in the low byte, then minutes, seconds, frames.
static uint32_t cda_Tmsf(int track, uint32_t msf) { return ((uint32_t)track & 0xFF) | (msf & 0xFFFFFF) << 8; }

void cda_SetFade(CdAudioState* cd, int level) {
  cd->level = (uint8_t)level;
  YukimoriSetBgmFade((uint32_t)level);
}

// Acts only while a track plays at full level or below it; a running fade keeps its own level and
// an idle device ignores the call. The new state follows from the level, so CDA_FULL_LEVEL itself
// counts as CDA_PLAYING.
void cda_SetVolume(CdAudioState* cd, int level) {
  if (cd->state != CDA_PLAYING && cd->state != CDA_BELOW_FULL) return;
  cda_SetFade(cd, level);
  cd->state = level < CDA_FULL_LEVEL ? CDA_BELOW_FULL : CDA_PLAYING;
}

// The pause and the short wait come before the level is raised, so full level is not set on a
// track that still sounds. Called during a fade, this leaves the level alone, because
// cda_SetVolume returns at once in CDA_FADING.
void cda_Stop(CdAudioState* cd) {
  cd->current = CDA_NO_TRACK;
  MCI_GENERIC_PARMS pause = {(DWORD_PTR)cd->window};
  mciSendCommandA(cd->device, MCI_PAUSE, 0, (DWORD_PTR)&pause);
  PLT_SleepGameThread(10);
  cda_SetVolume(cd, CDA_FULL_LEVEL);
  // Set last, because cda_SetVolume has just written CDA_PLAYING for the full level.
  cd->state = CDA_IDLE;
}

void cda_SetTimeFormat(CdAudioState* cd, uint32_t format) {
  MCI_SET_PARMS set = {};
  set.dwCallback = (DWORD_PTR)cd->window;
  set.dwTimeFormat = format;
  mciSendCommandA(cd->device, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set);
}

int CDA_SeekTrack(int track) {
  CdAudioState* cd = g_CdAudio;
  if (!cd) return CDA_NOT_READY;
  // The length is asked for in minutes, seconds and frames, the three bytes that cda_Tmsf shifts
  // above the track number. TMSF must be back in force before the seek, whose target carries the
  // track.
  cda_SetTimeFormat(cd, MCI_FORMAT_MSF);
  MCI_STATUS_PARMS status = {};
  status.dwCallback = (DWORD_PTR)cd->window;
  status.dwItem = MCI_STATUS_LENGTH;
  status.dwTrack = (uint32_t)track;
  mciSendCommandA(cd->device, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, (DWORD_PTR)&status);
  cd->length = (uint32_t)status.dwReturn;
  cda_SetTimeFormat(cd, MCI_FORMAT_TMSF);
  MCI_SEEK_PARMS seek = {};
  seek.dwCallback = (DWORD_PTR)cd->window;
  seek.dwTo = cda_Tmsf(track, 0);
  return mciSendCommandA(cd->device, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek) ? CDA_SEEK_FAILED : 0;
}

MCIERROR CDA_PlayTrack(int track, int loop) {
  CdAudioState* cd = g_CdAudio;
  if (!cd || !cd->open) return 0;
  cd->loop = (uint8_t)loop;
  if (cd->state == CDA_PLAYING) {
    // The same track plays on undisturbed; just its loop flag has changed.
    if (cd->current == (uint8_t)track) return 0;
    cda_Stop(cd);
  } else if (cd->state == CDA_FADING) {
    // A finished fade leaves the device paused at level 0 in CDA_FADING, so the level must rise
    // before the next track starts.
    cda_SetFade(cd, CDA_FULL_LEVEL);
  }
  cd->current = (uint8_t)track;
  cd->queued = CDA_NO_TRACK;
  // Besides seeking, this stores the track's length and leaves the device in TMSF format; both are
  // needed for the range below.
  CDA_SeekTrack(track);
  MCI_PLAY_PARMS play = {};
  play.dwCallback = (DWORD_PTR)cd->window;
  play.dwFrom = cda_Tmsf(track, 0);
  // The end is the track's own length: track 2 with 3 min 20 s has the length 0x001403, which
  // gives 0x00140302.
  play.dwTo = cda_Tmsf(track, cd->length);
  const MCIERROR result = mciSendCommandA(cd->device, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, (DWORD_PTR)&play);
  cd->state = CDA_PLAYING;
  return result;
}

void CDA_Play(int track, int fade, int loop) {
  SYS_TraceCall("CDA_Play(%d, %d, %d)", track, fade, loop);
  CdAudioState* cd = g_CdAudio;
  if (!cd || !cd->open) return;
  // Stored before the branches, since a queued track gets its loop flag from here when CDA_Tick
  // starts it.
  cd->loop = (uint8_t)loop;
  if (cd->state == CDA_FADING) {
    // The level is restored by hand because cda_Stop does not touch it in CDA_FADING. The state is
    // then CDA_IDLE, so the new track starts without another fade.
    cda_SetFade(cd, CDA_FULL_LEVEL);
    cda_Stop(cd);
  }
  if (fade && cd->fadeEnabled && cd->state == CDA_PLAYING) {
    cd->queued = (uint8_t)track;
    // CDA_Tick takes one step off per call: the level reaches 0 after CDA_FULL_LEVEL ticks, and
    // the tick after that starts the queued track.
    cd->counter = CDA_FULL_LEVEL;
    cd->state = CDA_FADING;
    return;
  }
  CDA_PlayTrack(track, loop);
}

void CDA_Stop() {
  SYS_TraceCall("CDA_Stop()");
  CdAudioState* cd = g_CdAudio;
  if (cd && cd->open) cda_Stop(cd);
}

// A fade needs fading on and a volume control on the CD line or the line-in.
static bool cda_CanFade(const CdAudioState* cd) {
  return cd->fadeEnabled && (cd->cdHasVolume || cd->lineHasVolume);
}

// Returns CDA_FADING_OUT while a fade runs and 0 when there is nothing to wait for, be it an idle
// device or a track stopped at once.
int CDA_FadeOut() {
  SYS_TraceCall("CDA_FadeOut()");
  CdAudioState* cd = g_CdAudio;
  if (!cd || !cd->open || cd->state == CDA_IDLE) return 0;
  if (cd->state == CDA_PLAYING) {
    if (!cda_CanFade(cd)) {
      cda_Stop(cd);
      return 0;
    }
    cd->counter = CDA_FULL_LEVEL;
    cd->state = CDA_FADING;
    cd->queued = CDA_NO_TRACK;
    return CDA_FADING_OUT;
  }
  if (cd->state == CDA_BELOW_FULL) {
    // Below full level the fade starts where the level stands (a stop at
    // once when there is nothing to fade), so that its end comes.
    if (!cda_CanFade(cd) || cd->level == 0) {
      cda_Stop(cd);
      return 0;
    }
    cd->counter = cd->level;
    cd->state = CDA_FADING;
    cd->queued = CDA_NO_TRACK;
    return CDA_FADING_OUT;
  }
  // A fade already under way keeps its counter; dropping the queued track makes it end in silence.
  cd->queued = CDA_NO_TRACK;
  return CDA_FADING_OUT;
}

void CDA_SetVolume(int level) {
  SYS_TraceCall("CDA_SetVolume(%d)", level);
  CdAudioState* cd = g_CdAudio;
  if (cd && cd->open) cda_SetVolume(cd, level);
}

int CDA_GetState() {
  SYS_TraceCall("CDA_GetState()");
  CdAudioState* cd = g_CdAudio;
  return cd && cd->open ? cd->state : 0;
}
