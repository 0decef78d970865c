// Family HB: the loops. c is the working palette's RGB555 word of the
// pixel's index, d the target word. Only Copy reads the alpha plane (key
// -2); every other loop takes -2 and -4 as keys that match no index.
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hb.h"
#include "game/render/drw_fb_walk.h"
#include "game/render/drw_warp.h"

namespace {

inline uint16_t* Word(uint8_t* d) { return reinterpret_cast<uint16_t*>(d); }
inline uint32_t Colour(const uint8_t* c) { return *reinterpret_cast<const uint32_t*>(c); }

// Runs out = rule(c, d, col, row) over every pixel the key lets through.
template <class Rule>
struct HbRule {
  Rule rule;
  template <int K>
  void Run(const FbWalk& wk) const {
    DRW_FbEach<K>(wk, [&](uint8_t* d, const uint8_t* c, int, ptrdiff_t, int col, int row) {
      uint16_t* p = Word(d);
      *p = rule(Colour(c), *p, col, row);
    });
  }
};

template <class Rule>
int HbRun(DrawContext* ctx, const ImageB* work, Rule rule) {
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  const HbRule<Rule> r{rule};
  switch (DRW_FbKeyKind(ctx->key, work, false, false)) {
    case FB_KEY_OPAQUE: r.template Run<FB_KEY_OPAQUE>(wk); break;
    default: r.template Run<FB_KEY_INDEX>(wk); break;
  }
  return 1;
}

// The target kept by k / 32 (field by field) plus c, a plain addition.
inline uint16_t KeepPlus(uint32_t d, int k, uint32_t c) {
  return (uint16_t)(((((d & DRW_H_MASK_G) * (uint32_t)k) >> 5) & DRW_H_MASK_G) |
                    ((((d & DRW_H_MASK_RB) * (uint32_t)k) >> 5) & DRW_H_MASK_RB)) +
         (uint16_t)c;
}

}  // namespace

int DRW_DrawBMP_HB_Copy(DrawContext* ctx, const ImageB* work) {
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  auto px = [](uint8_t* d, const uint8_t* c, int a, ptrdiff_t, int, int) {
    uint16_t* p = Word(d);
    *p = a == 255 ? (uint16_t)Colour(c) : DRW_H_Blend(Colour(c), *p, a >> 3);
  };
  switch (DRW_FbKeyKind(ctx->key, work, true, false)) {
    case FB_KEY_OPAQUE: DRW_FbEach<FB_KEY_OPAQUE>(wk, px); break;
    case FB_KEY_ALPHA: DRW_FbEach<FB_KEY_ALPHA>(wk, px); break;
    default: DRW_FbEach<FB_KEY_INDEX>(wk, px); break;
  }
  return 1;
}

// The palette is already scaled by level / 256.
int DRW_DrawBMP_HB_Alpha(DrawContext* ctx, const ImageB* work) {
  const int level = ctx->level;
  if (level <= 0) return 1;
  if (level >= 256) return DRW_DrawBMP_HB_Copy(ctx, work);
  if (level == 128)
    return HbRun(ctx, work, [](uint32_t c, uint32_t d, int, int) { return (uint16_t)(((d >> 1) & 0x7DEF) + c); });
  const int k = 32 - level / 8;
  return HbRun(ctx, work, [k](uint32_t c, uint32_t d, int, int) { return KeepPlus(d, k, c); });
}

int DRW_DrawBMP_HB_Add(DrawContext* ctx, const ImageB* work) {
  return HbRun(ctx, work, [](uint32_t c, uint32_t d, int, int) { return DRW_H_Add(c, d); });
}

int DRW_DrawBMP_HB_Sub(DrawContext* ctx, const ImageB* work) {
  return HbRun(ctx, work, [](uint32_t c, uint32_t d, int, int) { return DRW_H_Sub(c, d); });
}

int DRW_DrawBMP_HB_HardLight(DrawContext* ctx, const ImageB* work) {
  return HbRun(ctx, work, [](uint32_t c, uint32_t d, int, int) { return DRW_H_HardLight(c, d); });
}

int DRW_DrawBMP_HB_Dither(DrawContext* ctx, const ImageB* work) {
  const int level = ctx->level;
  if (level <= 0) return 1;
  if (level >= 256) return DRW_DrawBMP_HB_Copy(ctx, work);
  return HbRun(ctx, work, [level](uint32_t c, uint32_t d, int col, int row) {
    return DRW_H_DitherCell(level, col, row) ? (uint16_t)c : (uint16_t)d;
  });
}

namespace {

void HbWarp(DrawContext* ctx, const ImageB* work, bool ghost) {
  DrawContext cell = *ctx;
  cell.mode = ghost ? DRW_MODE_ALPHA : DRW_MODE_COPY;
  cell.level = ghost ? 128 : 0;
  cell.src = const_cast<ImageB*>(work);
  DRW_WarpCells(ctx, work->width, work->height, &cell, [work](DrawContext* c, int tw, int th) {
    if (c->mode == DRW_MODE_ALPHA)
      DRW_DrawZOOM_HB_Alpha(c, tw, th, c->sw, c->sh, 0, 0, work);
    else
      DRW_DrawZOOM_HB_Copy(c, tw, th, c->sw, c->sh, 0, 0, work);
  });
}

}  // namespace

int DRW_DrawBMP_HB_Warp(DrawContext* ctx, const ImageB* work) {
  if ((ctx->level & 0xFF) == 0) return DRW_DrawBMP_HB_Copy(ctx, work);
  HbWarp(ctx, work, false);
  return 1;
}

// The palette is half bright: at amplitude 0 a copy of it, otherwise cells
// of half the target plus it.
int DRW_DrawBMP_HB_WarpGhost(DrawContext* ctx, const ImageB* work) {
  if ((ctx->level & 0xFF) == 0) return DRW_DrawBMP_HB_Copy(ctx, work);
  HbWarp(ctx, work, true);
  return 1;
}
