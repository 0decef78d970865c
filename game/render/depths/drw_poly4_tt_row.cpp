// The rows and span loops of the quad family of 32-bit pictures onto 32-bit
// targets.
#include <cstring>

#include "game/render/depths/drw_poly4_tt.h"
#include "game/render/drw_blend.h"

namespace {

// Puts the first byte lowest, so key 0x00332211 matches the bytes 11 22 33 00 whatever the
// machine's byte order or the pointer's alignment.
inline uint32_t Word(const uint8_t* s) {
  return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16) | ((uint32_t)s[3] << 24);
}

// The source word of texel i, or null when the key hides it.
inline const uint8_t* Texel(const ImageT* src, int64_t i, int key) {
  const uint8_t* s = src->pixels + i * 4;
  // The cast lets a negative key compare as a word: -2 hides the bytes FE FF FF FF. The opaque key
  // is excluded first, or it would be compared as a colour too.
  return key != DRW_KEY_OPAQUE && Word(s) == (uint32_t)key ? nullptr : s;
}

inline void Store(uint8_t* d, const uint8_t* s, const Poly4Tone& t) {
  if (t.toned)
    d[0] = t.t[0][s[0]], d[1] = t.t[1][s[1]], d[2] = t.t[2][s[2]], d[3] = 0;
  else
    memcpy(d, s, 4);
}

// rule(d, v) on the colour bytes, v the (toned) source byte.
template <class Rule>
int Bytes(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& t, Rule rule) {
  DRW_Poly4Run<4>(row, w, src->width, src->height, [&](uint8_t* d, int64_t i, int) {
    const uint8_t* s = Texel(src, i, key);
    // Leaves the lambda only: this pixel keeps its old bytes and the run goes on to the next.
    if (!s) return;
    // The key was tested on the raw word, so a tone that happens to yield the key colour hides
    // nothing.
    for (int c = 0; c < 3; c++) d[c] = rule(d[c], t.toned ? t.t[c][s[c]] : s[c]);
  });
  return 1;
}

}  // namespace

int DRW_DrawPOLY4_TT_Copy(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone) {
  DRW_Poly4Run<4>(row, w, src->width, src->height, [&](uint8_t* d, int64_t i, int) {
    if (const uint8_t* s = Texel(src, i, key)) Store(d, s, tone);
  });
  return 1;
}

int DRW_DrawPOLY4_TT_Alpha(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone, int level) {
  // Converted once per row and captured by value, so the rule run on each colour byte does no
  // level work.
  const int L = DRW_LevelAlpha(level);
  return Bytes(row, src, w, key, tone, [L](uint8_t d, uint8_t v) { return DRW_BlendAlpha(d, v, L); });
}

int DRW_DrawPOLY4_TT_Add(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone) {
  return Bytes(row, src, w, key, tone, DRW_BlendAdd);
}

int DRW_DrawPOLY4_TT_Sub(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone) {
  return Bytes(row, src, w, key, tone, DRW_BlendSub);
}

int DRW_DrawPOLY4_TT_HardLight(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone) {
  return Bytes(row, src, w, key, tone, DRW_BlendHardLight);
}

int DRW_DrawPOLY4_TT_Dither(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone, int level,
                            int y) {
  DRW_Poly4Run<4>(row, w, src->width, src->height, [&](uint8_t* d, int64_t i, int X) {
    // Tested before the texel is read, so cells the pattern rejects cost no source access. The row
    // number has to be passed in because the row pointer does not tell it.
    if (!DRW_Poly4DitherAt(level, X, y)) return;
    if (const uint8_t* s = Texel(src, i, key)) Store(d, s, tone);
  });
  return 1;
}

void DRW_DrawPOLY4_TT_Row(uint8_t* row, int y, const ImageT* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, const Poly4Tone& tone, int mode, int level) {
  // Without this return both modes would reach the default case below and be drawn as copies.
  if (mode == DRW_MODE_NEGA || mode == DRW_MODE_MONO) return;  // no loop for these
  Poly4Row w;
  // The stepping is usable only after a successful setup; on failure w may be unset, so no loop
  // may run.
  if (!DRW_Poly4RowSetup(left, right, clip, &w)) return;
  switch (mode) {
    case DRW_MODE_ADD: DRW_DrawPOLY4_TT_Add(row, src, w, key, tone); break;
    case DRW_MODE_SUB: DRW_DrawPOLY4_TT_Sub(row, src, w, key, tone); break;
    case DRW_MODE_HARDLIGHT: DRW_DrawPOLY4_TT_HardLight(row, src, w, key, tone); break;
    case DRW_MODE_ALPHA: DRW_DrawPOLY4_TT_Alpha(row, src, w, key, tone, level); break;
    case DRW_MODE_DITHER: DRW_DrawPOLY4_TT_Dither(row, src, w, key, tone, level, y); break;
    // Modes without a case of their own are copied, and the level plays no part.
    default: DRW_DrawPOLY4_TT_Copy(row, src, w, key, tone); break;
  }
}
