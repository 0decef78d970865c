// Family FB: an 8-bit palette picture drawn unscaled onto a 24-bit target.
// Tone, negation, grey and the Alpha level are applied once per draw to a
// copy of the palette (the working palette); the colour key is an index.
#pragma once
#include "game/render/render.h"

// 1 when handled (also when nothing needed drawing), 0 when the target or
// the source has no pixels or nothing is left after clipping.
int DRW_DrawBMP_FB(DrawContext ctx);

// The working record of a draw: the source record with its palette pointer
// set to `buffer` (256 entries) prepared for the mode, tone and level, or to
// the source's own palette when nothing needs changing. The mode and level
// are those left after the level shortcuts of modes 10 and 12.
void DRW_PrepareWorkingB(ImageB* work, const ImageB* src, uint32_t* buffer, int mode, int level, int toneR,
                         int toneG, int toneB);

// The loops: the clipped context and the working record; return 1.
int DRW_DrawBMP_FB_Copy(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Alpha(DrawContext* ctx, const ImageB* work, const uint32_t* ownPalette);
int DRW_DrawBMP_FB_Add(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Dodge(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Sub(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_HardLight(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Overlay(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Lighten(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Darken(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Dither(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Scatter(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_Warp(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_FB_WarpGhost(DrawContext* ctx, const ImageB* work);
