// Bitmap family FF: the modes of one rule per channel (Add, Dodge, Sub,
// HardLight, Overlay, Lighten, Darken, Nega).
#include "game/render/drw_ff.h"
#include "game/render/drw_ff_walk.h"

namespace {

// Add, Dodge and Sub with a black tone would change nothing.
bool ToneIsBlack(const DrawContext* ctx) { return ctx->toneR == 0 && ctx->toneG == 0 && ctx->toneB == 0; }

}  // namespace

// Blends a 24-bit source into the target one channel at a time. Each mode hands its rule to
// DRW_FFChannels, which walks plain byte runs when there is no key, tone or mirror, and otherwise
// goes pixel by pixel. Add and Sub also pass a vector kernel for the start of a run. Add, Dodge
// and Sub leave before the walk on a black tone.
int DRW_DrawBMP_FF_Add(const DrawContext* ctx) {
  if (ToneIsBlack(ctx)) return 1;
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendAdd(d, s); }, &DRW_VecAddBytes);
  return 1;
}

int DRW_DrawBMP_FF_Dodge(const DrawContext* ctx) {
  if (ToneIsBlack(ctx)) return 1;
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendDodge(d, s); });
  return 1;
}

int DRW_DrawBMP_FF_Sub(const DrawContext* ctx) {
  if (ToneIsBlack(ctx)) return 1;
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendSub(d, s); }, &DRW_VecSubBytes);
  return 1;
}

int DRW_DrawBMP_FF_HardLight(const DrawContext* ctx) {
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendHardLight(d, s); });
  return 1;
}

int DRW_DrawBMP_FF_Overlay(const DrawContext* ctx) {
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendOverlay(d, s); });
  return 1;
}

int DRW_DrawBMP_FF_Lighten(const DrawContext* ctx) {
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendLighten(d, s); });
  return 1;
}

int DRW_DrawBMP_FF_Darken(const DrawContext* ctx) {
  DRW_FFChannels(ctx, [](uint8_t d, uint8_t s) { return DRW_BlendDarken(d, s); });
  return 1;
}

// The target byte is ignored, so the negated source replaces it; a tone is applied before the
// negation.
int DRW_DrawBMP_FF_Nega(const DrawContext* ctx) {
  DRW_FFChannels(ctx, [](uint8_t, uint8_t s) { return DRW_BlendNega(s); });
  return 1;
}
