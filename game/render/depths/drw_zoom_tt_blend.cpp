// Scaled Add, Sub, HardLight and Nega onto 32-bit targets: the byte rules
// of the unscaled families on each sampled pixel.
#include "game/render/depths/drw_zoom_tt.h"
#include "game/render/depths/drw_zoom_tt_walk.h"
#include "game/render/drw_blend.h"

namespace {

bool ToneBlack(const DrawContext* ctx) { return ctx->toneR == 0 && ctx->toneG == 0 && ctx->toneB == 0; }

// rule(d, v) on the colour bytes of every pixel the key lets through, v the
// (toned) source byte; the fourth byte is left as it was.
template <class Rule>
void EachByte(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, Rule rule) {
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
    if (DRW_ZoomKeyed(key, s)) return;
    for (int c = 0; c < 3; c++) d[c] = rule(d[c], t.toned ? t.t[c][s[c]] : s[c]);
  });
}

}  // namespace

int DRW_DrawZOOM_TT_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ToneBlack(ctx)) return 1;
  if (ctx->key != DRW_KEY_ALPHA) {
    EachByte(ctx, DW, DH, SW, SH, remX, remY, DRW_BlendAdd);
    return 1;
  }
  // Key -2: the stored colour is premultiplied, so a neutral draw adds it
  // as it is; a toned one adds the toned colour premultiplied again.
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
    const int a = s[3];
    if (a == 0) return;
    for (int c = 0; c < 3; c++) {
      if (!t.toned)
        d[c] = DRW_BlendAdd(d[c], s[c]);
      else if (a == 255)
        d[c] = DRW_BlendAdd(d[c], t.t[c][s[c]]);
      else
        d[c] = DRW_PremulAddToned(d[c], t.t[c][DRW_Unpremul(a, s[c])], a);
    }
  });
  return 1;
}

int DRW_DrawZOOM_TT_Sub(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ToneBlack(ctx)) return 1;
  EachByte(ctx, DW, DH, SW, SH, remX, remY, DRW_BlendSub);
  return 1;
}

int DRW_DrawZOOM_TT_HardLight(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  EachByte(ctx, DW, DH, SW, SH, remX, remY, DRW_BlendHardLight);
  return 1;
}

int DRW_DrawZOOM_TT_Nega(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  const ZoomTone t = DRW_ZoomToneOf(ctx->toneR, ctx->toneG, ctx->toneB);
  const int32_t key = ctx->key;
  DRW_ZoomTtEach(ctx, DW, DH, SW, SH, remX, remY, [&](uint8_t* d, const uint8_t* s, int, int) {
    if (DRW_ZoomKeyed(key, s)) return;
    if (t.toned) {
      for (int c = 0; c < 3; c++) d[c] = DRW_BlendNega(t.t[c][s[c]]);
      return;
    }
    for (int c = 0; c < 4; c++) d[c] = (uint8_t)~s[c];
  });
  return 1;
}
