// Reference model of the zoom families onto 24-bit targets: each target
// pixel of the destination rectangle samples the source rectangle's pixel
// floor(k * SW / DW) (mirrored within the rectangle under mirror, flipped
// under flip), when it lies inside the clip and the source picture.
#pragma once
#include <cstdint>

#include "tests/support/ref_blend.h"
#include "tests/support/ref_fb.h"

namespace ref {

struct ZoomBlit {
  int x = 0, y = 0, w = 0, h = 0;    // destination rectangle
  int sx = 0, sy = 0, sw = 0, sh = 0;  // source rectangle
  int toneR = 128, toneG = 128, toneB = 128;
  int32_t key = -1;
  const ClipArea* clip = nullptr;
  unsigned mode = 0, level = 0;
  int flags = 0;
};

// Source pictures of 3 (FF) or 4 (FT) bytes a pixel; 8-bit ones (FB).
int DrawZoom(Pic& dst, const Pic& src, const ZoomBlit& b);
int DrawZoomB(Pic& dst, const PicB& src, const ZoomBlit& b);

// A premultiplied 32-bit picture onto a 32-bit target (both of 4 bytes a
// pixel): colour keys on the whole word, key -2 per-pixel alpha in Copy,
// Alpha and Add, the exact doubling's smoothing with key -3 where the clip
// cut whole source pixels only, fourth bytes as the whole-word stores give
// them. Returns what the dispatcher returns.
int DrawZoomTT(Pic& dst, const Pic& src, const ZoomBlit& b);

}  // namespace ref
