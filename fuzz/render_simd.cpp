// Fuzz target: one input chooses a drawing loop with a fast path, the
// pictures' sizes and pixels, the block, clip, mode, level, key, tone and
// flags; the loop runs once with the plain loops and once per instruction
// set with the fast paths on, each on its own copy of the target. Any byte
// that differs is a crash, as is any read or write outside a picture.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "game/render/drw_fast.h"
#include "game/render/drw_ff.h"
#include "game/render/drw_ft.h"
#include "game/render/drw_ftt.h"
#include "game/render/drw_zoom.h"
#include "game/render/prm.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"

namespace {

bool Setup() {
  DRW_InitTables();
  return true;
}

// Pixel bytes from the input, repeated; some runs of a key colour, of
// alpha 0 and of alpha 255 so that whole vectors of each kind occur.
std::vector<uint8_t> Fill(FuzzInput& in, size_t bytes, int bpp, int key) {
  std::vector<uint8_t> v(bytes);
  // The pixel loop indexes in.d from here without moving in.at, so pictures share input bytes and
  // a short input still fills large ones.
  const size_t start = in.at;
  const size_t avail = in.n > start ? in.n - start : 0;
  // The i / 7 term keeps the pattern moving when the stride of 31 is a multiple of avail: with 31
  // bytes left, i * 31 alone would pick the same byte for every i. With nothing left, a plain ramp
  // is used.
  for (size_t i = 0; i < bytes; i++) v[i] = avail ? in.d[start + (i * 31 + i / 7) % avail] : (uint8_t)(i * 7);
  const uint8_t runs = in.U8();
  // Runs are at most 40 pixels long and start 1 to 106 pixels apart. Close starts overwrite each
  // other; from a step of 43 (low bits 6) on, untouched pixels remain between them.
  for (size_t p = 0; p + 1 < bytes / bpp; p += 1 + (runs & 15) * 7) {
    // Kinds 3 and 4 leave the pixels as they were filled.
    const int kind = (int)((p * 13 + runs) % 5);
    for (size_t q = p; q < bytes / bpp && q < p + 40; q++) {
      uint8_t* px = &v[q * bpp];
      // A negative key plants no colour. The glyph call relies on this: its pixels are one byte,
      // and px[1] and px[2] would reach into the next ones or past the end.
      if (kind == 0 && key >= 0) {
        px[0] = (uint8_t)key;
        px[1] = (uint8_t)(key >> 8);
        px[2] = (uint8_t)(key >> 16);
      } else if (kind == 1 && bpp == 4) {
        px[3] = 0;
      } else if (kind == 2 && bpp == 4) {
        px[3] = 255;
      }
    }
  }
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  FuzzInput in{data, size, 0};
  const int loop = in.U8() % 9;
  const int tw = 1 + in.U8() % 140, th = 1 + in.U8() % 24;
  const int sw = 1 + in.U8() % 100, sh = 1 + in.U8() % 24;
  const int x = in.Coord(), y = in.Coord(), w = in.Coord(), h = in.Coord(), sx = in.Coord(), sy = in.Coord();
  ClipArea clip = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
  const ClipArea* cp = (in.U8() & 1) ? &clip : nullptr;
  const int modes[] = {DRW_MODE_COPY, DRW_MODE_ADD, DRW_MODE_SUB, DRW_MODE_ALPHA};
  const int mode = modes[in.U8() % 4];
  // About a third of the inputs get a level of up to 511, so values above 255 are tried too; the
  // others read a second byte.
  const int level = in.U8() % 3 == 0 ? in.Small() & 0x1FF : in.U8();
  const int level2 = in.U8();
  const int keyKind = in.U8() % 4;
  const int keyColour = (int)(in.U32() & 0xFFFFFF);
  // Whatever key is chosen, the pictures are planted with keyColour, so only the third kind is
  // sure to look for the planted colour.
  const int key = keyKind == 0 ? DRW_KEY_OPAQUE : keyKind == 1 ? DRW_KEY_ALPHA : keyKind == 2 ? keyColour : in.Small();
  const bool toned = in.U8() & 1;
  const int tr = toned ? in.Small() : 128, tg = toned ? in.Small() : 128, tb = toned ? in.Small() : 128;
  const int flags = (in.U8() & 3) << 4;
  // The glyph size is even, 2 to 48, so gsize * gsize / 2 bytes is exact at two pixels to a byte:
  // size 24 takes 288.
  const int alpha = in.Small(), shadow = in.U8() & 1, half = in.U8() & 1, gsize = 2 * (1 + in.U8() % 24);

  // These must agree with the image types used in draw: loops 4 and 6 draw on an ImageT, and loops
  // 0 and 7 read an ImageF.
  const int tbpp = loop == 4 || loop == 6 ? 4 : 3;
  const int sbpp = loop == 0 || loop == 7 ? 3 : 4;
  std::vector<uint8_t> target = Fill(in, (size_t)tw * th * tbpp, tbpp, keyColour);
  std::vector<uint8_t> s1 = Fill(in, (size_t)sw * sh * sbpp, sbpp, keyColour);
  std::vector<uint8_t> s2 = Fill(in, (size_t)sw * sh * 4, 4, keyColour);
  std::vector<uint8_t> glyph = Fill(in, (size_t)gsize * gsize / 2, 1, -1);
  ImageF f1{s1.data(), sw, sh};
  ImageT t1{s1.data(), sw, sh}, t2{s2.data(), sw, sh};

  // Images and context are built anew in each call, so runs differ only in the pixels passed and
  // in the global fast path settings.
  auto draw = [&](uint8_t* px) {
    ImageF tf{px, tw, th};
    ImageT tt{px, tw, th};
    DrawContext ctx;
    switch (loop) {
      case 0:
      case 1:
      case 7:
      case 8:
        // The source block ends at the picture's right and bottom edges: with sw 100, sx 30 leaves
        // 70, and sx 120 gives -20. A negative sx keeps the full width.
        DRW_SetParam(&ctx, IMG_FMT_F, &tf, x, y, w, h, loop == 0 || loop == 7 ? IMG_FMT_F : IMG_FMT_T,
                     loop == 0 || loop == 7 ? (void*)&f1 : (void*)&t1, sx, sy, sw - (sx > 0 ? sx : 0),
                     sh - (sy > 0 ? sy : 0), 0, nullptr, 0, 0, 0, 0, tr, tg, tb, key, cp,
                     DRW_ModeWord(mode, level), 0, flags);
        if (loop == 0) DRW_DrawBMP_FF(ctx);
        else if (loop == 1) DRW_DrawBMP_FT(ctx);
        else if (loop == 7) DRW_DrawZOOM_FF(ctx);
        else DRW_DrawZOOM_FT(ctx);
        break;
      case 2:
        // The second source takes the offsets swapped, so the two pictures are usually read at
        // different places.
        DRW_SetParam(&ctx, IMG_FMT_F, &tf, x, y, w, h, IMG_FMT_T, &t1, sx, sy, sw, sh, IMG_FMT_T, &t2, sy, sx, sw,
                     sh, 128, 128, 128, key, cp, DRW_ModeWord(mode == DRW_MODE_ALPHA ? mode : 0, level),
                     DRW_ModeWord(DRW_MODE_ALPHA, level2), flags);
        DRW_DrawBMP_FTT(ctx);
        break;
      case 3: PRM_DrawRect_F(&tf, x, y, w, h, cp, tr, tg, tb, DRW_ModeWord(mode, level)); break;
      case 4: PRM_DrawRect_T(&tt, x, y, w, h, cp, tr, tg, tb, DRW_ModeWord(mode, level)); break;
      case 5: MSG_DrawGlyph24(&tf, x, y, glyph.data(), gsize, cp, tr, tg, tb, alpha, shadow, half); break;
      default: MSG_DrawGlyph32(&tt, x, y, glyph.data(), gsize, cp, tr, tg, tb, alpha, shadow, half); break;
    }
  };

  std::vector<uint8_t> want = target;
  // The plain loops draw the reference first; fast paths may still be on from the previous input.
  DRW_SetFastPaths(false);
  draw(want.data());
  for (int64_t t : DRW_FastTargets()) {
    DRW_ForceFastTarget(t);
    DRW_SetFastPaths(true);
    std::vector<uint8_t> got = target;
    draw(got.data());
    // Compares the whole target, so a stray write outside the block or clip counts as well.
    if (got != want) abort();
  }
  // The forced target is global and would otherwise outlast this input.
  DRW_ForceFastTarget(0);
  return 0;
}
