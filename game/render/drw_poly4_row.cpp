// Quad rows: the texture point (u, v) starts at the row's value at its
// first drawn column (one texel lower on a falling coordinate) and steps
// by quotient and remainder (drw_poly4_walk.h); the loop of the mode draws
// the row.
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_row.h"

void DRW_DrawPOLY4_FF_Row(uint8_t* row, int y, const ImageF* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int toneR, int toneG, int toneB, int mode, int level) {
  if (mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO) return;  // no loop for a 24-bit source
  Poly4Row w;
  if (!DRW_Poly4RowSetup(left, right, clip, &w)) return;
  switch (mode) {
    case DRW_MODE_ADD: DRW_DrawPOLY4_FF_Add(row, src, w, key, toneR, toneG, toneB); break;
    case DRW_MODE_SUB: DRW_DrawPOLY4_FF_Sub(row, src, w, key, toneR, toneG, toneB); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawPOLY4_FF_HardLight(row, src, w, key, toneR, toneG, toneB); break;
    case DRW_MODE_ALPHA: DRW_DrawPOLY4_FF_Alpha(row, src, w, key, toneR, toneG, toneB, level); break;
    case DRW_MODE_DITHER: DRW_DrawPOLY4_FF_Dither(row, src, w, key, toneR, toneG, toneB, level, y); break;
    default: DRW_DrawPOLY4_FF_Copy(row, src, w, key, toneR, toneG, toneB); break;
  }
}

void DRW_DrawPOLY4_FB_Row(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int mode, int level, int targetBytes) {
  Poly4Row w;
  if (!DRW_Poly4RowSetup(left, right, clip, &w)) return;
  const int bytes = targetBytes == 4 ? 4 : 3;
  switch (mode) {
    case DRW_MODE_ADD: DRW_DrawPOLY4_FB_Add(row, work, w, key, bytes); break;
    case DRW_MODE_SUB: DRW_DrawPOLY4_FB_Sub(row, work, w, key, bytes); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawPOLY4_FB_HardLight(row, work, w, key, bytes); break;
    case DRW_MODE_ALPHA: DRW_DrawPOLY4_FB_Alpha(row, work, w, key, level, bytes); break;
    case DRW_MODE_DITHER: DRW_DrawPOLY4_FB_Dither(row, work, w, key, level, y, bytes); break;
    default: DRW_DrawPOLY4_FB_Copy(row, work, w, key, bytes); break;
  }
}
