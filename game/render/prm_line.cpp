// Lines of one colour onto 24-bit pictures.
#include "game/render/drw_blend.h"
#include "game/render/prm.h"
#include "game/render/prm_line_walk.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

// Clips a line to the target and the clip area, then writes or blends one colour along it.
// PRM_DrawFLine_F checks the target, clips the end points, limits the colour to bytes and picks
// one loop by mode; the loop hands PRM_WalkLine a small function that changes the three bytes of
// one pixel, blue first. The loops check neither ends nor colour, so they count on both ends
// inside the picture and on r, g and b in 0..255.
int PRM_DrawFLine_F_Fill(ImageF* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  PRM_WalkLine(t, x0, y0, x1, y1, [=](uint8_t* d) {
    d[0] = (uint8_t)b;
    d[1] = (uint8_t)g;
    d[2] = (uint8_t)r;
  });
  return 1;
}

int PRM_DrawFLine_F_Add(ImageF* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  PRM_WalkLine(t, x0, y0, x1, y1, [=](uint8_t* d) {
    d[0] = DRW_BlendAdd(d[0], (uint8_t)b);
    d[1] = DRW_BlendAdd(d[1], (uint8_t)g);
    d[2] = DRW_BlendAdd(d[2], (uint8_t)r);
  });
  return 1;
}

int PRM_DrawFLine_F_Sub(ImageF* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  PRM_WalkLine(t, x0, y0, x1, y1, [=](uint8_t* d) {
    d[0] = DRW_BlendSub(d[0], (uint8_t)b);
    d[1] = DRW_BlendSub(d[1], (uint8_t)g);
    d[2] = DRW_BlendSub(d[2], (uint8_t)r);
  });
  return 1;
}

int PRM_DrawFLine_F_HardLight(ImageF* t, int x0, int y0, int x1, int y1, int r, int g, int b) {
  if (r == 128 && g == 128 && b == 128) return 1;  // would change nothing
  // The line's colour picks the table row and the pixel's old byte picks the entry, so a colour
  // outside 0..255 would read past the tables.
  const uint8_t *tb = g_ToneTable[b], *tg = g_ToneTable[g], *tr = g_ToneTable[r];
  PRM_WalkLine(t, x0, y0, x1, y1, [=](uint8_t* d) {
    d[0] = tb[d[0]];
    d[1] = tg[d[1]];
    d[2] = tr[d[2]];
  });
  return 1;
}

int PRM_DrawFLine_F_Alpha(ImageF* t, int x0, int y0, int x1, int y1, int r, int g, int b, int level) {
  level = DRW_LevelAlpha(level);
  if (level == 0) return 1;
  // The colour terms once per call.
  const uint8_t cb = (uint8_t)(b * level >> 8), cg = (uint8_t)(g * level >> 8), cr = (uint8_t)(r * level >> 8);
  // The old pixel is weighted by 256 - level, the colour by level. With b = 200 and level = 128,
  // cb is 200 * 128 >> 8 = 100 and the old blue byte is looked up in row 128.
  const uint8_t* ad = g_AlphaMulTable[256 - level];
  PRM_WalkLine(t, x0, y0, x1, y1, [=](uint8_t* d) {
    d[0] = (uint8_t)(cb + ad[d[0]]);
    d[1] = (uint8_t)(cg + ad[d[1]]);
    d[2] = (uint8_t)(cr + ad[d[2]]);
  });
  return 1;
}

int PRM_DrawFLine_F(ImageF* target, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b,
                    uint32_t modeWord) {
  if (!target || !target->pixels) {
    DBG_Log(SJ("描画領域がありません[PRM_DrawFLine_F]\n"));
    return 0;
  }
  ClipArea whole = {0, 0, target->width, target->height};
  if (clip == DRW_NO_CLIP) clip = &whole;  // not accepted here: read as the whole target
  if (!PRM_ClipLine(&x0, &y0, &x1, &y1, target->width, target->height, clip)) return 1;
  auto inside = [target](int x, int y) { return x >= 0 && y >= 0 && x < target->width && y < target->height; };
  // PRM_WalkLine steps a bare pointer without bounds tests. With both ends inside, the pixels
  // between them are inside too.
  if (!inside(x0, y0) || !inside(x1, y1)) return 1;
  r = SYS_Clamp(0, r, 255);
  g = SYS_Clamp(0, g, 255);
  b = SYS_Clamp(0, b, 255);
  int level;
  const int mode = PRM_ModeOf(modeWord, &level);
  if (mode == PRM_MODE_NOTHING) return 1;
  switch (mode) {
    case DRW_MODE_ADD: PRM_DrawFLine_F_Add(target, x0, y0, x1, y1, r, g, b); break;
    case DRW_MODE_SUB: PRM_DrawFLine_F_Sub(target, x0, y0, x1, y1, r, g, b); break;
    case DRW_MODE_HARDLIGHT: PRM_DrawFLine_F_HardLight(target, x0, y0, x1, y1, r, g, b); break;
    case DRW_MODE_ALPHA: PRM_DrawFLine_F_Alpha(target, x0, y0, x1, y1, r, g, b, level); break;
    case DRW_MODE_NEGA:
    case DRW_MODE_MONO:
    case DRW_MODE_DITHER: break;  // no loop: nothing drawn
    // A mode without a case of its own is drawn as a plain fill.
    default: PRM_DrawFLine_F_Fill(target, x0, y0, x1, y1, r, g, b); break;
  }
  return 1;
}
