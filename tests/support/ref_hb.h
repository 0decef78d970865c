// Reference model of the families of 8-bit palette pictures onto 16-bit
// targets, on the 16-bit model's field arithmetic: the one-to-one draw
// from the rules' prose (the RGB555 working palette, the alpha plane of
// Copy, the Alpha level, the warps' cells); the scaled and quad draws
// take which index each target pixel shows from the 24-bit models'
// sampling and apply the 16-bit rules to it.
#pragma once
#include <cstdint>

#include "tests/support/ref_fb.h"
#include "tests/support/ref_h.h"
#include "tests/support/ref_quad.h"
#include "tests/support/ref_zoom.h"

namespace ref {

int DrawHB(PicH& dst, const PicB& src, const Blit& b);
int DrawZoomHB(PicH& dst, const PicB& src, const ZoomBlit& b);
int DrawQuadHB(PicH& dst, const PicB& src, const QuadDraw& q);

}  // namespace ref
