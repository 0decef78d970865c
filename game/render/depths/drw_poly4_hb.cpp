// Family POLY4_HB: an 8-bit palette picture on a quad of a 16-bit target.
// Every mode copies the working palette's words (8 its complements, 11 its
// greys, 10 the colours scaled by the level); an index key. Quads are cut
// to the target (and its first 640 x 480 pixels); texel reads stay in the
// picture.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_hb.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_walk.h"

void DRW_DrawPOLY4_HB_Row(uint16_t* row, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip) {
  Poly4Row w;
  if (!DRW_Poly4RowSetup(left, right, clip, &w)) return;
  const uint8_t* idx = work->indices;
  const uint32_t* pal = work->palette;
  const bool keyed = key >= 0 && key <= 255;
  DRW_Poly4Run<2>(reinterpret_cast<uint8_t*>(row), w, work->width, work->height, [&](uint8_t* d, int64_t i, int) {
    const int n = idx[i];
    if (keyed && n == key) return;
    *reinterpret_cast<uint16_t*>(d) = (uint16_t)pal[n];
  });
}

int DRW_DrawPOLY4_HB(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_B) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 0)) return 0;
  ImageH* t = (ImageH*)ctx.dst;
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
  DRW_PrepareWorkingPalette(&work, src, buffer, IMG_FMT_H, ctx.mode, ctx.level, DRW_ToneLevel(ctx.toneR),
                            DRW_ToneLevel(ctx.toneG), DRW_ToneLevel(ctx.toneB));
  SpanUV left[480], right[480];
  const int rows = DRW_Poly4Tables(ctx, src->width, src->height, clip, left, right);
  for (int y = clip.top; y < rows; y++)
    DRW_DrawPOLY4_HB_Row(t->pixels + (size_t)y * t->width, &work, &left[y], &right[y], ctx.key, &clip);
  return 1;
}
