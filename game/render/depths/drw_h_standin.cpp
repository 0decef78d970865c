// Stand-ins for the bitmap families onto 16-bit targets from 8-bit
// pictures until their loops exist: each checks its pictures with the
// family's messages and draws nothing.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"

int DRW_DrawBMP_HB(DrawContext ctx) { return DRW_DepthCheck(ctx, nullptr, 0); }
int DRW_DrawZOOM_HB(DrawContext ctx) { return DRW_DepthCheck(ctx, nullptr, 0); }
int DRW_DrawPOLY4_HB(DrawContext ctx) { return DRW_DepthCheck(ctx, nullptr, 0); }
