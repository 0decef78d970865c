// The primitive family onto 32-bit targets: the span loops of the filled
// shapes and the loops of the lines (the operations are declared in
// drw_depths.h). Fills store whole words whose fourth byte is 0; the
// blending modes work on the three colour bytes and leave the fourth.
#pragma once
#include <cstdint>

#include "game/render/prm_poly_span.h"
#include "game/render/render.h"

// Flat spans: pixels max(left, clip left) .. min(right, clip right) - 1 of
// the row starting at `row`, from the colour pair (two words B, G, R, 0).
int PRM_SpanF_T_Fill(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair);
int PRM_SpanF_T_Alpha(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair,
                      int level);
int PRM_SpanF_T_Add(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair);
int PRM_SpanF_T_Sub(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair);
int PRM_SpanF_T_HardLight(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pair);

// One Gouraud row: the ramp between the two entries, drawn by the loop of
// the mode (the level rule already applied by the caller). The same rule
// whether or not the processor offers the vector instructions.
void PRM_SpanG_T_Row(uint8_t* row, const SpanG* left, const SpanG* right, const ClipArea* clip, uint32_t modeWord);
// The Gouraud loops: `p` the span's first pixel, ramps of blue, green,
// red; after each pixel every channel adds its whole step and, when its
// remainder sum reaches len, one more level toward its sign.
int PRM_SpanG_T_Fill(uint8_t* p, SpanRamp* ramp, int count, int64_t len);
int PRM_SpanG_T_Alpha(uint8_t* p, SpanRamp* ramp, int count, int64_t len, int level);
int PRM_SpanG_T_Add(uint8_t* p, SpanRamp* ramp, int count, int64_t len);
int PRM_SpanG_T_Sub(uint8_t* p, SpanRamp* ramp, int count, int64_t len);
int PRM_SpanG_T_HardLight(uint8_t* p, SpanRamp* ramp, int count, int64_t len);

// Line loops on clipped end points inside the target.
int PRM_DrawFLine_T_Fill(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_T_Alpha(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b, int level);
int PRM_DrawFLine_T_Add(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_T_Sub(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_T_HardLight(ImageT* t, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawGLine_T_Fill(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1);
int PRM_DrawGLine_T_Alpha(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                          int level);
int PRM_DrawGLine_T_Add(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1);
int PRM_DrawGLine_T_Sub(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1);
int PRM_DrawGLine_T_HardLight(ImageT* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                              int b1);
