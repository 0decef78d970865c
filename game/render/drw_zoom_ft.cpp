// The zoom copy of 32-bit pictures: keys -1, -2 and a colour, the tone
// applied to the colour before premultiplication; no doubling path.
#include "game/render/drw_blend.h"
#include "game/render/drw_ft_walk.h"
#include "game/render/drw_zoom.h"
#include "game/render/drw_zoom_walk.h"

namespace {

template <int K, bool T>
void ZoomCopyT(const ZoomWalk& z, int key, const uint8_t* const* tone) {
  DRW_ZoomEach(z, [&](uint8_t* d, const uint8_t* s, int, int) {
    if constexpr (K == FT_KEY_COLOUR) {
      if (DRW_Key24(s) == key) return;
    }
    if constexpr (K == FT_KEY_ALPHA) {
      if (s[3] == 0) return;
    }
    DRW_FtCopyPixel<K, T>(tone, d, s);
  });
}

}  // namespace

int DRW_DrawZOOM_FT_Copy(DrawContext* ctx, int DW, int DH, int SW, int SH, int remX, int remY) {
  ZoomWalk z;
  if (!DRW_ZoomWalkInit(&z, ctx, DW, DH, SW, SH, remX, remY)) return 1;
  int tb = DRW_ToneLevel(ctx->toneB), tg = DRW_ToneLevel(ctx->toneG), tr = DRW_ToneLevel(ctx->toneR);
  const uint8_t* tone[3] = {g_ToneTable[tb], g_ToneTable[tg], g_ToneTable[tr]};
  const bool toned = !DRW_ToneIsNeutral(tr, tg, tb);
  switch (DRW_FtKeyKind(ctx->key) * 2 + (toned ? 1 : 0)) {
    case 0: ZoomCopyT<FT_KEY_OPAQUE, false>(z, ctx->key, tone); break;
    case 1: ZoomCopyT<FT_KEY_OPAQUE, true>(z, ctx->key, tone); break;
    case 2: ZoomCopyT<FT_KEY_ALPHA, false>(z, ctx->key, tone); break;
    case 3: ZoomCopyT<FT_KEY_ALPHA, true>(z, ctx->key, tone); break;
    case 4: ZoomCopyT<FT_KEY_COLOUR, false>(z, ctx->key, tone); break;
    default: ZoomCopyT<FT_KEY_COLOUR, true>(z, ctx->key, tone); break;
  }
  return 1;
}
