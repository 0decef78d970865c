// Fuzz target: triangles, quads and the transition, wave and warp modes
// with corners, levels, clips, positions and flags taken from the input,
// on small pictures. Any read or write outside a picture, any overflow and
// any long walk is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/render/drw_ff.h"
#include "game/render/drw_poly4.h"
#include "game/render/drw_tt.h"
#include "game/render/prm.h"
#include "game/render/prm_poly.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"

#include "fuzz/fuzz_input.h"
namespace {

using Input = FuzzInput;

// Runs once per process, from the initialiser of the static in the entry point, so both sets of
// tables are built before the first draw.
bool Setup() {
  DRW_InitTables();
  PRM_InitMathTables();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  Input in{data, size, 0};
  // Each array is exactly width * height * 3 bytes, so a pixel past the last row lies outside it.
  // Both are static: the source is refilled on each call, while the target keeps what earlier
  // inputs drew.
  static uint8_t dpix[70 * 50 * 3], spix[43 * 31 * 3];
  ImageF dst{dpix, 70, 50}, src{spix, 43, 31};
  for (size_t i = 0; i < sizeof spix; i++) spix[i] = (uint8_t)(i * 7);
  ClipArea clip = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
  // One byte value in four means no clip. The four clip coordinates are read either way, so the
  // choice does not shift the rest of the input.
  const ClipArea* cp = (in.U8() & 3) == 0 ? nullptr : &clip;
  const uint32_t modeWord = in.U32();
  // Kinds 8 and 9 both go to the default case.
  const int kind = in.U8() % 10;
  // Corners as x, y pairs, of which triangles use the first three. Corners and levels are read
  // before the switch, so all kinds share this part of the input; cases that need more coordinates
  // read on from there.
  int c[8];
  for (int& v : c) v = in.Coord();
  int col[12];
  for (int& v : col) v = in.U8();
  switch (kind) {
    case 0: PRM_DrawF3_F(&dst, c[0], c[1], c[2], c[3], c[4], c[5], cp, col[0], col[1], col[2], modeWord); break;
    case 1:
      PRM_DrawF4_F(&dst, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], cp, col[0], col[1], col[2], modeWord);
      break;
    case 2:
      PRM_DrawY3_F(&dst, c[0], c[1], c[2], c[3], c[4], c[5], cp, in.Coord(), col[0], col[1], col[2], in.Coord(),
                   col[3], col[4], col[5], modeWord);
      break;
    case 3:
      PRM_DrawY4_F(&dst, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], cp, in.Coord(), col[0], col[1], col[2],
                   in.Coord(), col[3], col[4], col[5], modeWord);
      break;
    case 4:
      PRM_DrawG3_F(&dst, c[0], c[1], col[0], col[1], col[2], c[2], c[3], col[3], col[4], col[5], c[4], c[5], col[6],
                   col[7], col[8], cp, modeWord);
      break;
    case 5:
      PRM_DrawG4_F(&dst, c[0], c[1], col[0], col[1], col[2], c[2], c[3], col[3], col[4], col[5], c[4], c[5], col[6],
                   col[7], col[8], c[6], c[7], col[9], col[10], col[11], cp, modeWord);
      break;
    case 6: {
      // A quad with texture points anywhere.
      DrawContext ctx;
      // The rectangles stay zero because DRW_SetParamQuad then puts the corners and texture points
      // into the same context.
      DRW_SetParam(&ctx, IMG_FMT_F, &dst, 0, 0, 0, 0, IMG_FMT_F, &src, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, col[0],
                   col[1], col[2], (col[3] & 1) ? -1 : 0x000700, cp, modeWord, 0, 0);
      DRW_SetParamQuad(&ctx, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], in.Coord(), in.Coord(), in.Coord(),
                       in.Coord(), in.Coord(), in.Coord(), in.Coord(), in.Coord());
      DRW_DrawPOLY4_FF(ctx);
      break;
    }
    case 7: {
      // The 32-bit image-to-image family in any mode (Blur radius and all).
      static uint8_t tdst[50 * 40 * 4], tsrc[37 * 29 * 4];
      for (size_t i = 0; i < sizeof tsrc; i++) tsrc[i] = (uint8_t)(i * 11);
      ImageT td{tdst, 50, 40}, ts{tsrc, 37, 29};
      DrawContext ctx;
      const int keys[4] = {-1, -2, -3, 0x000B16};
      // The masks keep the block's size in 0 to 255 (-1 becomes 255), which can still exceed the
      // 50 by 40 target. The remainder takes the whole word, level bits included: 0x00800005 gives
      // mode 37 and level 128.
      DRW_SetParam(&ctx, IMG_FMT_T, &td, c[0], c[1], c[2] & 0xFF, c[3] & 0xFF, IMG_FMT_T, &ts, c[4], c[5], ts.width,
                   ts.height, 0, nullptr, 0, 0, 0, 0, col[0], col[1], col[2], keys[col[3] & 3], cp,
                   DRW_ModeWord(modeWord % 42, modeWord >> 16), 0, (col[4] & 3) << 4);
      DRW_DrawBMP_TT(ctx);
      break;
    }
    default: {
      // A bitmap draw in one of the modes 17 to 40.
      const unsigned mode = 17 + (modeWord & 0xFFFF) % 24;
      DrawContext ctx;
      DRW_SetParam(&ctx, IMG_FMT_F, &dst, c[0], c[1], c[2] & 0xFF, c[3] & 0xFF, IMG_FMT_F, &src, c[4], c[5], src.width,
                   src.height, 0, nullptr, 0, 0, 0, 0, col[0], col[1], col[2], (col[3] & 1) ? -1 : 0x000700,
                   cp ? cp : nullptr, DRW_ModeWord(mode, modeWord >> 16), 0, (col[4] & 3) << 4);
      DRW_DrawBMP_FF(ctx);
      break;
    }
  }
  return 0;
}
