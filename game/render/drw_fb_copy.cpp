// Family FB: Copy, Alpha, Add and Dither, the loops that read the alpha plane
// or fall back to Copy.
#include "game/render/drw_blend.h"
#include "game/render/drw_fb.h"
#include "game/render/drw_fb_walk.h"

namespace {

// Draws palette pixels by replacing, adding, mixing by level or thinning through a pattern. An
// entry first fills an FbWalk, then the key kind selects the loop. Copy, Add and Dither go through
// DRW_FbRun, while Alpha calls DRW_FbEach itself because its body also needs the source's own
// palette.
struct FbCopy {
  template <int K>
  static void Run(const FbWalk& wk) {
    DRW_FbEach<K>(wk, [&](uint8_t* d, const uint8_t* c, int a, ptrdiff_t, int, int) {
      // The walk has already skipped alpha 0, and 255 takes the plain store below. At alpha 64 the
      // source byte is looked up in row 64 and the target byte in row 191.
      if (K == FB_KEY_ALPHA && a != 255) {
        const uint8_t* ms = g_AlphaMulTable[a];
        const uint8_t* md = g_AlphaMulTable[255 - a];
        for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(ms[c[i]] + md[d[i]]);
        return;
      }
      d[0] = c[0];
      d[1] = c[1];
      d[2] = c[2];
    });
  }
};

struct FbAdd {
  template <int K>
  static void Run(const FbWalk& wk) {
    DRW_FbEach<K>(wk, [&](uint8_t* d, const uint8_t* c, int a, ptrdiff_t, int, int) {
      if (K == FB_KEY_ALPHA && a != 255) {
        // Opacity weakens only the added colour; the target goes into the sum at full strength.
        for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAdd(d[i], g_AlphaMulTable[a][c[i]]);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAdd(d[i], c[i]);
    });
  }
};

struct FbDither {
  template <int K>
  static void Run(const FbWalk& wk) {
    DRW_FbEach<K>(wk, [&](uint8_t* d, const uint8_t* c, int, ptrdiff_t, int col, int row) {
      // The cell is counted from the corner of the drawn block, so the pattern moves with the
      // block.
      if (!DRW_DitherCell(wk.level, col, row)) return;
      d[0] = c[0];
      d[1] = c[1];
      d[2] = c[2];
    });
  }
};

}  // namespace

int DRW_DrawBMP_FB_Copy(DrawContext* ctx, const ImageB* work) {
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  DRW_FbRun<FbCopy>(wk, DRW_FbKeyKind(ctx->key, work, true, true));
  return 1;
}

// Onto 32-bit targets the add reads no alpha plane (-2 and -4 then match
// nothing).
int DRW_DrawBMP_FB_Add(DrawContext* ctx, const ImageB* work) {
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  const bool planes = ctx->dstFmt != IMG_FMT_T;
  DRW_FbRun<FbAdd>(wk, DRW_FbKeyKind(ctx->key, work, planes, planes));
  return 1;
}

int DRW_DrawBMP_FB_Dither(DrawContext* ctx, const ImageB* work) {
  if (ctx->level == 0) return 1;
  if (ctx->level >= 256) return DRW_DrawBMP_FB_Copy(ctx, work);
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  DRW_FbRun<FbDither>(wk, DRW_FbKeyKind(ctx->key, work, false, false));
  return 1;
}

// The working palette is already scaled to the level (c' = c * (level >> 1)
// >> 7); partly transparent pixels take the source's own colour.
int DRW_DrawBMP_FB_Alpha(DrawContext* ctx, const ImageB* work, const uint32_t* ownPalette) {
  const int level = ctx->level;
  if (level == 0) return 1;
  if (level >= 256) return DRW_DrawBMP_FB_Copy(ctx, work);
  FbWalk wk;
  DRW_FbWalkInit(&wk, ctx, work);
  // Row for the target's share only, since the palette already holds the source's share: level 64
  // gives row 192.
  const uint8_t* inv = g_AlphaMulTable[256 - level];
  const int kind = DRW_FbKeyKind(ctx->key, work, true, false);
  if (kind == FB_KEY_ALPHA) {
    DRW_FbEach<FB_KEY_ALPHA>(wk, [&](uint8_t* d, const uint8_t* c, int a, ptrdiff_t o, int, int) {
      if (a == 255) {
        for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(c[i] + inv[d[i]]);
        return;
      }
      // The pixel's opacity is first reduced by the level, then weighs source against target. The
      // colour must come from ownPalette, as c is already scaled and would have the level applied
      // twice.
      int a2 = g_AlphaMulTable[level][a];
      const uint8_t* c0 = reinterpret_cast<const uint8_t*>(&ownPalette[wk.idx[o]]);
      for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(g_AlphaMulTable[a2][c0[i]] + g_AlphaMulTable[255 - a2][d[i]]);
    });
    return 1;
  }
  auto px = [&](uint8_t* d, const uint8_t* c, int, ptrdiff_t, int, int) {
    for (int i = 0; i < 3; ++i) d[i] = (uint8_t)(c[i] + inv[d[i]]);
  };
  // Half is not requested above, so key -4 arrives here as opaque.
  if (kind == FB_KEY_INDEX)
    DRW_FbEach<FB_KEY_INDEX>(wk, px);
  else
    DRW_FbEach<FB_KEY_OPAQUE>(wk, px);
  return 1;
}
