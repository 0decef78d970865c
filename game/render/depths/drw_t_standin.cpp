// Stand-ins for the bitmap families onto 32-bit targets until their loops
// exist: each checks its pictures with the family's messages and draws
// nothing.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"

int DRW_DrawBMP_TB(DrawContext ctx) { return DRW_DepthCheck(ctx, "DRW_DrawBMP_TB", 0); }
int DRW_DrawZOOM_TB(DrawContext ctx) { return DRW_DepthCheck(ctx, "DRW_DrawZOOM_TB", 0); }
int DRW_DrawPOLY4_TB(DrawContext ctx) { return DRW_DepthCheck(ctx, "DRW_DrawPOLY4_TB", 0); }
