// Family POLY4_TB: an 8-bit palette picture on a quad of a 32-bit target,
// by the quad rows of 8-bit pictures over pixels of four bytes. Quads are
// cut to the target (and its first 640 x 480 pixels); texel reads stay in
// the picture. Modes 8 and 11 draw through Copy with their prepared
// palettes, as the other families of 8-bit pictures do.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_poly4_walk.h"
#include "game/render/drw_poly4_row.h"

int DRW_DrawPOLY4_TB(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_T || ctx.srcFmt != IMG_FMT_B) return 0;
  if (!DRW_DepthCheck(ctx, "DRW_DrawPOLY4_TB", 0)) return 0;
  ImageT* t = (ImageT*)ctx.dst;
  const ImageB* src = (const ImageB*)ctx.src;
  if (!src->palette || src->width <= 0 || src->height <= 0) return 1;
  ctx.level = (uint16_t)DRW_LevelAlpha(ctx.level);
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  const ClipArea clip = DRW_Poly4TargetClip(t->width, t->height);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
  uint32_t buffer[256];
  ImageB work;
  DRW_PrepareWorkingB(&work, src, buffer, ctx.mode, ctx.level, DRW_ToneLevel(ctx.toneR), DRW_ToneLevel(ctx.toneG),
                      DRW_ToneLevel(ctx.toneB));
  SpanUV left[480], right[480];
  const int rows = DRW_Poly4Tables(ctx, src->width, src->height, clip, left, right);
  for (int y = clip.top; y < rows; y++)
    DRW_DrawPOLY4_FB_Row(t->pixels + (size_t)y * t->width * 4, y, &work, &left[y], &right[y], ctx.key, &clip,
                         ctx.mode, ctx.level, 4);
  return 1;
}
