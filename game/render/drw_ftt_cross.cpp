// Family FTT: the three overlap loops, cross-fade, dither cross-fade and
// blind cross-fade of two premultiplied pictures.
#include "game/render/drw_blend.h"
#include "game/render/drw_fast.h"
#include "game/render/drw_ft_walk.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_ftt_walk.h"
#include "game/shell/sys_util.h"

namespace {

enum { PIX_ABSENT = 0, PIX_PARTIAL = 1, PIX_OPAQUE = 2 };

// How the key lets a 32-bit pixel take part in the cross-fade.
inline int Classify(int key, const uint8_t* s) {
  switch (key) {
    case DRW_KEY_OPAQUE: return PIX_OPAQUE;
    case DRW_KEY_ALPHA: return s[3] == 0 ? PIX_ABSENT : s[3] == 255 ? PIX_OPAQUE : PIX_PARTIAL;
    case DRW_KEY_HALF: return s[3] > 128 ? PIX_OPAQUE : PIX_ABSENT;
    default: return DRW_Key24(s) == key ? PIX_ABSENT : PIX_OPAQUE;
  }
}

// The chosen pixel of the dither and blind cross-fades: copied, laid over
// the target by its alpha with key -2, skipped when it has the key colour.
inline void PutChosen(int key, uint8_t* d, const uint8_t* s) {
  if (key == DRW_KEY_ALPHA) {
    int a = s[3];
    if (a == 0) return;
    if (a != 255) {
      const uint8_t* inv = g_AlphaMulTable[256 - a];
      for (int i = 0; i < 3; ++i) d[i] = g_SatAddTable[s[i] + inv[d[i]]];
      return;
    }
  } else if (key != DRW_KEY_OPAQUE && DRW_Key24(s) == key) {
    return;
  }
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

// The fast path of the cross-fade: each row's pixels through the vector
// kernel, px(d, s1, s2, c, r) drawing what it leaves (the end of a row, and
// with key -2 each vector holding a pixel of partial alpha, after which the
// kernel resumes). False, without drawing, when it does not apply.
template <class F>
bool FttCrossFast(const DrawContext* ctx, const TwoWalk& wk, int p1, int p2, bool alphaKey, F&& px) {
  if (!DRW_FastPaths() || wk.step1 != 4 || wk.step2 != 4 || wk.dstStep != 3) return false;
  if (p1 > 255 || p2 > 255 || p1 + p2 == 0) return false;  // a weight of 256
  const ImageF* dst = static_cast<const ImageF*>(ctx->dst);
  const size_t dstBytes = (size_t)dst->width * dst->height * 3;
  const size_t bytes1 = (size_t)DRW_ImageWidth(ctx->srcFmt, ctx->src) * DRW_ImageHeight(ctx->srcFmt, ctx->src) * 4;
  const size_t bytes2 = (size_t)DRW_ImageWidth(ctx->src2Fmt, ctx->src2) * DRW_ImageHeight(ctx->src2Fmt, ctx->src2) * 4;
  if (!DRW_Apart(dst->pixels, dstBytes, wk.src1, bytes1) || !DRW_Apart(dst->pixels, dstBytes, wk.src2, bytes2))
    return false;
  const int N = (int)DRW_VecPixels();
  uint8_t* drow = wk.dst;
  ptrdiff_t o1 = wk.start1, o2 = wk.start2;
  for (int r = 0; r < wk.h; ++r, drow += wk.dstRow, o1 += wk.row1, o2 += wk.row2) {
    int c = 0;
    while (c < wk.w) {
      c += (int)DRW_VecCrossRow(drow + 3 * c, wk.src1 + o1 + 4 * c, wk.src2 + o2 + 4 * c, (size_t)(wk.w - c), p1, p2,
                                alphaKey);
      for (int end = c + N < wk.w ? c + N : wk.w; c < end; ++c)
        px(drow + 3 * c, wk.src1 + o1 + 4 * c, wk.src2 + o2 + 4 * c, c, r);
    }
  }
  return true;
}

}  // namespace

int DRW_DrawBMP_FTT_Cross(DrawContext* ctx) {
  int level2 = DRW_LevelAlpha(ctx->level2);
  int W = ctx->mode == DRW_MODE_ALPHA ? DRW_LevelAlpha(ctx->level) : 256;
  int p1 = (W * level2) >> 8, p2 = (W * (256 - level2)) >> 8;
  const uint8_t* m1 = g_AlphaMulTable[p1];
  const uint8_t* m2 = g_AlphaMulTable[p2];
  const int key = ctx->key;
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 4, 4);
  if (key == DRW_KEY_OPAQUE) {
    // Both pixels opaque everywhere: one target weight for the whole draw.
    // The three weights add up to 256, so the sum stays within 255.
    if (p1 + p2 == 256) {
      auto px = [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int) {
        d[0] = (uint8_t)(m1[s1[0]] + m2[s2[0]]);
        d[1] = (uint8_t)(m1[s1[1]] + m2[s2[1]]);
        d[2] = (uint8_t)(m1[s1[2]] + m2[s2[2]]);
      };
      if (!FttCrossFast(ctx, wk, p1, p2, false, px)) DRW_TwoEach(wk, px);
      return 1;
    }
    const uint8_t* md = g_AlphaMulTable[256 - p1 - p2];
    auto px = [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int) {
      for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(m1[s1[i]] + m2[s2[i]] + md[d[i]]);
    };
    if (!FttCrossFast(ctx, wk, p1, p2, false, px)) DRW_TwoEach(wk, px);
    return 1;
  }
  const uint8_t* both = g_AlphaMulTable[256 - p1 - p2];
  const bool alphaKey = key == DRW_KEY_ALPHA;
  auto px = [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int) {
    if (alphaKey) {
      // The usual pixels of two pictures with alpha: both opaque or both
      // transparent.
      if ((s1[3] & s2[3]) == 255) {
        for (int i = 0; i < 3; ++i) d[i] = g_SatAddTable[m1[s1[i]] + m2[s2[i]] + both[d[i]]];
        return;
      }
      if ((s1[3] | s2[3]) == 0) return;
    }
    int k1 = Classify(key, s1), k2 = Classify(key, s2);
    if (k1 == PIX_ABSENT && k2 == PIX_ABSENT) return;
    int c1 = k1 == PIX_OPAQUE ? p1 : k1 == PIX_PARTIAL ? g_AlphaMulTable[p1][s1[3]] : 0;
    int c2 = k2 == PIX_OPAQUE ? p2 : k2 == PIX_PARTIAL ? g_AlphaMulTable[p2][s2[3]] : 0;
    bool lone = (k1 == PIX_PARTIAL && k2 == PIX_ABSENT) || (k2 == PIX_PARTIAL && k1 == PIX_ABSENT);
    const uint8_t* md = g_AlphaMulTable[(lone ? 255 : 256) - c1 - c2];
    for (int i = 0; i < 3; ++i) {
      int v = md[d[i]];
      if (k1 != PIX_ABSENT) v += m1[s1[i]];
      if (k2 != PIX_ABSENT) v += m2[s2[i]];
      d[i] = g_SatAddTable[v];
    }
  };
  if (!(alphaKey && FttCrossFast(ctx, wk, p1, p2, true, px))) DRW_TwoEach(wk, px);
  return 1;
}

int DRW_DrawBMP_FTT_CrossDither(DrawContext* ctx) {
  int level2 = DRW_LevelAlpha(ctx->level2);
  uint8_t first[4][4];
  uint16_t mask = g_DitherMasks[level2 >> 4];
  for (int r = 0; r < 4; ++r) {
    uint32_t flags = g_NibbleBytes[(mask >> (12 - 4 * r)) & 15];
    for (int c = 0; c < 4; ++c) first[r][c] = (uint8_t)((flags >> (8 * c)) & 0xFF);
  }
  const int key = ctx->key;
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 4, 4);
  DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int c, int r) {
    PutChosen(key, d, first[r & 3][c & 3] ? s1 : s2);
  });
  return 1;
}

int DRW_DrawBMP_FTT_CrossBlind(DrawContext* ctx) {
  int level2 = DRW_LevelAlpha(ctx->level2);
  const int n = ctx->h;
  const int H = ((n / 16) + 16) * (256 - level2) / 256;
  const int first = SYS_Clamp(0, (H - 15) * 16, n);
  const int last = SYS_Clamp(0, H * 16, n);
  const int key = ctx->key;
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 4, 4);
  DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int r) {
    bool second = r < first || (r < last && (r % 16) < H - r / 16);
    PutChosen(key, d, second ? s2 : s1);
  });
  return 1;
}
