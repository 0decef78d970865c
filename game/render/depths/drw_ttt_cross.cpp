// The overlap loops of the two-image family onto 32-bit targets.
#include <cstring>

#include "game/render/depths/drw_ttt.h"
#include "game/render/drw_blend.h"
#include "game/render/drw_ftt_walk.h"
#include "game/shell/sys_util.h"

namespace {

// PIX_PARTIAL arises only under the alpha key; with other keys a pixel is either absent or opaque.
enum { PIX_ABSENT = 0, PIX_PARTIAL = 1, PIX_OPAQUE = 2 };

// The fourth byte is left out, so a key above 0xFFFFFF matches no pixel.
inline uint32_t Low24(const uint8_t* s) { return (uint32_t)s[0] | ((uint32_t)s[1] << 8) | ((uint32_t)s[2] << 16); }
// A colour key hides a pixel whose low 24 bits equal it (a negative key
// other than -1 and -2 hides none).
inline bool Hidden(int key, const uint8_t* s) { return key >= 0 && Low24(s) == (uint32_t)key; }

inline int Classify(int key, const uint8_t* s) {
  if (key == DRW_KEY_OPAQUE) return PIX_OPAQUE;
  if (key == DRW_KEY_ALPHA) return s[3] == 0 ? PIX_ABSENT : s[3] == 255 ? PIX_OPAQUE : PIX_PARTIAL;
  return Hidden(key, s) ? PIX_ABSENT : PIX_OPAQUE;
}

// The chosen pixel of the dither and blind cross-fades.
inline void PutChosen(int key, uint8_t* d, const uint8_t* s) {
  if (key == DRW_KEY_ALPHA) {
    const int a = s[3];
    if (a == 0) return;
    if (a != 255) {
      const uint8_t* inv = g_AlphaMulTable[256 - a];
      // The source colour is already multiplied by its alpha, so only the target is scaled. The
      // sum goes through the saturating table because it can pass 255 when a colour byte exceeds
      // its alpha. The target's fourth byte stays.
      for (int i = 0; i < 3; ++i) d[i] = g_SatAddTable[s[i] + inv[d[i]]];
      return;
    }
  } else if (Hidden(key, s)) {
    return;
  }
  memcpy(d, s, 4);
}

}  // namespace

int DRW_DrawBMP_TTT_Cross(DrawContext* ctx) {
  const int level2 = DRW_LevelAlpha(ctx->level2);
  const int W = ctx->mode == DRW_MODE_ALPHA ? DRW_LevelAlpha(ctx->level) : 256;
  // Example: W 128 and level2 64 give p1 = 32 and p2 = 96, leaving 128 for the target. Both shifts
  // round down, and what they lose goes to the target: W 255 and level2 1 give 0 and 254, leaving
  // 2.
  const int p1 = (W * level2) >> 8, p2 = (W * (256 - level2)) >> 8;
  const uint8_t* m1 = g_AlphaMulTable[p1];
  const uint8_t* m2 = g_AlphaMulTable[p2];
  const int key = ctx->key;
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 4, 4, 4);
  if (key == DRW_KEY_OPAQUE) {
    // Both pixels take part everywhere: one target weight for the draw (the
    // three weights add up to 256, so the sum stays within 255).
    const uint8_t* md = g_AlphaMulTable[256 - p1 - p2];
    DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int) {
      for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(m1[s1[i]] + m2[s2[i]] + md[d[i]]);
    });
    return 1;
  }
  DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int) {
    const int k1 = Classify(key, s1), k2 = Classify(key, s2);
    if (k1 == PIX_ABSENT && k2 == PIX_ABSENT) return;
    // These are the weights taken from the target. An absent pixel takes none, so its share falls
    // to the target and not to the other picture: with p1 = p2 = 128 and only the first opaque,
    // the target keeps 128.
    const int c1 = k1 == PIX_OPAQUE ? p1 : k1 == PIX_PARTIAL ? g_AlphaMulTable[p1][s1[3]] : 0;
    const int c2 = k2 == PIX_OPAQUE ? p2 : k2 == PIX_PARTIAL ? g_AlphaMulTable[p2][s2[3]] : 0;
    const bool lone = (k1 == PIX_PARTIAL && k2 == PIX_ABSENT) || (k2 == PIX_PARTIAL && k1 == PIX_ABSENT);
    const uint8_t* md = g_AlphaMulTable[(lone ? 255 : 256) - c1 - c2];
    for (int i = 0; i < 3; ++i) {
      int v = md[d[i]];
      // Scaled by the full share p1, not by c1: the colour already holds its alpha, which c1 would
      // apply a second time.
      if (k1 != PIX_ABSENT) v += m1[s1[i]];
      if (k2 != PIX_ABSENT) v += m2[s2[i]];
      d[i] = g_SatAddTable[v];
    }
  });
  return 1;
}

int DRW_DrawBMP_TTT_CrossDither(DrawContext* ctx) {
  const int level2 = DRW_LevelAlpha(ctx->level2);
  const int key = ctx->key;
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 4, 4, 4);
  DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int c, int r) {
    const bool first = DRW_DitherCell(level2, c, r);
    // If the chosen pixel is hidden or fully transparent the target shows through; the other
    // picture is not tried.
    PutChosen(key, d, first ? s1 : s2);
  });
  return 1;
}

int DRW_DrawBMP_TTT_CrossBlind(DrawContext* ctx) {
  const int level2 = DRW_LevelAlpha(ctx->level2);
  const int n = ctx->h;
  // Example: 160 rows at level2 128 give g = 26 * 128 / 256 = 13, so band 0 takes its first 13
  // rows from the second picture and band 9 its first 4. At level2 256 g is 0 and only the first
  // picture is used; at 0 g is 26 and i0 covers all rows.
  const int g = ((n / 16) + 16) * (256 - level2) / 256;
  // Above i0 a band's count g - r / 16 is at least 16, so whole bands are the second picture's;
  // from i1 on it is zero or less.
  const int i0 = SYS_Clamp(0, (g - 15) * 16, n);
  const int i1 = SYS_Clamp(0, g * 16, n);
  const int key = ctx->key;
  TwoWalk wk;
  DRW_TwoWalkInit(&wk, ctx, 4, 4, 4);
  DRW_TwoEach(wk, [&](uint8_t* d, const uint8_t* s1, const uint8_t* s2, int, int r) {
    const bool second = r < i0 || (r < i1 && (r % 16) < g - r / 16);
    PutChosen(key, d, second ? s2 : s1);
  });
  return 1;
}
