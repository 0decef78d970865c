// Family FT: Alpha (opacity by level) and Mono (share of colour against grey).
#include "game/render/drw_ft.h"
#include "game/render/drw_ft_fast.h"
#include "game/render/drw_ft_walk.h"

namespace {

// Mixes pixels by level, with one rule against the target and one against the pixel's own grey.
// The entry functions hand full levels to Copy, fill an FtWalk and let DRW_FtRun pick the Run
// instance for key K and tone T. Alpha offers its rule to the vector path first, while Mono has
// only the pixel walk.
struct FtAlpha {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    const int level = wk.level;
    auto px = [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      // Stored colour is premultiplied, so a tone row can be indexed only after DRW_Unpremul.
      // Alpha 0 never gets here, because the walk skips it.
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i) {
          if (T)
            d[i] = DRW_PremulAlphaToned(d[i], wk.toneRow[i][DRW_Unpremul(a, s[i])], a, level);
          else
            d[i] = DRW_PremulAlpha(d[i], s[i], a, level);
        }
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAlpha(d[i], T ? wk.toneRow[i][s[i]] : s[i], level);
    };
    // False means nothing was drawn, so the full walk below cannot blend a pixel twice.
    if (DRW_FtFast<K>(wk, DRW_FtFastOp<K, T>(DRW_VEC_FT_ALPHA, DRW_VEC_FT_ALPHA_A, DRW_VEC_FT_ALPHA_AT), px)) return;
    DRW_FtEach<K>(wk, px);
  }
};

struct FtMono {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    const int level = wk.level;
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int, int) {
      uint8_t y = DRW_MonoGrey(s[0], s[1], s[2]);
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i) {
          uint8_t m = DRW_BlendMono(s[i], y, level);
          d[i] = T ? DRW_PremulMonoToned(d[i], m, a, wk.tone[i]) : DRW_PremulMono(d[i], m, a);
        }
        return;
      }
      for (int i = 0; i < 3; ++i) {
        // Toning follows the grey mix: the row is indexed by m, not by the source byte.
        uint8_t m = DRW_BlendMono(s[i], y, level);
        d[i] = T ? wk.toneRow[i][m] : m;
      }
    });
  }
};

}  // namespace

int DRW_DrawBMP_FT_Alpha(DrawContext* ctx) {
  // DRW_DrawBMP_FTT calls this loop directly for its edge parts, so the dispatcher's level
  // shortcuts are needed here too.
  if (ctx->level == 0) return 1;
  if (ctx->level >= 256) return DRW_DrawBMP_FT_Copy(ctx);
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  DRW_FtRun<FtAlpha>(wk);
  return 1;
}

// Levels above 256 have no table rows; they keep the full colour, as 256 does.
int DRW_DrawBMP_FT_Mono(DrawContext* ctx) {
  if (ctx->level >= 256) return DRW_DrawBMP_FT_Copy(ctx);
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  DRW_FtRun<FtMono>(wk);
  return 1;
}
