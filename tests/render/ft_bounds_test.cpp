// Random draws of every family of 32-bit, 8-bit, two-image and scaled
// pictures, with any rectangle, clip, mirror, flip, mode, level and key:
// nothing is read or written outside the pictures (the address sanitizer
// watches; exact-size heap blocks make every overrun visible), and nothing
// outside the clip changes except by Scatter, which may write anywhere in
// the target.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "game/render/drw_fb.h"
#include "game/render/drw_ft.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_zoom.h"
#include "tests/support/ref_ft_draw.h"

namespace {

// One fixed seed feeds every draw, so a given build repeats the same pictures and parameters on
// each run. Adding, removing or moving a call to Rand changes the draws after it.
uint32_t g_Seed = 12345;
// Steps a linear congruential generator, drops its low eight bits, which repeat with short
// periods, and takes the rest modulo the size of the range. hi must not be below lo: hi == lo - 1
// would divide by zero. The 24 bits left just cover the widest range asked for, 0..0xFFFFFF.
int Rand(int lo, int hi) {  // lo..hi inclusive
  g_Seed = g_Seed * 1103515245u + 12345u;
  return lo + (int)((g_Seed >> 8) % (uint32_t)(hi - lo + 1));
}

// Owns the five pictures of one draw. A new set is built for each pass of the loop and released at
// its end, also when the pass leaves through continue.
struct Buffers {
  ImageF dst{};
  ImageT t1{}, t2{};
  ImageF f1{};
  ImageB b1{};
  Buffers() {
    IMG_Alloc_F(&dst, Rand(1, 23), Rand(1, 19));
    IMG_Alloc_T(&t1, Rand(1, 17), Rand(1, 13));
    IMG_Alloc_T(&t2, Rand(1, 17), Rand(1, 13));
    IMG_Alloc_F(&f1, Rand(1, 17), Rand(1, 13));
    IMG_Alloc_B(&b1, Rand(1, 17), Rand(1, 13), Rand(0, 1));
    for (int i = 0; i < dst.width * dst.height * 3; i++) dst.pixels[i] = (uint8_t)Rand(0, 255);
    for (int i = 0; i < t1.width * t1.height * 4; i++) t1.pixels[i] = (uint8_t)Rand(0, 255);
    for (int i = 0; i < t2.width * t2.height * 4; i++) t2.pixels[i] = (uint8_t)Rand(0, 255);
    for (int i = 0; i < f1.width * f1.height * 3; i++) f1.pixels[i] = (uint8_t)Rand(0, 255);
    for (int i = 0; i < b1.width * b1.height; i++) b1.indices[i] = (uint8_t)Rand(0, 255);
    // The 8-bit picture may come without an alpha plane, so the pointer is tested before the plane
    // is filled.
    if (b1.alpha)
      for (int i = 0; i < b1.width * b1.height; i++) b1.alpha[i] = (uint8_t)Rand(0, 255);
    // An index byte can hold anything from 0 to 255, so all 256 entries need a colour.
    for (int i = 0; i < 256; i++) b1.palette[i] = (uint32_t)Rand(0, 0xFFFFFF);
  }
  ~Buffers() {
    IMG_Free_T(&dst);
    IMG_Free_T(&t1);
    IMG_Free_T(&t2);
    IMG_Free_T(&f1);
    IMG_Free_B(&b1);
  }
};

// The test indexes this list with Rand(0, 16) and kKeys with Rand(0, 6). The bounds must grow with
// the lists, or new entries are never drawn.
const int kModes[] = {0, 1, 2, 3, 4, 5, 8, 10, 11, 12, 13, 15, 17, 18, 29, 34, 41};
const int kKeys[] = {-1, -2, -3, -4, 0, 7, 0x405060};

TEST(FtBounds, RandomDrawsStayInsideTheirPictures) {
  DRW_InitTables();
  for (int n = 0; n < 30000; n++) {
    Buffers b;
    // The rectangle may stick out of the target, be empty, or have right below left, as with left
    // 10 and right 0. In the last two cases no pixel counts as inside and the whole target must
    // stay as it was.
    ClipArea clip{Rand(-5, 10), Rand(-5, 10), Rand(0, 30), Rand(0, 25)};
    int family = Rand(0, 6);
    int mode = kModes[Rand(0, 16)];
    // One draw in four takes any level up to 300, past 256; the others take one of the edge
    // values.
    int level = Rand(0, 3) == 0 ? Rand(0, 300) : (int[]){0, 1, 128, 255, 256}[Rand(0, 4)];
    int key = kKeys[Rand(0, 6)];
    int flags = Rand(0, 3) << 4;
    int mode2 = (int[]){0, 10, 12, 29, 34}[Rand(0, 4)];
    int level2 = Rand(0, 300);
    int tone[3] = {Rand(0, 3) ? 128 : Rand(-10, 300), Rand(0, 3) ? 128 : Rand(0, 255), Rand(0, 255)};
    std::vector<uint8_t> before(b.dst.pixels, b.dst.pixels + b.dst.width * b.dst.height * 3);
    DrawContext ctx;
    void* src = family == 0 || family >= 3 ? (void*)&b.t1 : family == 1 ? (void*)&b.b1 : (void*)&b.f1;
    int fmt = family == 0 || family >= 3 ? IMG_FMT_T : family == 1 ? IMG_FMT_B : IMG_FMT_F;
    // This line and the next override the choice above, which gives t1 to each family from 3 up.
    if (family == 6) src = &b.b1, fmt = IMG_FMT_B;
    if (family == 5) src = &b.f1, fmt = IMG_FMT_F;
    int W = DRW_ImageWidth(fmt, src), H = DRW_ImageHeight(fmt, src);
    // Scaled draws get source blocks of size -1 and 0 too, and up to 20 columns where a picture
    // has at most 17.
    int sw = family >= 4 ? Rand(-1, 20) : W, sh = family >= 4 ? Rand(-1, 16) : H;
    int s2w = Rand(0, 20), s2h = Rand(0, 16);
    void* src2 = &b.t2;
    int fmt2 = IMG_FMT_T;
    if (family == 3 && Rand(0, 1)) src = &b.f1, fmt = IMG_FMT_F, src2 = &b.b1, fmt2 = IMG_FMT_B;
    if (family == 3) sw = Rand(0, 20), sh = Rand(0, 16);
    DRW_SetParam(&ctx, IMG_FMT_F, &b.dst, Rand(-8, 25), Rand(-8, 20), Rand(-1, 40), Rand(-1, 30), fmt, src,
                 Rand(-6, 18), Rand(-6, 14), sw, sh, fmt2, src2, Rand(-6, 18), Rand(-6, 14), s2w, s2h, tone[0], tone[1],
                 tone[2], key, &clip, DRW_ModeWord(mode, level), DRW_ModeWord(mode2, level2), flags);
    ref::LogCapture log;
    switch (family) {
      case 0: DRW_DrawBMP_FT(ctx); break;
      case 1: DRW_DrawBMP_FB(ctx); break;
      case 2: DRW_DrawZOOM_FF(ctx); break;
      case 3: (fmt == IMG_FMT_T ? DRW_DrawBMP_FTT : DRW_DrawBMP_FFB)(ctx); break;
      case 4: DRW_DrawZOOM_FT(ctx); break;
      case 5: DRW_DrawZOOM_FF(ctx); break;
      default: DRW_DrawZOOM_FB(ctx); break;
    }
    // The draw itself has already run under the sanitizer; only the comparison is skipped.
    if (mode == 15 && family <= 1) continue;  // Scatter writes anywhere in the target
    for (int y = 0; y < b.dst.height; y++)
      for (int x = 0; x < b.dst.width; x++) {
        bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        if (inside) continue;
        // ASSERT ends the test at the first changed pixel. With the fixed seed, n leads back to
        // the same draw.
        ASSERT_EQ(memcmp(&b.dst.pixels[(y * b.dst.width + x) * 3], &before[(y * b.dst.width + x) * 3], 3), 0)
              << "draw " << n << " family " << family << " mode " << mode << " at " << x << "," << y << " ctx x "
              << ctx.x << " y " << ctx.y << " sx " << ctx.sx << " sw " << ctx.sw << " s2x " << ctx.s2x << " s2w "
              << ctx.s2w << " sy " << ctx.sy << " sh " << ctx.sh << " s2y " << ctx.s2y << " s2h " << ctx.s2h
              << " clip " << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom << " pics "
              << DRW_ImageWidth(fmt, src) << "x" << DRW_ImageHeight(fmt, src) << " / "
              << DRW_ImageWidth(fmt2, src2) << "x" << DRW_ImageHeight(fmt2, src2) << " dst " << b.dst.width
              << "x" << b.dst.height << " flags " << flags << " mode2 " << mode2 << " fmt " << fmt;
      }
  }
}

}  // namespace
