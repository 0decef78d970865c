// Stand-ins for the primitives onto 32-bit targets until their loops
// exist: a target without pixels is reported, nothing is drawn.
#include "game/render/depths/drw_depths.h"

#include "game/shell/dbg.h"
#include "platform/plt_text.h"

namespace {
// Its result becomes the return value of each entry point below: 1 for a usable target even though
// no pixel changes, 0 after a log line for a null target or one without pixels. The null test must
// stay first, because t->pixels is read right after it.
int prm_TargetT(const ImageT* t) {
  if (t && t->pixels) return 1;
  DBG_Log(SJ("描画領域がありません\n"));
  return 0;
}
}  // namespace

// Only the target is looked at. The other parameters are unnamed and the clip pointer is never
// followed, so a marker such as DRW_NO_CLIP can be passed here without being translated first.
int PRM_DrawF3_T(ImageT* t, int, int, int, int, int, int, const ClipArea*, int, int, int, uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawF4_T(ImageT* t, int, int, int, int, int, int, int, int, const ClipArea*, int, int, int, uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawY3_T(ImageT* t, int, int, int, int, int, int, const ClipArea*, int, int, int, int, int, int, int, int,
                 uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawY4_T(ImageT* t, int, int, int, int, int, int, int, int, const ClipArea*, int, int, int, int, int, int,
                 int, int, uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawG3_T(ImageT* t, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                 const ClipArea*, uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawG4_T(ImageT* t, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                 int, int, const ClipArea*, uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawFLine_T(ImageT* t, int, int, int, int, const ClipArea*, int, int, int, uint32_t) { return prm_TargetT(t); }
int PRM_DrawGLine_T(ImageT* t, int, int, int, int, int, int, int, int, int, int, const ClipArea*, uint32_t) {
  return prm_TargetT(t);
}
int PRM_DrawShadow_T(ImageT* t, int, int, int, const ClipArea*) { return prm_TargetT(t); }
