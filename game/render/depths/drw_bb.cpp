// Family BB: the dispatcher and the checks its loops share.
#include "game/render/depths/drw_bb.h"

#include "game/render/depths/drw_depths.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

int DRW_BB_Check(const ImageB* dst, const ImageB* src) {
  if (!dst || !dst->indices) {
    DBG_Log(SJ("描画領域がありません\n"));
    return 0;
  }
  if (!src || !src->indices) {
    DBG_Log(SJ("画像領域がありません\n"));
    return 0;
  }
  return 1;
}

int DRW_BB_Clip(const ImageB* dst, const ImageB* src, int* x, int* y, int* sx, int* sy, int* w, int* h,
                const ClipArea* clip) {
  if (*w <= 0 || *h <= 0) return 0;
  // The no-clip value is cut to the target all the same: nothing is
  // ever written outside it.
  return ClipRect(x, y, dst->width, dst->height, sx, sy, src->width, src->height, w, h, clip);
}

int DRW_DrawBMP_BB(ImageB* dst, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                   const ClipArea* clip, int toneR, int toneG, int toneB, uint32_t modeWord) {
  const int mode = (int)(modeWord & 0xFFFF);
  const int level = (int)(modeWord >> 16);
  if (!DRW_BB_Check(dst, src)) return 0;
  if (!DRW_BB_Clip(dst, src, &x, &y, &sx, &sy, &w, &h, clip)) return 0;
  switch (mode) {
    case DRW_MODE_ADD: DRW_DrawBMP_BB_Add(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB); break;
    case DRW_MODE_SUB: DRW_DrawBMP_BB_Sub(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB); break;
    case DRW_MODE_HARDLIGHT:
      DRW_DrawBMP_BB_HardLight(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB);
      break;
    case DRW_MODE_ALPHA:
      DRW_DrawBMP_BB_Alpha(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB, level);
      break;
    case DRW_MODE_REMAP: DRW_DrawBMP_BB_Remap(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB); break;
    // Every mode without a rule of its own on indices is drawn as a copy.
    default: DRW_DrawBMP_BB_Copy(dst, x, y, src, sx, sy, w, h, key, clip, toneR, toneG, toneB); break;
  }
  return 1;
}
