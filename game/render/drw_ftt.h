// The two-image families: a transition between two 32-bit pictures shown by
// one sprite (FTT: cross-fade, dither cross-fade, blind cross-fade), a
// 24-bit picture revealed through an 8-bit rule picture (FFB), and two
// 24-bit pictures (FFF, which validates and clips only). Level2 is the share
// of the first picture: at 256 only it shows, at 0 only the second (in the
// rule transition: only the target).
#pragma once
#include "game/render/render.h"

// 1 when drawn, 0 when a picture is missing, the second picture is not of
// the format the family reads, or nothing is left after clipping.
int DRW_DrawBMP_FTT(DrawContext ctx);
int DRW_DrawBMP_FFB(DrawContext ctx);
int DRW_DrawBMP_FFF(DrawContext ctx);

// The overlap loops, on a clipped context whose two blocks are w x h.
int DRW_DrawBMP_FTT_Cross(DrawContext* ctx);
int DRW_DrawBMP_FTT_CrossDither(DrawContext* ctx);
int DRW_DrawBMP_FTT_CrossBlind(DrawContext* ctx);
int DRW_DrawBMP_FFB_Rule(DrawContext* ctx);

// Limits a part of a two-picture draw to its target, to the target columns
// left..right - 1 that the clipped draw covers, and to its pictures (the
// second too when `both`); 0 when nothing of it is left.
int DRW_FitTwoImagePart(DrawContext* ctx, int both, int left, int right);
