// Distortions of the one-to-one family onto 16-bit targets: the horizontal
// waves (21, 22), rows read shifted by a sine of the row, and the warps
// (17, 18), an 8 x 8 grid of cells scaled from displaced source cells. The
// level word is split: amplitude in the low byte, phase in the high byte.
#include <cstdint>
#include <cstring>

#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"
#include "game/render/drw_warp.h"

namespace {

// Every row whose shifted run stays in the picture is drawn by
// px(d, s) over its w pixels; a row whose run would leave the source keeps
// the target.
template <bool kPlain, class Px>
void HWave(const DrawContext* ctx, Px px) {
  const DrwHWalk k = DRW_H_WalkOf(ctx);
  if (k.w <= 0 || k.h <= 0) return;
  const ImageH* src = (const ImageH*)ctx->src;
  const int64_t W = src->width, total = W * src->height;
  const int amp = ctx->level & 0xFF, phase = ctx->level >> 8;
  const int64_t M = (int64_t)k.w * amp / 640;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR;
  const uint16_t* tone = DRW_H_ToneOf(ctx);
  const int key = ctx->key;
  for (int r = 0; r < k.h; r++) {
    const int angle = (int)(((int64_t)480 * r / k.h + phase + 64) & 255);
    const int64_t d = g_SineTable[angle] * M / 4096;
    if (W * r + d < 0 || W * r + d + k.w >= W * k.h) continue;
    const int64_t first = k.first + r * k.srcRow + (mirror ? -d : d);
    const int64_t last = first + (int64_t)(k.w - 1) * k.srcStep;
    if (first < 0 || first >= total || last < 0 || last >= total) continue;
    uint16_t* dp = k.dst + r * k.dstRow;
    ptrdiff_t i = (ptrdiff_t)first;
    if (kPlain && !tone && key < 0 && k.srcStep > 0) {
      memcpy(dp, k.src + i, sizeof(uint16_t) * (size_t)k.w);
      continue;
    }
    for (int c = 0; c < k.w; c++, i += k.srcStep) {
      const uint16_t s = k.src[i];
      if (DRW_H_IsKey(key, s)) continue;
      dp[c] = px(tone ? tone[s] : s, dp[c]);
    }
  }
}

void Warp(const DrawContext* ctx, bool ghost) {
  const ImageH* src = (const ImageH*)ctx->src;
  DrawContext cell = *ctx;
  cell.mode = ghost ? DRW_MODE_ALPHA : DRW_MODE_COPY;
  cell.level = ghost ? 32 : 0;
  DRW_WarpCells(ctx, src->width, src->height, &cell, [](DrawContext* c, int tw, int th) {
    if (c->mode == DRW_MODE_ALPHA)
      DRW_DrawZOOM_HH_Alpha(c, tw, th, c->sw, c->sh, 0, 0);
    else
      DRW_DrawZOOM_HH_Copy(c, tw, th, c->sw, c->sh, 0, 0);
  });
}

}  // namespace

int DRW_DrawBMP_HH_HWave(const DrawContext* ctx) {
  HWave<true>(ctx, [](uint32_t s, uint32_t) { return (uint16_t)s; });
  return 1;
}

int DRW_DrawBMP_HH_HWaveAlpha(const DrawContext* ctx) {
  const int a = (ctx->level >> 3) & 31;  // the target's weight
  HWave<false>(ctx, [a](uint32_t s, uint32_t d) { return DRW_H_Blend(s, d, 32 - a, a); });
  return 1;
}

int DRW_DrawBMP_HH_Warp(const DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_HH_Copy(ctx);
  Warp(ctx, false);
  return 1;
}

int DRW_DrawBMP_HH_WarpGhost(const DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_HH_Copy(ctx);
  Warp(ctx, true);
  return 1;
}
