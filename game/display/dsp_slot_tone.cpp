// Toned loading: a picture loaded into a scratch record and redrawn into
// its slot with a tone and a blend mode (backgrounds in a tone filter, the
// grey version of a picture).
#include <cstring>

#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/render/drw_blend.h"

namespace {

// A 32-bit picture keeps its alpha: each colour byte is un-premultiplied,
// toned (after the grey of mode 11 when asked) and premultiplied again by
// the pixel's own alpha, which is copied. One rule serves every tone level;
// there is no solid-colour fill.
void dsp_ToneT(ImageT* dst, const ImageT* src, int r, int g, int b, uint32_t modeWord) {
  if (!dst->pixels || !src->pixels) return;
  const int mode = (int)(modeWord & 0xFFFF);
  const int level = DRW_LevelAlpha((int)(modeWord >> 16));
  const int tone[3] = {DRW_ToneLevel(b), DRW_ToneLevel(g), DRW_ToneLevel(r)};
  size_t n = (size_t)src->width * (size_t)src->height;
  for (size_t i = 0; i < n; i++) {
    const uint8_t* s = src->pixels + i * 4;
    uint8_t* d = dst->pixels + i * 4;
    const int a = s[3];
    uint8_t u[3];
    for (int k = 0; k < 3; k++) u[k] = g_UnpremulTable[a][s[k]];
    if (mode == DRW_MODE_MONO) {
      uint8_t y = DRW_MonoGrey(u[0], u[1], u[2]);
      for (int k = 0; k < 3; k++) u[k] = DRW_BlendMono(u[k], y, level);
    }
    for (int k = 0; k < 3; k++) d[k] = g_AlphaMulTable[a][g_ToneTable[tone[k]][u[k]]];
    d[3] = (uint8_t)a;
  }
}

}  // namespace

int DSP_LoadBmpToned(int slot, int format, const char* name, const char* curve, int intensity, int r, int g, int b,
                     uint32_t modeWord) {
  if (slot < 0 || slot >= DSP_SLOTS) return 0;
  ImageSlot scratch;
  memset(&scratch, 0, sizeof scratch);
  if (!DSP_LoadBmpToRecord(&scratch, format, name)) {
    IMG_Free_T(&scratch.image32);
    IMG_Free_T(&scratch.image24);
    IMG_Free_H(&scratch.image16);
    IMG_Free_B(&scratch.image8);
    return 0;
  }
  int w = 0, h = 0;
  DSP_PickSizeByType(scratch, &w, &h);
  DSP_CreateSlot(slot, format, w, h);
  ImageSlot* s = &g_BitmapSlots[slot];
  s->hasAlpha = scratch.hasAlpha;
  DrawContext ctx;
  switch (format) {
    case IMG_FMT_B:
      // The palette picture itself, its palette toned.
      IMG_Copy_B(&s->image8, &scratch.image8);
      if (s->image8.palette && !DRW_ToneIsNeutral(r, g, b)) DRW_TonePalette_T(s->image8.palette, r, g, b);
      break;
    case IMG_FMT_H:
      DRW_SetParam(&ctx, IMG_FMT_H, &s->image16, 0, 0, w, h, IMG_FMT_H, &scratch.image16, 0, 0, w, h, 0, nullptr, 0,
                   0, 0, 0, r, g, b, DRW_KEY_OPAQUE, DRW_NO_CLIP, modeWord, 0, 0);
      g_DspFamilies.hh(ctx);
      break;
    case IMG_FMT_F:
      DRW_SetParam(&ctx, IMG_FMT_F, &s->image24, 0, 0, w, h, IMG_FMT_F, &scratch.image24, 0, 0, w, h, 0, nullptr, 0,
                   0, 0, 0, r, g, b, DRW_KEY_OPAQUE, DRW_NO_CLIP, modeWord, 0, 0);
      g_DspFamilies.ff(ctx);
      break;
    case IMG_FMT_T: dsp_ToneT(&s->image32, &scratch.image32, r, g, b, modeWord); break;
    default: break;
  }
  IMG_Free_T(&scratch.image32);
  IMG_Free_T(&scratch.image24);
  IMG_Free_H(&scratch.image16);
  IMG_Free_B(&scratch.image8);
  DSP_ApplySlotCurve(s, curve, intensity);
  return 1;
}
