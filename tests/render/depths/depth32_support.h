// Shared helpers of the 32-bit target tests: table set-up, pictures and the
// byte comparison that names the first differing byte.
#pragma once
#include <cstdint>
#include <string>

#include "game/render/render.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_util.h"
#include "tests/support/ref_blend.h"

namespace d32 {

inline void InitTables() {
  g_RandState = 1;
  DRW_InitTables();
  PRM_InitMathTables();
}

inline ImageT View(ref::Pic& p) { return ImageT{p.px.data(), p.w, p.h}; }

// A picture of 4 bytes a pixel with a varied pattern in every byte, the
// fourth ones included, and no pixel all 0 (a target, or an opaque-looking
// source whose fourth bytes are not alphas).
inline ref::Pic Opaque(int w, int h, uint32_t seed) {
  ref::Pic p = ref::MakePic(w, h, 3, seed);
  ref::Pic q;
  q.w = w, q.h = h, q.bpp = 4;
  q.px.resize((size_t)w * h * 4);
  for (size_t i = 0; i < (size_t)w * h; i++) {
    for (int c = 0; c < 3; c++) q.px[i * 4 + c] = (uint8_t)(p.px[i * 3 + c] | 1);
    q.px[i * 4 + 3] = (uint8_t)(i * 37 + seed) | 2;
  }
  return q;
}
inline ref::Pic Target(int w, int h, uint32_t seed) { return Opaque(w, h, seed ^ 0x5A5Au); }

// "" when equal, else where and what the first difference is. `colourOnly`
// leaves the fourth bytes out.
inline std::string Diff(const ref::Pic& got, const ref::Pic& want, bool colourOnly = false) {
  for (size_t i = 0; i < got.px.size() && i < want.px.size(); i++) {
    if (colourOnly && i % 4 == 3) continue;
    if (got.px[i] != want.px[i]) {
      const size_t p = i / 4;
      return "pixel " + std::to_string(p % got.w) + "," + std::to_string(p / got.w) + " byte " +
             std::to_string(i % 4) + ": got " + std::to_string(got.px[i]) + " want " + std::to_string(want.px[i]);
    }
  }
  return got.px.size() == want.px.size() ? "" : "sizes differ";
}

}  // namespace d32
