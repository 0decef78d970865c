// The quad loops of a 24-bit source, one per mode: the source colour S'
// toned by R, G, B (when the tone is not neutral), a texel equal to the key
// left out.
#include <cstdint>

#include "game/render/drw_blend.h"
#include "game/render/drw_poly4_row.h"

namespace {

// Texel i's toned colour (B, G, R); false for a keyed texel.
struct FFTexel {
  const uint8_t* px;
  // Compared with the untoned source bytes, so a tone never changes which texels are left out.
  int key;
  bool toned;
  // Rows of g_ToneTable picked once per row of the quad; they are read only when toned is set.
  const uint8_t *tb, *tg, *tr;
  FFTexel(const ImageF* src, int key, int toneR, int toneG, int toneB)
      : px(src->pixels), key(key), toned(!DRW_ToneIsNeutral(toneR, toneG, toneB)),
        tb(g_ToneTable[DRW_ToneLevel(toneB)]), tg(g_ToneTable[DRW_ToneLevel(toneG)]),
        tr(g_ToneTable[DRW_ToneLevel(toneR)]) {}
  // On false c stays unwritten, so callers must test the result before using it.
  bool operator()(int64_t i, uint8_t* c) const {
    const uint8_t* s = px + i * 3;
    // Bytes 0x10, 0x20, 0x30 form 0x302010. The sum lies within 0..0xFFFFFF, so a negative key
    // matches no texel.
    if (key != DRW_KEY_OPAQUE && (int64_t)(s[0] | (s[1] << 8) | (s[2] << 16)) == (int64_t)key) return false;
    if (toned)
      c[0] = tb[s[0]], c[1] = tg[s[1]], c[2] = tr[s[2]];
    else
      c[0] = s[0], c[1] = s[1], c[2] = s[2];
    return true;
  }
};

// Each drawn pixel's bytes through rule(D, S').
template <class Rule>
void ff_Blend(uint8_t* row, const ImageF* src, Poly4Row& w, const FFTexel& texel, Rule rule) {
  // The run advances w in place; the loops below take their Poly4Row by value, so the caller's
  // start values survive.
  DRW_Poly4Run<3>(row, w, src->width, src->height, [&](uint8_t* d, int64_t i, int) {
    uint8_t c[3];
    if (!texel(i, c)) return;
    d[0] = rule(d[0], c[0]);
    d[1] = rule(d[1], c[1]);
    d[2] = rule(d[2], c[2]);
  });
}

}  // namespace

void DRW_DrawPOLY4_FF_Copy(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB) {
  ff_Blend(row, src, w, FFTexel(src, key, toneR, toneG, toneB), [](uint8_t, uint8_t s) { return s; });
}

void DRW_DrawPOLY4_FF_Add(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB) {
  ff_Blend(row, src, w, FFTexel(src, key, toneR, toneG, toneB), DRW_BlendAdd);
}

void DRW_DrawPOLY4_FF_Sub(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB) {
  ff_Blend(row, src, w, FFTexel(src, key, toneR, toneG, toneB), DRW_BlendSub);
}

void DRW_DrawPOLY4_FF_HardLight(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG,
                                int toneB) {
  // The toned source byte picks the table row and the target byte the column; swapping them would
  // change the rule.
  ff_Blend(row, src, w, FFTexel(src, key, toneR, toneG, toneB),
           [](uint8_t d, uint8_t s) { return g_ToneTable[s][d]; });
}

void DRW_DrawPOLY4_FF_Alpha(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB,
                            int level) {
  const int L = DRW_LevelAlpha(level);
  // Nothing has scaled the source by the level beforehand, so the rule weighs both bytes itself.
  ff_Blend(row, src, w, FFTexel(src, key, toneR, toneG, toneB),
           [L](uint8_t d, uint8_t s) { return DRW_BlendAlpha(d, s, L); });
}

void DRW_DrawPOLY4_FF_Dither(uint8_t* row, const ImageF* src, Poly4Row w, int key, int toneR, int toneG, int toneB,
                             int level, int y) {
  const FFTexel texel(src, key, toneR, toneG, toneB);
  // Runs directly rather than through ff_Blend, whose rule gets no column. At X = 5, y = 2 the
  // pattern bit is 15 - 8 - 1 = 6.
  DRW_Poly4Run<3>(row, w, src->width, src->height, [&](uint8_t* d, int64_t i, int X) {
    uint8_t c[3];
    // A cell that is off skips the texel read, yet the run still steps u and v.
    if (DRW_Poly4DitherAt(level, X, y) && texel(i, c)) d[0] = c[0], d[1] = c[1], d[2] = c[2];
  });
}
