// The transition, wave and warp modes of the 32-bit image-to-image family:
// the geometry of the 24-bit family; copied pixels are whole words (byte 3
// included), mixed pixels get bytes 0 to 2 only. The warp draws its cells
// with the scaled 32-bit loops (the ghost at level 32).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "game/render/depths/drw_zoom_tt.h"
#include "game/render/drw_trans_apply.h"
#include "game/render/drw_tt.h"
#include "game/render/drw_tt_walk.h"
#include "game/render/drw_warp.h"

namespace {

// Weights of 256 and up take the whole source word, byte 3 included. Below that only three bytes
// are blended and the target keeps its own byte 3.
void TransWord(uint8_t* d, const uint8_t* s, int q) {
  if (q >= 256) {
    memcpy(d, s, 4);
    return;
  }
  for (int i = 0; i < 3; i++) d[i] = DRW_BlendAlpha(d[i], s[i], q);
}

// Truncation is towards zero, so an offset smaller than one row either way gives no shift.
int VShift(int amp, int phase, int r) {
  return (int)std::trunc(amp * std::sin((phase + r) * g_WavePi * g_WaveStep) * g_WaveDecay);
}
int VRow(int amp, int phase, int r, int h) {
  // The remainder takes the sign of the dividend, so a shift larger than r + h needs the
  // correction below. With h = 10, r = 0 and a shift of 25, -15 % 10 is -5, which becomes row 5. h
  // must be positive; both callers return first when it is not.
  int k = (int)(((int64_t)r + h - VShift(amp, phase, r)) % h);
  return k < 0 ? k + h : k;
}

// Horizontal-wave rows: calls px(d, s) for the run of every drawn row.
template <class Px>
void HWaveRows(const DrawContext* ctx, int amp, int phase, bool negate, Px px) {
  TtWalk wk = DRW_TtWalkOf(ctx);
  if (wk.w <= 0 || wk.h <= 0) return;
  const ImageT* src = (const ImageT*)ctx->src;
  const int64_t srcW = src->width, total = srcW * src->height;
  // The amplitude is relative to a width of 640: amp 64 on a block 320 wide gives t = 32.
  const int64_t t = (int64_t)amp * wk.w / 640;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR;
  const int64_t stepPix = wk.step / 4, rowPix = wk.srcRow / 4, first0 = wk.first / 4;
  for (int r = 0; r < wk.h; r++) {
    // The angle advances 480 table steps over the block's height, whatever that height is, and
    // wraps at 256. With h = 480, phase 0 and r = 100 it is 164.
    const int theta = (int)(((int64_t)480 * r / wk.h + phase + 64) & 255);
    int64_t C = g_SineTable[theta] * t / 4096;
    // Under mirror the run is read backwards, so the same C would move the picture the other way
    // on screen. Negating it keeps the direction of the unmirrored wave.
    if (negate && mirror) C = -C;
    // This guard ignores the rectangle's origin: row 0 with a negative C is skipped even when sx
    // leaves room to its left.
    if (srcW * r + C < 0 || srcW * r + C + wk.w >= srcW * wk.h) continue;
    const int64_t first = first0 + r * rowPix + C, last = first + (wk.w - 1) * stepPix;
    // Testing both ends covers the whole run, since it is a straight line of pixels. The bounds
    // are those of the packed picture, so a shifted run may continue into a neighbouring source
    // row.
    if (first < 0 || first >= total || last < 0 || last >= total) continue;
    uint8_t* d = wk.dst + r * wk.dstRow;
    const uint8_t* s = src->pixels + first * 4;
    for (int c = 0; c < wk.w; c++, d += 4, s += wk.step) px(d, s);
  }
}

}  // namespace

// The call is identical to the one in DRW_DrawBMP_TT_Diamond, so what tells the two patterns apart
// has to come from ctx inside DRW_TransApply.
int DRW_DrawBMP_TT_SoftWipe(const DrawContext* ctx) {
  DRW_TransApply(ctx, 4, DRW_SrcStart(ctx), TransWord, 4, true);
  return 1;
}

int DRW_DrawBMP_TT_Diamond(const DrawContext* ctx) {
  DRW_TransApply(ctx, 4, DRW_SrcStart(ctx), TransWord, 4, true);
  return 1;
}

// Mode 29 honours key -1 (whole words) and -2 (premultiplied over, alpha 0
// skipped); a colour key hides its pixels. Modes 30 to 34 take no key.
int DRW_DrawBMP_TT_Blind(const DrawContext* ctx) {
  if (ctx->mode != DRW_MODE_BLIND || ctx->key == DRW_KEY_OPAQUE) {
    DRW_TransApply(ctx, 4, DRW_SrcStart(ctx), TransWord, 4, true);
    return 1;
  }
  DrawContext plain = *ctx;
  // The tone is overridden on a copy, so the pixel rule works with 128 in each channel whatever
  // tone the caller set, and ctx stays unchanged.
  plain.toneR = plain.toneG = plain.toneB = 128;
  const TtPix p = DRW_TtPixOf(&plain);
  // The lambda drops the weight it is given: a keyed blind pixel follows the Copy rule in full and
  // is never faded by the transition.
  DRW_TransApply(ctx, 4, DRW_SrcStart(ctx), [&p](uint8_t* d, const uint8_t* s, int) { DRW_TtCopyPixel(p, d, s); }, 4,
                 false);
  return 1;
}

int DRW_DrawBMP_TT_VWave(const DrawContext* ctx) {
  const int amp = ctx->level & 0xFF, phase = ctx->level >> 8;
  const TtPix p = DRW_TtPixOf(ctx);
  const ImageT* src = (const ImageT*)ctx->src;
  TtWalk wk = DRW_TtWalkOf(ctx);
  if (wk.w <= 0 || wk.h <= 0) return 1;
  for (int r = 0; r < wk.h; r++) {
    const int k = VRow(amp, phase, r, wk.h);
    // k picks the row within the rectangle, and the result is turned from pixels into bytes to
    // match wk.step and wk.size.
    const int64_t start = (int64_t)DRW_SrcStartAt(ctx, 0, k) * 4;
    const int64_t last = start + (int64_t)(wk.w - 1) * wk.step;
    if (start < 0 || start >= wk.size || last < 0 || last >= wk.size) continue;
    uint8_t* d = wk.dst + r * wk.dstRow;
    const uint8_t* s = src->pixels + start;
    // A block copy is valid only for a forward walk; under mirror the step is -4 and the pixels
    // must be reversed one by one.
    if (!p.toned && wk.step > 0) {
      memcpy(d, s, (size_t)wk.w * 4);
      continue;
    }
    for (int c = 0; c < wk.w; c++, d += 4, s += wk.step) {
      if (p.toned)
        DRW_TtTonedWord(p, d, s);
      else
        memcpy(d, s, 4);
    }
  }
  return 1;
}

int DRW_DrawBMP_TT_VWaveAlpha(const DrawContext* ctx) {
  const int amp = ctx->level & 0xFF, phase = ctx->level >> 8;
  const TtPix p = DRW_TtPixOf(ctx);
  const ImageT* src = (const ImageT*)ctx->src;
  TtWalk wk = DRW_TtWalkOf(ctx);
  if (wk.w <= 0 || wk.h <= 0) return 1;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR, flip = ctx->flags & DRW_FLAG_FLIP;
  for (int r = 0; r < wk.h; r++) {
    const int k = VRow(amp, phase, r, wk.h);
    // Under flip, k counts upwards from the rectangle's last row: with sy = 10, sh = 20 and k = 3
    // this is row 26, otherwise row 13.
    const int64_t row = flip ? (int64_t)ctx->sy + ctx->sh - 1 - k : (int64_t)ctx->sy + k;
    const int64_t col = mirror ? (int64_t)ctx->sx + ctx->sw - 1 : ctx->sx;
    const int64_t colLast = col + (mirror ? -(int64_t)(wk.w - 1) : (int64_t)(wk.w - 1));
    // Columns are tested against the picture's width, so a run cannot spill into the next source
    // row, which the offset test in DRW_DrawBMP_TT_VWave would allow.
    if (row < 0 || row >= src->height || col < 0 || col >= src->width || colLast < 0 || colLast >= src->width) continue;
    uint8_t* d = wk.dst + r * wk.dstRow;
    const uint8_t* s = src->pixels + (row * src->width + col) * 4;
    for (int c = 0; c < wk.w; c++, d += 4, s += wk.step) {
      if (p.toned) {
        DRW_TtTonedWord(p, d, s);
      } else {
        // The weights 32 and 224 add up to 256, one eighth source to seven eighths target: s = 160
        // over d = 80 gives 20 + 70 = 90.
        for (int i = 0; i < 3; i++) d[i] = (uint8_t)(g_AlphaMulTable[32][s[i]] + g_AlphaMulTable[224][d[i]]);
      }
    }
  }
  return 1;
}

int DRW_DrawBMP_TT_HWave(const DrawContext* ctx) {
  const TtPix p = DRW_TtPixOf(ctx);
  HWaveRows(ctx, ctx->level & 0xFF, ctx->level >> 8, true, [&p](uint8_t* d, const uint8_t* s) {
    if (p.toned) {
      // Only a colour key hides a toned pixel, and byte 3 is not consulted; untoned pixels go
      // through the full Copy rule below.
      if (p.keyKind == TT_KEY_OPAQUE || DRW_TtLow24(s) != p.key) DRW_TtTonedWord(p, d, s);
      return;
    }
    DRW_TtCopyPixel(p, d, s);
  });
  return 1;
}

int DRW_DrawBMP_TT_HWaveAlpha(const DrawContext* ctx) {
  // The low byte serves twice, as the wave's amplitude and as the target's weight. At 0 the result
  // is a plain copy whatever the phase; at 255 the target is left as it is.
  const int g = ctx->level & 0xFF;
  if (g == 0) return DRW_DrawBMP_TT_Copy(ctx);
  if (g == 255) return 1;
  const TtPix p = DRW_TtPixOf(ctx);
  // The two rows add up to 256. With g = 64, s = 200 over d = 40 gives 150 + 10 = 160.
  const uint8_t* mine = g_AlphaMulTable[256 - g];
  const uint8_t* theirs = g_AlphaMulTable[g];
  HWaveRows(ctx, g, ctx->level >> 8, false, [&](uint8_t* d, const uint8_t* s) {
    if (p.toned) {
      if (p.keyKind != TT_KEY_OPAQUE && DRW_TtLow24(s) == p.key) return;
      for (int i = 0; i < 3; i++) d[i] = (uint8_t)(mine[p.tone[i][s[i]]] + theirs[d[i]]);
      return;
    }
    if (DRW_TtHidden(p, s)) return;
    if (p.keyKind == TT_KEY_ALPHA && s[3] != 255) {
      if (s[3] == 0) return;
      // The source bytes are already multiplied by their alpha, so alpha is scaled by the same
      // weight and the target keeps the rest. With g = 64 and alpha 128, e is 96 and the target's
      // weight 159. The sum goes through g_SatAddTable because it can pass 255.
      const int e = mine[s[3]];
      for (int i = 0; i < 3; i++) d[i] = g_SatAddTable[mine[s[i]] + g_AlphaMulTable[255 - e][d[i]]];
      return;
    }
    for (int i = 0; i < 3; i++) d[i] = (uint8_t)(mine[s[i]] + theirs[d[i]]);
  });
  return 1;
}

namespace {

void Warp(const DrawContext* ctx, bool ghost) {
  const ImageT* src = (const ImageT*)ctx->src;
  // The copy carries over flags, key and tone; DRW_WarpCells rewrites its position and sizes
  // before each draw, so the changes made to sx and sy below do not build up.
  DrawContext cell = *ctx;
  cell.mode = ghost ? DRW_MODE_ALPHA : DRW_MODE_COPY;
  cell.level = ghost ? 32 : 0;
  cell.src2 = nullptr;
  const int W = src->width, H = src->height;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR, flip = ctx->flags & DRW_FLAG_FLIP;
  DRW_WarpCells(ctx, W, H, &cell, [&](DrawContext* c, int tw, int th) {
    // The scaled 32-bit loops read the rectangle in the plain picture and
    // show its own mirror image.
    if (mirror) c->sx = W - c->sx - c->sw;
    // This undoes the placement made by DRW_WarpCells: with H = 100 and rows 10 to 30, sy arrives
    // as 70 and returns to 10.
    if (flip) c->sy = H - c->sy - c->sh;
    if (ghost)
      DRW_DrawZOOM_TT_Alpha(c, tw, th, c->sw, c->sh, 0, 0);
    else
      DRW_DrawZOOM_TT_Copy(c, tw, th, c->sw, c->sh, 0, 0);
  });
}

}  // namespace

int DRW_DrawBMP_TT_Warp(const DrawContext* ctx) {
  // The whole level is tested, so amplitude 0 with a nonzero phase still goes through the grid,
  // which leaves out the columns and rows beyond a multiple of 8.
  if (ctx->level == 0) return DRW_DrawBMP_TT_Copy(ctx);
  Warp(ctx, false);
  return 1;
}

int DRW_DrawBMP_TT_WarpGhost(const DrawContext* ctx) {
  // There is no shortcut for level 0 here: the ghost is mixed at its fixed level even when no edge
  // moves.
  Warp(ctx, true);
  return 1;
}
