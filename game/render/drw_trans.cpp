// The row weights of the transition modes: the dispatcher over the wipe,
// blind and diamond geometries.
#include "game/render/drw_trans.h"

int DRW_TransRow(int mode, int level, int w, int h, int r, int16_t* q) {
  (void)h;
  if (mode >= DRW_MODE_SOFTWIPE && mode <= DRW_MODE_SOFTWIPE_LAST)
    DRW_TransWipeRow(mode, level, w, r, q);
  else if (mode >= DRW_MODE_BLIND && mode <= DRW_MODE_BLIND_LAST)
    DRW_TransBlindRow(mode, level, w, r, q);
  else if (mode >= DRW_MODE_DIAMOND && mode <= DRW_MODE_DIAMOND_LAST)
    DRW_TransDiamondRow(mode, level, w, r, q);
  else
    for (int c = 0; c < w; c++) q[c] = DRW_TRANS_COPY;
  for (int c = 0; c < w; c++)
    if (q[c] != DRW_TRANS_KEEP) return 1;
  return 0;
}
