// Reference model of the quad families onto 24-bit targets: edge points of
// the outline carrying texture points, rows stepped in closed form.
#pragma once
#include <cstdint>

#include "tests/support/ref_blend.h"

namespace ref {

struct QuadDraw {
  int px[4], py[4];  // P0 top left, P1 top right, P2 bottom left, P3 bottom right
  int tu[4], tv[4];  // texture points
  int toneR = 128, toneG = 128, toneB = 128;
  int32_t key = -1;
  unsigned mode = 0, level = 0;
};

// A 24-bit source (bpp 3), or an 8-bit one: indices in `idx` (bpp 1) with
// `palette` of 256 words 0x00RRGGBB already prepared for the draw.
int DrawQuad(Pic& dst, const Pic& src, const QuadDraw& q, const uint32_t* palette = nullptr);

// A 32-bit picture onto a 32-bit target (both 4 bytes a pixel): colour keys
// on the whole word (-2 among them), Nega and Mono drawing nothing, the
// dither pattern tied to the target, Copy and Dither storing whole words.
// Levels above 256 count as 256. Returns what the dispatcher returns.
int DrawQuadTT(Pic& dst, const Pic& src, const QuadDraw& q);

}  // namespace ref
