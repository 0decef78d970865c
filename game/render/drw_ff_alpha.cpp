// Bitmap family FF: Alpha and Mono, the modes weighted by their level.
#include "game/render/drw_ff.h"
#include "game/render/drw_ff_walk.h"

// Weights 24-bit pixels with two table rows whose numbers add up to 256; level 64 uses rows 64 and
// 192. Alpha weighs the source against the target, while Mono weighs the source against its own
// grey and overwrites the target. Both hand level 256 to Copy, but at level 0 Alpha leaves the
// target alone and Mono still draws.
int DRW_DrawBMP_FF_Alpha(const DrawContext* ctx) {
  const int level = DRW_LevelAlpha(ctx->level);
  if (level == 0) return 1;
  if (level == 256) return DRW_DrawBMP_FF_Copy(ctx);
  const uint8_t* as = g_AlphaMulTable[level];
  const uint8_t* ad = g_AlphaMulTable[256 - level];
  // The kernel may draw the first bytes of a row and the lambda the rest, so both must follow the
  // same formula.
  DRW_FFChannels(
      ctx, [as, ad](uint8_t d, uint8_t s) { return (uint8_t)(as[s] + ad[d]); },
      [level](uint8_t* d, const uint8_t* s, size_t n) { return DRW_VecAlphaBytes(d, s, n, level); });
  return 1;
}

int DRW_DrawBMP_FF_Mono(const DrawContext* ctx) {
  const int level = DRW_LevelAlpha(ctx->level);
  if (level == 256) return DRW_DrawBMP_FF_Copy(ctx);
  const uint8_t* ay = g_AlphaMulTable[256 - level];
  const uint8_t* as = g_AlphaMulTable[level];
  // The grey is taken from the untoned source and the tone applied last.
  const uint8_t* tb = g_ToneTable[DRW_ToneLevel(ctx->toneB)];
  const uint8_t* tg = g_ToneTable[DRW_ToneLevel(ctx->toneG)];
  const uint8_t* tr = g_ToneTable[DRW_ToneLevel(ctx->toneR)];
  DrawContext plain = *ctx;
  // The loops below read the raw pixel s, so only the key, flags and block of this copy matter to
  // them.
  plain.toneR = plain.toneG = plain.toneB = 128;
  if (DRW_FFToned(ctx)) {
    DRW_FFEach(&plain, [=](uint8_t* d, uint8_t, uint8_t, uint8_t, const uint8_t* s, int, int) {
      const uint8_t y = DRW_MonoGrey(s[0], s[1], s[2]);
      d[0] = tb[(uint8_t)(ay[y] + as[s[0]])];
      d[1] = tg[(uint8_t)(ay[y] + as[s[1]])];
      d[2] = tr[(uint8_t)(ay[y] + as[s[2]])];
    });
  } else {
    DRW_FFEach(&plain, [=](uint8_t* d, uint8_t, uint8_t, uint8_t, const uint8_t* s, int, int) {
      const uint8_t y = DRW_MonoGrey(s[0], s[1], s[2]);
      d[0] = (uint8_t)(ay[y] + as[s[0]]);
      d[1] = (uint8_t)(ay[y] + as[s[1]]);
      d[2] = (uint8_t)(ay[y] + as[s[2]]);
    });
  }
  return 1;
}
