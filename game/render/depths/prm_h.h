// The loops of the primitives onto 16-bit targets (the entry points are in
// drw_depths.h): rectangles, flat and graded spans, per-corner spans and
// lines. Colours are 8-bit channels already limited to 0..255; levels are
// 0..256.
#pragma once
#include <cstdint>

#include "game/render/render.h"

// Rectangles, already cut to the clip and the target.
int PRM_DrawRect_H_Fill(ImageH* t, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_H_Alpha(ImageH* t, int x, int y, int w, int h, int r, int g, int b, int level);
int PRM_DrawRect_H_Add(ImageH* t, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_H_Sub(ImageH* t, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_H_HardLight(ImageH* t, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_H_Dither(ImageH* t, int x, int y, int w, int h, int r, int g, int b, int level);

// Flat spans: pixels max(left, clip left) .. min(right, clip right) - 1 of
// the row starting at `row`.
void PRM_SpanF_H_Fill(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b);
void PRM_SpanF_H_Alpha(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b,
                       int level);
void PRM_SpanF_H_Add(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b);
void PRM_SpanF_H_Sub(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b);
void PRM_SpanF_H_HardLight(uint16_t* row, int32_t left, int32_t right, const ClipArea* clip, int r, int g, int b);

// One row of per-corner shading (mode word with the level rule applied).
void PRM_SpanG_H_Row(uint16_t* row, const SpanG* left, const SpanG* right, const ClipArea* clip, uint32_t modeWord);

// The 5-bit field v toned by level L (0..255): v * L >> 7 up to 128,
// v + (31 - v) * (L - 128) / 128 above.
inline int PRM_H_Tone5(int v, int L) { return L <= 128 ? v * L >> 7 : v + (31 - v) * (L - 128) / 128; }
