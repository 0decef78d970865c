// The exact doubling of the zoom copies: every source pixel fills a 2 x 2
// block; with key -3 the blocks are smoothed from the pixel's neighbours.
#include <cstring>

#include "game/render/drw_blend.h"
#include "game/render/drw_zoom.h"

namespace {

// A picture seen mirrored and flipped as the flags say: pixel (x, y) of the
// view, bpp bytes, through a colour lookup for 8-bit pictures.
struct View {
  const uint8_t* px;
  int w, h, bpp;
  bool mirror, flip;
  const uint32_t* pal;  // 8-bit pictures: the colour of each index
  const uint8_t* At(int x, int y) const {
    int c = mirror ? w - 1 - x : x, r = flip ? h - 1 - y : y;
    const uint8_t* p = px + ((ptrdiff_t)r * w + c) * bpp;
    return pal ? reinterpret_cast<const uint8_t*>(&pal[*p]) : p;
  }
  // The pixels before and after (x, y) in the view's memory order.
  const uint8_t* Before(int x, int y) const { return x > 0 ? At(x - 1, y) : At(w - 1, y - 1); }
  const uint8_t* After(int x, int y) const { return x < w - 1 ? At(x + 1, y) : At(0, y + 1); }
};

inline void Block(ImageF* t, int x, int y, const uint8_t* tl, const uint8_t* tr, const uint8_t* bl,
                  const uint8_t* br) {
  uint8_t* d = t->pixels + ((ptrdiff_t)y * t->width + x) * 3;
  uint8_t* e = d + (ptrdiff_t)t->width * 3;
  memcpy(d, tl, 3);
  memcpy(d + 3, tr, 3);
  memcpy(e, bl, 3);
  memcpy(e + 3, br, 3);
}

// q = quarter of a byte: the 24-bit rule shifts, the 8-bit one reads a
// palette toned by (32, 32, 32), which is the same value.
void Smooth(ImageF* t, int dx, int dy, const View& q, int shift, int sx, int sy, int sw, int sh,
            const uint8_t* const* tone) {
  for (int j = 1; j < sh - 1; ++j)
    for (int i = 0; i < sw; ++i) {
      int x = sx + i, y = sy + j;
      const uint8_t *C = q.At(x, y), *U = q.At(x, y - 1), *D = q.At(x, y + 1);
      const uint8_t *L = q.Before(x, y), *R = q.After(x, y);
      uint8_t tl[3], tr[3], bl[3], br[3];
      for (int k = 0; k < 3; ++k) {
        int qc = 2 * (C[k] >> shift), qu = U[k] >> shift, qd = D[k] >> shift, ql = L[k] >> shift,
            qr = R[k] >> shift;
        tl[k] = (uint8_t)(qu + qc + ql);
        tr[k] = (uint8_t)(qu + qc + qr);
        bl[k] = (uint8_t)(ql + qc + qd);
        br[k] = (uint8_t)(qr + qc + qd);
        if (tone) {
          tl[k] = tone[k][tl[k]], tr[k] = tone[k][tr[k]], bl[k] = tone[k][bl[k]], br[k] = tone[k][br[k]];
        }
      }
      Block(t, dx + 2 * i, dy + 2 * j, tl, tr, bl, br);
    }
}

}  // namespace

int DRW_DrawZOOM_FF_Double(ImageF* target, int dx, int dy, const ImageF* src, int sx, int sy, int sw, int sh,
                           int key, int r, int g, int b, int flags) {
  const int tb = DRW_ToneLevel(b), tg = DRW_ToneLevel(g), tr = DRW_ToneLevel(r);
  const uint8_t* toneRows[3] = {g_ToneTable[tb], g_ToneTable[tg], g_ToneTable[tr]};
  const uint8_t* const* tone = DRW_ToneIsNeutral(tr, tg, tb) ? nullptr : toneRows;
  View v{src->pixels, src->width, src->height, 3, (flags & DRW_FLAG_MIRROR) != 0, (flags & DRW_FLAG_FLIP) != 0,
         nullptr};
  if (key == DRW_KEY_SMOOTH) {
    Smooth(target, dx, dy, v, 2, sx, sy, sw, sh, tone);
    return 1;
  }
  for (int j = 0; j < sh; ++j)
    for (int i = 0; i < sw; ++i) {
      const uint8_t* s = v.At(sx + i, sy + j);
      uint8_t c[3] = {s[0], s[1], s[2]};
      if (tone)
        for (int k = 0; k < 3; ++k) c[k] = tone[k][c[k]];
      Block(target, dx + 2 * i, dy + 2 * j, c, c, c, c);
    }
  return 1;
}

int DRW_DrawZOOM_FB_Double(ImageF* target, int dx, int dy, const ImageB* work, int sx, int sy, int sw, int sh,
                           int key, int flags) {
  View v{work->indices, work->width, work->height, 1, (flags & DRW_FLAG_MIRROR) != 0,
         (flags & DRW_FLAG_FLIP) != 0, work->palette};
  if (key == DRW_KEY_SMOOTH) {
    uint32_t quarter[256];
    memcpy(quarter, work->palette, sizeof quarter);
    DRW_TonePalette_T(quarter, 32, 32, 32);
    View q = v;
    q.pal = quarter;
    Smooth(target, dx, dy, q, 0, sx, sy, sw, sh, nullptr);
    return 1;
  }
  for (int j = 0; j < sh; ++j)
    for (int i = 0; i < sw; ++i) {
      const uint8_t* c = v.At(sx + i, sy + j);
      Block(target, dx + 2 * i, dy + 2 * j, c, c, c, c);
    }
  return 1;
}
