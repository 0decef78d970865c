// Family FT: Copy and the two patterned copies, Dither and Dissolve.
#include "game/render/drw_ft.h"
#include "game/render/drw_ft_fast.h"
#include "game/render/drw_ft_walk.h"
#include "game/render/prm.h"

namespace {

// Copies source pixels whole or through a pattern, with DRW_FtCopyPixel as the one pixel rule for
// all three loops. Dither and Dissolve only decide which pixels reach that rule; the rest keep the
// target. Their entry functions fall back to Copy at full level.
struct FtCopy {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    auto px = [&](uint8_t* d, const uint8_t* s, int, int) { DRW_FtCopyPixel<K, T>(wk.toneRow, d, s); };
    if (DRW_FtFast<K>(wk, DRW_FtFastOp<K, T>(DRW_VEC_FT_COPY, DRW_VEC_FT_COPY_A, DRW_VEC_FT_COPY_AT), px)) return;
    DRW_FtEach<K>(wk, px);
  }
};

// The dither pattern of a level as one flag byte per cell of a 4x4 group.
struct FtDither {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    uint8_t flags[4][4];
    // The 16 cells are worked out once per draw, so the pixel loop only looks them up.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) flags[r][c] = DRW_DitherCell(wk.level, c, r) ? 1 : 0;
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int c, int r) {
      // c and r count from the drawn block's corner, so the pattern moves with the block. Column 6
      // of row 5 reads flags[1][2].
      if (flags[r & 3][c & 3]) DRW_FtCopyPixel<K, T>(wk.toneRow, d, s);
    });
  }
};

struct FtDissolve {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    const int level = wk.level;
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int c, int r) {
      if (DRW_DissolveCell(level, c, r)) DRW_FtCopyPixel<K, T>(wk.toneRow, d, s);
    });
  }
};

}  // namespace

int DRW_DrawBMP_FT_Copy(DrawContext* ctx) {
  // A solid tone hides the source colour, so a rectangle fill is enough. Other keys may leave
  // pixels undrawn and need the walk.
  if (ctx->key == DRW_KEY_OPAQUE && DRW_ToneIsSolid(ctx->toneR, ctx->toneG, ctx->toneB))
    return PRM_DrawRect_F(static_cast<ImageF*>(ctx->dst), ctx->x, ctx->y, ctx->w, ctx->h, nullptr, ctx->toneR,
                          ctx->toneG, ctx->toneB, 0);
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  DRW_FtRun<FtCopy>(wk);
  return 1;
}

int DRW_DrawBMP_FT_Dither(DrawContext* ctx) {
  if (ctx->level == 0) return 1;
  // Levels above 255 copy every pixel the key lets through, so they never reach the pattern.
  if (ctx->level > 255) return DRW_DrawBMP_FT_Copy(ctx);
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  DRW_FtRun<FtDither>(wk);
  return 1;
}

int DRW_DrawBMP_FT_Dissolve(DrawContext* ctx) {
  if (ctx->level == 0) return 1;
  if (ctx->level > 255) return DRW_DrawBMP_FT_Copy(ctx);
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  DRW_FtRun<FtDissolve>(wk);
  return 1;
}
