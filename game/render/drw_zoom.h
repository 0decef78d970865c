// The zoom families: a source rectangle stretched or shrunk onto a target
// rectangle of a 24-bit picture, for 32-bit (FT), 24-bit (FF) and 8-bit (FB)
// pictures. Sampling is nearest-lower with an integer stepper; an exact
// doubling has its own path, which with key -3 also smooths.
//
// A mirrored (flipped) draw shows the mirror image of the source rectangle:
// the dispatchers turn sx (sy) into the rectangle's place in the mirrored
// (flipped) picture before clipping, and the loops read their context's sx
// and sy in that picture.
#pragma once
#include "game/render/render.h"

// 0 when the target or the source has no pixels, otherwise 1 (also when
// clipping leaves nothing).
int DRW_DrawZOOM_FT(DrawContext ctx);
int DRW_DrawZOOM_FF(DrawContext ctx);
int DRW_DrawZOOM_FB(DrawContext ctx);

// The loops: the clipped context, the unclipped sizes DW, DH (target) and
// SW, SH (source) and the start remainders of the steppers; return 1. The
// shared FF loops step 3 or 4 bytes by the context's source format.
int DRW_DrawZOOM_FT_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FT_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FT_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FT_Mono(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Sub(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_HardLight(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Nega(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FF_Mono(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_FB_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);
int DRW_DrawZOOM_FB_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);
int DRW_DrawZOOM_FB_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);
int DRW_DrawZOOM_FB_Sub(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);
int DRW_DrawZOOM_FB_HardLight(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY,
                              const ImageB* work);
int DRW_DrawZOOM_FB_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY,
                           const ImageB* work);

// Exact doubling from the clipped source rectangle at (sx, sy) to the target
// point (dx, dy), key -1 or -3 (smoothed), honouring mirror and flip as the
// flags say (sx and sy in the mirrored and flipped picture).
int DRW_DrawZOOM_FF_Double(ImageF* target, int dx, int dy, const ImageF* src, int sx, int sy, int sw, int sh,
                           int key, int r, int g, int b, int flags);
int DRW_DrawZOOM_FB_Double(ImageF* target, int dx, int dy, const ImageB* work, int sx, int sy, int sw, int sh,
                           int key, int flags);
