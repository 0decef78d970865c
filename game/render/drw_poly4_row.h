// One row of a quad: the texture stepping of the row, and the loop of each
// mode that draws it (the row routines are called by the quad dispatchers
// for every row of the clip; the loops by the row routines).
#pragma once
#include <cstdint>

#include "game/render/drw_poly4_walk.h"
#include "game/render/render.h"

void DRW_DrawPOLY4_FF_Row(uint8_t* row, int y, const ImageF* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int toneR, int toneG, int toneB, int mode, int level);
// Also the rows of 32-bit targets (targetBytes 4; the fourth byte is left).
void DRW_DrawPOLY4_FB_Row(uint8_t* row, int y, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, int mode, int level, int targetBytes);

// The loops, each given the row's stepping from its first drawn column
// (drw_poly4_walk.h: start values, whole steps, remainders and signs of u
// and v, the span width, the first column and the count). The FF loops
// tone the source by R, G, B; Alpha takes the level (1..255), Dither the
// level and the target row (the pattern is tied to the target).
void DRW_DrawPOLY4_FF_Copy(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB);
void DRW_DrawPOLY4_FF_Add(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB);
void DRW_DrawPOLY4_FF_Sub(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB);
void DRW_DrawPOLY4_FF_HardLight(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG,
                                int toneB);
void DRW_DrawPOLY4_FF_Alpha(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB,
                            int level);
void DRW_DrawPOLY4_FF_Dither(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB,
                             int level, int y);
// The FB loops read the working palette (already toned, negated, greyed or
// scaled by the level for the call); targetBytes is the target's pixel size
// (3, or 4 for 32-bit targets, whose fourth byte is left).
void DRW_DrawPOLY4_FB_Copy(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes);
void DRW_DrawPOLY4_FB_Add(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes);
void DRW_DrawPOLY4_FB_Sub(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes);
void DRW_DrawPOLY4_FB_HardLight(uint8_t* row, const ImageB* work, Poly4Row w, int key, int targetBytes);
void DRW_DrawPOLY4_FB_Alpha(uint8_t* row, const ImageB* work, Poly4Row w, int key, int level, int targetBytes);
void DRW_DrawPOLY4_FB_Dither(uint8_t* row, const ImageB* work, Poly4Row w, int key, int level, int y,
                             int targetBytes);
