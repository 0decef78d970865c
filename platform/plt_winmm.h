// The services of the stand-in system multimedia library ("winmm.so",
// platform/winmm): the music library loads it at start as the system
// library it forwards to. The stand-in exports the published names and
// serves them with these routines of the program that loaded it, so a
// process has one clock, one set of files and one fake.
//
// What it serves: the millisecond clock, the RIFF file routines
// (plt_mmio.h), mixer device 0 with one destination and two sources (a CD
// line and a line-in, each with an enabled volume control whose values are
// kept), and a placeholder MCI that opens devices under new ids and
// supports no command. C linkage: the stand-in binds them by name.
#pragma once
#include "platform/plt_mm.h"

extern "C" {

// Notes a call of the stand-in by its published name (the fake records it).
void PLT_WinmmNote(const char* name);

// ---- mixer device 0 ----
uint32_t PLT_WinmmMixerGetNumDevs(void);
MMRESULT PLT_WinmmMixerOpen(HMIXER* mixer, uint32_t id, DWORD_PTR callback, DWORD_PTR instance, uint32_t flags);
MMRESULT PLT_WinmmMixerClose(HMIXER mixer);
// wide: the W form of the records (WCHAR names)
MMRESULT PLT_WinmmMixerGetDevCaps(UINT_PTR id, void* caps, uint32_t size, int wide);
MMRESULT PLT_WinmmMixerGetLineInfo(HMIXEROBJ mixer, void* line, uint32_t flags, int wide);
MMRESULT PLT_WinmmMixerGetLineControls(HMIXEROBJ mixer, void* controls, uint32_t flags, int wide);
MMRESULT PLT_WinmmMixerGetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags);
MMRESULT PLT_WinmmMixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags);

// ---- placeholder MCI ----
// MCI_OPEN takes the next id (1, 2, ..., never reused; an alias already
// open: MCIERR_DUPLICATE_ALIAS); MCI_CLOSE closes an open id; any other
// command gives MCIERR_UNSUPPORTED_FUNCTION for an open id and
// MCIERR_INVALID_DEVICE_ID otherwise. The open record is MCI_OPEN_PARMSA
// or, with wide set, MCI_OPEN_PARMSW.
MCIERROR PLT_WinmmMciSendCommand(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param, int wide);
// Command strings: MCIERR_INVALID_DEVICE_NAME.
MCIERROR PLT_WinmmMciSendString(void);
// The id of an open alias (ANSI or, with wide set, UTF-16), else 0.
MCIDEVICEID PLT_WinmmMciGetDeviceID(const void* alias, int wide);

// ---- waveOut on the software mixer ----
// The wave mapper only (WAVE_MAPPER or device 0): 16-bit PCM of 1-2
// channels at 100-200000 Hz with CALLBACK_FUNCTION or CALLBACK_NULL. Each
// device is a voice of the mixer that plays its queued headers in order (at
// the output rate bit for bit, another rate linearly interpolated) and
// sends WOM_DONE for each header from a thread of its own, in queue order,
// once the mixer has taken all of it. The first device of the process opens
// the output at the stream's rate, 16 bits, stereo. Reset returns every
// queued header (WOM_DONE sent for each before it returns); after Close no
// callback comes. Handles are numbers, never pointers.
uint32_t PLT_WinmmWaveOutGetNumDevs(void);
MMRESULT PLT_WinmmWaveOutOpen(HWAVEOUT* device, uint32_t id, const WAVEFORMATEX* format, DWORD_PTR callback,
                              DWORD_PTR instance, uint32_t flags);
MMRESULT PLT_WinmmWaveOutClose(HWAVEOUT device);
MMRESULT PLT_WinmmWaveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT PLT_WinmmWaveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT PLT_WinmmWaveOutWrite(HWAVEOUT device, WAVEHDR* header, uint32_t size);
MMRESULT PLT_WinmmWaveOutPause(HWAVEOUT device);
MMRESULT PLT_WinmmWaveOutRestart(HWAVEOUT device);
MMRESULT PLT_WinmmWaveOutReset(HWAVEOUT device);

}  // extern "C"
