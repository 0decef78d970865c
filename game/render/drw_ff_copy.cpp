// Bitmap family FF: Copy.
#include <cstring>

#include "game/render/drw_ff.h"
#include "game/render/drw_ff_walk.h"
#include "game/render/prm.h"

// Replaces target pixels with source pixels by the first route that fits: a solid fill, one block
// move, row moves, the vector kernel with a scalar tail, or the per-pixel walk. A mirrored draw
// that is not a fill ends in the walk, because the routes between read source rows forwards.
int DRW_DrawBMP_FF_Copy(const DrawContext* ctx) {
  // A tone of only 0 and 255 without key is a plain fill with that colour.
  if (ctx->key == DRW_KEY_OPAQUE && DRW_ToneIsSolid(ctx->toneR, ctx->toneG, ctx->toneB))
    return PRM_DrawRect_F((ImageF*)ctx->dst, ctx->x, ctx->y, ctx->w, ctx->h, nullptr, ctx->toneR, ctx->toneG,
                          ctx->toneB, 0);
  if (!DRW_FFKeyed(ctx) && !DRW_FFToned(ctx)) {
    const ImageF* d = (const ImageF*)ctx->dst;
    const ImageF* s = (const ImageF*)ctx->src;
    FFWalk wk = DRW_FFWalkOf(ctx);
    // One block works only if rows follow each other without gaps in both pictures and in the same
    // order, which a flip would break.
    if (ctx->flags == 0 && ctx->w == d->width && ctx->w == s->width) {
      memmove(wk.dst, wk.src, (size_t)wk.w * wk.h * 3);  // whole rows of both pictures: one block
      return 1;
    }
    if (!(ctx->flags & DRW_FLAG_MIRROR)) {
      // A flip needs no extra case, as srcRow is then negative.
      for (int r = 0; r < wk.h; r++) memmove(wk.dst + r * wk.dstRow, wk.src + r * wk.srcRow, (size_t)wk.w * 3);
      return 1;
    }
  }
  if (DRW_FFFast(ctx) && !(ctx->flags & DRW_FLAG_MIRROR)) {
    // Keyed or toned rows: the vector kernel, then the rest of each row.
    FFWalk wk = DRW_FFWalkOf(ctx);
    const int key = DRW_FFKeyed(ctx) ? ctx->key : -1;
    // Blue, green, red, matching the byte order of a pixel.
    const DrwVecTone tone = {{DRW_ToneLevel(ctx->toneB), DRW_ToneLevel(ctx->toneG), DRW_ToneLevel(ctx->toneR)},
                             DRW_FFToned(ctx)};
    const uint8_t* t[3] = {g_ToneTable[tone.level[0]], g_ToneTable[tone.level[1]], g_ToneTable[tone.level[2]]};
    for (int r = 0; r < wk.h; r++) {
      uint8_t* d = wk.dst + r * wk.dstRow;
      const uint8_t* s = wk.src + r * wk.srcRow;
      // The kernel reports pixels, not bytes: with a width of 21 and 16 done, both pointers
      // advance 48 bytes and the tail handles 5 pixels.
      const int done = (int)DRW_VecCopy3(d, s, (size_t)wk.w, key, tone);
      d += 3 * done;
      s += 3 * done;
      for (int c = done; c < wk.w; c++, d += 3, s += 3) {
        if (key >= 0 && DRW_Low24(s) == (uint32_t)key) continue;
        d[0] = t[0][s[0]];
        d[1] = t[1][s[1]];
        d[2] = t[2][s[2]];
      }
    }
    return 1;
  }
  DRW_FFEach(ctx, [](uint8_t* d, uint8_t b, uint8_t g, uint8_t r, const uint8_t*, int, int) {
    d[0] = b;
    d[1] = g;
    d[2] = r;
  });
  return 1;
}
