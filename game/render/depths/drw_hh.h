// The loops of the families onto 16-bit targets from 16-bit pictures: the
// one-to-one family (modes, transitions, waves and warps), the scaled and
// quad families and the two-image family. Each loop takes a context whose
// rectangle the dispatcher has already cut to both pictures, and returns 1.
#pragma once
#include "game/render/render.h"

// ---- one to one ----------------------------------------------------------------------
int DRW_DrawBMP_HH_Copy(const DrawContext* ctx);
int DRW_DrawBMP_HH_Alpha(const DrawContext* ctx);
int DRW_DrawBMP_HH_Add(const DrawContext* ctx);
int DRW_DrawBMP_HH_Sub(const DrawContext* ctx);
int DRW_DrawBMP_HH_HardLight(const DrawContext* ctx);
int DRW_DrawBMP_HH_Dither(const DrawContext* ctx);
int DRW_DrawBMP_HH_Nega(const DrawContext* ctx);
int DRW_DrawBMP_HH_SoftWipe(const DrawContext* ctx);
int DRW_DrawBMP_HH_Blind(const DrawContext* ctx);
int DRW_DrawBMP_HH_Diamond(const DrawContext* ctx);
int DRW_DrawBMP_HH_HWave(const DrawContext* ctx);
int DRW_DrawBMP_HH_HWaveAlpha(const DrawContext* ctx);
int DRW_DrawBMP_HH_Warp(const DrawContext* ctx);
int DRW_DrawBMP_HH_WarpGhost(const DrawContext* ctx);

// The row weights of the transitions onto 16-bit targets (modes 23 to 40):
// for row r of the clipped w x h rectangle at level 0..256, q[c] is
// DRW_H_KEEP, DRW_H_COPY or a 5-bit source weight 0..32. Returns 0 when no
// column of the row is drawn.
constexpr int DRW_H_KEEP = -1;
constexpr int DRW_H_COPY = 64;
int DRW_H_TransRow(int mode, int level, int w, int h, int r, signed char* q);

// ---- scaled ----------------------------------------------------------------------------
// The clipped context (sx, sy in the mirrored and flipped picture), the
// requested sizes DW, DH (target) and SW, SH (source) and the start
// remainders of the steppers.
int DRW_DrawZOOM_HH_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_HH_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_HH_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);

// ---- quads -------------------------------------------------------------------------------
// One row of a quad: the texture stepping from the left to the right entry
// inside `clip`, then the span loop. `tone` is null for a neutral tone.
void DRW_DrawPOLY4_HH_Row(uint16_t* row, int y, const ImageH* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, const uint16_t* tone, int mode);

// ---- two pictures ----------------------------------------------------------------------
int DRW_DrawBMP_HHH_Cross(const DrawContext* ctx);
int DRW_DrawBMP_HHH_CrossDither(const DrawContext* ctx);
int DRW_DrawBMP_HHH_CrossBlind(const DrawContext* ctx);
