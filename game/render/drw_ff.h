// Bitmap family FF: a 24-bit picture drawn into a 24-bit picture (usually
// the back buffer) in any blend mode.
#pragma once
#include "game/render/render.h"

// Checks both pictures, clips (unless the clip is DRW_NO_CLIP), applies the
// level shortcut of modes 10 and 12 and runs the loop of the mode; a mode
// without a loop draws as Copy. Returns 0 for a missing picture or a block
// clipped to nothing, 1 otherwise. Works on its own copy of the context.
int DRW_DrawBMP_FF(DrawContext ctx);

// The loops: each takes the clipped context (block inside both pictures)
// and returns 1; Copy returns the rectangle fill's result when it fills.
int DRW_DrawBMP_FF_Copy(const DrawContext* ctx);
int DRW_DrawBMP_FF_Add(const DrawContext* ctx);
int DRW_DrawBMP_FF_Dodge(const DrawContext* ctx);
int DRW_DrawBMP_FF_Sub(const DrawContext* ctx);
int DRW_DrawBMP_FF_HardLight(const DrawContext* ctx);
int DRW_DrawBMP_FF_Overlay(const DrawContext* ctx);
int DRW_DrawBMP_FF_Lighten(const DrawContext* ctx);
int DRW_DrawBMP_FF_Darken(const DrawContext* ctx);
int DRW_DrawBMP_FF_Nega(const DrawContext* ctx);
int DRW_DrawBMP_FF_Alpha(const DrawContext* ctx);
int DRW_DrawBMP_FF_Mono(const DrawContext* ctx);
int DRW_DrawBMP_FF_Dither(const DrawContext* ctx);
int DRW_DrawBMP_FF_Dissolve(const DrawContext* ctx);
int DRW_DrawBMP_FF_Scatter(const DrawContext* ctx);
// Geometric modes 17 to 40 (warps, waves, soft wipes, blinds, diamonds).
int DRW_DrawBMP_FF_Warp(const DrawContext* ctx);
int DRW_DrawBMP_FF_WarpGhost(const DrawContext* ctx);
int DRW_DrawBMP_FF_VWave(const DrawContext* ctx);
int DRW_DrawBMP_FF_VWaveAlpha(const DrawContext* ctx);
int DRW_DrawBMP_FF_HWave(const DrawContext* ctx);
int DRW_DrawBMP_FF_HWaveAlpha(const DrawContext* ctx);
int DRW_DrawBMP_FF_SoftWipe(const DrawContext* ctx);
int DRW_DrawBMP_FF_Blind(const DrawContext* ctx);
int DRW_DrawBMP_FF_Diamond(const DrawContext* ctx);
