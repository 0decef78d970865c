// cdplay [--rate R] TRACK: plays one track of the emulated CD the way the
// game does, on the fake back end, and writes what the output took.
//
// Run in a folder with music files. The fake output is set to R Hz stereo
// (44100 by default); the game's command sequence for TRACK goes through
// mciSendCommandA (the open and the play carry the tool's window, whose
// thread has the main queue); then the tool pulls the output and moves
// the scripted clock in 10-ms steps until the mode is no longer playing,
// and 200 ms more. The capture goes to standard output as s16le; standard
// error gets "length MM:SS:FF" (the MSF answer), one "notify WPARAM LPARAM"
// per MM_MCINOTIFY, and "wakeups N" and "mode N" at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "bgmlink/bgm_forward.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_mm.h"
#include "platform/plt_sound.h"
#include "platform/plt_window.h"

extern "C" MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);

namespace {

int Usage() {
  fprintf(stderr, "usage: cdplay [--rate R] TRACK\n");
  return 2;
}

PltLResult CdPlayProc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

int g_Wakeups = 0;
PltWindow g_Window = nullptr;

// Takes every waiting message: MM_MCINOTIFY to the window is reported,
// the thread's wake-ups are counted.
void DrainMessages() {
  PltMessage m;
  while (PLT_PeekMessage(&m)) {
    if (!PLT_GetMessage(&m)) return;
    if (m.message == MM_MCINOTIFY && m.window == g_Window)
      fprintf(stderr, "notify %lu %ld\n", (unsigned long)m.wParam, (long)m.lParam);
    else if (m.message == PLT_WM_USER && !m.window)
      ++g_Wakeups;
  }
}

MCIERROR SetFormat(MCIDEVICEID id, uint32_t format) {
  MCI_SET_PARMS set = {};
  set.dwCallback = (DWORD_PTR)g_Window;
  set.dwTimeFormat = format;
  return mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set);
}

uint32_t Status(MCIDEVICEID id, uint32_t item, uint32_t flags = 0, uint32_t track = 0) {
  MCI_STATUS_PARMS st = {};
  st.dwCallback = (DWORD_PTR)g_Window;
  st.dwItem = item;
  st.dwTrack = track;
  mciSendCommandA(id, MCI_STATUS, MCI_STATUS_ITEM | flags, (DWORD_PTR)&st);
  return (uint32_t)st.dwReturn;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t rate = 44100;
  int track = 0;
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "--rate") && i + 1 < argc) {
      char* end = nullptr;
      const long r = strtol(argv[++i], &end, 10);
      if (!end || *end || r < 1000 || r > 200000) return Usage();
      rate = (uint32_t)r;
    } else {
      char* end = nullptr;
      const long t = strtol(argv[i], &end, 10);
      if (!end || *end || t < 1 || t > 99 || track) return Usage();
      track = (int)t;
    }
  }
  if (!track) return Usage();

  FakeSetTime(1000);
  if (!LoadSystemLibraryW(u"winmm")) {
    fprintf(stderr, "cdplay: the stand-in system library was not found\n");
    return 1;
  }
  // The first sound device of the process decides the output format.
  PltSoundDevice device = nullptr;
  PltSoundBuffer primary = nullptr;
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
  WAVEFORMATEX f = {WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
  if (PLT_SoundCreate(&device) != DS_OK || PLT_SoundSetCooperativeLevel(device, nullptr, DSSCL_PRIORITY) != DS_OK ||
      PLT_SoundCreateBuffer(device, &desc, &primary) != DS_OK || PLT_SoundBufferSetFormat(primary, &f) != DS_OK) {
    fprintf(stderr, "cdplay: the output does not open at %u Hz\n", rate);
    return 1;
  }
  if (!PLT_RegisterWindowClass("cdplay", CdPlayProc) ||
      !(g_Window = PLT_CreateWindow("cdplay", "cdplay", 0, 0, 64, 64))) {
    fprintf(stderr, "cdplay: no window\n");
    return 1;
  }

  // The game's open, then its play of a track.
  MCI_OPEN_PARMSA open = {};
  open.dwCallback = (DWORD_PTR)g_Window;
  open.lpstrDeviceType = (const char*)(uintptr_t)MCI_DEVTYPE_CD_AUDIO;
  if (mciSendCommandA(0, MCI_OPEN, MCI_WAIT | MCI_NOTIFY | MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_SHAREABLE,
                      (DWORD_PTR)&open) != 0) {
    fprintf(stderr, "cdplay: the open was refused\n");
    return 1;
  }
  const MCIDEVICEID id = open.wDeviceID;
  SetFormat(id, MCI_FORMAT_TMSF);
  if (Status(id, MCI_STATUS_READY) == 0) {
    fprintf(stderr, "cdplay: the device is not ready\n");
    return 1;
  }
  MCI_GENERIC_PARMS pause = {(DWORD_PTR)g_Window};
  mciSendCommandA(id, MCI_PAUSE, 0, (DWORD_PTR)&pause);
  SetFormat(id, MCI_FORMAT_MSF);
  const uint32_t length = Status(id, MCI_STATUS_LENGTH, MCI_TRACK, (uint32_t)track);
  fprintf(stderr, "length %02u:%02u:%02u\n", length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF);
  SetFormat(id, MCI_FORMAT_TMSF);
  MCI_SEEK_PARMS seek = {(DWORD_PTR)g_Window, (uint32_t)track};
  mciSendCommandA(id, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek);
  MCI_PLAY_PARMS play = {};
  play.dwCallback = (DWORD_PTR)g_Window;
  play.dwFrom = (uint32_t)track;
  play.dwTo = (uint32_t)track | (length & 0xFFFFFF) << 8;
  const MCIERROR played = mciSendCommandA(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM | MCI_TO, (DWORD_PTR)&play);
  if (played != 0) fprintf(stderr, "play %u\n", played);

  const uint32_t step = rate / 100;
  uint32_t mode = Status(id, MCI_STATUS_MODE);
  for (int guard = 0; mode == MCI_MODE_PLAY && guard < 100 * 60 * 60; ++guard) {
    FakeSoundRender(step);
    FakeAdvanceTime(10);
    DrainMessages();
    mode = Status(id, MCI_STATUS_MODE);
  }
  for (int i = 0; i < 20; ++i) {
    FakeSoundRender(step);
    FakeAdvanceTime(10);
    DrainMessages();
  }
  mode = Status(id, MCI_STATUS_MODE);

  const auto capture = FakeSoundCapture();
  if (!capture.empty()) fwrite(capture.back().bytes.data(), 1, capture.back().bytes.size(), stdout);
  fflush(stdout);
  fprintf(stderr, "wakeups %d\n", g_Wakeups);
  fprintf(stderr, "mode %u\n", mode);
  MCI_GENERIC_PARMS close = {0};
  mciSendCommandA(id, MCI_CLOSE, MCI_WAIT, (DWORD_PTR)&close);
  BGM_Unload();  // the worker and the engine stop before the output goes
  PLT_SoundBufferRelease(primary);
  PLT_SoundRelease(device);
  return 0;
}
