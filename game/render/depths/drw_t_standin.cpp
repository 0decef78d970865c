// Stand-ins for the bitmap families onto 32-bit targets until their loops
// exist: each checks its pictures with the family's messages and draws
// nothing.
#include "game/render/depths/drw_depths.h"
#include "game/render/depths/drw_depths_check.h"

int DRW_DrawBMP_TTT(DrawContext ctx) { return DRW_DepthCheck(ctx, "DRW_DrawBMP_TTT", 1); }
int DRW_DrawPOLY4_TT(DrawContext ctx) { return DRW_DepthCheck(ctx, "DRW_DrawPOLY4_TT", 0); }
