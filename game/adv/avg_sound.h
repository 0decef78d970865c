// The music and sound-effect layer: background music by number on the one
// sound stream ("ueb\bgm_%03d.ueb", sound non-zero) or as CD tracks
// (sound 0), with four fading channel records; sound effects "se_%03d.wav"
// once in the one-shot pool, in twelve script slots with their own fades,
// or panned by stage position on the sixteen numbered sound slots.
// Fades and lengths are 1/60-second ticks; volumes 0..255 (255 full).
#pragma once
#include <cstdint>

enum {
  AVG_BGM_CHANNELS = 4,  // 0 and 1 take turns with the main BGM; 2 and 3 are extra
  AVG_SE_SLOTS = 12,
};

enum {
  AVG_BGM_IDLE = 0,
  AVG_BGM_STEADY = 1,
  AVG_BGM_FADE_IN = 2,
  AVG_BGM_FADE_OUT = 3,  // then stop
  AVG_BGM_FADE_TO = 4,   // to a volume
};

struct BgmChannel {
  int32_t number;   // -1 idle
  int32_t cdFlag;   // 1: stands for CD playback
  int32_t state;    // AVG_BGM_*
  int32_t counter;  // steps of the fade done
  int32_t frames;   // fade length in ticks, at least 1
  int32_t loop;
  int32_t current, start, target;
};
extern BgmChannel g_BgmChannels[AVG_BGM_CHANNELS];
extern int32_t g_MainBgmChannel;  // 0 or 1: the channel of the main BGM on the stream
extern int32_t g_CurrentBgm;      // the BGM last asked for, -1 none (kept while bgm is off)

struct SeSlot {
  int32_t used;
  int32_t number;
  int32_t soundSlot;  // numbered sound slot 0..15 playing it, -1 none
  int32_t counter;
  int32_t frames;     // fade length in ticks (0: none; -1 and -2 read as 30 and 60)
  int32_t loop;
  int32_t current, start, target;
  int32_t stopAfterFade;
};
extern SeSlot g_SeSlots[AVG_SE_SLOTS];

// ---- the step ----------------------------------------------------------------

// The fades, once per logic step (the SE slots first, then the channels).
void AVG_UpdateSound();
void AVG_UpdateSE();

// ---- background music ------------------------------------------------------------

// The main BGM n (AVG_PlayBgmEx with evenIfOff 0).
void AVG_PlayBgm(int n, int fade, int loop, int volume, int restart);
// n < 0, or the current n without restart: nothing. Remembers n; with bgm
// off (and not evenIfOff) plays nothing.
void AVG_PlayBgmEx(int n, int fade, int loop, int volume, int restart, int evenIfOff);
// n on the stream as channel 0..3, fading in from 0 to volume.
void AVG_PlayBgmStream(int channel, int n, int fade, int loop, int volume, int force);
// Forgets the current BGM and fades it out over fade ticks; in CD mode the
// CD fade status (0 stopped, 0x200 fading), else 0.
int AVG_StopBgm(int fade);
void AVG_FadeOutBgmChannel(int channel, int frames);
void AVG_FadeBgmChannelTo(int channel, int volume, int frames);
// Fades the main channel to the volume.
void AVG_SetBgmVolume(int volume, int frames);
// The script's wait: 1 when the BGM fade is over. In CD mode it asks for
// the CD fade-out itself.
int AVG_IsBgmFadeDone();
// CD playback with channel 0 as its record; track -1: nothing.
void AVG_PlayBgmCd(int track, int fadeFlag, int loop);
// Stops the CD BGM (fading when allowed): 0 stopped, 0x200 still fading.
int AVG_StopBgmCd(int fade);
// The CD level 0..16 of a volume 0..255.
void AVG_SetBgmFadeVolume(int v);
// The music switch of the settings screen.
void AVG_SetBgmEnabled(int on);
// The four channel records (number -1, state 0) and the main-channel toggle.
void AVG_ResetBgmChannels();
// AVG_SetBgmSource(pcm) (avg.h): the window menu's music source.

// ---- sound effects ----------------------------------------------------------------

// A one-shot sound effect "se_%03d.wav" at volume 0..255 (with se on).
void AVG_PlaySE(int number, int volume);
// Script slot 0..11 (others: nothing). fade 0 starts at volume, else the
// slot fades in from 0.
void AVG_PlaySE2(int slot, int number, int fade, int loop, int volume);
// At once for frames <= 0, else a fade to 0 that frees the slot.
void AVG_StopSE2(int slot, int frames);
void AVG_FadeSE2(int slot, int volume, int frames);
// 1 while the slot's non-looping sound plays (a looping slot gives 0).
int AVG_IsSE2Playing(int slot);
// 1 when the slot's volume has reached its target (1 for a slot outside 0..11).
int AVG_IsSE2FadeDone(int slot);
// n on a free numbered sound slot: the slot 0..15 (even when the file did
// not play), or -1 with se off or when every slot loops.
int AVG_PlaySEChannel(int n, int loop, int volume);
// A chip-theatre effect at stage position x: pan and volume follow x.
int AVG_PlaySEPanned(int n, int loop, int volume, int x);
// Stops and frees a numbered sound slot that holds a buffer.
void AVG_FreeSoundSlot(int slot);
// Clears the 12 slots and frees all 16 sound slots.
void AVG_StopAllSE();
// The effects switch of the settings screen.
void AVG_SetSEEnabled(int on);
