// Quad rows: the texture point (u, v) starts at the row's value at its
// first drawn column (one texel lower on a falling coordinate) and steps
// by quotient and remainder; the loop of the mode draws the row.
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_row.h"

namespace {

// Steps 1 to 3 of the row routine: the first drawn column and the
// stepping from it; false when nothing is drawn.
bool poly4_Setup(const SpanUV* left, const SpanUV* right, const ClipArea* clip, int* first, Poly4Step* st) {
  if (left->x == INT32_MAX || right->x == left->x) return false;
  const int64_t a = left->x > clip->left ? left->x : clip->left;
  const int64_t end = right->x < clip->right ? right->x : clip->right;
  if (end - a <= 0) return false;
  st->W = (int64_t)right->x - left->x;
  if (st->W <= 0) return false;
  const int64_t off = a - left->x;
  auto axis = [&](int64_t l, int64_t r, int64_t* start, int64_t* q, int64_t* rho, int64_t* s) {
    const int64_t d = r - l;
    *q = d / st->W;
    if (d < 0) {
      *start = l + d * off / st->W - 1;
      *rho = (-d) % st->W;
      *s = -1;
    } else {
      *start = l + d * off / st->W;
      *rho = d % st->W;
      *s = 1;
    }
  };
  axis(left->u, right->u, &st->u, &st->qu, &st->ru, &st->su);
  axis(left->v, right->v, &st->v, &st->qv, &st->rv, &st->sv);
  *first = (int)a;
  st->count = (int)(end - a);
  return true;
}

}  // namespace

void DRW_DrawPOLY4_FF_Row(uint8_t* row, int y, const ImageF* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int toneR, int toneG, int toneB, int mode, int level) {
  if (mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO) return;  // no loop for a 24-bit source
  Poly4Step st;
  int a;
  if (!poly4_Setup(left, right, clip, &a, &st)) return;
  uint8_t* d = row + (int64_t)a * 3;
  switch (mode) {
    case DRW_MODE_ADD: DRW_DrawPOLY4_FF_Add(d, src, st, key, toneR, toneG, toneB); break;
    case DRW_MODE_SUB: DRW_DrawPOLY4_FF_Sub(d, src, st, key, toneR, toneG, toneB); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawPOLY4_FF_HardLight(d, src, st, key, toneR, toneG, toneB); break;
    case DRW_MODE_ALPHA: DRW_DrawPOLY4_FF_Alpha(d, src, st, key, toneR, toneG, toneB, level); break;
    case DRW_MODE_DITHER: DRW_DrawPOLY4_FF_Dither(d, src, st, key, toneR, toneG, toneB, level, a, y); break;
    default: DRW_DrawPOLY4_FF_Copy(d, src, st, key, toneR, toneG, toneB); break;
  }
}

void DRW_DrawPOLY4_FB_Row(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int mode, int level) {
  Poly4Step st;
  int a;
  if (!poly4_Setup(left, right, clip, &a, &st)) return;
  uint8_t* d = row + (int64_t)a * 3;
  switch (mode) {
    case DRW_MODE_ADD: DRW_DrawPOLY4_FB_Add(d, work, st, key); break;
    case DRW_MODE_SUB: DRW_DrawPOLY4_FB_Sub(d, work, st, key); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawPOLY4_FB_HardLight(d, work, st, key); break;
    case DRW_MODE_ALPHA: DRW_DrawPOLY4_FB_Alpha(d, work, st, key, level); break;
    case DRW_MODE_DITHER: DRW_DrawPOLY4_FB_Dither(d, work, st, key, level, a, y); break;
    default: DRW_DrawPOLY4_FB_Copy(d, work, st, key); break;
  }
}
