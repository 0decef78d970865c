// Tone curves (".amp" files): one curve for all channels (256 bytes),
// one per channel (768), or a master curve after the channel curves
// (1280; its fifth curve is unused). Below full intensity each pixel is
// first pulled toward its grey value.
#include <cstdlib>
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

// The loaded curve, owned here and released with free; null when none is loaded. Its size alone
// tells the layout.
uint8_t* g_ToneCurve = nullptr;
uint32_t g_ToneCurveSize = 0;

int IMG_LoadToneCurve(const char* name) {
  // The old curve goes first, so a failed load leaves no curve rather than the previous one.
  IMG_FreeToneCurve();
  uint8_t* buf = nullptr;
  uint32_t size = FIL_LoadFile(g_ImageDir, name, &buf);
  if (size == 0 || !buf) {
    free(buf);
    DBG_ErrorBox(nullptr, SJ("トーンカーブファイル[%s]がありません"), name);
    return 0;
  }
  if (size != 256 && size != 768 && size != 1280) {
    free(buf);
    DBG_ErrorBox(nullptr, SJ("サイズが違います。本当にトーンカーブファイルかチェックしてください[%s]"), name);
    return 0;
  }
  // The buffer now belongs to the global and lives until IMG_FreeToneCurve or the next load.
  g_ToneCurve = buf;
  g_ToneCurveSize = size;
  return (int)size;
}

void IMG_FreeToneCurve() {
  if (g_ToneCurve) free(g_ToneCurve);
  g_ToneCurve = nullptr;
  g_ToneCurveSize = 0;
}

namespace {

// Mapping of one pixel's B, G, R (each 0..255) in place. The curve's
// mapping of each channel is laid out once as a 256-entry table.
struct AmpMap {
  // The channel order is that of the curve file, the reverse of the pixel bytes.
  uint8_t map[3][256];  // channel 0 red, 1 green, 2 blue
  int a;                // intensity, 0..256

  void Apply(int* b, int* g, int* r) const {
    if (a < 256) {
      // The weights add up to 256, so grey stays within 0..255 and the blended values remain valid
      // table indices.
      int grey = (151 * *b + 28 * *g + 77 * *r) >> 8;
      *b = (a * *b + (256 - a) * grey) >> 8;
      *g = (a * *g + (256 - a) * grey) >> 8;
      *r = (a * *r + (256 - a) * grey) >> 8;
    }
    *r = map[0][*r];
    *g = map[1][*g];
    *b = map[2][*b];
  }
  int Map(int v, int channel) const { return map[channel][v]; }
};

void amp_Build(AmpMap* m, const uint8_t* c, uint32_t size, int intensity) {
  // An intensity outside 0..256 would pull values out of the curve's range.
  m->a = intensity < 0 ? 0 : intensity > 256 ? 256 : intensity;
  for (int channel = 0; channel < 3; channel++)
    for (int v = 0; v < 256; v++) {
      switch (size) {
        case 256: m->map[channel][v] = c[v]; break;
        case 768: m->map[channel][v] = c[256 * channel + v]; break;
        // The channel curves start at byte 256 and the master at 0. Green 10 reads c[522]; if that
        // holds 40, the result is c[40].
        default: m->map[channel][v] = c[c[256 * (channel + 1) + v]]; break;
      }
    }
}

// Must pass before amp_Build, which reads any size other than 256 and 768 as the 1280 layout.
bool amp_SizeOk(uint32_t size) { return size == 256 || size == 768 || size == 1280; }

// Changes the first three bytes of each pixel; with a stride of 4 the fourth is left alone.
void amp_Bytes(uint8_t* p, size_t count, size_t stride, const AmpMap& m) {
  const uint8_t* mr = m.map[0];
  const uint8_t* mg = m.map[1];
  const uint8_t* mb = m.map[2];
  const int a = m.a;
  if (a >= 256) {
    for (size_t i = 0; i < count; i++, p += stride) {
      uint8_t b = mb[p[0]], g = mg[p[1]], r = mr[p[2]];
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
    return;
  }
  for (size_t i = 0; i < count; i++, p += stride) {
    int b = p[0], g = p[1], r = p[2];
    int grey = (151 * b + 28 * g + 77 * r) >> 8;
    // The grey share is common to the three channels. For b 100, g 50, r 200 and a = 128, grey is
    // 124, keep is 15872, and blue looks up entry 112.
    int keep = (256 - a) * grey;
    uint8_t nb = mb[(a * b + keep) >> 8], ng = mg[(a * g + keep) >> 8], nr = mr[(a * r + keep) >> 8];
    p[0] = nb;
    p[1] = ng;
    p[2] = nr;
  }
}

// The sizes are widened before multiplying, so a large picture does not overflow int; an empty one
// gives 0.
size_t amp_Count(int w, int h) { return w > 0 && h > 0 ? (size_t)w * (size_t)h : 0; }

}  // namespace

void IMG_ToneCurveOn_F(ImageF* img, const uint8_t* curve, uint32_t size, int intensity) {
  if (!img->pixels || !curve || !amp_SizeOk(size)) return;
  AmpMap m;
  amp_Build(&m, curve, size, intensity);
  amp_Bytes(img->pixels, amp_Count(img->width, img->height), 3, m);
}

void IMG_ToneCurveOn_B(ImageB* img, const uint8_t* curve, uint32_t size, int intensity) {
  if (!img->palette || !curve || !amp_SizeOk(size)) return;
  AmpMap m;
  amp_Build(&m, curve, size, intensity);
  // Only the 256 palette entries change, so the cost does not depend on the picture's size and the
  // indices stay as they are.
  amp_Bytes(reinterpret_cast<uint8_t*>(img->palette), 256, 4, m);
}

void IMG_ToneCurveOn_T(ImageT* img, const uint8_t* curve, uint32_t size, int intensity) {
  if (!img->pixels || !curve || !amp_SizeOk(size)) return;
  AmpMap m;
  amp_Build(&m, curve, size, intensity);
  size_t n = amp_Count(img->width, img->height);
  // Every other case maps the stored bytes directly, without regard to alpha.
  if (size != 1280 || m.a < 256) {
    amp_Bytes(img->pixels, n, 4, m);
    return;
  }
  // The master curve works on straight colour: un-premultiply around it.
  uint8_t* p = img->pixels;
  for (size_t i = 0; i < n; i++, p += 4) {
    int A = p[3];
    // A fully transparent pixel has no colour to recover, and its alpha would divide by zero.
    if (A == 0) continue;
    for (int k = 0; k < 3; k++) {
      int channel = 2 - k;  // byte 0 blue, 1 green, 2 red
      if (A == 255) {
        p[k] = (uint8_t)m.Map(p[k], channel);
      } else {
        // With alpha 128, a stored 64 becomes 127; if the curve gives 200, then 100 is stored
        // back.
        int straight = (p[k] * 255) / A;
        // A byte larger than its alpha would give an index past the end of the table.
        if (straight > 255) straight = 255;
        p[k] = (uint8_t)((m.Map(straight, channel) * A) / 255);
      }
    }
  }
}

void IMG_ToneCurveOn_H(ImageH* img, const uint8_t* curve, uint32_t size, int intensity) {
  if (!img->pixels || !curve || !amp_SizeOk(size)) return;
  AmpMap m;
  amp_Build(&m, curve, size, intensity);
  const HighColorFormat& f = g_HighColorFormat;
  size_t n = amp_Count(img->width, img->height);
  for (size_t i = 0; i < n; i++) {
    uint16_t wd = img->pixels[i];
    int r = ((wd & f.maskR) >> f.shiftR) << 3;
    int g = ((wd & f.maskG) >> f.shiftG) << 3;
    int b = ((wd & f.maskB) >> f.shiftB) << 3;
    m.Apply(&b, &g, &r);
    // The low three bits are dropped before packing, so 203 is stored as 25. Bits outside the
    // three masks become zero.
    img->pixels[i] = (uint16_t)((((r >> 3) << f.shiftR) & f.maskR) | (((g >> 3) << f.shiftG) & f.maskG) |
                                (((b >> 3) << f.shiftB) & f.maskB));
  }
}

// Replaces any curve loaded before and ends with none loaded. On a failed load it returns 0 and
// leaves the picture unchanged.
int IMG_ApplyToneCurve_T(ImageT* img, const char* name, int intensity) {
  if (!IMG_LoadToneCurve(name)) return 0;
  IMG_ToneCurveOn_T(img, g_ToneCurve, g_ToneCurveSize, intensity);
  IMG_FreeToneCurve();
  return 1;
}

int IMG_ApplyToneCurve_F(ImageF* img, const char* name, int intensity) {
  if (!IMG_LoadToneCurve(name)) return 0;
  IMG_ToneCurveOn_F(img, g_ToneCurve, g_ToneCurveSize, intensity);
  IMG_FreeToneCurve();
  return 1;
}

int IMG_ApplyToneCurve_H(ImageH* img, const char* name, int intensity) {
  if (!IMG_LoadToneCurve(name)) return 0;
  IMG_ToneCurveOn_H(img, g_ToneCurve, g_ToneCurveSize, intensity);
  IMG_FreeToneCurve();
  return 1;
}

int IMG_ApplyToneCurve_B(ImageB* img, const char* name, int intensity) {
  if (!IMG_LoadToneCurve(name)) return 0;
  IMG_ToneCurveOn_B(img, g_ToneCurve, g_ToneCurveSize, intensity);
  IMG_FreeToneCurve();
  return 1;
}
