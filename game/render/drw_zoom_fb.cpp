// The zoom loops of 8-bit pictures: the working palette's colour of each
// sampled index; an index key; the alpha plane is not read.
#include "game/render/drw_blend.h"
#include "game/render/drw_zoom.h"
#include "game/render/drw_zoom_walk.h"

namespace {

// Runs px(d, colour, c, r) for every sampled pixel whose index is not the key.
template <class F>
int ZoomRunB(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work, F&& px) {
  ZoomWalk z;
  // Nothing left to draw after clipping still returns 1, so an empty draw looks the same to the
  // caller as a finished one.
  if (!DRW_ZoomWalkInit(&z, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  const uint32_t* pal = work->palette;
  const int key = ctx->key;
  // The key is tested once per draw. An index lies in 0..255, so a key such as -1 or -3 can match
  // none and takes the loop without the comparison.
  if (key >= 0 && key <= 255) {
    DRW_ZoomEach(z, [&](uint8_t* d, const uint8_t* s, int c, int r) {
      if (*s != key) px(d, reinterpret_cast<const uint8_t*>(&pal[*s]), c, r);
    });
  } else {
    DRW_ZoomEach(z, [&](uint8_t* d, const uint8_t* s, int c, int r) {
      px(d, reinterpret_cast<const uint8_t*>(&pal[*s]), c, r);
    });
  }
  return 1;
}

}  // namespace

int DRW_DrawZOOM_FB_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  // The exact doubling (and its smoothing) is the 24-bit target's own.
  if (ctx->dstFmt == IMG_FMT_F && (ctx->key == DRW_KEY_OPAQUE || ctx->key == DRW_KEY_SMOOTH) && ctx->w == 2 * ctx->sw &&
      ctx->h == 2 * ctx->sh) {
    ImageF* dst = static_cast<ImageF*>(ctx->dst);
    // The doubling does no clipping of its own, so both rectangles must lie wholly inside their
    // pictures. Otherwise the draw falls through to the walk, which cuts the area but does not
    // smooth.
    if (ctx->sx >= 0 && ctx->sy >= 0 && ctx->sx + ctx->sw <= work->width && ctx->sy + ctx->sh <= work->height &&
        ctx->x >= 0 && ctx->y >= 0 && ctx->x + ctx->w <= dst->width && ctx->y + ctx->h <= dst->height)
      return DRW_DrawZOOM_FB_Double(dst, ctx->x, ctx->y, work, ctx->sx, ctx->sy, ctx->sw, ctx->sh, ctx->key,
                                    ctx->flags);
  }
  // Only three bytes are written, so the palette entry's fourth byte never reaches the target.
  return ZoomRunB(ctx, DW, DH, SW, SH, remX, remY, work, [](uint8_t* d, const uint8_t* c, int, int) {
    d[0] = c[0];
    d[1] = c[1];
    d[2] = c[2];
  });
}

// The palette is already scaled to the level.
int DRW_DrawZOOM_FB_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  if (ctx->level == 0) return 1;
  // Full level needs no share of the target, so the plain copy does it.
  if (ctx->level >= 256) return DRW_DrawZOOM_FB_Copy(ctx, DW, DH, SW, SH, remX, remY, work);
  // The target keeps the share 256 - level: level 64 picks row 192. The source colour is added as
  // it stands, and the sum has no clamp, so a palette not scaled beforehand could wrap: 200 + 100
  // would store 44.
  const uint8_t* inv = g_AlphaMulTable[256 - ctx->level];
  return ZoomRunB(ctx, DW, DH, SW, SH, remX, remY, work, [&](uint8_t* d, const uint8_t* c, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(c[i] + inv[d[i]]);
  });
}

int DRW_DrawZOOM_FB_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  return ZoomRunB(ctx, DW, DH, SW, SH, remX, remY, work, [](uint8_t* d, const uint8_t* c, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAdd(d[i], c[i]);
  });
}

int DRW_DrawZOOM_FB_Sub(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work) {
  return ZoomRunB(ctx, DW, DH, SW, SH, remX, remY, work, [](uint8_t* d, const uint8_t* c, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendSub(d[i], c[i]);
  });
}

int DRW_DrawZOOM_FB_HardLight(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY,
                              const ImageB* work) {
  return ZoomRunB(ctx, DW, DH, SW, SH, remX, remY, work, [](uint8_t* d, const uint8_t* c, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = DRW_BlendHardLight(d[i], c[i]);
  });
}

int DRW_DrawZOOM_FB_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY,
                           const ImageB* work) {
  if (ctx->level == 0) return 1;
  // Above 255 the cell test is skipped altogether, and the copy may then take the doubling path.
  if (ctx->level > 255) return DRW_DrawZOOM_FB_Copy(ctx, DW, DH, SW, SH, remX, remY, work);
  const int level = ctx->level;
  return ZoomRunB(ctx, DW, DH, SW, SH, remX, remY, work, [&](uint8_t* d, const uint8_t* c, int col, int row) {
    // Column and row count from the drawn area's corner, not the target's, so the pattern moves
    // with the picture.
    if (!DRW_DitherCell(level, col, row)) return;
    d[0] = c[0];
    d[1] = c[1];
    d[2] = c[2];
  });
}
