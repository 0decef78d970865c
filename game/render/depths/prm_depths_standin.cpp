// Stand-ins for the primitives onto 16-bit targets until their
// loops exist: a target without pixels is reported, nothing is drawn.
#include "game/render/depths/drw_depths.h"

#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {
int prm_TargetH(const ImageH* t) {
  if (t && t->pixels) return 1;
  DBG_Log(SJ("描画領域がありません\n"));
  return 0;
}
}  // namespace

int PRM_DrawRect_H(ImageH* t, int, int, int, int, const ClipArea*, int, int, int, uint32_t) { return prm_TargetH(t); }
int PRM_DrawF3_H(ImageH* t, int, int, int, int, int, int, const ClipArea*, int, int, int, uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawF4_H(ImageH* t, int, int, int, int, int, int, int, int, const ClipArea*, int, int, int, uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawY3_H(ImageH* t, int, int, int, int, int, int, const ClipArea*, int, int, int, int, int, int, int, int,
                 uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawY4_H(ImageH* t, int, int, int, int, int, int, int, int, const ClipArea*, int, int, int, int, int, int,
                 int, int, uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawG3_H(ImageH* t, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                 const ClipArea*, uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawG4_H(ImageH* t, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                 int, int, const ClipArea*, uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawFLine_H(ImageH* t, int, int, int, int, const ClipArea*, int, int, int, uint32_t) { return prm_TargetH(t); }
int PRM_DrawGLine_H(ImageH* t, int, int, int, int, int, int, int, int, int, int, const ClipArea*, uint32_t) {
  return prm_TargetH(t);
}
int PRM_DrawShadow_H(ImageH* t, int, int, int, const ClipArea*) { return prm_TargetH(t); }
