/*
 * Makes repeatable pixels and block positions from a seed, and compares the fast drawing loops
 * with the plain ones on them. A test feeds the output of Pixels32, Pixels24 or Bytes and the
 * entries of Placements into a draw function, which Compare runs once per mode. Compare switches
 * global drawing settings while it works, so nothing else should draw meanwhile.
 */
#include "tests/support/fast_diff.h"

#include <cstdio>

#include "game/render/drw_fast.h"

namespace fastdiff {

std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
  Rng r(seed);
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = r.Byte();
  return v;
}

std::vector<uint8_t> Pixels32(int w, int h, uint32_t seed, bool wild, int key) {
  Rng r(seed);
  std::vector<uint8_t> v((size_t)w * h * 4);
  int run = 0, kind = 0;
  for (size_t p = 0; p < (size_t)w * h; ++p) {
    if (run == 0) {
      run = 1 + r.Below(90);
      kind = r.Below(4);
    }
    --run;
    // The run's kind picks the alpha: 0 is clear, 1 opaque, 2 partial (1 to 254), and 3 draws
    // anything from 0 to 255 anew for each pixel.
    int a = kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? 1 + r.Below(254) : r.Below(256);
    uint8_t* px = &v[p * 4];
    for (int c = 0; c < 3; ++c) px[c] = wild ? r.Byte() : (uint8_t)(a ? r.Below(a + 1) : 0);
    px[3] = (uint8_t)a;
    // About one pixel in seven takes the key colour, low byte first: 0x112233 is stored as 33 22
    // 11. Its alpha stays, so such a pixel may have colour above alpha even without wild.
    if (key >= 0 && r.Below(7) == 0) {
      px[0] = (uint8_t)key;
      px[1] = (uint8_t)(key >> 8);
      px[2] = (uint8_t)(key >> 16);
    }
  }
  return v;
}

std::vector<uint8_t> Pixels24(int w, int h, uint32_t seed, int key) {
  Rng r(seed);
  std::vector<uint8_t> v((size_t)w * h * 3);
  int run = 0;
  bool keyRun = false;
  for (size_t p = 0; p < (size_t)w * h; ++p) {
    if (run == 0) {
      run = 1 + r.Below(70);
      // Key colour comes in whole runs, about one in three, so that stretches of skipped and drawn
      // pixels both get long.
      keyRun = key >= 0 && r.Below(3) == 0;
    }
    --run;
    uint8_t* px = &v[p * 3];
    if (keyRun) {
      px[0] = (uint8_t)key;
      px[1] = (uint8_t)(key >> 8);
      px[2] = (uint8_t)(key >> 16);
    } else {
      for (int c = 0; c < 3; ++c) px[c] = r.Byte();
    }
  }
  return v;
}

std::string Place::Describe() const {
  char buf[160];
  snprintf(buf, sizeof buf, "block (%d, %d) %dx%d from (%d, %d) clip %s (%d, %d, %d, %d)", x, y, w, h, sx, sy,
           clipped ? "rect" : "default", clip.left, clip.top, clip.right, clip.bottom);
  return buf;
}

// Gives 86 places: 67 widths, 7 edge cases and 4 clips with 3 blocks each. Both pictures must be
// at least 4 rows high and the source 2 columns wide, since Below needs a positive bound.
std::vector<Place> Placements(int targetW, int targetH, int srcW, int srcH, uint32_t seed) {
  Rng r(seed);
  std::vector<Place> out;
  for (int w = 1; w <= 67; ++w) {
    Place p{};
    p.w = w;
    p.h = 1 + r.Below(4);
    // Keeps the block inside the target: width 10 in 64 columns gives x from 0 to 54. A block
    // wider than the target starts at 0.
    p.x = r.Below(targetW - (w < targetW ? w : targetW) + 1);
    p.y = r.Below(targetH - p.h + 1);
    p.sx = r.Below(srcW - (w < srcW ? w : srcW) + 1);
    p.sy = r.Below(srcH - p.h + 1);
    // This can move a block one column past the right edge: x 54 becomes 55, and width 10 then
    // ends at 65 of 64.
    if (w % 2 == 0) p.x |= 1;  // odd target column
    out.push_back(p);
  }
  const int edges[][6] = {
      {-5, -3, 0, 0, 70, 12},           // cut at the target's top-left
      {targetW - 9, targetH - 4, 3, 1, 40, 40},  // past the bottom-right
      {0, 0, -7, -2, 50, 9},            // source before its start
      {3, 1, srcW - 11, srcH - 5, 60, 30},  // past the source's end
      {-100, 2, 0, 0, 50, 5},           // wholly outside
      {1, 0, 1, 0, 10000, 10000},       // oversize
      {0, 0, 0, 0, targetW, targetH},   // whole target
  };
  for (const auto& e : edges) out.push_back(Place{e[0], e[1], e[2], e[3], e[4], e[5], false, {}});
  const ClipAreaLike clips[] = {{5, 2, targetW - 6, targetH - 3}, {-10, -10, 33, 9}, {7, 3, 8, 4}, {20, 1, 10000, 10000}};
  for (const auto& c : clips)
    for (int k = 0; k < 3; ++k) {
      Place p{};
      p.x = r.Below(targetW) - 8;
      p.y = r.Below(targetH) - 3;
      p.sx = r.Below(srcW / 2);
      p.sy = r.Below(srcH / 2);
      p.w = 1 + r.Below(srcW);
      p.h = 1 + r.Below(srcH);
      p.clipped = true;
      p.clip = c;
      out.push_back(p);
    }
  return out;
}

// The plain result is the reference, and each instruction set starts from a fresh copy of target,
// so no draw sees another's output. It stops at the first set that differs and reports its first
// wrong byte. With no fast targets the result is "" as well.
std::string Compare(const std::vector<uint8_t>& target, const std::function<void(uint8_t*)>& draw) {
  const bool wasOn = DRW_FastPaths();
  std::vector<uint8_t> want = target;
  DRW_SetFastPaths(false);
  draw(want.data());
  std::string out;
  std::vector<int64_t> targets = DRW_FastTargets();
  for (int64_t t : targets) {
    DRW_ForceFastTarget(t);
    DRW_SetFastPaths(true);
    std::vector<uint8_t> got = target;
    draw(got.data());
    for (size_t i = 0; i < got.size(); ++i)
      if (got[i] != want[i]) {
        char buf[160];
        snprintf(buf, sizeof buf, "%s: byte %zu is %d, the plain loop gives %d", DRW_FastTargetName(t), i, got[i],
                 want[i]);
        out = buf;
        break;
      }
    if (!out.empty()) break;
  }
  // Reached after a mismatch too, because the loop breaks instead of returning; otherwise the
  // forced target would carry over into later tests.
  DRW_ForceFastTarget(0);
  DRW_SetFastPaths(wasOn);
  return out;
}

std::string TargetNames() {
  std::string s;
  for (int64_t t : DRW_FastTargets()) s += std::string(s.empty() ? "" : " ") + DRW_FastTargetName(t);
  return s;
}

}  // namespace fastdiff
