// The missing-picture messages of the other-depth dispatchers.
#include "game/render/depths/drw_depths_check.h"

#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Tests the target first, then the pictures, and stops at the first one missing, so a call logs
// one message at most.
int DRW_DepthCheck(const DrawContext& ctx, const char* name, int twoImages) {
  // With no name all three strings are empty and the same format prints no brackets.
  const char* suffix = name ? name : "";
  const char* open = name ? "[" : "";
  const char* close = name ? "]" : "";
  if (!DRW_DepthHasPixels(ctx.dstFmt, ctx.dst)) {
    DBG_Log(SJ("描画領域がありません%s%s%s\n"), open, suffix, close);
    return 0;
  }
  if (!twoImages) {
    if (!DRW_DepthHasPixels(ctx.srcFmt, ctx.src)) {
      DBG_Log(SJ("画像領域がありません%s%s%s\n"), open, suffix, close);
      return 0;
    }
    return 1;
  }
  // With two pictures the messages are numbered, so the log tells which one is missing.
  if (!DRW_DepthHasPixels(ctx.srcFmt, ctx.src)) {
    DBG_Log(SJ("画像領域1がありません%s%s%s\n"), open, suffix, close);
    return 0;
  }
  if (!DRW_DepthHasPixels(ctx.src2Fmt, ctx.src2)) {
    DBG_Log(SJ("画像領域2がありません%s%s%s\n"), open, suffix, close);
    return 0;
  }
  return 1;
}
