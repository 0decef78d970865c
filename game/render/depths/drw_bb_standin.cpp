// Stand-in for the bitmap family onto 8-bit targets until its loops exist:
// it checks both pictures and draws nothing.
#include "game/render/depths/drw_depths.h"

#include "game/shell/dbg.h"
#include "platform/plt_text.h"

int DRW_DrawBMP_BB(ImageB* target, int, int, ImageB* src, int, int, int, int, int, const ClipArea*, int, int, int,
                   uint32_t) {
  if (!target || !target->indices) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_BB]\n"));
    return 0;
  }
  if (!src || !src->indices) {
    DBG_Log(SJ("画像領域がありません[DRW_DrawBMP_BB]\n"));
    return 0;
  }
  return 1;
}
