// The 32-bit image-to-image family: dispatcher, Copy (the path used in
// play: toning a freshly loaded 32-bit picture into its slot), Dither and
// Dissolve, which write their selected pixels by the Copy rule.
#include "game/render/drw_tt.h"

#include <cstring>

#include "game/render/drw_tt_walk.h"
#include "game/render/prm.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Checks both pictures, clips the rectangle and hands the context to the loop of its mode. The
// context is passed by value, so clipping and the change of mode reach the loops through a pointer
// to the local copy while the caller's stays as it was. Copy picks the cheapest of a solid fill,
// block copies or a walk over pixels; Dither and Dissolve choose pixels by cell and turn to Copy
// at full level.
int DRW_DrawBMP_TT(DrawContext ctx) {
  ImageT* dst = (ImageT*)ctx.dst;
  ImageT* src = (ImageT*)ctx.src;
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_TT]\n"));
    return 0;
  }
  if (!src || !src->pixels) {
    DBG_Log(SJ("画像領域がありません[DRW_DrawBMP_TT]\n"));
    return 0;
  }
  // With DRW_NO_CLIP the rectangle goes on exactly as given, so its bounds are up to the caller.
  if (ctx.clip != DRW_NO_CLIP &&
      !ClipRect(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, src->width, src->height, &ctx.w, &ctx.h,
                ctx.clip))
    return 0;
  // Level 0 leaves the target alone yet still counts as success. Only exactly 256 becomes Copy
  // here; a level such as 300 goes on to the mode's own loop, which does its own range handling.
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  const DrawContext* c = &ctx;
  switch (ctx.mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_TT_Add(c); break;
    case DRW_MODE_DODGE: DRW_DrawBMP_TT_Dodge(c); break;
    case DRW_MODE_SUB: DRW_DrawBMP_TT_Sub(c); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawBMP_TT_HardLight(c); break;
    case DRW_MODE_NEGA: DRW_DrawBMP_TT_Nega(c); break;
    case DRW_MODE_ALPHA: DRW_DrawBMP_TT_Alpha(c); break;
    case DRW_MODE_MONO: DRW_DrawBMP_TT_Mono(c); break;
    case DRW_MODE_DITHER: DRW_DrawBMP_TT_Dither(c); break;
    case DRW_MODE_DISSOLVE: DRW_DrawBMP_TT_Dissolve(c); break;
    case DRW_MODE_SCATTER: DRW_DrawBMP_TT_Scatter(c); break;
    case DRW_MODE_BLUR: DRW_DrawBMP_TT_Blur(c); break;
    case DRW_MODE_WARP: DRW_DrawBMP_TT_Warp(c); break;
    case DRW_MODE_WARPGHOST: DRW_DrawBMP_TT_WarpGhost(c); break;
    case DRW_MODE_VWAVE: DRW_DrawBMP_TT_VWave(c); break;
    case DRW_MODE_VWAVEALPHA: DRW_DrawBMP_TT_VWaveAlpha(c); break;
    case DRW_MODE_HWAVE: DRW_DrawBMP_TT_HWave(c); break;
    case DRW_MODE_HWAVEALPHA: DRW_DrawBMP_TT_HWaveAlpha(c); break;
    default:
      // These modes span ranges, so they are tested here rather than as cases. DRW_MODE_COPY and
      // unknown modes both end in Copy.
      if (ctx.mode >= DRW_MODE_SOFTWIPE && ctx.mode <= DRW_MODE_SOFTWIPE_LAST)
        DRW_DrawBMP_TT_SoftWipe(c);
      else if (ctx.mode >= DRW_MODE_BLIND && ctx.mode <= DRW_MODE_BLIND_LAST)
        DRW_DrawBMP_TT_Blind(c);
      else if (ctx.mode >= DRW_MODE_DIAMOND && ctx.mode <= DRW_MODE_DIAMOND_LAST)
        DRW_DrawBMP_TT_Diamond(c);
      else
        DRW_DrawBMP_TT_Copy(c);
      break;
  }
  return 1;
}

int DRW_DrawBMP_TT_Copy(const DrawContext* ctx) {
  const TtPix p = DRW_TtPixOf(ctx);
  // The fill receives only the tone and the rectangle, no source pixels, so it is limited to the
  // opaque key, where no pixel may be skipped.
  if (p.toned && p.keyKind == TT_KEY_OPAQUE && DRW_ToneIsSolid(ctx->toneR, ctx->toneG, ctx->toneB))
    return PRM_DrawRect_T((ImageT*)ctx->dst, ctx->x, ctx->y, ctx->w, ctx->h, nullptr, ctx->toneR, ctx->toneG,
                          ctx->toneB, 0);
  // Without tone or key the four bytes move unchanged, alpha included. Mirroring reverses the
  // pixels inside a row and rules out memcpy; flipping only changes which row is read, so the row
  // loop can serve it.
  if (!p.toned && p.keyKind == TT_KEY_OPAQUE && !(ctx->flags & DRW_FLAG_MIRROR)) {
    TtWalk wk = DRW_TtWalkOf(ctx);
    const ImageT* d = (const ImageT*)ctx->dst;
    const ImageT* s = (const ImageT*)ctx->src;
    // One memcpy for the whole block needs rows that adjoin in both pictures, hence both widths
    // equal to the drawn width, and source rows in ascending order. A 640 x 480 draw moves
    // 1,228,800 bytes at once.
    if (!(ctx->flags & DRW_FLAG_FLIP) && wk.w == d->width && wk.w == s->width) {
      const uint8_t* s0 = DRW_TtSrcRow(wk, 0);
      const ptrdiff_t bytes = (ptrdiff_t)wk.w * wk.h * 4;
      // If the block would run past the source, the row loop below takes over and skips each row
      // for which DRW_TtSrcRow returns null.
      if (s0 && wk.h > 0 && (s0 - wk.src) + bytes <= wk.size) {
        memcpy(wk.dst, s0, (size_t)bytes);
        return 1;
      }
    }
    for (int r = 0; r < wk.h; r++) {
      const uint8_t* sr = DRW_TtSrcRow(wk, r);
      if (sr) memcpy(wk.dst + r * wk.dstRow, sr, (size_t)wk.w * 4);
    }
    return 1;
  }
  DRW_TtEach(ctx, [&p](uint8_t* d, const uint8_t* s, int, int) { DRW_TtCopyPixel(p, d, s); });
  return 1;
}

int DRW_DrawBMP_TT_Dither(const DrawContext* ctx) {
  if (ctx->level == 0) return 1;
  // Levels above 256 are not turned into Copy by the dispatcher, so they are caught here; the cell
  // test sees only levels up to 255.
  if (ctx->level > 255) return DRW_DrawBMP_TT_Copy(ctx);
  const TtPix p = DRW_TtPixOf(ctx);
  const int level = ctx->level;
  DRW_TtEach(ctx, [&p, level](uint8_t* d, const uint8_t* s, int c, int r) {
    // A chosen pixel gets the full Copy rule, with tone and key; the others keep their target
    // value.
    if (DRW_DitherCell(level, c, r)) DRW_TtCopyPixel(p, d, s);
  });
  return 1;
}

int DRW_DrawBMP_TT_Dissolve(const DrawContext* ctx) {
  // The dispatcher does not treat the end levels of Dissolve, so both are settled here. Even the
  // densest mask is built with about one cell in 64 clear, so a complete picture has to come from
  // Copy.
  if (ctx->level == 0) return 1;
  if (ctx->level >= 256) return DRW_DrawBMP_TT_Copy(ctx);
  const TtPix p = DRW_TtPixOf(ctx);
  const int level = ctx->level;
  DRW_TtEach(ctx, [&p, level](uint8_t* d, const uint8_t* s, int c, int r) {
    if (DRW_DissolveCell(level, c, r)) DRW_TtCopyPixel(p, d, s);
  });
  return 1;
}
