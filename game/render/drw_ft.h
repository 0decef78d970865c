// Family FT: a 32-bit picture (colour premultiplied by alpha) drawn
// unscaled onto a 24-bit target in the basic blend modes.
#pragma once
#include "game/render/render.h"

// Checks the pictures, clips, applies the level shortcuts of modes 10 and 12
// and runs the loop of the mode. 1 when handled, 0 when a picture is missing
// or nothing is left after clipping.
int DRW_DrawBMP_FT(DrawContext ctx);

// The loops take the clipped context and return 1 (the Copy loop returns the
// rectangle fill's result when it fills a solid tone).
int DRW_DrawBMP_FT_Copy(DrawContext* ctx);
int DRW_DrawBMP_FT_Add(DrawContext* ctx);
int DRW_DrawBMP_FT_Dodge(DrawContext* ctx);
int DRW_DrawBMP_FT_Sub(DrawContext* ctx);
int DRW_DrawBMP_FT_HardLight(DrawContext* ctx);
int DRW_DrawBMP_FT_Nega(DrawContext* ctx);
int DRW_DrawBMP_FT_Alpha(DrawContext* ctx);
int DRW_DrawBMP_FT_Mono(DrawContext* ctx);
int DRW_DrawBMP_FT_Dither(DrawContext* ctx);
int DRW_DrawBMP_FT_Dissolve(DrawContext* ctx);
int DRW_DrawBMP_FT_Scatter(DrawContext* ctx);
int DRW_DrawBMP_FT_Blind(DrawContext* ctx);
