// One row of a quad: the texture stepping of the row, and the loop of each
// mode that draws it (the row routines are called by the quad dispatchers
// for every row of the clip; the loops by the row routines).
#pragma once
#include <cstdint>

#include "game/render/render.h"

void DRW_DrawPOLY4_FF_Row(uint8_t* row, int y, const ImageF* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int toneR, int toneG, int toneB, int mode, int level);
void DRW_DrawPOLY4_FB_Row(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int mode, int level);

// The texture stepping of one row, from its first drawn column: for u and
// v the start value, the whole step, the remainder and its sign; the span
// width W the remainders are counted against, and the pixel count.
struct Poly4Step {
  int64_t u, qu, ru, su;
  int64_t v, qv, rv, sv;
  int64_t W;
  int count;
};

// The loops, from the target pixel of the row's first drawn column. The
// FF loops tone the source by R, G, B; Alpha takes the level (1..255),
// Dither the level and the target column and row of its first pixel.
void DRW_DrawPOLY4_FF_Copy(uint8_t* d, const ImageF* src, const Poly4Step& st, int key, int toneR, int toneG,
                           int toneB);
void DRW_DrawPOLY4_FF_Add(uint8_t* d, const ImageF* src, const Poly4Step& st, int key, int toneR, int toneG,
                          int toneB);
void DRW_DrawPOLY4_FF_Sub(uint8_t* d, const ImageF* src, const Poly4Step& st, int key, int toneR, int toneG,
                          int toneB);
void DRW_DrawPOLY4_FF_HardLight(uint8_t* d, const ImageF* src, const Poly4Step& st, int key, int toneR, int toneG,
                                int toneB);
void DRW_DrawPOLY4_FF_Alpha(uint8_t* d, const ImageF* src, const Poly4Step& st, int key, int toneR, int toneG,
                            int toneB, int level);
void DRW_DrawPOLY4_FF_Dither(uint8_t* d, const ImageF* src, const Poly4Step& st, int key, int toneR, int toneG,
                             int toneB, int level, int x, int y);
// The FB loops read the working palette (already toned, negated, greyed or
// scaled by the level for the call).
void DRW_DrawPOLY4_FB_Copy(uint8_t* d, const ImageB* work, const Poly4Step& st, int key);
void DRW_DrawPOLY4_FB_Add(uint8_t* d, const ImageB* work, const Poly4Step& st, int key);
void DRW_DrawPOLY4_FB_Sub(uint8_t* d, const ImageB* work, const Poly4Step& st, int key);
void DRW_DrawPOLY4_FB_HardLight(uint8_t* d, const ImageB* work, const Poly4Step& st, int key);
void DRW_DrawPOLY4_FB_Alpha(uint8_t* d, const ImageB* work, const Poly4Step& st, int key, int level);
void DRW_DrawPOLY4_FB_Dither(uint8_t* d, const ImageB* work, const Poly4Step& st, int key, int level, int x, int y);
