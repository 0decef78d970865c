// Blinds (modes 29 to 34): strips 16 rows (29, 30) or 16 columns (31 to 34)
// wide, each drawn from one side as the level rises; 33 and 34 mirror the
// column rule into the right half. Drawn pixels are plain copies.
#include <cstdint>

#include "game/render/drw_trans.h"

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
int16_t Pick(bool drawn) { return drawn ? DRW_TRANS_COPY : DRW_TRANS_KEEP; }

}  // namespace

void DRW_TransBlindRow(int mode, int level, int w, int r, int16_t* q) {
  const int64_t L = level;
  switch (mode) {
    case 29:
    case 30: {
      const int f = mode == 29 ? (int)((256 - L) * 46 / 256) : (int)(L * 46 / 256);
      const int s = r / 16, i = r % 16;
      const int16_t v = Pick(mode == 29 ? i >= f - s : i < f - s);
      for (int c = 0; c < w; c++) q[c] = v;
      return;
    }
    case 31:
    case 32: {
      const int f = mode == 31 ? (int)((256 - L) * 56 / 256) : (int)(L * 56 / 256);
      for (int c = 0; c < w; c++) {
        const int s = c / 16, i = c % 16;
        q[c] = Pick(mode == 31 ? i >= f - s : i < f - s);
      }
      return;
    }
    default: break;
  }
  // 33 and 34: the left half and its mirror image.
  const bool closing = mode == 33;
  const int g = w / 2;
  const int f = closing ? (int)((256 - L) * 36 / 256) : (int)(L * 36 / 256);
  const int v = Clamp(16 * (f - 15), 0, g), e = Clamp(16 * f, 0, g);
  const int16_t outer = Pick(!closing), inner = Pick(closing);
  for (int c = 0; c < w; c++) {
    int16_t val;
    if (c >= 2 * g)
      val = DRW_TRANS_KEEP;
    else if (c < v || c >= 2 * g - v)
      val = outer;
    else if (c < e) {
      bool above = c % 16 >= f - c / 16;
      val = Pick(closing ? above : !above);
    } else if (c < 2 * g - e)
      val = inner;
    else {
      const int n = 2 * g - c;
      bool above = (n - 1) % 16 >= f - n / 16;
      val = Pick(closing ? above : !above);
    }
    q[c] = val;
  }
}
