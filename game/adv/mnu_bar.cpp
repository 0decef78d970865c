// The pulsing highlight bar of the menu screens: two vertical gradients on
// layer 24 whose level follows the sine table with a period of 64 ticks.
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/sys_pacer.h"

void MNU_DrawBar(int s, int x, int y, int w, int h) {
  const int v = g_SineTable[(4 * g_Tick60 + 64) & 255];
  const uint32_t blend = 10u | (uint32_t)(128 + v / 102) << 16;
  const int half = h / 2;
  DSP_SetPrimSprite(s, DSP_SHADE_GRADIENT, DSP_SHAPE_RECT, 24, 1);
  DSP_SetSpritePosSize(s, x, y, w, half);
  DSP_SetSpriteGradient(s, 0, y, 3, 122, 43);
  DSP_SetSpriteGradient(s, 1, y + half - 1, 0, 236, 77);
  DSP_SetSpriteBlend(s, blend);
  DSP_SetPrimSprite(s + 1, DSP_SHADE_GRADIENT, DSP_SHAPE_RECT, 24, 1);
  DSP_SetSpritePosSize(s + 1, x, y + half, w, half);
  DSP_SetSpriteGradient(s + 1, 0, y + half, 0, 236, 77);
  DSP_SetSpriteGradient(s + 1, 1, y + 2 * half - 1, 3, 122, 43);
  DSP_SetSpriteBlend(s + 1, blend);
}

void MNU_ClearBar(int s) {
  DSP_ClearSprite(s);
  DSP_ClearSprite(s + 1);
}
