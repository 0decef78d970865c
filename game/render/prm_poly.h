// Triangles and quadrilaterals onto 24-bit pictures, flat, with a vertical
// gradient between two rows, or with per-corner colours. A quad's outline
// runs P0 -> P1 -> P3 -> P2. Results as the other primitives: 1 when drawn
// or nothing to draw, 0 with a diagnostic when the target has no pixels.
#pragma once
#include <cstdint>

#include "game/render/render.h"

int PRM_DrawF3_F(ImageF* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int r, int g,
                 int b, uint32_t modeWord);
int PRM_DrawF4_F(ImageF* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int PRM_DrawY3_F(ImageF* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int ya,
                 int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t modeWord);
int PRM_DrawY4_F(ImageF* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int ya, int r1, int g1, int b1, int yb, int r2, int g2, int b2,
                 uint32_t modeWord);
int PRM_DrawG3_F(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, const ClipArea* clip, uint32_t modeWord);
int PRM_DrawG4_F(ImageF* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3,
                 const ClipArea* clip, uint32_t modeWord);
