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
// Background music n (stream "ueb\\bgm_%03d.ueb" or CD track) with a fade-in
// of fade ticks, looping, at volume 0..255; restart plays the current
// piece again from its beginning.
void AVG_PlayBgm(int n, int fade, int loop, int volume, int restart);
// Sound effect n on a free numbered sound slot: the slot 0..15, or -1.
int AVG_PlaySEChannel(int n, int loop, int volume);
