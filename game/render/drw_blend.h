// Per-channel blend rules onto 24-bit targets, shared by every drawing
// family. Each rule works on one colour byte: d is the target byte before
// the draw, s the (toned) source byte, and the result is the byte written.
// Every rule is a few lookups in the renderer's tables; none multiplies or
// divides per pixel.
//
// Levels: the level-weighted rules (Alpha, Mono, Scatter and the rules for
// premultiplied sources) read rows L and 256 - L of g_AlphaMulTable, so
// callers bring the level into 0..256 first (DRW_LevelAlpha); Dissolve and
// Scatter read 64 mask planes and 256 scatter rows, so their levels are
// brought into 0..255 (DRW_LevelSpread).
#pragma once
#include <cstdint>

#include "game/render/render.h"

// ---- levels -------------------------------------------------------------------

// A level of the level-weighted modes, limited to 0..256.
inline int DRW_LevelAlpha(int level) { return level < 0 ? 0 : (level > 256 ? 256 : level); }
// A level of Dissolve or Scatter, limited to 0..255.
inline int DRW_LevelSpread(int level) { return level < 0 ? 0 : (level > 255 ? 255 : level); }

// ---- tone -----------------------------------------------------------------------

// A tone of (128, 128, 128) changes nothing.
inline bool DRW_ToneIsNeutral(int r, int g, int b) { return r == 128 && g == 128 && b == 128; }
// Every channel 0 or 255: the Copy loops fill such a draw with the colour.
inline bool DRW_ToneIsSolid(int r, int g, int b) {
  return (r == 0 || r == 255) && (g == 0 || g == 255) && (b == 0 || b == 255);
}
// A tone level limited to 0..255.
inline int DRW_ToneLevel(int level) { return level < 0 ? 0 : (level > 255 ? 255 : level); }
// The source byte v toned with level (0..255).
inline uint8_t DRW_Tone(int level, uint8_t v) { return g_ToneTable[level][v]; }

// ---- rules for sources without alpha ------------------------------------------------

inline uint8_t DRW_BlendAdd(uint8_t d, uint8_t s) { return g_SatAddTable[d + s]; }
inline uint8_t DRW_BlendDodge(uint8_t d, uint8_t s) { return g_DodgeTable[d][s]; }
inline uint8_t DRW_BlendSub(uint8_t d, uint8_t s) { return g_ClampLowTable[(int)d - (int)s]; }
// The source value is the tone level applied to the target.
inline uint8_t DRW_BlendHardLight(uint8_t d, uint8_t s) { return g_ToneTable[s][d]; }
// The target value is the tone level applied to the source.
inline uint8_t DRW_BlendOverlay(uint8_t d, uint8_t s) { return g_ToneTable[d][s]; }
inline uint8_t DRW_BlendLighten(uint8_t d, uint8_t s) { return d > s ? d : s; }
inline uint8_t DRW_BlendDarken(uint8_t d, uint8_t s) { return d < s ? d : s; }
inline uint8_t DRW_BlendNega(uint8_t s) { return (uint8_t)(255 - s); }
// Alpha at level 0..256: two separately floored products.
inline uint8_t DRW_BlendAlpha(uint8_t d, uint8_t s, int level) {
  return (uint8_t)(g_AlphaMulTable[level][s] + g_AlphaMulTable[256 - level][d]);
}
// The grey of Mono, from the untoned source pixel.
inline uint8_t DRW_MonoGrey(uint8_t b, uint8_t g, uint8_t r) { return (uint8_t)((b + 2 * g + r) >> 2); }
// Mono at level 0..256 (share of the colour): grey y against the untoned
// source byte s; the result is then toned by the caller.
inline uint8_t DRW_BlendMono(uint8_t s, uint8_t y, int level) {
  return (uint8_t)(g_AlphaMulTable[256 - level][y] + g_AlphaMulTable[level][s]);
}
// The blend of a scattered pixel at its target, level 1..255.
inline uint8_t DRW_BlendScatter(uint8_t d, uint8_t s, int level) {
  return (uint8_t)(g_AlphaMulTable[256 - level][s] + g_AlphaMulTable[level][d]);
}

// Dither: whether cell (c, r) of the rectangle (counted from its clipped
// top-left corner) is drawn with the pattern of the level (0..255).
inline bool DRW_DitherCell(int level, int c, int r) {
  uint32_t row = ((uint32_t)g_DitherMasks[level >> 4] >> (12 - 4 * (r & 3))) & 15;
  uint32_t flags = g_NibbleBytes[row];
  return ((flags >> (8 * (c & 3))) & 0xFF) != 0;
}
// Dissolve: whether cell (c, r) is drawn at level 0..255.
inline bool DRW_DissolveCell(int level, int c, int r) { return g_DissolveMasks[level >> 2][r & 63][c & 63] != 0; }

// ---- rules for premultiplied sources with 0 < a < 255 (key -2) -----------------------
// s is the stored (premultiplied) byte; v2 = T[tone][P[a][s]], the toned
// colour before premultiplication. At a = 0 the pixel is skipped, at
// a = 255 the rules above apply unchanged. These are the only over rules of
// premultiplied pixels: every family (FT, the two-image edges, the zoom
// copy) uses them. Every over sum saturates at 255: the sums of a stored
// byte saturate through g_SatAddTable (a colour above its alpha, from a
// picture that was never premultiplied, would otherwise wrap), and the
// toned sums, premultiplied again through A[a][.] and A[255 - a][.], stay
// below 255 by construction.

// The colour before premultiplication.
inline uint8_t DRW_Unpremul(int a, uint8_t s) { return g_UnpremulTable[a][s]; }
// The colour of a toned premultiplied pixel, premultiplied again.
inline uint8_t DRW_Premul(int a, uint8_t v) { return g_AlphaMulTable[a][v]; }

// Copy (and the drawn pixels of Dither and Dissolve): s + A[255 - a][d].
inline uint8_t DRW_PremulCopy(uint8_t d, uint8_t s, int a) { return g_SatAddTable[s + g_AlphaMulTable[255 - a][d]]; }
inline uint8_t DRW_PremulCopyToned(uint8_t d, uint8_t v2, int a) {
  return (uint8_t)(g_AlphaMulTable[a][v2] + g_AlphaMulTable[255 - a][d]);
}
// Alpha at level 1..255.
inline uint8_t DRW_PremulAlpha(uint8_t d, uint8_t s, int a, int level) {
  int t = g_AlphaMulTable[level][a];
  return g_SatAddTable[g_AlphaMulTable[level][s] + g_AlphaMulTable[255 - t][d]];
}
inline uint8_t DRW_PremulAlphaToned(uint8_t d, uint8_t v2, int a, int level) {
  int t = g_AlphaMulTable[level][a];
  return (uint8_t)(g_AlphaMulTable[t][v2] + g_AlphaMulTable[255 - t][d]);
}
inline uint8_t DRW_PremulAdd(uint8_t d, uint8_t s) { return g_SatAddTable[d + s]; }
inline uint8_t DRW_PremulAddToned(uint8_t d, uint8_t v2, int a) { return g_SatAddTable[d + g_AlphaMulTable[a][v2]]; }
inline uint8_t DRW_PremulDodge(uint8_t d, uint8_t s) { return g_DodgeTable[d][s]; }
inline uint8_t DRW_PremulDodgeToned(uint8_t d, uint8_t v2, int a) { return g_DodgeTable[d][g_AlphaMulTable[a][v2]]; }
inline uint8_t DRW_PremulSub(uint8_t d, uint8_t s) { return g_ClampLowTable[(int)d - (int)s]; }
inline uint8_t DRW_PremulSubToned(uint8_t d, uint8_t v2, int a) {
  return g_ClampLowTable[(int)d - (int)g_AlphaMulTable[a][v2]];
}
// HardLight: the level runs from 128 (no change) at a = 0 toward the colour
// at full alpha. v is the unpremultiplied colour (toned or not).
inline uint8_t DRW_PremulHardLight(uint8_t d, uint8_t v, int a) {
  int lv = g_AlphaMulTable[a][v] + ((256 - a) >> 1);
  return g_ToneTable[lv][d];
}
// Nega of the unpremultiplied colour v (toned or not).
inline uint8_t DRW_PremulNega(uint8_t d, uint8_t v, int a) {
  return (uint8_t)(g_AlphaMulTable[a][255 - v] + g_AlphaMulTable[255 - a][d]);
}
// Mono: m = DRW_BlendMono of the stored bytes.
inline uint8_t DRW_PremulMono(uint8_t d, uint8_t m, int a) { return g_SatAddTable[m + g_AlphaMulTable[255 - a][d]]; }
inline uint8_t DRW_PremulMonoToned(uint8_t d, uint8_t m, int a, int tone) {
  return (uint8_t)(g_AlphaMulTable[a][g_ToneTable[tone][g_UnpremulTable[a][m]]] + g_AlphaMulTable[255 - a][d]);
}
// Scatter at level 1..255, at the target pixel.
inline uint8_t DRW_PremulScatter(uint8_t d, uint8_t s, int a, int level) {
  int h = g_AlphaMulTable[256 - level][a];
  return g_SatAddTable[g_AlphaMulTable[256 - level][s] + g_AlphaMulTable[255 - h][d]];
}
inline uint8_t DRW_PremulScatterToned(uint8_t d, uint8_t v2, int a, int level) {
  int h = g_AlphaMulTable[256 - level][a];
  return (uint8_t)(g_AlphaMulTable[h][v2] + g_AlphaMulTable[255 - h][d]);
}
