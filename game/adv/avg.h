// The adventure-game layer as the shell sees it: the game and idle steps,
// the chapter, the music source, and the words the pacer reads.
#pragma once
#include <cstdint>

extern int32_t g_ChipMode;      // non-zero while the chip theatre runs
extern int16_t g_ChipRateMode;  // 1: the chip theatre runs at a quarter of the frame rate
extern int32_t g_SkipKeyHeld;   // non-zero while the player holds skip this step

// One step of the adventure-game layer with the script's state; returns the
// next main mode (3 while the game runs).
int AVG_Step(int scriptState);
// The step of a main mode outside 1 to 5.
void AVG_IdleStep();
void AVG_SetChapter(int chapter);
// pcm: 1 streamed wave files, 0 CD audio.
void AVG_SetBgmSource(int pcm);
