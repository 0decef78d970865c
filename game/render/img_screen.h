// Screen sections: platform bitmap sections whose bits become the pixels
// of an image record, so that the renderer draws into them like into any
// picture. One creation per format; all share the format's header, whose
// width and height each creation patches.
#pragma once
#include <cstdint>
#include "game/render/render.h"
#include "platform/plt_bitmap.h"

struct ImgDibHeaderB {
  PltBitmapInfoHeader header;
  uint32_t colors[256];  // B, G, R, 0
};
struct ImgDibHeaderH {
  PltBitmapInfoHeader header;
  uint32_t masks[3];  // red, green, blue
};
struct ImgDibHeaderF {
  PltBitmapInfoHeader header;
};
struct ImgDibHeaderT {
  PltBitmapInfoHeader header;
  uint32_t masks[3];  // unused with BI_RGB
};

extern ImgDibHeaderB g_DibHeaderB;
extern ImgDibHeaderH g_DibHeaderH;
extern ImgDibHeaderF g_DibHeaderF;
extern ImgDibHeaderT g_DibHeaderT;

// Each stores width and height in the record, deletes the bitmap in
// *bitmap (when there is one), creates a top-down section of that size and
// points the record's pixels at its bits. A refused creation leaves
// *bitmap and the pixels null. The 8-bit one first takes the record's
// palette into the colour table, or, without one, a grey ramp that the
// record's palette then points at (shared, never freed).
void IMG_CreateScreenDib_B(PltWindow window, PltBitmap* bitmap, ImageB* img, int width, int height);
void IMG_CreateScreenDib_H(PltWindow window, PltBitmap* bitmap, ImageH* img, int width, int height);
void IMG_CreateScreenDib_F(PltWindow window, PltBitmap* bitmap, ImageF* img, int width, int height);
void IMG_CreateScreenDib_T(PltWindow window, PltBitmap* bitmap, ImageT* img, int width, int height);
