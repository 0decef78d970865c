// Family FB: Dodge, Sub, HardLight, Overlay, Lighten and Darken (keys -1 and
// an index; the alpha plane is not read).
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_fb_walk.h"

namespace {

// Six blend modes share one loop here. FbRunRule fills the walk and picks the key treatment,
// FbRule wraps a per-channel rule as the pixel body, and DRW_FbEach feeds that body target bytes
// and working-palette colours. The rule is a template argument, so a new mode needs only its rule
// and a one-line entry.
template <uint8_t (*Rule)(uint8_t, uint8_t)>
struct FbRule {
  template <int K>
  static void Run(const FbWalk& wk) {
    DRW_FbEach<K>(wk, [&](uint8_t* d, const uint8_t* c, int, ptrdiff_t, int, int) {
      for (int i = 0; i < 3; ++i) d[i] = Rule(d[i], c[i]);
    });
  }
};

template <uint8_t (*Rule)(uint8_t, uint8_t)>
int FbRunRule(DrawContext* ctx, const ImageB* work) {
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  // With both flags false, keys -2 and -4 draw as opaque even when the picture has an alpha plane.
  DRW_FbRun<FbRule<Rule>>(wk, DRW_FbKeyKind(ctx->key, work, false, false));
  return 1;
}

}  // namespace

int DRW_DrawBMP_FB_Dodge(DrawContext* ctx, const ImageB* work) { return FbRunRule<DRW_BlendDodge>(ctx, work); }
int DRW_DrawBMP_FB_Sub(DrawContext* ctx, const ImageB* work) { return FbRunRule<DRW_BlendSub>(ctx, work); }
int DRW_DrawBMP_FB_HardLight(DrawContext* ctx, const ImageB* work) {
  return FbRunRule<DRW_BlendHardLight>(ctx, work);
}
int DRW_DrawBMP_FB_Overlay(DrawContext* ctx, const ImageB* work) { return FbRunRule<DRW_BlendOverlay>(ctx, work); }
int DRW_DrawBMP_FB_Lighten(DrawContext* ctx, const ImageB* work) { return FbRunRule<DRW_BlendLighten>(ctx, work); }
int DRW_DrawBMP_FB_Darken(DrawContext* ctx, const ImageB* work) { return FbRunRule<DRW_BlendDarken>(ctx, work); }
