// The set-up every scaled dispatcher of the other depths shares.
#pragma once
#include "game/render/render.h"

struct DrwZoomCall {
  int DW, DH, SW, SH, remX, remY;
};

// Keeps the requested sizes as the scale, moves the source rectangle into
// the mirrored and flipped picture, cuts the draw to the clip (the whole
// target for the value -1) and the target with the start remainders, and
// limits the tones to 0..255 and the level to 0..256 (Alpha and Dither: 0
// draws nothing, 256 is a Copy). 1 when there is something to draw.
int DRW_DepthZoomPrepare(DrawContext* ctx, DrwZoomCall* call);
