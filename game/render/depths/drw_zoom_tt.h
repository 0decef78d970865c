// Scaled loops onto 32-bit targets from 32-bit premultiplied sources. The
// dispatcher DRW_DrawZOOM_TT (drw_depths.h) clips and picks one by mode;
// the warps of the 32-bit image-to-image family draw their cells with
// Copy and Alpha directly.
//
// Each loop reads the context's target position (x, y) and drawn size
// (w, h), its source rectangle (sx, sy) of size SW x SH and its tone, key,
// level and flags. Destination pixel k of a row reads source column
// floor((remX + k * SW) / DW) of the rectangle, counted from its right
// edge under mirror (row likewise, from its bottom under flip), so a
// mirrored or flipped draw shows the rectangle's own mirror image and never
// reads outside it; pixels outside the target or the source picture are
// not drawn. Colour keys compare the whole source word (fourth byte
// included); key -2 is per-pixel alpha in Copy, Alpha and Add only.
// Whole-word stores leave the stored word's fourth byte (0 for a toned
// word), byte-wise rules leave the target's.
#pragma once
#include "game/render/render.h"

int DRW_DrawZOOM_TT_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_TT_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
// Add and Sub draw nothing when all three tone levels are 0.
int DRW_DrawZOOM_TT_Add(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_TT_Sub(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_TT_HardLight(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
// The pattern is anchored at (x, y); levels above 255 draw as Copy.
int DRW_DrawZOOM_TT_Dither(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
// Neutral tone: the complement of the whole word; toned: 255 - the toned
// colour bytes, the fourth byte kept.
int DRW_DrawZOOM_TT_Nega(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
// Level = the share of colour against the grey (B + 2G + R) >> 2; 256 and
// above draw as Copy.
int DRW_DrawZOOM_TT_Mono(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
// Exact doubling of the rectangle (sx, sy, sw, sh) to (x, y): key -1 four
// copies of each (toned) word, key -3 smoothed from the neighbours in the
// memory of the picture as mirror and flip show it (the rectangle's first
// and last rows not drawn). Under mirror (flip) block i shows the
// rectangle's column sw - 1 - i (row likewise).
int DRW_DrawZOOM_TT_Double(ImageT* target, int x, int y, const ImageT* src, int sx, int sy, int sw, int sh, int key,
                           int toneR, int toneG, int toneB, int flags);
