// Family FT: Add, Dodge, Sub, HardLight and Nega.
#include "game/render/drw_ft.h"
#include "game/render/drw_ft_walk.h"

namespace {

// The source byte i of a pixel at partial alpha a before premultiplication,
// toned when the draw is toned.
template <bool T>
inline uint8_t FtColour(const FtWalk& wk, const uint8_t* s, int a, int i) {
  uint8_t v = DRW_Unpremul(a, s[i]);
  return T ? wk.toneRow[i][v] : v;
}

template <bool T>
inline uint8_t FtToned(const FtWalk& wk, const uint8_t* s, int i) {
  return T ? wk.toneRow[i][s[i]] : s[i];
}

struct FtAdd {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i)
          d[i] = T ? DRW_PremulAddToned(d[i], FtColour<true>(wk, s, a, i), a) : DRW_PremulAdd(d[i], s[i]);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendAdd(d[i], FtToned<T>(wk, s, i));
    });
  }
};

struct FtDodge {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i)
          d[i] = T ? DRW_PremulDodgeToned(d[i], FtColour<true>(wk, s, a, i), a) : DRW_PremulDodge(d[i], s[i]);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendDodge(d[i], FtToned<T>(wk, s, i));
    });
  }
};

struct FtSub {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i)
          d[i] = T ? DRW_PremulSubToned(d[i], FtColour<true>(wk, s, a, i), a) : DRW_PremulSub(d[i], s[i]);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendSub(d[i], FtToned<T>(wk, s, i));
    });
  }
};

struct FtHardLight {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i) d[i] = DRW_PremulHardLight(d[i], FtColour<T>(wk, s, a, i), a);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendHardLight(d[i], FtToned<T>(wk, s, i));
    });
  }
};

struct FtNega {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    DRW_FtEach<K>(wk, [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i) d[i] = DRW_PremulNega(d[i], FtColour<T>(wk, s, a, i), a);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = DRW_BlendNega(FtToned<T>(wk, s, i));
    });
  }
};

bool FtToneBlack(const DrawContext* ctx) { return ctx->toneR == 0 && ctx->toneG == 0 && ctx->toneB == 0; }

template <class L>
int FtRunLoop(DrawContext* ctx) {
  FtWalk wk;
  DRW_FtWalkInit(&wk, ctx);
  DRW_FtRun<L>(wk);
  return 1;
}

}  // namespace

int DRW_DrawBMP_FT_Add(DrawContext* ctx) { return FtToneBlack(ctx) ? 1 : FtRunLoop<FtAdd>(ctx); }
int DRW_DrawBMP_FT_Dodge(DrawContext* ctx) { return FtToneBlack(ctx) ? 1 : FtRunLoop<FtDodge>(ctx); }
int DRW_DrawBMP_FT_Sub(DrawContext* ctx) { return FtToneBlack(ctx) ? 1 : FtRunLoop<FtSub>(ctx); }
int DRW_DrawBMP_FT_HardLight(DrawContext* ctx) { return FtRunLoop<FtHardLight>(ctx); }
int DRW_DrawBMP_FT_Nega(DrawContext* ctx) { return FtRunLoop<FtNega>(ctx); }
