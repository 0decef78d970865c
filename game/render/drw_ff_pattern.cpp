// Bitmap family FF: Dither and Dissolve, Copy on the cells of a pattern
// anchored at the top-left corner of the clipped block.
#include "game/render/drw_ff.h"
#include "game/render/drw_ff_walk.h"

int DRW_DrawBMP_FF_Dither(const DrawContext* ctx) {
  if (ctx->level == 0) return 1;
  if (ctx->level >= 256) return DRW_DrawBMP_FF_Copy(ctx);
  // The four rows of the pattern as per-column byte flags.
  uint32_t rows[4];
  for (int j = 0; j < 4; j++) rows[j] = g_NibbleBytes[(g_DitherMasks[ctx->level >> 4] >> (12 - 4 * j)) & 15];
  DRW_FFEach(ctx, [&rows](uint8_t* d, uint8_t b, uint8_t g, uint8_t r, const uint8_t*, int c, int row) {
    if (!((rows[row & 3] >> (8 * (c & 3))) & 0xFF)) return;
    d[0] = b;
    d[1] = g;
    d[2] = r;
  });
  return 1;
}

int DRW_DrawBMP_FF_Dissolve(const DrawContext* ctx) {
  if (ctx->level == 0) return 1;
  if (ctx->level >= 256) return DRW_DrawBMP_FF_Copy(ctx);
  const uint8_t(*mask)[64] = g_DissolveMasks[DRW_LevelSpread(ctx->level) >> 2];
  DRW_FFEach(ctx, [mask](uint8_t* d, uint8_t b, uint8_t g, uint8_t r, const uint8_t*, int c, int row) {
    if (!mask[row & 63][c & 63]) return;
    d[0] = b;
    d[1] = g;
    d[2] = r;
  });
  return 1;
}
