// Reference model of the families of 8-bit palette pictures onto 32-bit
// targets (pictures of 4 bytes a pixel; the fourth byte of the target is
// never written): the one-to-one draw from the rules' prose, with the
// working palette (the PaletteRecord's), the keys -2 and -4, Scatter's
// running index and the warps' cells; the scaled and quad draws by the
// 24-bit models run over 4-byte pixels, whose rules they share.
#pragma once
#include <cstdint>

#include "tests/support/ref_blend.h"
#include "tests/support/ref_fb.h"
#include "tests/support/ref_quad.h"
#include "tests/support/ref_zoom.h"

namespace ref {

int DrawTB(Pic& dst, const PicB& src, const Blit& b);
int DrawZoomTB(Pic& dst, const PicB& src, const ZoomBlit& b);
int DrawQuadTB(Pic& dst, const PicB& src, const QuadDraw& q);

// The cells of a warp of the clipped rectangle (x, y, w, h) from (sx, sy)
// of a W x H picture at a level word: each cell's target rectangle and its
// source rectangle in the plain picture (the cell reads that rectangle's
// mirror image under mirror, as the whole picture is mirrored).
struct WarpCell {
  int x, y, w, h, sx, sy, sw, sh;
};
std::vector<WarpCell> WarpCellsOf(int x, int y, int w, int h, int sx, int sy, int W, int H, unsigned level, int flags);

}  // namespace ref
