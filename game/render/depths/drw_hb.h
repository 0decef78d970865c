// The families of 8-bit palette pictures onto 16-bit targets: one to one,
// scaled and on quads. Each draw builds a working palette of 256 RGB555
// words (held in the low halves of a PaletteRecord's 256 entries) from the
// picture's palette, its tone and the mode, and walks the picture with the
// walks of the other 8-bit families over 2-byte pixels.
#pragma once
#include <cstdint>

#include "game/render/render.h"

// The working record of a draw onto a target of the format: for IMG_FMT_H
// `buffer` gets the RGB555 words (bit 15 clear) of the picture's palette
// prepared for the mode (after the level shortcuts), level and tone; for
// 24- and 32-bit targets the prepared colours (DRW_PrepareWorkingB).
void DRW_PrepareWorkingPalette(ImageB* work, const ImageB* src, uint32_t* buffer, int targetFmt, int mode, int level,
                               int toneR, int toneG, int toneB);

// The loops onto 16-bit targets: the clipped context and the working
// record; return 1.
int DRW_DrawBMP_HB_Copy(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_Alpha(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_Add(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_Sub(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_HardLight(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_Dither(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_Warp(DrawContext* ctx, const ImageB* work);
int DRW_DrawBMP_HB_WarpGhost(DrawContext* ctx, const ImageB* work);

// Scaled loops (requested sizes and start remainders, as the other zoom
// loops); an index key, no alpha plane.
int DRW_DrawZOOM_HB_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);
int DRW_DrawZOOM_HB_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);
int DRW_DrawZOOM_HB_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY, const ImageB* work);

// One row of a quad from the span tables' entries, cut to `clip`.
void DRW_DrawPOLY4_HB_Row(uint16_t* row, const ImageB* work, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip);
