// The lens flare: six additive discs on sprites 183..188 sweeping along a
// sine arc from the left or the right, blinking two steps on, two off.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/display/dsp.h"
#include "game/render/render.h"

// Moves six tinted discs along a shared path, each scaled by its own divisors so that they spread
// apart as they travel. The start loads three bitmaps and sets up the sprites but gives no
// position; the update, run once per step, places them from the counter and the sine table. When
// the time is up the update itself calls the stop, which frees the bitmaps and zeroes the record.
FlareState g_Flare;

namespace {
struct FlareDisc {
  int slot, r, g, b, size;
  int dDiv, dOff, gDiv, gOff;  // x = D / dDiv + E − dOff, y = G / gDiv − gOff
};
// A larger divisor means a shorter path: for the same D the second disc (4) travels three times as
// far as the last (12).
const FlareDisc kDiscs[6] = {
    {36, 32, 32, 64, 200, 6, 100, 18, 200}, {35, 128, 64, 128, 320, 4, 160, 12, 260},
    {36, 16, 16, 64, 32, 5, 16, 15, 116},   {35, 64, 64, 32, 160, 8, 80, 24, 180},
    {36, 64, 32, 32, 128, 7, 64, 21, 164},  {37, 16, 64, 16, 16, 12, 8, 36, 108},
};
}  // namespace

void AVG_StartFlare(int side, int reverse, int ticks) {
  g_Flare.on = 1;
  g_Flare.side = side;
  g_Flare.reverse = reverse;
  g_Flare.counter = 0;
  g_Flare.ticks = ticks;
  DSP_LoadBmp(AVG_SLOT_FLARE, IMG_FMT_B, "e0000.bmp", nullptr, 0);
  DSP_LoadBmp(AVG_SLOT_FLARE + 1, IMG_FMT_B, "e0001.bmp", nullptr, 0);
  DSP_LoadBmp(AVG_SLOT_FLARE + 2, IMG_FMT_B, "e0002.bmp", nullptr, 0);
  for (int i = 0; i < 6; ++i) {
    int s = AVG_SPR_FX_FIRST + i;
    const FlareDisc& d = kDiscs[i];
    DSP_SetBmpSprite(s, d.slot, 17, 0, 0);
    DSP_SetSpriteColor(s, d.r, d.g, d.b);
    DSP_SetSpriteBlend(s, 1);
    if (g_ChipMode) DSP_SetSpriteClip(s, 0, 32, 640, 352);
  }
}

void AVG_StopFlare() {
  for (int s = AVG_SPR_FX_FIRST; s <= AVG_SPR_FX_FIRST + 19; ++s) DSP_ClearSprite(s);
  for (int i = 0; i < 3; ++i) DSP_FreeSlot(AVG_SLOT_FLARE + i);
  g_Flare = FlareState{};
}

void AVG_UpdateFlare() {
  if (!g_Flare.on) return;
  // The length is worked out anew each step, so the test is >= in case it has dropped below the
  // counter.
  int n = AVG_FramesSkippable(g_Flare.ticks);
  g_Flare.counter += 1;
  if (g_Flare.counter >= n) {
    AVG_StopFlare();
    return;
  }
  // The angle runs from 240 to 336, or back when reversed; the & 255 below wraps it, so 336 reads
  // entry 80.
  int b = g_Flare.reverse ? 336 - g_Flare.counter * 96 / n : 240 + g_Flare.counter * 96 / n;
  int D, G, E;
  if (g_Flare.side == 0) {
    D = g_SineTable[(b + 64) & 255];
    G = g_SineTable[b & 255];
    E = 0;
  } else {
    D = g_SineTable[(b + 128) & 255];
    G = g_SineTable[(b + 64) & 255];
    E = 640;
  }
  int hidden = g_Flare.blink % 4 >= 2;
  for (int i = 0; i < 6; ++i) {
    int s = AVG_SPR_FX_FIRST + i;
    if (hidden) {
      DSP_ShowSprite(s, 0);
      continue;
    }
    const FlareDisc& d = kDiscs[i];
    DSP_SetSpriteZoomFull(s, D / d.dDiv + E - d.dOff, G / d.gDiv - d.gOff, d.size, d.size);
    DSP_ShowSprite(s, 1);
  }
  g_Flare.blink += 1;
}
