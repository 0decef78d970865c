// Scaled loops onto 32-bit targets from 32-bit premultiplied sources:
// Copy, Alpha and the exact doubling. The warps of the 32-bit
// image-to-image family draw their cells with them.
//
// Each loop reads the context's target position (x, y) and drawn size
// (w, h), its source rectangle (sx, sy) of size SW x SH and its tone, key,
// level and flags. Destination pixel k of a row reads source column
// floor((remX + k * SW) / DW) of the rectangle, counted from its right
// edge under mirror (row likewise, from its bottom under flip), so a
// mirrored or flipped draw shows the rectangle's own mirror image and never
// reads outside it; pixels outside the target or the source picture are
// not drawn.
#pragma once
#include "game/render/render.h"

int DRW_DrawZOOM_TT_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
int DRW_DrawZOOM_TT_Alpha(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY);
// Exact doubling of the rectangle (sx, sy, sw, sh) to (x, y): key -1 four
// copies of each (toned) word, key -3 smoothed from the neighbours in the
// source's memory (the first and last source rows not drawn).
int DRW_DrawZOOM_TT_Double(ImageT* target, int x, int y, const ImageT* src, int sx, int sy, int sw, int sh, int key,
                           int toneR, int toneG, int toneB);
