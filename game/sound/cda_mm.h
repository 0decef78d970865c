// The multimedia entry points CD audio takes from the music library: the
// MCI commands, mixer device 0 (forwarded to the system library) and the
// music fade.
#pragma once
#include "platform/plt_mm.h"

extern "C" {
MCIERROR mciSendCommandA(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param);
uint32_t mixerGetNumDevs(void);
MMRESULT mixerOpen(HMIXER* mixer, uint32_t id, DWORD_PTR callback, DWORD_PTR instance, uint32_t flags);
MMRESULT mixerClose(HMIXER mixer);
MMRESULT mixerGetDevCapsA(UINT_PTR id, MIXERCAPSA* caps, uint32_t size);
MMRESULT mixerGetLineInfoA(HMIXEROBJ mixer, MIXERLINEA* line, uint32_t flags);
MMRESULT mixerGetLineControlsA(HMIXEROBJ mixer, MIXERLINECONTROLSA* controls, uint32_t flags);
void YukimoriSetBgmFade(uint32_t level);
}
