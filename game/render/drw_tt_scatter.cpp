// Scatter and Blur of the 32-bit image-to-image family. Scatter writes each
// source pixel at full strength to a target place moved by offsets of the
// scatter table (the level picks the offset row); Blur averages each pixel
// over a disk of radius `level`, cut to the rectangle.
#include <cstdint>
#include <cstdlib>

#include "game/render/drw_tt.h"
#include "game/render/drw_tt_walk.h"
#include "game/shell/sys_util.h"

namespace {

// The Scatter write of one source pixel (key -2 pixels of alpha 0 are not
// passed here).
inline void ScatterWrite(const TtPix& p, uint8_t* d, const uint8_t* s) {
  if (p.keyKind == TT_KEY_ALPHA && s[3] != 255) {
    DRW_TtCopyPixel(p, d, s);
    return;
  }
  if (p.toned)
    DRW_TtTonedWord(p, d, s);
  else
    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = s[3];
}

}  // namespace

int DRW_DrawBMP_TT_Scatter(const DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_TT_Copy(ctx);
  const int16_t* row = g_ScatterTable[DRW_LevelSpread(ctx->level)];
  const TtPix p = DRW_TtPixOf(ctx);
  ImageT* dst = (ImageT*)ctx->dst;
  TtWalk wk = DRW_TtWalkOf(ctx);
  uint8_t o = 0;
  for (int i = 0; i < wk.h; i++) {
    const uint8_t* s = DRW_TtSrcRow(wk, i);
    if (!s) continue;
    for (int j = 0; j < wk.w; j++) {
      const ptrdiff_t next = (s - wk.src) + wk.step;
      const uint8_t nextR = (next >= 0 && next < wk.size) ? wk.src[next + 2] : 0;
      const bool hidden = DRW_TtHidden(p, s);
      const bool skipped = p.keyKind == TT_KEY_ALPHA && s[3] == 0;
      if (!hidden && !skipped) {
        const int64_t X = (int64_t)ctx->x + j + row[o];
        o = (uint8_t)(o + 1);
        const int64_t Y = (int64_t)ctx->y + i + row[o];
        if (X >= 0 && X < dst->width && Y >= 0 && Y < dst->height)
          ScatterWrite(p, dst->pixels + (Y * dst->width + X) * 4, s);
        if (p.keyKind == TT_KEY_COLOUR && !p.toned) o = (uint8_t)(o + 1);
      }
      if (p.keyKind != TT_KEY_COLOUR) o = (uint8_t)(o + nextR + j + i + 1);
      s += wk.step;
    }
  }
  return 1;
}

int DRW_DrawBMP_TT_Blur(const DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_TT_Copy(ctx);
  const int r = ctx->level > 255 ? 255 : ctx->level;
  const int w = ctx->w, h = ctx->h;
  if (w <= 0 || h <= 0) return 1;
  ImageT* dst = (ImageT*)ctx->dst;
  const ImageT* src = (const ImageT*)ctx->src;
  if (ctx->sx < 0 || ctx->sy < 0 || (int64_t)ctx->sx + w > src->width || (int64_t)ctx->sy + h > src->height) return 1;
  int hw[511];
  for (int i = 0; i <= 2 * r; i++)
    hw[i] = g_SqrtTable[g_SquareTable[kSquareTableCentre + r] - g_SquareTable[kSquareTableCentre + r - i]];
  // Prefix sums of bytes 0..2 along every rectangle row.
  const size_t stride = (size_t)(w + 1) * 3;
  uint32_t* sums = (uint32_t*)malloc(sizeof(uint32_t) * stride * (size_t)h);
  if (!sums) return 1;
  for (int j = 0; j < h; j++) {
    const uint8_t* s = src->pixels + (((size_t)ctx->sy + j) * src->width + ctx->sx) * 4;
    uint32_t* p = sums + stride * j;
    p[0] = p[1] = p[2] = 0;
    for (int k = 0; k < w; k++)
      for (int c = 0; c < 3; c++) p[(k + 1) * 3 + c] = p[k * 3 + c] + s[k * 4 + c];
  }
  for (int j = 0; j < h; j++) {
    uint8_t* d = dst->pixels + (((size_t)ctx->y + j) * dst->width + ctx->x) * 4;
    const int i0 = r - j > 0 ? r - j : 0, i1 = 2 * r < r + h - 1 - j ? 2 * r : r + h - 1 - j;
    for (int k = 0; k < w; k++, d += 4) {
      uint64_t sum[3] = {0, 0, 0}, count = 0;
      for (int i = i0; i <= i1; i++) {
        const int left = hw[i] < k ? hw[i] : k, right = hw[i] < w - 1 - k ? hw[i] : w - 1 - k;
        const uint32_t* p = sums + stride * (size_t)(j + i - r);
        for (int c = 0; c < 3; c++) sum[c] += p[(k + right + 1) * 3 + c] - p[(k - left) * 3 + c];
        count += (uint64_t)(left + right + 1);
      }
      for (int c = 0; c < 3; c++) d[c] = (uint8_t)(sum[c] / count);
    }
  }
  free(sums);
  return 1;
}
