// Shared helpers of the 16-bit drawing tests: tables, contexts from the
// model's draw records, and word-for-word comparison with a readable
// first difference.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/render/depths/drw_depths.h"
#include "game/render/render.h"
#include "game/shell/sys_util.h"
#include "tests/support/ref_h.h"

namespace d16 {

// The setup calls take no arguments and hand nothing back, so what they prepare lives outside the
// fixture. Each test body calls this before its first draw, so a test that is run alone through a
// filter does not depend on another test having run earlier.
inline void InitTables() {
  DRW_InitTables();
  DRW_SetHighColor555();
  PRM_InitMathTables();
}

// Packs each mode and level pair into one word and passes the record's other values on unchanged.
// With `src2` left null, the second rectangle, mode2 and level2 are still passed, so one-source
// draws take the same path as two-source ones.
inline DrawContext Ctx(ImageH* dst, ImageH* src, const ref::HBlit& b, ImageH* src2 = nullptr) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_H, dst, b.x, b.y, b.w, b.h, IMG_FMT_H, src, b.sx, b.sy, b.sw, b.sh, IMG_FMT_H, src2, b.s2x,
               b.s2y, b.s2w, b.s2h, b.toneR, b.toneG, b.toneB, b.key, b.clip, DRW_ModeWord(b.mode, b.level),
               DRW_ModeWord(b.mode2, b.level2), b.flags);
  return c;
}

inline std::string Describe(const ref::HBlit& b) {
  std::ostringstream o;
  o << "pos " << b.x << "," << b.y << " size " << b.w << "x" << b.h << " src " << b.sx << "," << b.sy << " ext "
    << b.sw << "x" << b.sh << " src2 " << b.s2x << "," << b.s2y << " " << b.s2w << "x" << b.s2h << " tone " << b.toneR
    << "," << b.toneG << "," << b.toneB << " key " << b.key << " clip ";
  // DRW_NO_CLIP is a marker rather than a rectangle, so both it and null must be ruled out before
  // the last branch reads the four edges through the pointer.
  if (!b.clip)
    o << "null";
  else if (b.clip == DRW_NO_CLIP)
    o << "-1";
  else
    o << b.clip->left << "," << b.clip->top << "," << b.clip->right << "," << b.clip->bottom;
  o << " mode " << b.mode << " level " << b.level << " mode2 " << b.mode2 << " level2 " << b.level2 << " flags "
    << b.flags;
  return o.str();
}

// Empty when equal, else where and what differs.
inline std::string Diff(const ref::PicH& got, const ref::PicH& want) {
  // The bound comes from `got` alone, so `want` must hold at least as many words. The callers
  // ensure this by making both from one base picture.
  for (size_t i = 0; i < got.px.size(); i++)
    if (got.px[i] != want.px[i]) {
      // The index is turned back into column and row: in a picture 24 wide, index 53 is reported
      // as 5,2. The switch to hex comes after the coordinates, which therefore stay decimal, and
      // it still holds for the wanted word.
      std::ostringstream o;
      o << "first difference at " << i % got.w << "," << i / got.w << ": got 0x" << std::hex << got.px[i]
        << " want 0x" << want.px[i];
      return o.str();
    }
  return "";
}

// A one-to-one draw by the renderer and by the model on copies of `base`.
inline ::testing::AssertionResult SameHH(const ref::PicH& base, const ref::PicH& src, const ref::HBlit& b) {
  // Renderer and model start from equal targets but share no storage. The renderer also reads its
  // own copy of the source, so a stray write there cannot reach the picture the model reads.
  ref::PicH got = base, want = base, s = src;
  ImageH d = ref::ImageOf(got), sv = ref::ImageOf(s);
  const int r1 = DRW_DrawBMP_HH(Ctx(&d, &sv, b));
  const int r2 = ref::DrawHH(want, src, b);
  const std::string diff = Diff(got, want);
  // The return values count as well as the pixels: a draw that leaves the right picture but
  // returns another number than the model fails, with an empty difference in the message.
  if (!diff.empty() || r1 != r2)
    return ::testing::AssertionFailure() << Describe(b) << ": " << diff << " result " << r1 << " want " << r2;
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult SameZoom(const ref::PicH& base, const ref::PicH& src, const ref::HBlit& b) {
  ref::PicH got = base, want = base, s = src;
  ImageH d = ref::ImageOf(got), sv = ref::ImageOf(s);
  const int r1 = DRW_DrawZOOM_HH(Ctx(&d, &sv, b));
  const int r2 = ref::DrawZoomHH(want, src, b);
  const std::string diff = Diff(got, want);
  if (!diff.empty() || r1 != r2)
    return ::testing::AssertionFailure() << "zoom " << Describe(b) << ": " << diff << " result " << r1 << " want "
                                         << r2;
  return ::testing::AssertionSuccess();
}

// The second source reaches the renderer through the last parameter of Ctx, while the model takes
// both pictures directly. Both sources are copied for the renderer, as in the one-source checks.
inline ::testing::AssertionResult SameHHH(const ref::PicH& base, const ref::PicH& one, const ref::PicH& two,
                                          const ref::HBlit& b) {
  ref::PicH got = base, want = base, s1 = one, s2 = two;
  ImageH d = ref::ImageOf(got), v1 = ref::ImageOf(s1), v2 = ref::ImageOf(s2);
  const int r1 = DRW_DrawBMP_HHH(Ctx(&d, &v1, b, &v2));
  const int r2 = ref::DrawHHH(want, one, two, b);
  const std::string diff = Diff(got, want);
  if (!diff.empty() || r1 != r2)
    return ::testing::AssertionFailure() << "two pictures " << Describe(b) << ": " << diff << " result " << r1
                                         << " want " << r2;
  return ::testing::AssertionSuccess();
}

// The rectangles are passed as zeros because the geometry of a quad comes from its corners, given
// in the second call on the same context. There is no second source, no clip and a zero second
// mode word.
inline DrawContext QuadCtx(ImageH* dst, ImageH* src, const ref::QuadH& q) {
  DrawContext c;
  DRW_SetParam(&c, IMG_FMT_H, dst, 0, 0, 0, 0, IMG_FMT_H, src, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, q.toneR, q.toneG,
               q.toneB, q.key, nullptr, DRW_ModeWord(q.mode, q.level), 0, 0);
  // The argument order is all four positions first, then all four texture pairs, not corner by
  // corner.
  DRW_SetParamQuad(&c, q.px[0], q.py[0], q.px[1], q.py[1], q.px[2], q.py[2], q.px[3], q.py[3], q.tu[0], q.tv[0],
                   q.tu[1], q.tv[1], q.tu[2], q.tv[2], q.tu[3], q.tv[3]);
  return c;
}

inline ::testing::AssertionResult SameQuad(const ref::PicH& base, const ref::PicH& src, const ref::QuadH& q) {
  ref::PicH got = base, want = base, s = src;
  ImageH d = ref::ImageOf(got), sv = ref::ImageOf(s);
  const int r1 = DRW_DrawPOLY4_HH(QuadCtx(&d, &sv, q));
  const int r2 = ref::DrawQuadHH(want, src, q);
  const std::string diff = Diff(got, want);
  if (!diff.empty() || r1 != r2) {
    // Describe takes only rectangle records, so the corners are written out here, and only once a
    // mismatch is known.
    std::ostringstream o;
    for (int i = 0; i < 4; i++) o << " P" << i << "(" << q.px[i] << "," << q.py[i] << ";" << q.tu[i] << "," << q.tv[i] << ")";
    return ::testing::AssertionFailure() << "quad" << o.str() << " mode " << q.mode << " level " << q.level << " key "
                                         << q.key << " tone " << q.toneR << ": " << diff << " result " << r1
                                         << " want " << r2;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace d16
