// The zoom loops of 24-bit pictures, also used by 32-bit pictures (their
// blue, green and red bytes) in Add, Sub, HardLight, Nega, Alpha, Dither and
// Mono: the unscaled rules on each sampled pixel.
#include <cstring>
#include <type_traits>
#include <vector>

#include "game/render/drw_blend.h"
#include "game/render/drw_fast.h"
#include "game/render/drw_ft_walk.h"
#include "game/render/drw_zoom.h"
#include "game/render/drw_zoom_walk.h"
#include "game/render/prm.h"

namespace {

struct ZoomRule {
  ZoomWalk z;
  int key;
  bool keyed;   // a key that can match a pixel's low 24 bits
  bool toned;
  const uint8_t* tone[3];
  int toneLevel[3];  // blue, green, red
  int level;
};

int ZoomRuleInit(ZoomRule* zr, const DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (!DRW_ZoomWalkInit(&zr->z, ctx, DW, DH, SW, SH, remX, remY)) return 0;
  zr->key = ctx->key;
  zr->keyed = ctx->key >= 0 && ctx->key <= 0xFFFFFF;
  int tb = DRW_ToneLevel(ctx->toneB), tg = DRW_ToneLevel(ctx->toneG), tr = DRW_ToneLevel(ctx->toneR);
  zr->toned = !DRW_ToneIsNeutral(tr, tg, tb);
  zr->tone[0] = g_ToneTable[tb];
  zr->tone[1] = g_ToneTable[tg];
  zr->tone[2] = g_ToneTable[tr];
  zr->toneLevel[0] = tb;
  zr->toneLevel[1] = tg;
  zr->toneLevel[2] = tr;
  zr->level = ctx->level;
  return 1;
}

// Runs px(d, s', c, r) with the toned source bytes s' of every sampled pixel
// that the key lets through; keyed and toned chosen once per draw.
template <class F>
void ZoomRun(const ZoomRule& zr, F&& px) {
  auto body = [&](auto keyedTag, auto tonedTag) {
    constexpr bool K = decltype(keyedTag)::value, T = decltype(tonedTag)::value;
    DRW_ZoomEach(zr.z, [&](uint8_t* d, const uint8_t* s, int c, int r) {
      if (K && DRW_Key24(s) == zr.key) return;
      uint8_t v[3];
      for (int i = 0; i < 3; ++i) v[i] = T ? zr.tone[i][s[i]] : s[i];
      px(d, v, s, c, r);
    });
  };
  using Y = std::true_type;
  using N = std::false_type;
  if (zr.keyed)
    zr.toned ? body(Y{}, Y{}) : body(Y{}, N{});
  else
    zr.toned ? body(N{}, Y{}) : body(N{}, N{});
}

bool ToneBlack(const DrawContext* ctx) { return ctx->toneR == 0 && ctx->toneG == 0 && ctx->toneB == 0; }

// Whether a zoom draw onto a 24-bit target may take the fast paths: on, the
// pictures apart, and rows long enough for whole vectors.
bool ZoomFast(const ZoomRule& zr, const DrawContext* ctx) {
  if (!DRW_FastPaths() || zr.z.dpp != 3 || (zr.z.bpp != 3 && zr.z.bpp != 4) || zr.z.w < 16) return false;
  const int dw = DRW_ImageWidth(ctx->dstFmt, ctx->dst), dh = DRW_ImageHeight(ctx->dstFmt, ctx->dst);
  return DRW_Apart(DRW_ImagePixels(ctx->dstFmt, ctx->dst), (size_t)dw * dh * 3, zr.z.src,
                   (size_t)zr.z.picW * zr.z.picH * zr.z.bpp);
}

// The fast copy: each row's samples gathered, then the copy kernel (key on
// the untoned bytes, tone) and the plain rule for the rest of the row.
void ZoomCopyFast(const ZoomRule& zr) {
  std::vector<uint8_t> row((size_t)zr.z.w * 3);
  std::vector<ptrdiff_t> off((size_t)zr.z.w);
  const int key = zr.keyed ? zr.key : -1;
  const DrwVecTone tone = {{zr.toneLevel[0], zr.toneLevel[1], zr.toneLevel[2]}, zr.toned};
  DRW_ZoomGatherRows(zr.z, 3, row.data(), off.data(), nullptr, [&](uint8_t* d, const uint8_t* s, int r, bool fresh) {
    // Unkeyed, a row of the same samples as the row above is that row.
    if (!fresh && key < 0 && r > 0) {
      memcpy(d, d - zr.z.dstRow, (size_t)zr.z.w * 3);
      return;
    }
    const int done = (int)DRW_VecCopy3(d, s, (size_t)zr.z.w, key, tone);
    d += 3 * done;
    s += 3 * done;
    for (int c = done; c < zr.z.w; ++c, d += 3, s += 3) {
      if (key >= 0 && DRW_Key24(s) == key) continue;
      for (int i = 0; i < 3; ++i) d[i] = zr.toned ? zr.tone[i][s[i]] : s[i];
    }
  });
}

// The copy without doubling, shared by the 24-bit copy loop.
int ZoomCopyPlain(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  if (ZoomFast(zr, ctx)) {
    ZoomCopyFast(zr);
    return 1;
  }
  ZoomRun(zr, [](uint8_t* d, const uint8_t* v, const uint8_t*, int, int) {
    d[0] = v[0];
    d[1] = v[1];
    d[2] = v[2];
  });
  return 1;
}

}  // namespace

int DRW_DrawZOOM_FF_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if ((ctx->key == DRW_KEY_OPAQUE || ctx->key == DRW_KEY_SMOOTH) && ctx->w == 2 * ctx->sw &&
      ctx->h == 2 * ctx->sh) {
    const ImageF* src = static_cast<const ImageF*>(ctx->src);
    ImageF* dst = static_cast<ImageF*>(ctx->dst);
    if (ctx->sx >= 0 && ctx->sy >= 0 && ctx->sx + ctx->sw <= src->width && ctx->sy + ctx->sh <= src->height &&
        ctx->x >= 0 && ctx->y >= 0 && ctx->x + ctx->w <= dst->width && ctx->y + ctx->h <= dst->height)
      return DRW_DrawZOOM_FF_Double(dst, ctx->x, ctx->y, src, ctx->sx, ctx->sy, ctx->sw, ctx->sh, ctx->key,
                                    ctx->toneR, ctx->toneG, ctx->toneB, ctx->flags);
  }
  return ZoomCopyPlain(ctx, DW, DH, SW, SH, remX, remY);
}

int DRW_DrawZOOM_FF_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ctx->level == 0) return 1;
  if (ctx->level >= 256) return ctx->srcFmt == IMG_FMT_T ? DRW_DrawZOOM_FT_Copy(ctx, DW, DH, SW, SH, remX, remY)
                                                          : DRW_DrawZOOM_FF_Copy(ctx, DW, DH, SW, SH, remX, remY);
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const int level = zr.level;
  if (!zr.keyed && ZoomFast(zr, ctx)) {
    // Each row's (toned) samples gathered, then the Alpha kernel on bytes.
    std::vector<uint8_t> row((size_t)zr.z.w * 3);
    std::vector<ptrdiff_t> off((size_t)zr.z.w);
    const int n = zr.z.w * 3;
    DRW_ZoomGatherRows(zr.z, 3, row.data(), off.data(), zr.toned ? zr.tone : nullptr, [&](uint8_t* d, const uint8_t* s, int, bool) {
      int i = (int)DRW_VecAlphaBytes(d, s, (size_t)n, level);
      for (; i < n; ++i) d[i] = DRW_BlendAlpha(d[i], s[i], level);
    });
    return 1;
  }
  ZoomRun(zr, [&](uint8_t* d, const uint8_t* v, const uint8_t*, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAlpha(d[i], v[i], level);
  });
  return 1;
}

int DRW_DrawZOOM_FF_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ToneBlack(ctx)) return 1;
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  ZoomRun(zr, [](uint8_t* d, const uint8_t* v, const uint8_t*, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAdd(d[i], v[i]);
  });
  return 1;
}

int DRW_DrawZOOM_FF_Sub(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ToneBlack(ctx)) return 1;
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  ZoomRun(zr, [](uint8_t* d, const uint8_t* v, const uint8_t*, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendSub(d[i], v[i]);
  });
  return 1;
}

int DRW_DrawZOOM_FF_HardLight(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  ZoomRun(zr, [](uint8_t* d, const uint8_t* v, const uint8_t*, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendHardLight(d[i], v[i]);
  });
  return 1;
}

int DRW_DrawZOOM_FF_Nega(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  ZoomRun(zr, [](uint8_t* d, const uint8_t* v, const uint8_t*, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendNega(v[i]);
  });
  return 1;
}

// The pattern is anchored at the first drawn row and column.
int DRW_DrawZOOM_FF_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ctx->level == 0) return 1;
  if (ctx->level > 255) return ctx->srcFmt == IMG_FMT_T ? DRW_DrawZOOM_FT_Copy(ctx, DW, DH, SW, SH, remX, remY)
                                                         : DRW_DrawZOOM_FF_Copy(ctx, DW, DH, SW, SH, remX, remY);
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const int level = zr.level;
  ZoomRun(zr, [&](uint8_t* d, const uint8_t* v, const uint8_t*, int c, int r) {
    if (!DRW_DitherCell(level, c, r)) return;
    d[0] = v[0];
    d[1] = v[1];
    d[2] = v[2];
  });
  return 1;
}

// Levels above 256 keep the full colour, as 256 does.
int DRW_DrawZOOM_FF_Mono(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  if (ctx->level >= 256) return ctx->srcFmt == IMG_FMT_T ? DRW_DrawZOOM_FT_Copy(ctx, DW, DH, SW, SH, remX, remY)
                                                          : DRW_DrawZOOM_FF_Copy(ctx, DW, DH, SW, SH, remX, remY);
  ZoomRule zr;
  if (!ZoomRuleInit(&zr, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const int level = zr.level;
  const bool toned = zr.toned;
  ZoomRun(zr, [&](uint8_t* d, const uint8_t*, const uint8_t* s, int, int) {
    uint8_t y = DRW_MonoGrey(s[0], s[1], s[2]);
    for (int i = 0; i < 3; ++i) {
      uint8_t m = DRW_BlendMono(s[i], y, level);
      d[i] = toned ? zr.tone[i][m] : m;
    }
  });
  return 1;
}

int DRW_DrawZOOM_FT_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  return DRW_DrawZOOM_FF_Alpha(ctx, DW, DH, SW, SH, remX, remY);
}
int DRW_DrawZOOM_FT_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  return DRW_DrawZOOM_FF_Dither(ctx, DW, DH, SW, SH, remX, remY);
}
int DRW_DrawZOOM_FT_Mono(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  return DRW_DrawZOOM_FF_Mono(ctx, DW, DH, SW, SH, remX, remY);
}
