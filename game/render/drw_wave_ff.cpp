// Family FF's waves (modes 19 to 22). The level is split: amplitude in its
// low byte, phase in its high byte. The vertical waves show each row from
// a shifted row of the rectangle; the horizontal waves read each row as a
// run of the packed source shifted along it, and leave a row unchanged
// when that run would leave the source picture.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/drw_ff.h"
#include "game/render/drw_ff_walk.h"

namespace {

// The shift of row r of a vertical wave (|s| <= 25).
int VWaveShift(int amp, int phase, int r) {
  double v = amp * std::sin((phase + r) * g_WavePi * g_WaveStep) * g_WaveDecay;
  return (int)std::trunc(v);
}

// The rectangle row shown at row r of a vertical wave.
int VWaveRow(int amp, int phase, int r, int h) {
  int o = (int)(((int64_t)r - VWaveShift(amp, phase, r)) % h);
  return o < 0 ? o + h : o;
}

// Draws the w pixels of a source run starting at s (stepping `step`
// bytes) into d by op(d, sb, sg, sr) with the toned bytes; keyed runs skip
// the key colour.
template <class Op>
void Run(uint8_t* d, const uint8_t* s, ptrdiff_t step, int w, const DrawContext* ctx, bool keyed, Op op) {
  const uint8_t* tb = g_ToneTable[DRW_ToneLevel(ctx->toneB)];
  const uint8_t* tg = g_ToneTable[DRW_ToneLevel(ctx->toneG)];
  const uint8_t* tr = g_ToneTable[DRW_ToneLevel(ctx->toneR)];
  const uint32_t key = (uint32_t)ctx->key;
  for (int c = 0; c < w; c++, d += 3, s += step) {
    if (keyed && DRW_Low24(s) == key) continue;
    op(d, tb[s[0]], tg[s[1]], tr[s[2]]);
  }
}

void CopyPixel(uint8_t* d, uint8_t b, uint8_t g, uint8_t r) { d[0] = b, d[1] = g, d[2] = r; }

// Vertical waves; alpha draws one eighth of the source.
void VWave(const DrawContext* ctx, bool alpha) {
  FFWalk wk = DRW_FFWalkOf(ctx);
  if (wk.w <= 0 || wk.h <= 0) return;
  const int amp = ctx->level & 0xFF, phase = ctx->level >> 8;
  const bool plain = !alpha && !DRW_FFToned(ctx) && wk.srcStep > 0;
  for (int r = 0; r < wk.h; r++) {
    uint8_t* d = wk.dst + r * wk.dstRow;
    const uint8_t* s = wk.src + VWaveRow(amp, phase, r, wk.h) * wk.srcRow;
    if (plain) {
      memcpy(d, s, (size_t)wk.w * 3);
    } else if (alpha) {
      Run(d, s, wk.srcStep, wk.w, ctx, false, [](uint8_t* p, uint8_t b, uint8_t g, uint8_t rr) {
        p[0] = DRW_BlendAlpha(p[0], b, 32);
        p[1] = DRW_BlendAlpha(p[1], g, 32);
        p[2] = DRW_BlendAlpha(p[2], rr, 32);
      });
    } else {
      Run(d, s, wk.srcStep, wk.w, ctx, false, CopyPixel);
    }
  }
}

// Horizontal waves at amplitude amp; `negate` turns the shift under mirror;
// weight 0 copies, otherwise out = A[256 - a][S'] + A[a][D].
void HWave(const DrawContext* ctx, int amp, int phase, bool negate, int weight) {
  FFWalk wk = DRW_FFWalkOf(ctx);
  if (wk.w <= 0 || wk.h <= 0) return;
  const ImageF* src = (const ImageF*)ctx->src;
  const int64_t srcW = src->width;
  const int64_t total = srcW * src->height;  // pixels of the source picture
  const int64_t t = (int64_t)amp * wk.w / 640;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR;
  const bool keyed = DRW_FFKeyed(ctx);
  const bool plain = weight == 0 && !keyed && !DRW_FFToned(ctx) && !mirror;
  const int64_t first0 = DRW_SrcStart(ctx);
  const int64_t rowPix = wk.srcRow / 3;
  const int64_t stepPix = wk.srcStep / 3;
  for (int r = 0; r < wk.h; r++) {
    const int theta = (int)(((int64_t)480 * r / wk.h + phase + 64) & 255);
    int64_t C = g_SineTable[theta] * t / 4096;
    if (negate && mirror) C = -C;
    // The run's own guard, then the source picture's bounds.
    if (srcW * r + C < 0 || srcW * r + C + wk.w >= srcW * wk.h) continue;
    const int64_t first = first0 + r * rowPix + C;
    const int64_t last = first + (wk.w - 1) * stepPix;
    if (first < 0 || first >= total || last < 0 || last >= total) continue;
    uint8_t* d = wk.dst + r * wk.dstRow;
    const uint8_t* s = src->pixels + first * 3;
    if (plain) {
      memcpy(d, s, (size_t)wk.w * 3);
    } else if (weight == 0) {
      Run(d, s, wk.srcStep, wk.w, ctx, keyed, CopyPixel);
    } else {
      const int a = weight;
      Run(d, s, wk.srcStep, wk.w, ctx, keyed, [a](uint8_t* p, uint8_t b, uint8_t g, uint8_t rr) {
        p[0] = (uint8_t)(g_AlphaMulTable[256 - a][b] + g_AlphaMulTable[a][p[0]]);
        p[1] = (uint8_t)(g_AlphaMulTable[256 - a][g] + g_AlphaMulTable[a][p[1]]);
        p[2] = (uint8_t)(g_AlphaMulTable[256 - a][rr] + g_AlphaMulTable[a][p[2]]);
      });
    }
  }
}

}  // namespace

int DRW_DrawBMP_FF_VWave(const DrawContext* ctx) {
  VWave(ctx, false);
  return 1;
}

int DRW_DrawBMP_FF_VWaveAlpha(const DrawContext* ctx) {
  VWave(ctx, true);
  return 1;
}

int DRW_DrawBMP_FF_HWave(const DrawContext* ctx) {
  HWave(ctx, ctx->level & 0xFF, ctx->level >> 8, true, 0);
  return 1;
}

int DRW_DrawBMP_FF_HWaveAlpha(const DrawContext* ctx) {
  const int a = ctx->level & 0xFF;
  if (a == 0) return DRW_DrawBMP_FF_Copy(ctx);
  if (a == 255) return 1;
  HWave(ctx, a, ctx->level >> 8, false, a);
  return 1;
}
