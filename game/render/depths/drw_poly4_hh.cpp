// Quad family onto 16-bit targets from 16-bit pictures: four texture points
// mapped onto four target corners (outline P0-P1-P3-P2). The edges fill
// per-row tables of x and texture point over the rows of the default clip
// cut to the target; each row then steps the texture point across with
// quotient-and-remainder steppers and copies (toned, keyed) texels. Modes
// 8 and 11 have no loop and draw nothing; every other mode copies.
//
// Nothing here trusts its inputs: the texture points are limited to the
// picture before the walk, every texel read is kept inside it, and the
// edge walk visits only the clip's rows in 64 bits.
#include <cstdint>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"
#include "game/render/depths/drw_h_pixel.h"
#include "game/render/depths/drw_hh.h"
#include "game/render/drw_blend.h"
#include "game/render/prm_poly_edge.h"

namespace {

int Limit(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
int64_t Inside(int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

struct Axis {
  int64_t v, q, rho, s, e;
};
inline void Step(Axis& x, int64_t n) {
  x.v += x.q;
  x.e += x.rho;
  if (x.e >= n) {
    x.e -= n;
    x.v += x.s;
  }
}
void AxisOf(int64_t l, int64_t r, int64_t n, int64_t off, Axis* x) {
  const int64_t d = r - l;
  x->q = d / n;
  x->e = 0;
  if (d < 0) {
    x->v = l + d * off / n - 1;
    x->rho = (-d) % n;
    x->s = -1;
  } else {
    x->v = l + d * off / n;
    x->rho = d % n;
    x->s = 1;
  }
}

}  // namespace

void DRW_DrawPOLY4_HH_Row(uint16_t* row, int y, const ImageH* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, const uint16_t* tone, int mode) {
  (void)y;
  if (mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO) return;
  if (left->x == INT32_MAX || left->x == right->x) return;
  const int64_t xs = left->x > clip->left ? left->x : clip->left;
  const int64_t end = right->x < clip->right ? right->x : clip->right;
  const int64_t count = end - xs, n = (int64_t)right->x - left->x;
  if (count <= 0 || n <= 0) return;
  Axis u, v;
  AxisOf(left->u, right->u, n, xs - left->x, &u);
  AxisOf(left->v, right->v, n, xs - left->x, &v);
  const int64_t W = src->width, H = src->height;
  uint16_t* d = row + xs;
  for (int64_t k = 0; k < count; k++, d++) {
    const uint16_t s = src->pixels[Inside(v.v, H - 1) * W + Inside(u.v, W - 1)];
    if (!DRW_H_IsKey(key, s)) *d = tone ? tone[s] : s;
    Step(u, n);
    Step(v, n);
  }
}

int DRW_DrawPOLY4_HH(DrawContext ctx) {
  if (ctx.dstFmt != IMG_FMT_H || ctx.srcFmt != IMG_FMT_H) return 0;
  if (!DRW_DepthCheck(ctx, nullptr, 0)) return 0;
  ImageH* t = (ImageH*)ctx.dst;
  const ImageH* src = (const ImageH*)ctx.src;
  if (src->width <= 0 || src->height <= 0) return 1;
  const int level = DRW_LevelAlpha(ctx.level);
  int mode = ctx.mode;
  if (mode == DRW_MODE_ALPHA || mode == DRW_MODE_DITHER) {
    if (level == 0) return 1;
    if (level == 256) mode = DRW_MODE_COPY;
  }
  ClipArea clip = g_DefaultClip;
  if (clip.right > t->width) clip.right = t->width;
  if (clip.bottom > t->height) clip.bottom = t->height;
  if (clip.right <= clip.left || clip.bottom <= clip.top) return 1;
  SpanUV left[480], right[480];
  for (int r = 0; r < clip.bottom; r++) left[r] = {INT32_MAX, 0, 0}, right[r] = {INT32_MIN, 0, 0};
  const int W = src->width - 1, H = src->height - 1;
  const int px[4] = {ctx.x, ctx.p1x, ctx.p2x, ctx.p3x}, py[4] = {ctx.y, ctx.p1y, ctx.p2y, ctx.p3y};
  const int tu[4] = {Limit(ctx.sx, W), Limit(ctx.t1u, W), Limit(ctx.t2u, W), Limit(ctx.t3u, W)};
  const int tv[4] = {Limit(ctx.sy, H), Limit(ctx.t1v, H), Limit(ctx.t2v, H), Limit(ctx.t3v, H)};
  static const int kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
  for (const auto& e : kEdges)
    PRM_WalkEdgeUV(px[e[0]], py[e[0]], tu[e[0]], tv[e[0]], px[e[1]], py[e[1]], tu[e[1]], tv[e[1]],
                   EdgeWindow{0, clip.bottom}, left, right);
  const int R = DRW_ToneLevel(ctx.toneR), G = DRW_ToneLevel(ctx.toneG), B = DRW_ToneLevel(ctx.toneB);
  const uint16_t* tone = (R == 128 && G == 128 && B == 128) ? nullptr : DRW_GetToneTable_H(R, G, B);
  for (int y = clip.top; y < clip.bottom; y++)
    DRW_DrawPOLY4_HH_Row(t->pixels + (size_t)y * t->width, y, src, &left[y], &right[y], ctx.key, &clip, tone, mode);
  return 1;
}
