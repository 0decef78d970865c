// The quad family of 32-bit pictures onto 32-bit targets: the outline's
// tables over the target's rows, then each row by the loop of the mode.
// Quads are cut to the target's rows and columns (and to the 640 x 480
// picture); the clip and the flags are not used.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_poly4_tt.h"
#include "game/render/drw_blend.h"

int DRW_DrawPOLY4_TT(DrawContext ctx) {
  if (!DRW_DepthCheck(ctx, "DRW_DrawPOLY4_TT", 0)) return 0;
  ImageT* t = (ImageT*)ctx.dst;
  const ImageT* src = (const ImageT*)ctx.src;
  if (src->width <= 0 || src->height <= 0) return 1;
  if (ctx.mode == DRW_MODE_ALPHA || ctx.mode == DRW_MODE_DITHER) {
    if (ctx.level > 256) ctx.level = 256;  // no table rows above 256
    if (ctx.level == 0) return 1;
    if (ctx.level == 256) ctx.mode = DRW_MODE_COPY;
  }
  const ClipArea clip = DRW_Poly4TargetClip(t->width, t->height);
  if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
  const int tr = DRW_ToneLevel(ctx.toneR), tg = DRW_ToneLevel(ctx.toneG), tb = DRW_ToneLevel(ctx.toneB);
  const Poly4Tone tone{!DRW_ToneIsNeutral(tr, tg, tb), {g_ToneTable[tb], g_ToneTable[tg], g_ToneTable[tr]}};
  SpanUV left[480], right[480];
  const int rows = DRW_Poly4Tables(ctx, src->width, src->height, clip, left, right);
  for (int y = clip.top; y < rows; y++)
    DRW_DrawPOLY4_TT_Row(t->pixels + (size_t)y * t->width * 4, y, src, &left[y], &right[y], ctx.key, &clip, tone,
                         ctx.mode, ctx.level);
  return 1;
}
