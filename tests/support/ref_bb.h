// Reference model of the bitmap family onto 8-bit targets, from the rules'
// prose: every result colour is computed from the screen palette and
// turned into an index by the nearest-colour search (the first entry of
// least squared distance to the colour of the 5-bit cube cell), with no
// table of the renderer.
#pragma once
#include <cstdint>
#include <vector>

#include "game/render/render.h"

namespace ref {

struct ScreenPal {
  uint32_t bgrx[256];  // {B, G, R, x}
  bool tables = true;  // false: the screen has no tables (no 8-bit screen)
  // The index nearest to the cell (r5, g5, b5), i.e. to (8 r5, 8 g5, 8 b5).
  int Nearest5(int r5, int g5, int b5) const;
  mutable std::vector<int16_t> memo;  // the search's answers, filled as asked
};

struct PicIdx {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  uint8_t& At(int x, int y) { return px[(size_t)y * w + x]; }
  uint8_t At(int x, int y) const { return px[(size_t)y * w + x]; }
};

struct BlitBB {
  int x = 0, y = 0, sx = 0, sy = 0, w = 0, h = 0;
  int key = -1;
  const ClipArea* clip = nullptr;
  int toneR = 128, toneG = 128, toneB = 128;
  uint32_t modeWord = 0;
};

// The draw of family BB. `ownPal` is the picture's own palette (mode 256).
// Returns what the dispatcher returns.
int DrawBB(PicIdx& dst, const PicIdx& src, const uint32_t* ownPal, const ScreenPal& screen, const BlitBB& b);

}  // namespace ref
