// The zoom copy of 32-bit pictures: keys -1, -2 and a colour, the tone
// applied to the colour before premultiplication; no doubling path.
#include <vector>

#include "game/render/drw_blend.h"
#include "game/render/drw_fast.h"
#include "game/render/drw_ft_walk.h"
#include "game/render/drw_zoom.h"
#include "game/render/drw_zoom_walk.h"

namespace {

// The fast copy of keys -1 and -2: each row's samples
// gathered, then the unscaled copy kernel and the plain rule for the rest.
template <int K, bool T>
bool ZoomCopyFastT(const DrawContext* ctx, const ZoomWalk& z, const uint8_t* const* tone, const int* levels) {
  // The kernel is chosen at compile time. A colour key has none: it gets -1, the next test returns
  // false, and the caller runs the plain walk.
  const int op = K == FT_KEY_OPAQUE ? DRW_VEC_FT_COPY
                 : K == FT_KEY_ALPHA ? (T ? DRW_VEC_FT_COPY_AT : DRW_VEC_FT_COPY_A)
                                     : -1;
  if (op < 0 || !DRW_FastPaths() || z.dpp != 3 || z.bpp != 4 || z.w < 16) return false;
  const int dw = DRW_ImageWidth(ctx->dstFmt, ctx->dst), dh = DRW_ImageHeight(ctx->dstFmt, ctx->dst);
  // The whole pictures are compared, not just the drawn rectangles, so a draw within one picture
  // takes the plain walk.
  if (!DRW_Apart(DRW_ImagePixels(ctx->dstFmt, ctx->dst), (size_t)dw * dh * 3, z.src, (size_t)z.picW * z.picH * 4))
    return false;
  std::vector<uint8_t> row((size_t)z.w * 4);
  std::vector<ptrdiff_t> off((size_t)z.w);
  const DrwVecTone vt = {{levels[0], levels[1], levels[2]}, T};
  // The samples are gathered untoned, because the kernel and DRW_FtCopyPixel both receive the
  // tone; toning here would apply it twice.
  DRW_ZoomGatherRows(z, 4, row.data(), off.data(), nullptr, [&](uint8_t* d, const uint8_t* s, int, bool) {
    // The kernel reports how many pixels it finished. With 21 columns and 16 done, the loop below
    // draws the last 5.
    const int done = (int)DRW_VecFtRow(d, s, (size_t)z.w, op, 0, vt);
    d += 3 * done;
    s += 4 * done;
    for (int c = done; c < z.w; ++c, d += 3, s += 4) {
      if (K == FT_KEY_ALPHA && s[3] == 0) continue;
      DRW_FtCopyPixel<K, T>(tone, d, s);
    }
  });
  return true;
}

template <int K, bool T>
void ZoomCopyT(const DrawContext* ctx, const ZoomWalk& z, int key, const uint8_t* const* tone, const int* levels) {
  // True means that every row is drawn; a second pass would blend the pixels again.
  if (ZoomCopyFastT<K, T>(ctx, z, tone, levels)) return;
  DRW_ZoomEach(z, [&](uint8_t* d, const uint8_t* s, int, int) {
    if constexpr (K == FT_KEY_COLOUR) {
      // The key is compared with the stored colour, before any tone.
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
  // Tables and levels follow the pixel's byte order of blue, green, red, while DRW_ToneIsNeutral
  // takes red first.
  const uint8_t* tone[3] = {g_ToneTable[tb], g_ToneTable[tg], g_ToneTable[tr]};
  const bool toned = !DRW_ToneIsNeutral(tr, tg, tb);
  const int levels[3] = {tb, tg, tr};
  // Key kind and tone fold into one number, so the pixel loops need not test either: kind 1 with a
  // tone gives 1 * 2 + 1 = 3.
  switch (DRW_FtKeyKind(ctx->key) * 2 + (toned ? 1 : 0)) {
    case 0: ZoomCopyT<FT_KEY_OPAQUE, false>(ctx, z, ctx->key, tone, levels); break;
    case 1: ZoomCopyT<FT_KEY_OPAQUE, true>(ctx, z, ctx->key, tone, levels); break;
    case 2: ZoomCopyT<FT_KEY_ALPHA, false>(ctx, z, ctx->key, tone, levels); break;
    case 3: ZoomCopyT<FT_KEY_ALPHA, true>(ctx, z, ctx->key, tone, levels); break;
    case 4: ZoomCopyT<FT_KEY_COLOUR, false>(ctx, z, ctx->key, tone, levels); break;
    default: ZoomCopyT<FT_KEY_COLOUR, true>(ctx, z, ctx->key, tone, levels); break;
  }
  return 1;
}
