// The music and sound-effect layer as the adventure step sees it.
#pragma once
#include <cstdint>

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

// ---- the records a save keeps ----------------------------------------------------

// The four BGM channels: 0 and 1 take turns carrying the main BGM in stream
// mode (0 carries the CD's), 2 and 3 are the scripts' extra channels.
struct BgmChannel {
  int32_t number;  // -1 idle
  int32_t cd;      // 1: the channel stands for CD playback
  int32_t state;   // 0 idle, 1 steady, 2 fading in, 3 fading out then stopping, 4 fading to a volume
  int32_t counter, frames;
  int32_t loop;
  int32_t current, start, target;  // volumes 0..255
};
// The twelve script sound-effect slots.
struct SeSlot {
  int32_t used;
  int32_t number;
  int32_t soundSlot;  // the numbered sound slot 0..15 playing it, -1 none
  int32_t counter, frames;
  int32_t loop;
  int32_t current, start, target;
  int32_t stopAfterFade;
};
enum { AVG_BGM_CHANNELS = 4, AVG_SE_SLOTS = 12 };
extern BgmChannel g_BgmChannels[AVG_BGM_CHANNELS];
extern SeSlot g_SeSlots[AVG_SE_SLOTS];
extern int32_t g_MainBgmChannel;  // 0 or 1: the channel carrying the main BGM in stream mode
extern int32_t g_CurrentBgm;      // the BGM last asked for, -1 none

// The main BGM (fade in ticks, volume 0..255, restart 1 plays it again when current).
void AVG_PlayBgm(int n, int fade, int loop, int volume, int restart);
// n on the stream as the given channel, fading in.
void AVG_PlayBgmStream(int channel, int n, int fade, int loop, int volume, int force);
// Starts script sound-effect slot 0..11.
void AVG_PlaySE2(int slot, int n, int fade, int loop, int volume);
// The settings screen's music and effects switches.
void AVG_SetBgmEnabled(int on);
void AVG_SetSEEnabled(int on);
