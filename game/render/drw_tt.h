// The 32-bit image-to-image family: a rectangle of a 32-bit picture drawn
// onto a 32-bit picture in any blend mode (toning 32-bit pictures in their
// slots, the 32-bit screen capture).
#pragma once
#include "game/render/render.h"

// 1 drawn or nothing to draw for the mode, 0 failure or empty after
// clipping.
int DRW_DrawBMP_TT(DrawContext ctx);
