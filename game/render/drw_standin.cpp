// ---- stand-ins the display layer reaches until their families exist ----------

#include "game/render/drw_tt.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// The 32-bit image-to-image family: only its Copy with a neutral tone and
// key -1 (the screen capture), as a clipped block copy; other draws are
// checked and draw nothing.
int DRW_DrawBMP_TT(DrawContext ctx) {
  ImageT* dst = (ImageT*)ctx.dst;
  ImageT* src = (ImageT*)ctx.src;
  if (!dst || !dst->pixels) {
    DBG_Log(SJ("描画領域がありません[DRW_DrawBMP_TT]\n"));
    return 0;
  }
  if (!src || !src->pixels) {
    DBG_Log(SJ("画像領域がありません[DRW_DrawBMP_TT]\n"));
    return 0;
  }
  ClipArea whole = {0, 0, dst->width, dst->height};
  const ClipArea* clip = ctx.clip == DRW_NO_CLIP ? &whole : ctx.clip;
  if (!ClipRect(&ctx.x, &ctx.y, dst->width, dst->height, &ctx.sx, &ctx.sy, src->width, src->height, &ctx.w, &ctx.h,
                clip))
    return 0;
  if (ctx.mode != DRW_MODE_COPY || ctx.key != DRW_KEY_OPAQUE || ctx.flags ||
      !(ctx.toneR == 128 && ctx.toneG == 128 && ctx.toneB == 128))
    return 1;
  for (int row = 0; row < ctx.h; row++) {
    uint8_t* d = dst->pixels + ((size_t)(ctx.y + row) * dst->width + ctx.x) * 4;
    const uint8_t* s = src->pixels + ((size_t)(ctx.sy + row) * src->width + ctx.sx) * 4;
    for (int i = 0; i < ctx.w * 4; i++) d[i] = s[i];
  }
  return 1;
}

