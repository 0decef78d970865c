// Triangles and four-cornered shapes onto 32-bit targets, flat, with a
// vertical gradient between two rows, or Gouraud-shaded from per-corner
// colours. A four-cornered outline runs P0 -> P1 -> P3 -> P2.
//
// The clip is cut to the target and to 480 rows (the tables' size) before
// the rows are chosen; the edges are walked relative to the first drawn
// row, so a shape under a clip whose top is below 0 shows every row inside
// the clip; coordinates and gradient products are taken in 64 bits.
#include <cstdint>

#include "game/render/depths/drw_depths.h"
#include "game/render/depths/prm_t.h"
#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/render/prm_poly_edge.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {

// Bounds the per-row arrays that Flat, Gradient and Shaded keep on the stack. Begin cuts the
// clip's bottom to it, so a row index below Frame::rows always fits them; raising the limit costs
// stack space in all three.
constexpr int kRows = 480;

// What Begin works out once for a shape. It is complete only when Begin returns 2; on the other
// results some fields are still unset. The edge and span tables are indexed from 0 at `top`, so
// target row = top + index.
struct Frame {
  ClipArea clip;  // cut to the target and 480 rows
  int64_t top;    // first row drawn
  int rows;       // rows drawn
  int mode, level;
};

// Limits a colour channel to 0..255, so that -5 gives 0 and 300 gives 255.
int Byte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// 0 no target (logged), 1 nothing to draw, 2 draw the frame.
int Begin(ImageT* t, const ClipArea* clip, uint32_t modeWord, const int* ys, int n, Frame* f) {
  if (!t || !t->pixels) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  ClipArea whole = {0, 0, t->width, t->height};
  // DRW_NO_CLIP is a marker compared by address, so it is tested before anything reads through the
  // pointer. It selects the whole target, while a null clip selects g_DefaultClip.
  const ClipArea* c = clip == DRW_NO_CLIP ? &whole : (clip ? clip : &g_DefaultClip);
  f->mode = PRM_ModeOf(modeWord, &f->level);
  // These modes draw nothing for polygons but still count as success. Leaving here also keeps them
  // from reaching the default case of FlatRow, which would fill.
  if (f->mode == PRM_MODE_NOTHING || f->mode == DRW_MODE_NEGA || f->mode == DRW_MODE_MONO ||
      f->mode == DRW_MODE_DITHER)
    return 1;
  const int bottomLimit = t->height < kRows ? t->height : kRows;
  f->clip.left = c->left > 0 ? c->left : 0;
  f->clip.top = c->top > 0 ? c->top : 0;
  f->clip.right = c->right < t->width ? c->right : t->width;
  f->clip.bottom = c->bottom < bottomLimit ? c->bottom : bottomLimit;
  // Right and bottom are exclusive, so equal sides already mean an empty clip.
  if (f->clip.right <= f->clip.left || f->clip.bottom <= f->clip.top) return 1;
  int64_t ymin = ys[0], ymax = ys[0];
  for (int i = 1; i < n; i++) {
    if (ys[i] < ymin) ymin = ys[i];
    if (ys[i] > ymax) ymax = ys[i];
  }
  const int64_t top = ymin > f->clip.top ? ymin : f->clip.top;
  // The lowest corner's row is itself drawn, while the clip's bottom is exclusive, hence the - 1.
  // With corner rows 10, 20 and 30 and a clip of rows 0 to 25, top is 10, bottom is 24 and 15 rows
  // are drawn.
  const int64_t bottom = ymax < f->clip.bottom - 1 ? ymax : f->clip.bottom - 1;
  if (top > bottom) return 1;
  f->top = top;
  // The cast cannot lose anything: both ends lie within the clip, so the result is 1 to 480.
  f->rows = (int)(bottom - top + 1);
  return 2;
}

// The outline's edges (a, b): walked from b toward a, a not stored.
const int kTriEdges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
// Corners 0 and 1 form one side and 2 and 3 the opposite one, in the same direction. Going 1 -> 3
// -> 2 follows the rim; 1 -> 2 -> 3 would cross the shape.
const int kQuadEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};

// Collects the leftmost and rightmost x of each drawn row by walking every edge into the same two
// tables. Only the first f.rows entries are set.
void WalkF(const Frame& f, const int* xs, const int* ys, int n, int32_t* mn, int32_t* mx) {
  // Reversed extremes mark a row no edge has touched, and let the first x found replace both.
  // FlatRow recognises such a row by INT32_MAX.
  for (int r = 0; r < f.rows; r++) mn[r] = INT32_MAX, mx[r] = INT32_MIN;
  const int(*edges)[2] = n == 3 ? kTriEdges : kQuadEdges;
  for (int i = 0; i < n; i++) {
    const int a = edges[i][0], b = edges[i][1];
    // Rows are made relative to f.top to match the table index. The subtraction is done in 64 bits
    // because a corner may lie near the limits of int.
    PRM_WalkEdgeF(xs[a], (int64_t)ys[a] - f.top, xs[b], (int64_t)ys[b] - f.top, EdgeWindow{0, f.rows}, mn, mx);
  }
}

// The colour pair: two words B, G, R, 0.
void Pair(uint8_t* pair, int r, int g, int b) {
  // The word is stored twice so the fill loop can copy two pixels at a time; the blending loops
  // read only its first three bytes.
  for (int i = 0; i < 2; i++)
    pair[i * 4] = (uint8_t)Byte(b), pair[i * 4 + 1] = (uint8_t)Byte(g), pair[i * 4 + 2] = (uint8_t)Byte(r),
              pair[i * 4 + 3] = 0;
}

void FlatRow(const Frame& f, ImageT* t, int r, int32_t left, int32_t right, const uint8_t* pair) {
  if (left == INT32_MAX) return;
  // Points at column 0 of the row, not at the span; the span loops add the clipped left
  // themselves.
  uint8_t* row = t->pixels + (size_t)(f.top + r) * (size_t)t->width * 4;
  switch (f.mode) {
    case DRW_MODE_ADD: PRM_SpanF_T_Add(row, left, right, &f.clip, pair); break;
    case DRW_MODE_SUB: PRM_SpanF_T_Sub(row, left, right, &f.clip, pair); break;
    case DRW_MODE_HARDLIGHT: PRM_SpanF_T_HardLight(row, left, right, &f.clip, pair); break;
    // The level goes on as PRM_ModeOf gave it, because PRM_SpanF_T_Alpha converts it itself.
    case DRW_MODE_ALPHA: PRM_SpanF_T_Alpha(row, left, right, &f.clip, pair, f.level); break;
    default: PRM_SpanF_T_Fill(row, left, right, &f.clip, pair); break;
  }
}

int Flat(ImageT* t, const int* xs, const int* ys, int n, const ClipArea* clip, int r, int g, int b,
         uint32_t modeWord) {
  Frame f;
  int s = Begin(t, clip, modeWord, ys, n, &f);
  if (s != 2) return s;
  int32_t mn[kRows], mx[kRows];
  WalkF(f, xs, ys, n, mn, mx);
  uint8_t pair[8];
  Pair(pair, r, g, b);
  for (int row = 0; row < f.rows; row++) FlatRow(f, t, row, mn[row], mx[row], pair);
  return 1;
}

// The gradient's channel at row y: c1 + ((y - ya) * (c2 - c1)) / (yb - ya),
// limited to the range between c1 and c2.
int GradientAt(int64_t y, int ya, int c1, int yb, int c2) {
  // Needs ya != yb, which the callers ensure. From 0 at row 10 to 100 at row 20, row 13 gives 3 *
  // 100 / 10 = 30, and row 25 gives 150, limited to 100. The rows may come in either order, since
  // both signs then flip together.
  int64_t v = c1 + (y - ya) * (int64_t)(c2 - c1) / ((int64_t)yb - ya);
  int64_t lo = c1 < c2 ? c1 : c2, hi = c1 < c2 ? c2 : c1;
  return (int)(v < lo ? lo : (v > hi ? hi : v));
}

int Gradient(ImageT* t, const int* xs, const int* ys, int n, const ClipArea* clip, int ya, int r1, int g1, int b1,
             int yb, int r2, int g2, int b2, uint32_t modeWord) {
  Frame f;
  int s = Begin(t, clip, modeWord, ys, n, &f);
  if (s != 2) return s;
  int32_t mn[kRows], mx[kRows];
  WalkF(f, xs, ys, n, mn, mx);
  // Limiting the end colours first makes every interpolated value a byte too, and sets the slope
  // from the limited values.
  r1 = Byte(r1), g1 = Byte(g1), b1 = Byte(b1), r2 = Byte(r2), g2 = Byte(g2), b2 = Byte(b2);
  uint8_t pair[8];
  for (int row = 0; row < f.rows; row++) {
    const int64_t y = f.top + row;
    // The colour depends on the target row alone, so clipping or moving the shape does not shift
    // the gradient.
    Pair(pair, GradientAt(y, ya, r1, yb, r2), GradientAt(y, ya, g1, yb, g2), GradientAt(y, ya, b1, yb, b2));
    FlatRow(f, t, row, mn[row], mx[row], pair);
  }
  return 1;
}

int Shaded(ImageT* t, const int* xs, const int* ys, const int (*cs)[3], int n, const ClipArea* clip,
           uint32_t modeWord) {
  Frame f;
  int s = Begin(t, clip, modeWord, ys, n, &f);
  if (s != 2) return s;
  SpanG left[kRows], right[kRows];
  // The x fields carry the same empty-row marks as in WalkF, here with colours beside them;
  // PRM_SpanG_T_Row skips a row whose left x is still INT32_MAX.
  for (int r = 0; r < f.rows; r++) left[r] = {INT32_MAX, 0, 0, 0, 0}, right[r] = {INT32_MIN, 0, 0, 0, 0};
  const int(*edges)[2] = n == 3 ? kTriEdges : kQuadEdges;
  for (int i = 0; i < n; i++) {
    const int a = edges[i][0], b = edges[i][1];
    PRM_WalkEdgeG(xs[a], (int64_t)ys[a] - f.top, cs[a], xs[b], (int64_t)ys[b] - f.top, cs[b], EdgeWindow{0, f.rows},
                  left, right);
  }
  // Packs the resolved mode and level again, since the row routine takes them as one word: mode in
  // the low 16 bits, level above.
  const uint32_t word = DRW_ModeWord((unsigned)f.mode, (unsigned)f.level);
  for (int row = 0; row < f.rows; row++) {
    uint8_t* p = t->pixels + (size_t)(f.top + row) * (size_t)t->width * 4;
    PRM_SpanG_T_Row(p, &left[row], &right[row], &f.clip, word);
  }
  return 1;
}

}  // namespace

int PRM_DrawF3_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int r, int g,
                 int b, uint32_t modeWord) {
  const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  return Flat(target, xs, ys, 3, clip, r, g, b, modeWord);
}

int PRM_DrawF4_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int r, int g, int b, uint32_t modeWord) {
  const int xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  return Flat(target, xs, ys, 4, clip, r, g, b, modeWord);
}

int PRM_DrawY3_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int ya,
                 int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t modeWord) {
  // Equal rows would make GradientAt divide by zero, so the first colour is used for the whole
  // shape. Equal colours give the same picture without a colour per row.
  if (ya == yb || (r1 == r2 && g1 == g2 && b1 == b2))
    return PRM_DrawF3_T(target, x0, y0, x1, y1, x2, y2, clip, r1, g1, b1, modeWord);
  const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  return Gradient(target, xs, ys, 3, clip, ya, r1, g1, b1, yb, r2, g2, b2, modeWord);
}

int PRM_DrawY4_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int ya, int r1, int g1, int b1, int yb, int r2, int g2, int b2,
                 uint32_t modeWord) {
  // The same two shortcuts as in PRM_DrawY3_T; the first also guards the division.
  if (ya == yb || (r1 == r2 && g1 == g2 && b1 == b2))
    return PRM_DrawF4_T(target, x0, y0, x1, y1, x2, y2, x3, y3, clip, r1, g1, b1, modeWord);
  const int xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  return Gradient(target, xs, ys, 4, clip, ya, r1, g1, b1, yb, r2, g2, b2, modeWord);
}

int PRM_DrawG3_T(ImageT* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, const ClipArea* clip, uint32_t modeWord) {
  const int xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  // Corner colours are limited before the edges are walked, so the interpolation starts and ends
  // on byte values.
  const int cs[3][3] = {{Byte(r0), Byte(g0), Byte(b0)}, {Byte(r1), Byte(g1), Byte(b1)}, {Byte(r2), Byte(g2), Byte(b2)}};
  return Shaded(target, xs, ys, cs, 3, clip, modeWord);
}

int PRM_DrawG4_T(ImageT* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3,
                 const ClipArea* clip, uint32_t modeWord) {
  const int xs[4] = {x0, x1, x2, x3}, ys[4] = {y0, y1, y2, y3};
  const int cs[4][3] = {{Byte(r0), Byte(g0), Byte(b0)},
                        {Byte(r1), Byte(g1), Byte(b1)},
                        {Byte(r2), Byte(g2), Byte(b2)},
                        {Byte(r3), Byte(g3), Byte(b3)}};
  return Shaded(target, xs, ys, cs, 4, clip, modeWord);
}
