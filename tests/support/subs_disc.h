// A disc whose track 24 is ten seconds of sox tone (tracks 1-23 short), a
// cue file, and track 24 started at 1.5 s through an MCI entry point:
// what the subtitle tests that go through the music library's own exports
// need (header only: test programs with and without test_support use it).
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "platform/plt_mm.h"

typedef MCIERROR (*SubsMciFn)(MCIDEVICEID, uint32_t, DWORD_PTR, DWORD_PTR);

// In the current folder: music/Track01.wav .. Track24.wav; true on success.
inline bool SubsTest_MakeDisc() {
  return std::system("mkdir -p music && for t in $(seq -w 1 23); do sox -n -r 44100 -c 2 -b 16 "
                     "music/Track$t.wav synth 0.1 sine 440 || exit 1; done && sox -n -r 44100 -c 2 -b 16 "
                     "music/Track24.wav synth 10 sine 440 gain -20") == 0;
}

inline bool SubsTest_WriteCues(const std::string& path, const std::string& text) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

// Opens "cdaudio" and plays track 24 from 0:01.37 (about 1.5 s) on; the
// device ID, 0 on failure.
inline MCIDEVICEID SubsTest_PlayTrack24(SubsMciFn mci, void* window) {
  MCI_OPEN_PARMSA open = {};
  open.dwCallback = (DWORD_PTR)window;
  open.lpstrDeviceType = (const char*)(uintptr_t)MCI_DEVTYPE_CD_AUDIO;
  if (mci(0, MCI_OPEN, 0x3103, (DWORD_PTR)&open) != 0) return 0;
  MCI_SET_PARMS set = {};
  set.dwTimeFormat = MCI_FORMAT_TMSF;
  if (mci(open.wDeviceID, MCI_SET, MCI_SET_TIME_FORMAT, (DWORD_PTR)&set) != 0) return 0;
  MCI_PLAY_PARMS play = {};
  play.dwFrom = 24u | (0u << 8) | (1u << 16) | (37u << 24);
  if (mci(open.wDeviceID, MCI_PLAY, MCI_FROM, (DWORD_PTR)&play) != 0) return 0;
  return open.wDeviceID;
}
