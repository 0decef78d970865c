// Family FF's soft wipes, blinds and diamonds: the stored source pixels
// (neither tone nor key) drawn where the transition's geometry says.
#include "game/render/drw_ff.h"
#include "game/render/drw_trans_apply.h"

int DRW_DrawBMP_FF_SoftWipe(const DrawContext* ctx) {
  DRW_TransApply(ctx, 3, DRW_SrcStart(ctx), DRW_TransPixel);
  return 1;
}

int DRW_DrawBMP_FF_Blind(const DrawContext* ctx) {
  DRW_TransApply(ctx, 3, DRW_SrcStart(ctx), DRW_TransPixel);
  return 1;
}

int DRW_DrawBMP_FF_Diamond(const DrawContext* ctx) {
  DRW_TransApply(ctx, 3, DRW_SrcStart(ctx), DRW_TransPixel);
  return 1;
}
