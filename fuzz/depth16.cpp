// Fuzz target: every family and primitive onto 16-bit targets with
// contexts, corners, positions, sizes, clips, keys, tones, flags and level
// words taken from the input, on small pictures with and without planes.
// Any read or write outside a picture or a table, any overflow and any long
// walk is a fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/render/depths/drw_depths.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"

#include "fuzz/fuzz_input.h"
namespace {

using Input = FuzzInput;

bool Setup() {
  DRW_InitTables();
  DRW_SetHighColor555();
  PRM_InitMathTables();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  // Reads happen in a fixed order, so adding, removing or moving one changes what the later bytes
  // mean for inputs saved earlier.
  Input in{data, size, 0};
  // The target is not cleared between calls, so a draw that reads it starts from what earlier
  // inputs left; the source pictures are refilled with the same values each time.
  static uint16_t dpix[70 * 50], s1[43 * 31], s2[37 * 29];
  static uint8_t a1[43 * 31], a2[37 * 29];
  for (size_t i = 0; i < sizeof s1 / 2; i++) s1[i] = (uint16_t)(i * 2654435761u >> 17), a1[i] = (uint8_t)(i * 37);
  for (size_t i = 0; i < sizeof s2 / 2; i++) s2[i] = (uint16_t)(i * 40503u), a2[i] = (uint8_t)(i * 11);
  const uint8_t planes = in.U8();
  ImageH dst{dpix, nullptr, 70, 50};
  ImageH one{s1, (planes & 1) ? a1 : nullptr, 43, 31}, two{s2, (planes & 2) ? a2 : nullptr, 37, 29};
  // A braced list is evaluated left to right, so the same bytes give the same clip with any
  // compiler; reads placed directly in a call's arguments would have no such fixed order.
  ClipArea clip = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
  const uint8_t clipKind = in.U8() & 3;
  const ClipArea* cp = clipKind == 0 ? nullptr : clipKind == 1 ? DRW_NO_CLIP : &clip;
  const ClipArea* pc = clipKind == 1 ? nullptr : cp;  // the primitives take no -1
  const uint32_t modeWord = in.U32(), mode2Word = in.U32();
  int c[8];
  for (int& v : c) v = in.Coord();
  int t[8];
  for (int& v : t) v = in.Coord();
  // A first byte below 128 takes the key from Small; otherwise the next byte gives 0 to -4, so 7
  // becomes -(7 % 5) = -2.
  const int key = in.U8() < 128 ? in.Small() : -(int)(in.U8() % 5);
  const int r = in.Small(), g = in.Small(), b = in.Small();
  const int flags = in.U8() & 0x30;
  DrawContext ctx;
  DRW_SetParam(&ctx, IMG_FMT_H, &dst, c[0], c[1], c[2], c[3], IMG_FMT_H, &one, c[4], c[5], c[6], c[7], IMG_FMT_H,
               &two, t[4], t[5], t[6], t[7], r, g, b, key, cp, modeWord, mode2Word, flags);
  // An exhausted input reads 0 here and takes case 0; by then each exhausted Coord has given 0 -
  // 20 + 0 = -20.
  switch (in.U8() % 14) {
    case 0: DRW_DrawBMP_HH(ctx); break;
    case 1: DRW_DrawZOOM_HH(ctx); break;
    case 2:
      // The sixteen corner values reuse c and t, so they are tied to the rectangles that the call
      // above put into the same context.
      DRW_SetParamQuad(&ctx, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], t[0], t[1], t[2], t[3], t[4], t[5], t[6],
                       t[7]);
      DRW_DrawPOLY4_HH(ctx);
      break;
    case 3: DRW_DrawBMP_HHH(ctx); break;
    case 4: PRM_DrawRect_H(&dst, c[0], c[1], c[2], c[3], pc, r, g, b, modeWord); break;
    case 5: PRM_DrawF3_H(&dst, c[0], c[1], c[2], c[3], c[4], c[5], pc, r, g, b, modeWord); break;
    case 6: PRM_DrawF4_H(&dst, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], pc, r, g, b, modeWord); break;
    case 7: PRM_DrawY3_H(&dst, c[0], c[1], c[2], c[3], c[4], c[5], pc, t[0], r, g, b, t[1], t[2], t[3], t[4], modeWord); break;
    case 8:
      PRM_DrawY4_H(&dst, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], pc, t[0], r, g, b, t[1], t[2], t[3], t[4],
                   modeWord);
      break;
    case 9:
      PRM_DrawG3_H(&dst, c[0], c[1], r, g, b, c[2], c[3], t[0], t[1], t[2], c[4], c[5], t[3], t[4], t[5], pc, modeWord);
      break;
    case 10:
      // Three further corners need nine tones but t holds eight values, so key serves as the
      // ninth. The t values come from Coord, so negative tones are common here.
      PRM_DrawG4_H(&dst, c[0], c[1], r, g, b, c[2], c[3], t[0], t[1], t[2], c[4], c[5], t[3], t[4], t[5], c[6], c[7],
                   t[6], t[7], key, pc, modeWord);
      break;
    case 11: PRM_DrawFLine_H(&dst, c[0], c[1], c[2], c[3], pc, r, g, b, modeWord); break;
    case 12: PRM_DrawGLine_H(&dst, c[0], c[1], r, g, b, c[2], c[3], t[0], t[1], t[2], pc, modeWord); break;
    default: PRM_DrawShadow_H(&dst, c[0], c[1], c[2], pc); break;
  }
  return 0;
}
