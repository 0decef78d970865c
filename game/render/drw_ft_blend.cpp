// Family FT: Add, Dodge, Sub, HardLight and Nega.
#include "game/render/drw_ft.h"
#include "game/render/drw_ft_fast.h"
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

// Add, Dodge and Sub: the plain rule on the (toned) stored colour, and at
// partial alpha the premultiplied rule on the stored byte or, toned, on the
// toned colour premultiplied again. R names the three rules.
template <class R>
struct FtSumLoop {
  template <int K, bool T>
  static void Run(const FtWalk& wk) {
    auto px = [&](uint8_t* d, const uint8_t* s, int, int) {
      int a = s[3];
      if (K == FT_KEY_ALPHA && a != 255) {
        for (int i = 0; i < 3; ++i)
          d[i] = T ? R::Toned(d[i], FtColour<true>(wk, s, a, i), a) : R::Stored(d[i], s[i]);
        return;
      }
      for (int i = 0; i < 3; ++i) d[i] = R::Plain(d[i], FtToned<T>(wk, s, i));
    };
    if (DRW_FtFast<K>(wk, DRW_FtFastOp<K, T>(R::kFastOpaque, R::kFastAlpha, R::kFastAlphaToned), px)) return;
    DRW_FtEach<K>(wk, px);
  }
};

// kFastOpaque, kFastAlpha, kFastAlphaToned: the vector kernels of key -1
// and of key -2 untoned and toned (-1: none).
struct AddRules {
  static constexpr int kFastOpaque = DRW_VEC_FT_ADD, kFastAlpha = DRW_VEC_FT_ADD_A, kFastAlphaToned = DRW_VEC_FT_ADD_AT;
  static uint8_t Plain(uint8_t d, uint8_t s) { return DRW_BlendAdd(d, s); }
  static uint8_t Stored(uint8_t d, uint8_t s) { return DRW_PremulAdd(d, s); }
  static uint8_t Toned(uint8_t d, uint8_t v2, int a) { return DRW_PremulAddToned(d, v2, a); }
};
struct DodgeRules {
  static constexpr int kFastOpaque = -1, kFastAlpha = -1, kFastAlphaToned = -1;
  static uint8_t Plain(uint8_t d, uint8_t s) { return DRW_BlendDodge(d, s); }
  static uint8_t Stored(uint8_t d, uint8_t s) { return DRW_PremulDodge(d, s); }
  static uint8_t Toned(uint8_t d, uint8_t v2, int a) { return DRW_PremulDodgeToned(d, v2, a); }
};
struct SubRules {
  static constexpr int kFastOpaque = -1, kFastAlpha = -1, kFastAlphaToned = -1;
  static uint8_t Plain(uint8_t d, uint8_t s) { return DRW_BlendSub(d, s); }
  static uint8_t Stored(uint8_t d, uint8_t s) { return DRW_PremulSub(d, s); }
  static uint8_t Toned(uint8_t d, uint8_t v2, int a) { return DRW_PremulSubToned(d, v2, a); }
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

int DRW_DrawBMP_FT_Add(DrawContext* ctx) { return FtToneBlack(ctx) ? 1 : FtRunLoop<FtSumLoop<AddRules>>(ctx); }
int DRW_DrawBMP_FT_Dodge(DrawContext* ctx) { return FtToneBlack(ctx) ? 1 : FtRunLoop<FtSumLoop<DodgeRules>>(ctx); }
int DRW_DrawBMP_FT_Sub(DrawContext* ctx) { return FtToneBlack(ctx) ? 1 : FtRunLoop<FtSumLoop<SubRules>>(ctx); }
int DRW_DrawBMP_FT_HardLight(DrawContext* ctx) { return FtRunLoop<FtHardLight>(ctx); }
int DRW_DrawBMP_FT_Nega(DrawContext* ctx) { return FtRunLoop<FtNega>(ctx); }
