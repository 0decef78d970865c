// Scaled Dither and Mono onto 32-bit targets.
#include <cstring>

#include "game/render/depths/drw_zoom_tt.h"
#include "game/render/depths/drw_zoom_tt_walk.h"
#include "game/render/drw_blend.h"

int DRW_DrawZOOM_TT_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const int level = ctx->level;
  if (level == 0) return 1;
  if (level > 255) return DRW_DrawZOOM_TT_Copy(ctx, DW, DH, SW, SH, remX, remY);
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int k, int m) {
    // The pattern is tested at (k, m), counted from the draw's own position, so it moves with the
    // picture. The key is compared with the untoned source word, and key -2 is an ordinary word
    // here, not alpha.
    if (!DRW_DitherCell(level, k, m) || DRW_ZoomKeyed(key, s)) return;
    if (t.toned)
      d[0] = t.t[0][s[0]], d[1] = t.t[1][s[1]], d[2] = t.t[2][s[2]], d[3] = 0;
    else
      memcpy(d, s, 4);
  });
  return 1;
}

int DRW_DrawZOOM_TT_Mono(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const int level = DRW_LevelAlpha(ctx->level);
  if (level == 256) return DRW_DrawZOOM_TT_Copy(ctx, DW, DH, SW, SH, remX, remY);
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
    if (DRW_ZoomKeyed(key, s)) return;
    // One grey is taken from the untoned bytes and mixed into each channel; tone comes last, on
    // the mixed value. With B 40, G 80, R 120 the grey is (40 + 160 + 120) >> 2 = 80. The target's
    // fourth byte stays.
    const uint8_t grey = DRW_MonoGrey(s[0], s[1], s[2]);
    for (int c = 0; c < 3; c++) {
      const uint8_t m = DRW_BlendMono(s[c], grey, level);
      d[c] = t.toned ? t.t[c][m] : m;
    }
  });
  return 1;
}
