// The fast paths of family FT: the vector kernel of a loop over the first
// whole vectors of each row, the loop's own pixel rule over the rest.
#pragma once
#include "game/render/drw_fast.h"
#include "game/render/drw_ft_walk.h"

// The kernel op of drw_fast.h for a loop's key treatment and tone, or -1.
// `opaque`, `alpha`, `alphaToned`: the kernel ops of key -1 (any tone) and
// of key -2 untoned and toned; a colour key has none.
template <int K, bool T>
inline int DRW_FtFastOp(int opaque, int alpha, int alphaToned) {
  if constexpr (K == FT_KEY_OPAQUE) return opaque;
  if constexpr (K == FT_KEY_ALPHA) return T ? alphaToned : alpha;
  return -1;
}

// Draws the walk with kernel op and returns true, or returns false without
// drawing when the fast paths are off, the op is -1 or the source is read
// backwards. px(d, s, c, r) is the loop's rule for one pixel the key lets
// through.
template <int K, class F>
inline bool DRW_FtFast(const FtWalk& wk, int op, F&& px) {
  if (op < 0 || !DRW_FastPaths() || wk.srcStep != 4) return false;
  if (!DRW_Apart(wk.dst - (wk.y * wk.dstRow + wk.x * 3), (size_t)wk.targetW * wk.targetH * 3, wk.src,
                 (size_t)wk.srcSize))
    return false;
  DrwVecTone tone = {{wk.tone[0], wk.tone[1], wk.tone[2]}, wk.toned};
  uint8_t* drow = wk.dst;
  ptrdiff_t srow = wk.srcStart;
  for (int r = 0; r < wk.h; ++r, drow += wk.dstRow, srow += wk.srcRow) {
    const int done = (int)DRW_VecFtRow(drow, wk.src + srow, (size_t)wk.w, op, wk.level, tone);
    uint8_t* d = drow + 3 * done;
    const uint8_t* s = wk.src + srow + 4 * done;
    for (int c = done; c < wk.w; ++c, d += 3, s += 4) {
      if constexpr (K == FT_KEY_COLOUR) {
        if (DRW_Key24(s) == wk.key) continue;
      }
      if constexpr (K == FT_KEY_ALPHA) {
        if (s[3] == 0) continue;
      }
      px(d, s, c, r);
    }
  }
  return true;
}
