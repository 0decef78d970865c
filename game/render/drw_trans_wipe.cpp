// Soft wipes (modes 23 to 28): a front crosses the rectangle as the level
// rises, with a band behind it whose weight changes by 1 a row or column
// (2 a column in the two-sided wipes 27 and 28). Levels above 256 keep the
// end state: every pixel copied.
#include <cstdint>

#include "game/render/drw_trans.h"

namespace {

int16_t Weight(int q) { return (int16_t)(q < 0 ? 0 : (q > 256 ? 256 : q)); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// One position p against the front b of a one-sided wipe.
int16_t OneSided(int mode, int b, int p) {
  const bool growsBack = mode == 23 || mode == 25;  // source behind the front (p >= b)
  if (growsBack) {
    if (p >= b) return DRW_TRANS_COPY;
    if (p >= b - 255) return Weight(255 - (b - p));
    return DRW_TRANS_KEEP;
  }
  if (p < b - 255) return DRW_TRANS_COPY;
  if (p < b) return Weight(b - p + 1);
  return DRW_TRANS_KEEP;
}

}  // namespace

void DRW_TransWipeRow(int mode, int level, int w, int r, int16_t* q) {
  const int64_t L = level;
  switch (mode) {
    case 23: {
      int16_t v = OneSided(23, (int)((256 - L) * 735 / 256), r);
      for (int c = 0; c < w; c++) q[c] = v;
      return;
    }
    case 24: {
      int16_t v = OneSided(24, (int)(L * 735 / 256), r);
      for (int c = 0; c < w; c++) q[c] = v;
      return;
    }
    case 25: {
      const int b = (int)((256 - L) * 895 / 256);
      for (int c = 0; c < w; c++) q[c] = OneSided(25, b, c);
      return;
    }
    case 26: {
      const int b = (int)(L * 895 / 256);
      for (int c = 0; c < w; c++) q[c] = OneSided(26, b, c);
      return;
    }
    default: break;
  }
  // 27 (from the centre outwards) and 28 (from both edges inwards).
  const bool out = mode == 27;
  const int b = out ? (int)((256 - L) * 447 / 256) : (int)(L * 447 / 256);
  const int d = w / 2;
  const int m = Clamp(127 - b, 0, 127), o = Clamp(b - 127, 0, d), t = Clamp(b, 0, d);
  const int16_t outer = out ? DRW_TRANS_KEEP : DRW_TRANS_COPY;
  const int16_t inner = out ? DRW_TRANS_COPY : DRW_TRANS_KEEP;
  for (int c = 0; c < w; c++) {
    int16_t v;
    if (c >= 2 * d)
      v = DRW_TRANS_KEEP;  // the last column of an odd width
    else if (c < o || c >= 2 * d - o)
      v = outer;
    else if (c < t)
      v = Weight(out ? 2 * m + 2 * (c - o) : 256 - 2 * m - 2 * (c - o));
    else if (c < 2 * d - t)
      v = inner;
    else {
      const int k = c - (2 * d - t);
      v = Weight(out ? 2 * m + 2 * (t - o - k) : 256 - 2 * m - 2 * (t - o) + 2 * k);
    }
    q[c] = v;
  }
}
