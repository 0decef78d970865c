// Bitmap family FF: Scatter. Every source pixel of the block is thrown to a
// position displaced by two offsets of the scatter table and blended there;
// the target may lie outside the clip but must lie inside the picture. An
// 8-bit index into the table's row advances per pixel by a rule that
// depends on the key and the tone.
#include "game/render/drw_ff.h"
#include "game/render/drw_ff_walk.h"

int DRW_DrawBMP_FF_Scatter(const DrawContext* ctx) {
  if (ctx->level == 0) return DRW_DrawBMP_FF_Copy(ctx);
  const int level = DRW_LevelSpread(ctx->level);
  ImageF* dst = (ImageF*)ctx->dst;
  const ImageF* src = (const ImageF*)ctx->src;
  const int16_t* offsets = g_ScatterTable[level];
  const uint8_t* as = g_AlphaMulTable[256 - level];
  const uint8_t* ad = g_AlphaMulTable[level];
  const uint8_t* tb = g_ToneTable[DRW_ToneLevel(ctx->toneB)];
  const uint8_t* tg = g_ToneTable[DRW_ToneLevel(ctx->toneG)];
  const uint8_t* tr = g_ToneTable[DRW_ToneLevel(ctx->toneR)];
  const bool toned = DRW_FFToned(ctx);
  const bool opaque = ctx->key == DRW_KEY_OPAQUE;
  const int64_t key = ctx->key;
  const bool mirror = ctx->flags & DRW_FLAG_MIRROR;
  const int64_t srcPixels = (int64_t)src->width * src->height;
  const int64_t start = DRW_SrcStart(ctx);
  const int64_t rowStep = (ctx->flags & DRW_FLAG_FLIP) ? -(int64_t)src->width : src->width;
  const int64_t colStep = mirror ? -1 : 1;

  unsigned m = 0;
  for (int r = 0; r < ctx->h; r++) {
    for (int c = 0; c < ctx->w; c++) {
      const int64_t idx = start + r * rowStep + c * colStep;
      const uint8_t* s = src->pixels + idx * 3;
      if (!opaque && (int64_t)DRW_Low24(s) == key) continue;  // a key pixel reads no offsets
      const unsigned m0 = m;
      const int X = ctx->x + c + offsets[m & 255];
      m = (m + 1) & 255;
      const int Y = ctx->y + r + offsets[m];
      if (X >= 0 && X < dst->width && Y >= 0 && Y < dst->height) {
        uint8_t* d = dst->pixels + ((int64_t)Y * dst->width + X) * 3;
        d[0] = (uint8_t)(as[tb[s[0]]] + ad[d[0]]);
        d[1] = (uint8_t)(as[tg[s[1]]] + ad[d[1]]);
        d[2] = (uint8_t)(as[tr[s[2]]] + ad[d[2]]);
      }
      if (opaque) {
        // The red byte one step further along the source row; 0 beyond
        // either end of the picture.
        const int64_t next = idx + colStep;
        const unsigned rNext = (next >= 0 && next < srcPixels) ? src->pixels[next * 3 + 2] : 0;
        m = (m0 + 2 + rNext + (unsigned)c + (unsigned)r) & 255;
      } else if (toned) {
        m = (m0 + 1) & 255;
      } else {
        m = (m0 + 2 + s[2]) & 255;
      }
    }
  }
  return 1;
}
