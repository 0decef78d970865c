// Family FT's blinds (modes 29 to 34, also the blind edges of the two-image
// cross-fade): the geometry of the 24-bit blinds; no tone. Only mode 29
// looks at the key: with -2 a drawn pixel of alpha 0 is skipped, alpha 255
// copies B, G, R and any other alpha gives S + A[255 - a][D] (saturating,
// for colours stored above their alpha); a colour key skips the pixels of
// that colour. Modes 30 to 34 copy B, G, R of every drawn pixel.
#include "game/render/drw_ft.h"
#include "game/render/drw_trans_apply.h"

int DRW_DrawBMP_FT_Blind(DrawContext* ctx) {
  const int32_t key = ctx->mode == DRW_MODE_BLIND ? ctx->key : DRW_KEY_OPAQUE;
  if (key == DRW_KEY_ALPHA) {
    DRW_TransApply(ctx, 4, DRW_SrcStartAt(ctx, 0, 0), [](uint8_t* d, const uint8_t* s, int) {
      const int a = s[3];
      if (a == 0) return;
      if (a == 255) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
        return;
      }
      for (int i = 0; i < 3; i++) d[i] = g_SatAddTable[s[i] + g_AlphaMulTable[255 - a][d[i]]];
    });
  } else if (key >= 0 && key <= 0xFFFFFF) {
    const uint32_t k = (uint32_t)key;
    DRW_TransApply(ctx, 4, DRW_SrcStartAt(ctx, 0, 0), [k](uint8_t* d, const uint8_t* s, int) {
      if (((uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16)) == k) return;
      d[0] = s[0], d[1] = s[1], d[2] = s[2];
    });
  } else {
    DRW_TransApply(ctx, 4, DRW_SrcStartAt(ctx, 0, 0), [](uint8_t* d, const uint8_t* s, int) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; });
  }
  return 1;
}
