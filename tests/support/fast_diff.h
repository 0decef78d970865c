// Differential checks of the drawing fast paths: a draw is run once with
// the plain loops and once per instruction set the machine has with the
// fast paths on, each on its own copy of the same target bytes, and every
// byte of the copies must agree.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fastdiff {

struct ClipAreaLike {
  int left, top, right, bottom;
};

// A small deterministic generator.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int Below(int n) { return (int)(Next() % (uint32_t)n); }
  uint8_t Byte() { return (uint8_t)(Next() >> 7); }
};

// Random bytes.
std::vector<uint8_t> Bytes(size_t n, uint32_t seed);
// Premultiplied 32-bit pixels whose alphas come in runs of 0, 255 and
// partial values (so that whole vectors of each kind occur), with the
// colour bytes at or below the alpha (or anywhere with `wild`), and some
// pixels of colour `key` (low 24 bits) when key >= 0.
std::vector<uint8_t> Pixels32(int w, int h, uint32_t seed, bool wild = false, int key = -1);
// 24-bit pixels with some runs of colour `key`.
std::vector<uint8_t> Pixels24(int w, int h, uint32_t seed, int key = -1);

// Where a draw goes: the block (x, y, w, h) from source (sx, sy), and the
// clip (none: the default 640 x 480 one).
struct Place {
  int x, y, sx, sy, w, h;
  bool clipped;
  ClipAreaLike clip;
  std::string Describe() const;
};

// Widths 1 to 67 at odd and even target and source columns, then blocks
// cut by the target's and the source's edges (negative positions, sizes
// past both pictures) and by clip rectangles, some reaching outside.
std::vector<Place> Placements(int targetW, int targetH, int srcW, int srcH, uint32_t seed);

// Runs draw(target) on copies of `target`: plain, then fast at every
// instruction set. Returns "" when all agree, else what differed first.
std::string Compare(const std::vector<uint8_t>& target, const std::function<void(uint8_t*)>& draw);

// The instruction-set names the comparison runs (for messages).
std::string TargetNames();

}  // namespace fastdiff
