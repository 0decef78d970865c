// The quad families onto 24-bit targets: a picture mapped from its corners
// T0..T3 onto the quadrilateral P0..P3 (set by DRW_SetParamQuad).
#pragma once
#include "game/render/render.h"

// 1 when handled (also when nothing needed drawing), 0 when the target or
// the source has no pixel block.
int DRW_DrawPOLY4_FF(DrawContext ctx);
int DRW_DrawPOLY4_FB(DrawContext ctx);
