// Diamonds (modes 35 to 40): a grid of diamonds growing from the midpoints
// of the cells' top edges, cells of 64, 32 or 16 pixels. 35 to 37 copy the
// drawn pixels, 38 to 40 blend them at a weight that rises with the level
// (limited to the alpha table's 256).
#include <cstdint>

#include "game/render/drw_trans.h"

void DRW_TransDiamondRow(int mode, int level, int w, int r, int16_t* q) {
  const int k = (mode - 35) % 3;
  const int Z = 64 >> k, z = Z / 2;
  const int64_t L = level;
  const int o = (int)(L * (96 >> k) / 256) - z;
  int16_t drawn = DRW_TRANS_COPY;
  if (mode >= 38) {
    int64_t a = L * L / 512 + 16;
    drawn = (int16_t)(a > 256 ? 256 : a);
  }
  const int rr = r % Z - z;
  const int limit = (rr < 0 ? -rr : rr) + o;
  for (int c = 0; c < w; c++) {
    int cc = c % Z - z;
    q[c] = (cc < 0 ? -cc : cc) < limit ? drawn : DRW_TRANS_KEEP;
  }
}
