// CD audio's open and close, the drive search by volume label and the
// ready query.
#include <cstdlib>
#include <cstring>
#include "game/sound/cda.h"
#include "game/sound/cda_intern.h"
#include "game/sound/cda_mm.h"
#include "platform/plt_drive.h"
#include "platform/plt_file.h"
#include "platform/plt_window.h"

CdAudioState* g_CdAudio = nullptr;

// Letters folded as the system compares volume names.
static bool cda_SameLabel(const char* a, const char* b) { return PLT_NameEqualNoCase(a, b); }

// Takes the first match in letter order. On failure root is left as it was, which is why CDA_Open
// passes the name only after a 0.
int CDA_FindDriveByLabel(char* root, const char* label) {
  if (!root || !label) return CDA_NOT_READY;
  char name[256];
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const char drive[3] = {letter, ':', 0};
    if (PLT_GetDriveType(drive) != PLT_DRIVE_CDROM) continue;
    if (!PLT_GetVolumeName(drive, name, sizeof name)) continue;
    if (!cda_SameLabel(name, label)) continue;
    memcpy(root, drive, sizeof drive);
    return 0;
  }
  return CDA_NOT_READY;
}

int CDA_IsReady() {
  CdAudioState* cd = g_CdAudio;
  if (!cd) return CDA_NOT_READY;
  MCI_STATUS_PARMS status = {};
  status.dwCallback = (DWORD_PTR)cd->window;
  status.dwItem = MCI_STATUS_READY;
  // A failed query and a device that answers not ready give the caller the same code.
  if (mciSendCommandA(cd->device, MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status) != 0) return CDA_NOT_READY;
  return status.dwReturn ? 0 : CDA_NOT_READY;
}

int CDA_Open(PltWindow window, const char* volumeLabel) {
  // A second open first tears down the earlier record, with its timer, device and mixer.
  if (g_CdAudio) CDA_Close();
  CdAudioState* cd = (CdAudioState*)calloc(1, sizeof(CdAudioState));
  if (!cd) return 0;
  cd->window = window;
  cd->current = CDA_NO_TRACK;
  cd->queued = CDA_NO_TRACK;
  cd->state = CDA_IDLE;
  cd->mixer = nullptr;
  cd->open = 1;
  cd->fadeEnabled = 1;
  cd->loop = 1;
  cd->level = CDA_FULL_LEVEL;
  // Set before the device is opened, because CDA_IsReady and CDA_MixerInit take the record from
  // this global.
  g_CdAudio = cd;

  const char* label = volumeLabel ? volumeLabel : "Audio CD";
  char root[4] = {};
  MCI_OPEN_PARMSA open = {};
  open.dwCallback = (DWORD_PTR)window;
  // With MCI_OPEN_TYPE_ID this field carries a numeric device type in place of a string pointer.
  open.lpstrDeviceType = (const char*)(uintptr_t)MCI_DEVTYPE_CD_AUDIO;
  uint32_t flags = MCI_WAIT | MCI_NOTIFY | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE;
  if (CDA_FindDriveByLabel(root, label) == 0) {
    open.lpstrElementName = root;
    flags |= MCI_OPEN_ELEMENT;
  }
  if (mciSendCommandA(0, MCI_OPEN, flags, (DWORD_PTR)&open) != 0) {
    // The record stays allocated after a failed open; with open at 0, CDA_Close frees it without
    // touching timer, device or mixer.
    cd->open = 0;
    return 0;
  }
  cd->device = open.wDeviceID;
  // In this format positions carry the track number along with minute, second and frame.
  cda_SetTimeFormat(cd, MCI_FORMAT_TMSF);
  if (CDA_IsReady() != 0) {
    MCI_GENERIC_PARMS close = {(DWORD_PTR)window};
    // The device must be closed here, since CDA_Close skips it once open is 0.
    mciSendCommandA(cd->device, MCI_CLOSE, MCI_WAIT, (DWORD_PTR)&close);
    cd->open = 0;
    return 0;
  }
  cda_Stop(cd);
  CDA_MixerInit();
  // Started last, so the timer runs only for a device that is open and ready.
  PLT_SetTimer(window, CDA_TIMER_ID, CDA_TIMER_MS, CDA_TimerProc);
  return 1;
}

void CDA_Close() {
  CdAudioState* cd = g_CdAudio;
  if (!cd) return;
  if (cd->open) {
    // The timer goes first, so the ticks end before the device and the record they work on.
    PLT_KillTimer(cd->window, CDA_TIMER_ID);
    MCI_GENERIC_PARMS g = {(DWORD_PTR)cd->window};
    mciSendCommandA(cd->device, MCI_STOP, MCI_WAIT, (DWORD_PTR)&g);
    mciSendCommandA(cd->device, MCI_CLOSE, MCI_WAIT, (DWORD_PTR)&g);
    // Puts back the full level that an unfinished fade may have lowered.
    cda_SetFade(cd, CDA_FULL_LEVEL);
    if (cd->mixer) mixerClose(cd->mixer);
  }
  // Cleared before the free, so the global does not point at released memory.
  g_CdAudio = nullptr;
  free(cd);
}

void CDA_PollVolume() {}
