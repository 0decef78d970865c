// The quad families onto 24-bit targets: a picture's texture points mapped
// onto four target corners. The outline's edges fill per-row tables of x
// and texture point; each row then steps the texture point across the row
// with quotient-and-remainder steppers and draws by the mode's rule.
//
// Unlike the original frame, nothing here trusts its inputs: the default
// clip is cut to the target (which may be smaller than 640 x 480), the
// texture points are limited to the source picture before the walk and
// every texel read is kept inside it, and the edge walk visits only the
// rows of the clip in 64 bits.
#include "game/render/drw_poly4.h"

#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_poly4_row.h"
#include "game/render/drw_poly4_walk.h"
#include "game/render/prm_poly_edge.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

int Walk(const DrawContext& ctx, int srcW, int srcH, const ClipArea& clip, SpanUV* left, SpanUV* right) {
  return DRW_Poly4Tables(ctx, srcW, srcH, clip, left, right);
}

ClipArea TargetClip(const ImageF* t) { return DRW_Poly4TargetClip(t->width, t->height); }

// Steps 1 and 4: 0 a picture missing, 1 nothing to draw, 2 draw.
int Check(DrawContext* ctx, const char* target, const char* source) {
  const ImageF* t = (const ImageF*)ctx->dst;
  if (!t || !t->pixels) {
    DBG_Log(target);
    return 0;
  }
  if (!ctx->src || !DRW_ImagePixels(ctx->srcFmt, ctx->src)) {
    DBG_Log(source);
    return 0;
  }
  if (DRW_ImageWidth(ctx->srcFmt, ctx->src) <= 0 || DRW_ImageHeight(ctx->srcFmt, ctx->src) <= 0) return 1;
  if (ctx->mode == DRW_MODE_ALPHA || ctx->mode == DRW_MODE_DITHER) {
    if (ctx->level == 0) return 1;
    if (ctx->level == 256) ctx->mode = DRW_MODE_COPY;
  }
  return 2;
}

}  // namespace

int DRW_DrawPOLY4_FF(DrawContext ctx) {
  int s = Check(&ctx, SJ("描画領域がありません[DRW_DrawPOLY4_FF]\n"), SJ("画像領域がありません[DRW_DrawPOLY4_FF]\n"));
  if (s != 2) return s;
  ImageF* t = (ImageF*)ctx.dst;
  const ImageF* src = (const ImageF*)ctx.src;
  const ClipArea clip = TargetClip(t);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
  SpanUV left[480], right[480];
  const int rows = Walk(ctx, src->width, src->height, clip, left, right);
  for (int y = clip.top; y < rows; y++)
    DRW_DrawPOLY4_FF_Row(t->pixels + (size_t)y * t->width * 3, y, src, &left[y], &right[y], ctx.key, &clip,
                         ctx.toneR, ctx.toneG, ctx.toneB, ctx.mode, ctx.level);
  return 1;
}

int DRW_DrawPOLY4_FB(DrawContext ctx) {
  int s = Check(&ctx, SJ("描画領域がありません[DRW_DrawPOLY4_FB]\n"), SJ("画像領域がありません[DRW_DrawPOLY4_FB]\n"));
  if (s != 2) return s;
  ImageF* t = (ImageF*)ctx.dst;
  const ImageB* src = (const ImageB*)ctx.src;
  if (!src->palette) return 1;
  const ClipArea clip = TargetClip(t);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
  uint32_t buffer[256];
  ImageB work;
  DRW_PrepareWorkingB(&work, src, buffer, ctx.mode, ctx.level, ctx.toneR, ctx.toneG, ctx.toneB);
  SpanUV left[480], right[480];
  const int rows = Walk(ctx, src->width, src->height, clip, left, right);
  for (int y = clip.top; y < rows; y++)
    DRW_DrawPOLY4_FB_Row(t->pixels + (size_t)y * t->width * 3, y, &work, &left[y], &right[y], ctx.key, &clip,
                         ctx.mode, ctx.level, 3);
  return 1;
}
