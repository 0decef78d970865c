// Fuzz target: the palette-picture families (8-bit screen, 16- and 32-bit
// targets: one to one, scaled, quads; Scatter) with contexts, positions,
// sizes, clips, keys, tones and levels taken from the input, on small
// pictures, with and without the 8-bit screen's tables. Any read or write
// outside a picture or a table, any overflow and any long walk is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/render/depths/drw_bb.h"
#include "game/render/depths/drw_depths.h"
#include "game/render/render.h"
#include "game/shell/img_palette.h"

#include "fuzz/fuzz_input.h"
namespace {

using Input = FuzzInput;

uint32_t g_FuzzPalette[256];

bool Setup() {
  DRW_InitTables();
  for (int i = 0; i < 256; i++) g_FuzzPalette[i] = (uint32_t)(i * 2654435761u) >> 8;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  Input in{data, size, 0};
  static uint8_t dpix[70 * 50], spix[43 * 31];
  static uint32_t own[256];
  for (size_t i = 0; i < sizeof spix; i++) spix[i] = (uint8_t)(i * 7);
  for (int i = 0; i < 256; i++) own[i] = (uint32_t)i * 0x010307u;
  ImageB dst{dpix, nullptr, g_FuzzPalette, 70, 50}, src{spix, nullptr, own, 43, 31};
  ClipArea clip = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
  const uint8_t clipKind = in.U8() & 3;
  const ClipArea* cp = clipKind == 0 ? nullptr : clipKind == 1 ? DRW_NO_CLIP : &clip;
  const uint32_t modeWord = in.U32();
  const int kind = in.U8() % 7;
  int c[6];
  for (int& v : c) v = in.Coord();
  const int key = in.Small(), r = in.Small(), g = in.Small(), b = in.Small();

  // The 8-bit screen's tables are there for some inputs only (built once,
  // hidden behind null pointers for the others).
  static uint8_t* built[5];
  if (!built[0]) {
    g_PaletteBGRX = g_FuzzPalette;
    IMG_BuildPaletteTables();
    built[0] = g_PalCube, built[1] = g_PalBlendTable, built[2] = g_PalAddTable, built[3] = g_PalSubTable,
    built[4] = g_PalToneTable;
  }
  const bool tables = in.U8() & 1;
  g_PalCube = tables ? built[0] : nullptr;
  g_PalBlendTable = tables ? built[1] : nullptr;
  g_PalAddTable = tables ? built[2] : nullptr;
  g_PalSubTable = tables ? built[3] : nullptr;
  g_PalToneTable = tables ? built[4] : nullptr;
  g_PaletteBGRX = tables ? g_FuzzPalette : nullptr;

  static uint16_t hpix[70 * 50];
  static uint8_t tpix[70 * 50 * 4], alpha[43 * 31];
  for (size_t i = 0; i < sizeof alpha; i++) alpha[i] = (uint8_t)(i * 13);
  ImageH h16{hpix, nullptr, 70, 50};
  ImageT t32{tpix, 70, 50};
  if (in.U8() & 1) src.alpha = alpha;
  static const int kKeys[] = {-1, -2, -3, -4};
  const int pkey = (key & 0x100) ? kKeys[key & 3] : key;
  const int flags = (in.U8() & 3) << 4;
  auto context = [&](int fmt, void* target, int sw, int sh) {
    DrawContext ctx;
    DRW_SetParam(&ctx, fmt, target, c[0], c[1], c[4], c[5], IMG_FMT_B, &src, c[2], c[3], sw, sh, 0, nullptr, 0, 0,
                 0, 0, r, g, b, pkey, cp, modeWord, 0, flags);
    return ctx;
  };
  auto quad = [&](int fmt, void* target) {
    DrawContext ctx = context(fmt, target, 0, 0);
    DRW_SetParamQuad(&ctx, c[0], c[1], c[2], c[3], c[4], c[5], in.Coord(), in.Coord(), in.Coord(), in.Coord(),
                     in.Coord(), in.Coord(), in.Coord(), in.Coord(), in.Coord(), in.Coord());
    return ctx;
  };
  switch (kind) {
    case 1: DRW_DrawBMP_HB(context(IMG_FMT_H, &h16, src.width, src.height)); break;
    case 2: DRW_DrawBMP_TB(context(IMG_FMT_T, &t32, src.width, src.height)); break;
    case 3: DRW_DrawZOOM_HB(context(IMG_FMT_H, &h16, in.Coord(), in.Coord())); break;
    case 4: DRW_DrawZOOM_TB(context(IMG_FMT_T, &t32, in.Coord(), in.Coord())); break;
    case 5: DRW_DrawPOLY4_HB(quad(IMG_FMT_H, &h16)); break;
    case 6: {
      // Scatter at any level, and the quads of 32-bit targets.
      DrawContext ctx = context(IMG_FMT_T, &t32, src.width, src.height);
      if (in.U8() & 1) {
        ctx.mode = DRW_MODE_SCATTER;
        DRW_DrawBMP_TB(ctx);
      } else {
        DRW_DrawPOLY4_TB(quad(IMG_FMT_T, &t32));
      }
      break;
    }
    default: {
      // Modes near the families' own, and now and then anything.
      uint32_t mw = modeWord;
      if ((mw & 0xFFFF) > 300 && (in.U8() & 1)) mw = (mw & 0xFFFF0000u) | ((mw & 0xFFFF) % 301);
      DRW_DrawBMP_BB(&dst, c[0], c[1], &src, c[2], c[3], c[4], c[5], key, cp, r, g, b, mw);
      break;
    }
  }
  return 0;
}
