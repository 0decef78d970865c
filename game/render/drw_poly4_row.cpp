// Quad rows: the texture point (u, v) starts at the row's value at its
// first drawn column (one texel lower on a falling coordinate) and steps
// by quotient and remainder; each texel read is kept inside the source.
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_row.h"
#include "game/render/drw_poly4_walk.h"

namespace {

using RowWalk = Poly4Row;

inline bool Setup(const SpanUV* left, const SpanUV* right, const ClipArea* clip, RowWalk* w) {
  return DRW_Poly4RowSetup(left, right, clip, w);
}

// Bpp: bytes a target pixel (3, or 4 for the 32-bit targets of 8-bit
// pictures, whose fourth byte the rules leave).
template <int Bpp = 3, class Px>
void Run(uint8_t* row, RowWalk& w, int srcW, int srcH, Px px) {
  DRW_Poly4Run<Bpp>(row, w, srcW, srcH, px);
}

inline bool DitherAt(int level, int X, int Y) { return DRW_Poly4DitherAt(level, X, Y); }

template <class Rule>
void Apply(uint8_t* d, const uint8_t* c, Rule f) {
  d[0] = f(d[0], c[0]);
  d[1] = f(d[1], c[1]);
  d[2] = f(d[2], c[2]);
}

// The row in a mode other than Alpha; fetch(i, c) gives texel i's colour
// (B, G, R), false for a keyed texel.
template <int Bpp = 3, class Fetch>
void Draw(uint8_t* row, RowWalk& w, int srcW, int srcH, int y, int mode, int level, Fetch fetch) {
  switch (mode) {
    case DRW_MODE_ADD:
      Run<Bpp>(row, w, srcW, srcH, [&](uint8_t* d, int64_t i, int) {
        uint8_t c[3];
        if (fetch(i, c)) Apply(d, c, DRW_BlendAdd);
      });
      break;
    case DRW_MODE_SUB:
      Run<Bpp>(row, w, srcW, srcH, [&](uint8_t* d, int64_t i, int) {
        uint8_t c[3];
        if (fetch(i, c)) Apply(d, c, DRW_BlendSub);
      });
      break;
    case DRW_MODE_HARDLIGHT:
      Run<Bpp>(row, w, srcW, srcH, [&](uint8_t* d, int64_t i, int) {
        uint8_t c[3];
        if (fetch(i, c)) Apply(d, c, [](uint8_t dd, uint8_t s) { return g_ToneTable[s][dd]; });
      });
      break;
    case DRW_MODE_DITHER:
      Run<Bpp>(row, w, srcW, srcH, [&](uint8_t* d, int64_t i, int X) {
        uint8_t c[3];
        if (DitherAt(level, X, y) && fetch(i, c)) d[0] = c[0], d[1] = c[1], d[2] = c[2];
      });
      break;
    default:
      Run<Bpp>(row, w, srcW, srcH, [&](uint8_t* d, int64_t i, int) {
        uint8_t c[3];
        if (fetch(i, c)) d[0] = c[0], d[1] = c[1], d[2] = c[2];
      });
      break;
  }
}

template <int Bpp>
void FbRow(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
           const ClipArea* clip, int mode, int level) {
  RowWalk w;
  if (!Setup(left, right, clip, &w)) return;
  const uint8_t* idx = work->indices;
  const uint32_t* pal = work->palette;
  auto fetch = [&](int64_t i, uint8_t* c) {
    const int n = idx[i];
    if (key != DRW_KEY_OPAQUE && n == key) return false;
    const uint32_t e = pal[n];
    c[0] = (uint8_t)e, c[1] = (uint8_t)(e >> 8), c[2] = (uint8_t)(e >> 16);
    return true;
  };
  if (mode == DRW_MODE_ALPHA) {
    const uint8_t* theirs = g_AlphaMulTable[256 - DRW_LevelAlpha(level)];
    Run<Bpp>(row, w, work->width, work->height, [&](uint8_t* d, int64_t i, int) {
      uint8_t c[3];
      if (fetch(i, c))
        for (int k = 0; k < 3; k++) d[k] = g_SatAddTable[c[k] + theirs[d[k]]];
    });
    return;
  }
  Draw<Bpp>(row, w, work->width, work->height, y, mode, level, fetch);
}

}  // namespace

void DRW_DrawPOLY4_FF_Row(uint8_t* row, int y, const ImageF* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int toneR, int toneG, int toneB, int mode, int level) {
  if (mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO) return;  // no loop for a 24-bit source
  RowWalk w;
  if (!Setup(left, right, clip, &w)) return;
  const bool toned = !DRW_ToneIsNeutral(toneR, toneG, toneB);
  const uint8_t* tb = g_ToneTable[DRW_ToneLevel(toneB)];
  const uint8_t* tg = g_ToneTable[DRW_ToneLevel(toneG)];
  const uint8_t* tr = g_ToneTable[DRW_ToneLevel(toneR)];
  const uint8_t* px = src->pixels;
  auto fetch = [&](int64_t i, uint8_t* c) {
    const uint8_t* s = px + i * 3;
    if (key != DRW_KEY_OPAQUE && (int64_t)(s[0] | (s[1] << 8) | (s[2] << 16)) == (int64_t)key) return false;
    if (toned)
      c[0] = tb[s[0]], c[1] = tg[s[1]], c[2] = tr[s[2]];
    else
      c[0] = s[0], c[1] = s[1], c[2] = s[2];
    return true;
  };
  if (mode == DRW_MODE_ALPHA) {
    const int L = DRW_LevelAlpha(level);
    Run(row, w, src->width, src->height, [&](uint8_t* d, int64_t i, int) {
      uint8_t c[3];
      if (fetch(i, c))
        for (int k = 0; k < 3; k++) d[k] = DRW_BlendAlpha(d[k], c[k], L);
    });
    return;
  }
  Draw(row, w, src->width, src->height, y, mode, level, fetch);
}

void DRW_DrawPOLY4_FB_Row(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int mode, int level, int targetBytes) {
  if (targetBytes == 4)
    FbRow<4>(row, y, work, left, right, key, clip, mode, level);
  else
    FbRow<3>(row, y, work, left, right, key, clip, mode, level);
}
