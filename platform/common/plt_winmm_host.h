// State of the stand-in multimedia library shared with the fake back end:
// the record of calls and the faults the fake arranges.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct PltWinmmState {
  std::mutex lock;
  bool recording = false;
  std::vector<std::string> calls;
  // mixer faults
  bool mixerAbsent = false;
  uint32_t openError = 0;      // non-zero: mixerOpen fails with it
  bool lineDropped[2] = {};    // 0 the CD line, 1 the line-in
  bool controlDisabled[2] = {};
  uint32_t lineIdError = 0;    // non-zero: queries by line id fail with it
  int lineIdErrorLine = -1;    // -1 every line's query, else only line 0 or 1's
  // mixer values, one per volume control
  uint32_t value[2] = {0xFFFF, 0xFFFF};
  std::vector<uintptr_t> mixers;  // open handles
  uintptr_t nextMixer = 0x4D580001;
  // placeholder MCI
  uint32_t nextId = 1;
  struct Device {
    uint32_t id;
    std::string alias;  // UTF-8, empty without an alias
  };
  std::vector<Device> devices;
  // waveOut: calls refused with a chosen code, by published name
  std::vector<std::pair<std::string, uint32_t>> waveOutFaults;
};

// The code the fake chose for a waveOut call (0: it acts).
uint32_t plt_WaveOutFault(const char* name);

// Built on first use and never destroyed: the music library's constructor
// may reach it before the program's own static objects exist, and its
// exit routine after they are gone.
PltWinmmState& PLT_WinmmState();
// Whether the calls are recorded (each back end answers).
extern "C" bool PLT_WinmmRecordsCalls(void);
