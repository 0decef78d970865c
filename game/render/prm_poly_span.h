// Row loops of the triangle and quad fillers: flat spans from a 24-byte
// colour pattern (eight pixels B, G, R) and per-corner spans whose colours
// step by quotient and remainder across the row. Called once per row by
// the fillers of prm_poly.h.
#pragma once
#include <cstdint>

#include "game/render/render.h"

// Flat spans: pixels max(left, clip left) .. min(right, clip right) - 1 of
// the row starting at `row`.
void PRM_SpanF_F_Fill(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern);
void PRM_SpanF_F_Add(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern);
void PRM_SpanF_F_Sub(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern);
void PRM_SpanF_F_HardLight(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip,
                           const uint8_t* pattern);
void PRM_SpanF_F_Alpha(uint8_t* row, int32_t left, int32_t right, const ClipArea* clip, const uint8_t* pattern,
                       int level);

// One row of per-corner shading: the ramp between the two entries, drawn
// by the loop of the mode (the level rule already applied by the caller).
void PRM_SpanG_F_Row(uint8_t* row, const SpanG* left, const SpanG* right, const ClipArea* clip, uint32_t modeWord);

// A channel's ramp over a span of width W: value, quotient step, remainder,
// sign; pixel k has start + s * floor(k * |delta| / W).
struct SpanRamp {
  int v, q, rho, s;
  int64_t e;
};
// The per-corner loops: `p` the first pixel, ramps in byte order (blue,
// green, red), `count` pixels, span width W.
void PRM_SpanG_F_Fill(uint8_t* p, SpanRamp* ramp, int count, int64_t W);
void PRM_SpanG_F_Add(uint8_t* p, SpanRamp* ramp, int count, int64_t W);
void PRM_SpanG_F_Sub(uint8_t* p, SpanRamp* ramp, int count, int64_t W);
void PRM_SpanG_F_HardLight(uint8_t* p, SpanRamp* ramp, int count, int64_t W);
void PRM_SpanG_F_Alpha(uint8_t* p, SpanRamp* ramp, int count, int64_t W, int level);
