// Fuzz target: the families onto 32-bit targets (scaled, two-image, quads,
// shapes, lines, shadow) with contexts, corners, clips, levels, keys, flags
// and sizes taken from the input, on small pictures. Any read or write
// outside a picture, any overflow and any long walk is a fault.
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
  PRM_InitMathTables();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  Input in{data, size, 0};
  static uint8_t dpix[70 * 50 * 4], s1pix[43 * 31 * 4], s2pix[29 * 37 * 4];
  ImageT dst{dpix, 70, 50}, src1{s1pix, 43, 31}, src2{s2pix, 29, 37};
  // Both multipliers are odd, so any 256 consecutive bytes of a source hold each byte value once.
  // The patterns are rewritten for every input, while dpix keeps what earlier inputs drew.
  for (size_t i = 0; i < sizeof s1pix; i++) s1pix[i] = (uint8_t)(i * 7);
  for (size_t i = 0; i < sizeof s2pix; i++) s2pix[i] = (uint8_t)(i * 13 + 5);
  ClipArea clip = {in.Coord(), in.Coord(), in.Coord(), in.Coord()};
  const uint8_t clipKind = in.U8() & 3;
  const ClipArea* cp = clipKind == 0 ? nullptr : clipKind == 1 ? DRW_NO_CLIP : &clip;
  // Kinds 0 and 1 both become null for the primitives, so DRW_NO_CLIP reaches the context families
  // alone; kinds 2 and 3 pass the clip read above.
  const ClipArea* primClip = clipKind == 1 ? nullptr : cp;
  const uint32_t modeWord = in.U32(), mode2Word = in.U32();
  // The shape is chosen before the coordinates are read, so even a short input can reach any of
  // the twelve cases.
  const int kind = in.U8() % 12;
  int c[16];
  for (int& v : c) v = in.Coord();
  int col[12];
  // Each value takes two bytes, or five when the first is 240 or more: F0 FF FF FF FF gives -1,
  // far from the usual 0..255.
  for (int& v : col) v = in.U8() < 240 ? in.U8() : (int)in.U32();
  // The four bytes of the free key are consumed whichever entry is picked, so the selector's place
  // does not depend on the choice. A selector of 9 gives 9 % 5 = 4, the free key; an exhausted
  // input gives entry 0, which is -1.
  const int32_t keys[] = {-1, -2, -3, -4, (int32_t)in.U32()};
  const int32_t key = keys[in.U8() % 5];
  const int flags = (in.U8() & 3) << 4;
  DrawContext ctx;
  switch (kind) {
    case 0:
      DRW_SetParam(&ctx, IMG_FMT_T, &dst, c[0], c[1], c[2], c[3], IMG_FMT_T, &src1, c[4], c[5], c[6], c[7], 0, nullptr,
                   0, 0, 0, 0, col[0], col[1], col[2], key, cp, modeWord, 0, flags);
      DRW_DrawZOOM_TT(ctx);
      break;
    case 1:
      // This is the one case with a second source, and so the one that passes mode2Word; the
      // others give 0 for it.
      DRW_SetParam(&ctx, IMG_FMT_T, &dst, c[0], c[1], 0, 0, IMG_FMT_T, &src1, c[4], c[5], c[6], c[7], IMG_FMT_T, &src2,
                   c[8], c[9], c[10], c[11], col[0], col[1], col[2], key, cp, modeWord, mode2Word, flags);
      DRW_DrawBMP_TTT(ctx);
      break;
    case 2:
      DRW_SetParam(&ctx, IMG_FMT_T, &dst, c[0], c[1], 0, 0, IMG_FMT_T, &src1, c[8], c[9], 0, 0, 0, nullptr, 0, 0, 0, 0,
                   col[0], col[1], col[2], key, cp, modeWord, 0, flags);
      // The corners go into the context that SetParam has just filled. c[0], c[1], c[8] and c[9]
      // appear in both calls, so the two descriptions share those positions.
      DRW_SetParamQuad(&ctx, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], c[12], c[13],
                       c[14], c[15]);
      DRW_DrawPOLY4_TT(ctx);
      break;
    case 3: PRM_DrawF3_T(&dst, c[0], c[1], c[2], c[3], c[4], c[5], primClip, col[0], col[1], col[2], modeWord); break;
    case 4:
      PRM_DrawF4_T(&dst, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], primClip, col[0], col[1], col[2], modeWord);
      break;
    case 5:
      PRM_DrawY3_T(&dst, c[0], c[1], c[2], c[3], c[4], c[5], primClip, c[6], col[0], col[1], col[2], c[7], col[3],
                   col[4], col[5], modeWord);
      break;
    case 6:
      PRM_DrawY4_T(&dst, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], primClip, c[8], col[0], col[1], col[2], c[9],
                   col[3], col[4], col[5], modeWord);
      break;
    case 7:
      PRM_DrawG3_T(&dst, c[0], c[1], col[0], col[1], col[2], c[2], c[3], col[3], col[4], col[5], c[4], c[5], col[6],
                   col[7], col[8], primClip, modeWord);
      break;
    case 8:
      PRM_DrawG4_T(&dst, c[0], c[1], col[0], col[1], col[2], c[2], c[3], col[3], col[4], col[5], c[4], c[5], col[6],
                   col[7], col[8], c[6], c[7], col[9], col[10], col[11], primClip, modeWord);
      break;
    case 9: PRM_DrawFLine_T(&dst, c[0], c[1], c[2], c[3], primClip, col[0], col[1], col[2], modeWord); break;
    case 10:
      PRM_DrawGLine_T(&dst, c[0], c[1], col[0], col[1], col[2], c[2], c[3], col[3], col[4], col[5], primClip,
                      modeWord);
      break;
    // Kind 11 lands here. The remainder keeps the sign of c[2], so the value stays within
    // -4095..4095 however large the coordinate read was.
    default: PRM_DrawShadow_T(&dst, c[0], c[1], c[2] % 4096, primClip); break;
  }
  return 0;
}
