// The bitmap family onto 8-bit targets: 8-bit pictures whose indices are
// indices of the screen palette, drawn onto the 8-bit screen. Colours are
// never computed: each blend is one read of a table of indices built for
// the screen palette (g_PalCube and the tables of img_palette.h), and a
// tone remaps the 256 indices through the nearest-colour cube.
//
// Each loop checks its two pictures (0 and a log line for a missing one),
// cuts the rectangle to the target and the picture, and returns 1. A mode
// whose table does not exist (no 8-bit screen) draws nothing. Keys: -1
// draws every pixel, an index 0..255 leaves the pixels of that index, any
// other value matches nothing. Tone levels are limited to 0..255.
#pragma once
#include <cstdint>

#include "game/render/render.h"

int DRW_DrawBMP_BB_Copy(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                        const ClipArea* clip, int toneR, int toneG, int toneB);
// Mode 256: a picture with a palette of its own, each colour to its
// nearest screen index; draws only with a neutral tone.
int DRW_DrawBMP_BB_Remap(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                         const ClipArea* clip, int toneR, int toneG, int toneB);
// Level 0 draws nothing, 256 (or more) is a Copy; otherwise level / 8
// thirty-seconds of the picture's colour over the target's.
int DRW_DrawBMP_BB_Alpha(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                         const ClipArea* clip, int toneR, int toneG, int toneB, int level);
int DRW_DrawBMP_BB_Add(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                       const ClipArea* clip, int toneR, int toneG, int toneB);
int DRW_DrawBMP_BB_Sub(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                       const ClipArea* clip, int toneR, int toneG, int toneB);
int DRW_DrawBMP_BB_HardLight(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                             const ClipArea* clip, int toneR, int toneG, int toneB);

// Internal to the family: the pictures checked (log line, 0) and the
// rectangle cut to the clip, the target and the picture (0 when nothing
// is left, else 1).
int DRW_BB_Check(const ImageB* dst, const ImageB* src);
int DRW_BB_Clip(const ImageB* dst, const ImageB* src, int* x, int* y, int* sx, int* sy, int* w, int* h,
                const ClipArea* clip);
