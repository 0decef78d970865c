// Family FT: Scatter, every source pixel thrown to a displaced target pixel.
#include "game/render/drw_ft.h"
#include "game/render/drw_ft_walk.h"

namespace {

template <int K, bool T>
void FtScatterRun(const FtWalk& wk) {
  const int level = wk.level;
  const int16_t* offs = g_ScatterTable[level];
  uint8_t* target = wk.dst - ((ptrdiff_t)wk.y * wk.targetW + wk.x) * 3;
  uint8_t m = 0;
  ptrdiff_t srow = wk.srcStart;
  for (int r = 0; r < wk.h; ++r, srow += wk.srcRow) {
    ptrdiff_t so = srow;
    for (int c = 0; c < wk.w; ++c, so += wk.srcStep) {
      const uint8_t* s = wk.src + so;
      // The red byte of the pixel one step further along the source row;
      // 0 when that lies outside the picture.
      ptrdiff_t next = so + wk.srcStep;
      uint8_t rNext = (next >= 0 && next < wk.srcSize) ? wk.src[next + 2] : 0;
      uint8_t m0 = m;
      if constexpr (K == FT_KEY_COLOUR) {
        if (DRW_Key24(s) == wk.key) continue;
      }
      int a = s[3];
      if (K == FT_KEY_ALPHA && a == 0) {
        m = (uint8_t)(m0 + 1 + rNext + c + r);
        continue;
      }
      int dx = offs[m];
      m = (uint8_t)(m + 1);
      int dy = offs[m];
      int X = wk.x + c + dx, Y = wk.y + r + dy;
      if (X >= 0 && X < wk.targetW && Y >= 0 && Y < wk.targetH) {
        uint8_t* d = target + ((ptrdiff_t)Y * wk.targetW + X) * 3;
        if (K == FT_KEY_ALPHA && a != 255) {
          for (int i = 0; i < 3; ++i) {
            if (T)
              d[i] = DRW_PremulScatterToned(d[i], wk.toneRow[i][DRW_Unpremul(a, s[i])], a, level);
            else
              d[i] = DRW_PremulScatter(d[i], s[i], a, level);
          }
        } else {
          for (int i = 0; i < 3; ++i) d[i] = DRW_BlendScatter(d[i], T ? wk.toneRow[i][s[i]] : s[i], level);
        }
      }
      if constexpr (K == FT_KEY_COLOUR)
        m = (uint8_t)(m0 + (T ? 1 : 2));
      else
        m = (uint8_t)(m0 + 2 + rNext + c + r);
    }
  }
}

struct FtScatter {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    FtScatterRun<K, T>(wk);
  }
};

}  // namespace

// Levels above 255 have no table row; they scatter as 255 does.
int DRW_DrawBMP_FT_Scatter(DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_FT_Copy(ctx);
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  wk.level = DRW_LevelSpread(ctx->level);
  DRW_FtRun<FtScatter>(wk);
  return 1;
}
