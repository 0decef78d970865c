// The primitive family: rectangles, lines, graded lines and the elliptic
// shadow onto 24-bit pictures, and the rectangle fill onto 32-bit pictures.
// Colours are R, G, B (0..255; values outside are limited to it); the mode
// word holds the mode in its low and the level in its high 16 bits. A null
// clip means the whole 640x480 picture; every routine also keeps to its
// target. Each returns 1 when it drew or had nothing to draw, 0 (with a
// diagnostic) when the target has no pixels.
#pragma once
#include <cstdint>

#include "game/render/render.h"

int PRM_DrawRect_F(ImageF* target, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b,
                   uint32_t modeWord);
int PRM_DrawFLine_F(ImageF* target, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b,
                    uint32_t modeWord);
int PRM_DrawGLine_F(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                    const ClipArea* clip, uint32_t modeWord);
// An ellipse three times wider than tall, diameter wide, that halves the
// brightness under it.
int PRM_DrawShadow_F(ImageF* target, int x, int y, int diameter, const ClipArea* clip);
// A shadow row's half width floor(sqrt(rx^2 - q^2)), 0 when the square is
// negative: through the square and root tables while both lie within them
// (half diameters up to 255), else computed.
int PRM_ShadowHalfWidth(int rx, int q);
int PRM_DrawRect_T(ImageT* target, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b,
                   uint32_t modeWord);

// The mode of a primitive's mode word, its level (limited to 0..256) in
// *level: Alpha and Dither draw nothing at level 0 (PRM_MODE_NOTHING) and
// draw as Copy at 256.
constexpr int PRM_MODE_NOTHING = -1;
inline int PRM_ModeOf(uint32_t modeWord, int* level) {
  int mode = (int)(modeWord & 0xFFFF);
  int l = (int)(modeWord >> 16);
  *level = l > 256 ? 256 : l;
  if (mode == DRW_MODE_ALPHA || mode == DRW_MODE_DITHER) {
    if (*level == 0) return PRM_MODE_NOTHING;
    if (*level == 256) return DRW_MODE_COPY;
  }
  return mode;
}

// The mode loops, on an already clipped rectangle or line.
int PRM_DrawRect_F_Fill(ImageF* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_F_Add(ImageF* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_F_Sub(ImageF* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_F_HardLight(ImageF* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_F_Alpha(ImageF* target, int x, int y, int w, int h, int r, int g, int b, int level);
int PRM_DrawRect_F_Dither(ImageF* target, int x, int y, int w, int h, int r, int g, int b, int level);

int PRM_DrawFLine_F_Fill(ImageF* target, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_F_Add(ImageF* target, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_F_Sub(ImageF* target, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_F_HardLight(ImageF* target, int x0, int y0, int x1, int y1, int r, int g, int b);
int PRM_DrawFLine_F_Alpha(ImageF* target, int x0, int y0, int x1, int y1, int r, int g, int b, int level);

int PRM_DrawGLine_F_Fill(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                         int b1);
int PRM_DrawGLine_F_Add(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                        int b1);
int PRM_DrawGLine_F_Sub(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                        int b1);
int PRM_DrawGLine_F_HardLight(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1,
                              int g1, int b1);
int PRM_DrawGLine_F_Alpha(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1,
                          int b1, int level);

int PRM_DrawRect_T_Fill(ImageT* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_T_Add(ImageT* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_T_Sub(ImageT* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_T_HardLight(ImageT* target, int x, int y, int w, int h, int r, int g, int b);
int PRM_DrawRect_T_Alpha(ImageT* target, int x, int y, int w, int h, int r, int g, int b, int level);
int PRM_DrawRect_T_Dither(ImageT* target, int x, int y, int w, int h, int r, int g, int b, int level);
