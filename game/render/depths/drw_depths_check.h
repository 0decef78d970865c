// The checks every other-depth dispatcher makes before drawing.
#pragma once
#include "game/render/render.h"

// 1 when the record of the format has a pixel block.
inline int DRW_DepthHasPixels(int fmt, const void* img) { return img && DRW_ImagePixels(fmt, img) ? 1 : 0; }
// Logs the message of a missing target or picture of a context; 0 when
// one is missing. names: the dispatcher's name, or null for none.
int DRW_DepthCheck(const DrawContext& ctx, const char* name, int twoImages);
