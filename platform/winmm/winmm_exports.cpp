// The stand-in system multimedia library: the published names that the
// music library forwards to, served by the program's platform layer
// (platform/plt_winmm.h, plt_mmio.h, plt_clock.h). It links no platform
// library; the program that loads the music library provides these.
#include "platform/plt_clock.h"
#include "platform/plt_mmio.h"
#include "platform/plt_winmm.h"

// These entry points give the music library its system calls, and each one works the same way: it
// notes its own name with PLT_WinmmNote, then hands its arguments to a platform function and
// returns that result unchanged. No state is kept here; handles, buffers and open devices belong
// to the layer below. Most A and W pairs meet in one platform function, told apart by a last
// argument of 0 for narrow text and 1 for wide. C linkage keeps the names unmangled, and default
// visibility keeps them exported when the build hides symbols, so a library loaded later can find
// them.
#define WINMM_EXPORT extern "C" __attribute__((visibility("default")))

// The 32-bit count wraps, so intervals must be taken by unsigned subtraction: from 0xFFFFFFF6 to
// 30 is 40.
WINMM_EXPORT uint32_t timeGetTime(void) {
  PLT_WinmmNote("timeGetTime");
  return PLT_GetTicks();
}

// ---- RIFF files ----
WINMM_EXPORT HMMIO mmioOpenA(char* name, MMIOINFO* info, uint32_t flags) {
  PLT_WinmmNote("mmioOpenA");
  return PLT_MmioOpen(name, info, flags);
}
WINMM_EXPORT MMRESULT mmioClose(HMMIO file, uint32_t flags) {
  PLT_WinmmNote("mmioClose");
  return PLT_MmioClose(file, flags);
}
// The result is signed because the published interface reports failure as -1 in the place of a
// byte count.
WINMM_EXPORT int32_t mmioRead(HMMIO file, char* buffer, int32_t length) {
  PLT_WinmmNote("mmioRead");
  return PLT_MmioRead(file, buffer, length);
}
WINMM_EXPORT int32_t mmioSeek(HMMIO file, int32_t offset, int origin) {
  PLT_WinmmNote("mmioSeek");
  return PLT_MmioSeek(file, offset, origin);
}
// The parent is const and bounds the search, while chunk is both input and output: it may name the
// chunk wanted and receives the one found. The same structure is later given to mmioAscend to
// leave that chunk.
WINMM_EXPORT MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags) {
  PLT_WinmmNote("mmioDescend");
  return PLT_MmioDescend(file, chunk, parent, flags);
}
WINMM_EXPORT MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, uint32_t flags) {
  PLT_WinmmNote("mmioAscend");
  return PLT_MmioAscend(file, chunk, flags);
}
// First call of direct buffer access: the caller gets a copy of the file's buffer state, reads
// through its pointers, calls mmioAdvance when the buffer is used up, and hands the state back
// with mmioSetInfo.
WINMM_EXPORT MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, uint32_t flags) {
  PLT_WinmmNote("mmioGetInfo");
  return PLT_MmioGetInfo(file, info, flags);
}
// Until this call the file does not know how far the caller has read in its own copy of the buffer
// state, so an ordinary read or seek must come after it.
WINMM_EXPORT MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, uint32_t flags) {
  PLT_WinmmNote("mmioSetInfo");
  return PLT_MmioSetInfo(file, info, flags);
}
WINMM_EXPORT MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, uint32_t flags) {
  PLT_WinmmNote("mmioAdvance");
  return PLT_MmioAdvance(file, info, flags);
}

// ---- mixer device 0 ----
WINMM_EXPORT uint32_t mixerGetNumDevs(void) {
  PLT_WinmmNote("mixerGetNumDevs");
  return PLT_WinmmMixerGetNumDevs();
}
// The callback and instance values are pointer-sized, so a window handle or an address passes
// through uncut on a 64-bit build.
WINMM_EXPORT MMRESULT mixerOpen(HMIXER* mixer, uint32_t id, DWORD_PTR callback, DWORD_PTR instance, uint32_t flags) {
  PLT_WinmmNote("mixerOpen");
  return PLT_WinmmMixerOpen(mixer, id, callback, instance, flags);
}
WINMM_EXPORT MMRESULT mixerClose(HMIXER mixer) {
  PLT_WinmmNote("mixerClose");
  return PLT_WinmmMixerClose(mixer);
}
// The structures of the A and W forms differ in size because of their text fields, so the last
// argument must match the structure type passed.
WINMM_EXPORT MMRESULT mixerGetDevCapsA(UINT_PTR id, MIXERCAPSA* caps, uint32_t size) {
  PLT_WinmmNote("mixerGetDevCapsA");
  return PLT_WinmmMixerGetDevCaps(id, caps, size, 0);
}
WINMM_EXPORT MMRESULT mixerGetDevCapsW(UINT_PTR id, MIXERCAPSW* caps, uint32_t size) {
  PLT_WinmmNote("mixerGetDevCapsW");
  return PLT_WinmmMixerGetDevCaps(id, caps, size, 1);
}
WINMM_EXPORT MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, MIXERLINEA* line, uint32_t flags) {
  PLT_WinmmNote("mixerGetLineInfoA");
  return PLT_WinmmMixerGetLineInfo(mixer, line, flags, 0);
}
WINMM_EXPORT MMRESULT mixerGetLineInfoW(HMIXEROBJ mixer, MIXERLINEW* line, uint32_t flags) {
  PLT_WinmmNote("mixerGetLineInfoW");
  return PLT_WinmmMixerGetLineInfo(mixer, line, flags, 1);
}
WINMM_EXPORT MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, uint32_t flags) {
  PLT_WinmmNote("mixerGetLineControlsA");
  return PLT_WinmmMixerGetLineControls(mixer, controls, flags, 0);
}
WINMM_EXPORT MMRESULT mixerGetLineControlsW(HMIXEROBJ mixer, MIXERLINECONTROLSW* controls, uint32_t flags) {
  PLT_WinmmNote("mixerGetLineControlsW");
  return PLT_WinmmMixerGetLineControls(mixer, controls, flags, 1);
}
// No text width goes along here: both forms take the same structure type and end in the same
// platform call.
WINMM_EXPORT MMRESULT mixerGetControlDetailsA(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags) {
  PLT_WinmmNote("mixerGetControlDetailsA");
  return PLT_WinmmMixerGetControlDetails(mixer, details, flags);
}
WINMM_EXPORT MMRESULT mixerGetControlDetailsW(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags) {
  PLT_WinmmNote("mixerGetControlDetailsW");
  return PLT_WinmmMixerGetControlDetails(mixer, details, flags);
}
WINMM_EXPORT MMRESULT mixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags) {
  PLT_WinmmNote("mixerSetControlDetails");
  return PLT_WinmmMixerSetControlDetails(mixer, details, flags);
}

// ---- placeholder MCI ----
WINMM_EXPORT MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  PLT_WinmmNote("mciSendCommandA");
  return PLT_WinmmMciSendCommand(id, message, flags, param, 0);
}
WINMM_EXPORT MCIERROR mciSendCommandW(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param) {
  PLT_WinmmNote("mciSendCommandW");
  return PLT_WinmmMciSendCommand(id, message, flags, param, 1);
}
// The parameters are unnamed because none is used: the result does not depend on the command text,
// and the return buffer stays as the caller left it.
WINMM_EXPORT MCIERROR mciSendStringA(const char*, char*, uint32_t, void*) {
  PLT_WinmmNote("mciSendStringA");
  return PLT_WinmmMciSendString();
}
WINMM_EXPORT MCIERROR mciSendStringW(const WCHAR*, WCHAR*, uint32_t, void*) {
  PLT_WinmmNote("mciSendStringW");
  return PLT_WinmmMciSendString();
}
WINMM_EXPORT MCIDEVICEID mciGetDeviceIDA(const char* alias) {
  PLT_WinmmNote("mciGetDeviceIDA");
  return PLT_WinmmMciGetDeviceID(alias, 0);
}
WINMM_EXPORT MCIDEVICEID mciGetDeviceIDW(const WCHAR* alias) {
  PLT_WinmmNote("mciGetDeviceIDW");
  return PLT_WinmmMciGetDeviceID(alias, 1);
}

// ---- waveOut ----
WINMM_EXPORT uint32_t waveOutGetNumDevs(void) {
  PLT_WinmmNote("waveOutGetNumDevs");
  return PLT_WinmmWaveOutGetNumDevs();
}
// What callback holds (a window, a function, an event) is told by flags, so the two must travel
// together.
WINMM_EXPORT MMRESULT waveOutOpen(HWAVEOUT* device, uint32_t id, const WAVEFORMATEX* format, DWORD_PTR callback,
                                  DWORD_PTR instance, uint32_t flags) {
  PLT_WinmmNote("waveOutOpen");
  return PLT_WinmmWaveOutOpen(device, id, format, callback, instance, flags);
}
WINMM_EXPORT MMRESULT waveOutClose(HWAVEOUT device) {
  PLT_WinmmNote("waveOutClose");
  return PLT_WinmmWaveOutClose(device);
}
// A header is prepared before it is written and unprepared after the device is done with it. The
// caller owns both header and sample data and must keep them in place for that whole time.
WINMM_EXPORT MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  PLT_WinmmNote("waveOutPrepareHeader");
  return PLT_WinmmWaveOutPrepareHeader(device, header, size);
}
WINMM_EXPORT MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  PLT_WinmmNote("waveOutUnprepareHeader");
  return PLT_WinmmWaveOutUnprepareHeader(device, header, size);
}
// Playback goes on after the return, so the samples must not be changed or freed until the header
// is reported done.
WINMM_EXPORT MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  PLT_WinmmNote("waveOutWrite");
  return PLT_WinmmWaveOutWrite(device, header, size);
}
WINMM_EXPORT MMRESULT waveOutPause(HWAVEOUT device) {
  PLT_WinmmNote("waveOutPause");
  return PLT_WinmmWaveOutPause(device);
}
WINMM_EXPORT MMRESULT waveOutRestart(HWAVEOUT device) {
  PLT_WinmmNote("waveOutRestart");
  return PLT_WinmmWaveOutRestart(device);
}
// Unlike a pause, a reset gives up the queued blocks, which is why it normally comes before
// unpreparing their headers and closing.
WINMM_EXPORT MMRESULT waveOutReset(HWAVEOUT device) {
  PLT_WinmmNote("waveOutReset");
  return PLT_WinmmWaveOutReset(device);
}
