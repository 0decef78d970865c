// The 32-bit image-to-image family: a rectangle of a 32-bit picture drawn
// onto a 32-bit picture in any blend mode (toning 32-bit pictures in their
// slots, the 32-bit screen capture).
#pragma once
#include "game/render/render.h"

// 1 drawn or nothing to draw for the mode, 0 failure or empty after
// clipping.
int DRW_DrawBMP_TT(DrawContext ctx);

// The loops: the clipped context; each returns 1 (Copy the solid fill's
// result when it fills).
int DRW_DrawBMP_TT_Copy(const DrawContext* ctx);
int DRW_DrawBMP_TT_Add(const DrawContext* ctx);
int DRW_DrawBMP_TT_Dodge(const DrawContext* ctx);
int DRW_DrawBMP_TT_Sub(const DrawContext* ctx);
int DRW_DrawBMP_TT_HardLight(const DrawContext* ctx);
int DRW_DrawBMP_TT_Nega(const DrawContext* ctx);
int DRW_DrawBMP_TT_Alpha(const DrawContext* ctx);
int DRW_DrawBMP_TT_Mono(const DrawContext* ctx);
int DRW_DrawBMP_TT_Dither(const DrawContext* ctx);
int DRW_DrawBMP_TT_Dissolve(const DrawContext* ctx);
int DRW_DrawBMP_TT_Scatter(const DrawContext* ctx);
int DRW_DrawBMP_TT_Blur(const DrawContext* ctx);
int DRW_DrawBMP_TT_Warp(const DrawContext* ctx);
int DRW_DrawBMP_TT_WarpGhost(const DrawContext* ctx);
int DRW_DrawBMP_TT_VWave(const DrawContext* ctx);
int DRW_DrawBMP_TT_VWaveAlpha(const DrawContext* ctx);
int DRW_DrawBMP_TT_HWave(const DrawContext* ctx);
int DRW_DrawBMP_TT_HWaveAlpha(const DrawContext* ctx);
int DRW_DrawBMP_TT_SoftWipe(const DrawContext* ctx);
int DRW_DrawBMP_TT_Blind(const DrawContext* ctx);
int DRW_DrawBMP_TT_Diamond(const DrawContext* ctx);
