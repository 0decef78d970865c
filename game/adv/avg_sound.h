// The music and sound-effect layer as the adventure step sees it.
#pragma once

// The fades, once per logic step.
void AVG_UpdateSound();
// Forgets the current BGM and fades it out over fade ticks; in CD mode the
// CD fade status (0 stopped, 0x200 fading).
int AVG_StopBgm(int fade);
// Stops the CD BGM (fading when allowed): 0 stopped, 0x200 still fading.
int AVG_StopBgmCd(int fade);
// Stops a script sound-effect slot 0..11 (at once for frames <= 0).
void AVG_StopSE2(int slot, int frames);
// Clears the 12 sound-effect slots and frees every sound slot.
void AVG_StopAllSE();
// The four BGM channel records (number -1, state 0) and the main-channel toggle.
void AVG_ResetBgmChannels();
// A one-shot sound effect "se_%03d.wav" at volume 0..255.
void AVG_PlaySE(int number, int volume);
