// The blend modes of the 32-bit image-to-image family: the rules for a
// premultiplied source on bytes 0 to 2 of the target; byte 3 keeps its
// value except in the opaque Nega, which writes the complement of the
// whole (toned) word.
#include "game/render/drw_tt.h"
#include "game/render/drw_tt_walk.h"

namespace {

// plain(dc, sc, s, c): the rule of an opaque pixel on byte c (sc toned);
// partial(dc, s, a, c): the rule of a pixel of partial alpha (key -2).
template <class Plain, class Partial>
void Blend(const DrawContext* ctx, Plain plain, Partial partial) {
  // Read once per draw and shared by each pixel; the partial rules receive it too, to learn
  // whether to tone.
  const TtPix p = DRW_TtPixOf(ctx);
  DRW_TtEach(ctx, [&](uint8_t* d, const uint8_t* s, int, int) {
    if (DRW_TtHidden(p, s)) return;
    // Alpha matters only with the alpha key. Under the other keys a source pixel of alpha 0 takes
    // the plain rule like an opaque one.
    if (p.keyKind == TT_KEY_ALPHA && s[3] != 255) {
      // Leaving here keeps alpha 0 away from the partial rules, which may have to divide by alpha.
      if (s[3] == 0) return;
      for (int c = 0; c < 3; c++) d[c] = partial(d[c], s, (int)s[3], c, p);
      return;
    }
    // The rule gets both the toned byte and the raw pixel, because Mono needs all three raw
    // colours at once.
    for (int c = 0; c < 3; c++) d[c] = plain(d[c], p.toned ? p.tone[c][s[c]] : s[c], s, c);
  });
}

// The colour of a partial pixel before premultiplication, toned or not.
inline uint8_t Colour(const TtPix& p, const uint8_t* s, int a, int c) {
  // A tone applies to the real colour, not to one already darkened by alpha: a stored 64 at alpha
  // 128 stands for roughly 128, and toning the 64 directly would give a different result.
  const uint8_t v = DRW_Unpremul(a, s[c]);
  return p.toned ? p.tone[c][v] : v;
}

}  // namespace

int DRW_DrawBMP_TT_Add(const DrawContext* ctx) {
  Blend(ctx, [](uint8_t d, uint8_t v, const uint8_t*, int) { return DRW_BlendAdd(d, v); },
        [](uint8_t d, const uint8_t* s, int a, int c, const TtPix& p) {
          // Untoned, the stored byte is already weighted by alpha and is used directly, without
          // the rounding of a division. Toned, the colour is recovered first, so the helper also
          // needs alpha to weight it again.
          return p.toned ? DRW_PremulAddToned(d, Colour(p, s, a, c), a) : DRW_PremulAdd(d, s[c]);
        });
  return 1;
}

int DRW_DrawBMP_TT_Dodge(const DrawContext* ctx) {
  Blend(ctx, [](uint8_t d, uint8_t v, const uint8_t*, int) { return DRW_BlendDodge(d, v); },
        [](uint8_t d, const uint8_t* s, int a, int c, const TtPix& p) {
          return p.toned ? DRW_PremulDodgeToned(d, Colour(p, s, a, c), a) : DRW_PremulDodge(d, s[c]);
        });
  return 1;
}

int DRW_DrawBMP_TT_Sub(const DrawContext* ctx) {
  Blend(ctx, [](uint8_t d, uint8_t v, const uint8_t*, int) { return DRW_BlendSub(d, v); },
        [](uint8_t d, const uint8_t* s, int a, int c, const TtPix& p) {
          return p.toned ? DRW_PremulSubToned(d, Colour(p, s, a, c), a) : DRW_PremulSub(d, s[c]);
        });
  return 1;
}

int DRW_DrawBMP_TT_HardLight(const DrawContext* ctx) {
  Blend(ctx, [](uint8_t d, uint8_t v, const uint8_t*, int) { return DRW_BlendHardLight(d, v); },
        [](uint8_t d, const uint8_t* s, int a, int c, const TtPix& p) {
          // There is one helper for both cases, so the colour is recovered from its alpha even
          // when no tone applies.
          return DRW_PremulHardLight(d, Colour(p, s, a, c), a);
        });
  return 1;
}

// Has its own loop instead of Blend because the opaque case also writes byte 3, which Blend leaves
// alone.
int DRW_DrawBMP_TT_Nega(const DrawContext* ctx) {
  const TtPix p = DRW_TtPixOf(ctx);
  DRW_TtEach(ctx, [&p](uint8_t* d, const uint8_t* s, int, int) {
    if (DRW_TtHidden(p, s)) return;
    const int a = s[3];
    if (p.keyKind == TT_KEY_ALPHA && a != 255) {
      if (a == 0) return;
      for (int c = 0; c < 3; c++) d[c] = DRW_PremulNega(d[c], Colour(p, s, a, c), a);
      return;
    }
    if (p.toned) {
      for (int c = 0; c < 3; c++) d[c] = (uint8_t)(255 - p.tone[c][s[c]]);
      // The branches leave different alpha: for a source alpha of 255 the toned one stores 255,
      // the untoned one 255 - 255 = 0.
      d[3] = 255;
    } else {
      for (int c = 0; c < 4; c++) d[c] = (uint8_t)(255 - s[c]);
    }
  });
  return 1;
}

int DRW_DrawBMP_TT_Alpha(const DrawContext* ctx) {
  // The end levels are tested again after the conversion, since the dispatcher compared only the
  // raw level.
  const int level = DRW_LevelAlpha(ctx->level);
  if (level == 0) return 1;
  if (level == 256) return DRW_DrawBMP_TT_Copy(ctx);
  Blend(ctx, [level](uint8_t d, uint8_t v, const uint8_t*, int) { return DRW_BlendAlpha(d, v, level); },
        [level](uint8_t d, const uint8_t* s, int a, int c, const TtPix& p) {
          return p.toned ? DRW_PremulAlphaToned(d, Colour(p, s, a, c), a, level) : DRW_PremulAlpha(d, s[c], a, level);
        });
  return 1;
}

int DRW_DrawBMP_TT_Mono(const DrawContext* ctx) {
  const int level = DRW_LevelAlpha(ctx->level);
  // Full level is a plain Copy. There is no early exit at 0 as in Alpha: Mono still writes its
  // pixels there.
  if (level == 256) return DRW_DrawBMP_TT_Copy(ctx);
  // Ordered B, G, R to match bytes 0 to 2, so the byte index c also selects the tone.
  const int tones[3] = {DRW_ToneLevel(ctx->toneB), DRW_ToneLevel(ctx->toneG), DRW_ToneLevel(ctx->toneR)};
  Blend(ctx,
        [level, &tones](uint8_t, uint8_t, const uint8_t* s, int c) {
          // Grey comes from the raw colours and the tone follows the mix, so the toned byte Blend
          // offers is ignored. The table is applied even to untoned draws, where a level of 128
          // returns m unchanged.
          const uint8_t m = DRW_BlendMono(s[c], DRW_MonoGrey(s[0], s[1], s[2]), level);
          return g_ToneTable[tones[c]][m];
        },
        [level, &tones](uint8_t d, const uint8_t* s, int a, int c, const TtPix& p) {
          // The mix works on the stored, alpha-weighted bytes without recovering the colour; when
          // toned, the helper gets the tone level and alpha along with it.
          const uint8_t m = DRW_BlendMono(s[c], DRW_MonoGrey(s[0], s[1], s[2]), level);
          return p.toned ? DRW_PremulMonoToned(d, m, a, tones[c]) : DRW_PremulMono(d, m, a);
        });
  return 1;
}
