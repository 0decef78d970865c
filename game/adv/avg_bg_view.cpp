// The view onto the background (offset, rectangle, four corners), its
// eased motion and the baking of the view into bitmap 0.
#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"

// Chooses which part of the background picture fills the screen, moves that view over time and
// draws it into bitmap 0. Bitmap 8 holds the whole picture, bitmap 0 what sprite 1 shows. moveType
// carries two choices: divided by 3 it gives the kind of view (0 offset, 1 rectangle, 2 and up
// four corners), and its remainder gives the easing. AVG_StartBgMove stores the target,
// AVG_UpdateBgMove shows the steps between, and AVG_BakeBgView makes the target the current view
// at the end.
static uint32_t avg_Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

static void avg_ShowOffset(int x, int y) { DSP_SetSpriteRect(1, 0, 0, x, y, 640, 480); }

static void avg_ShowRect(int x, int y, int w, int h) { DSP_SetSpriteZoomRect(1, 0, 0, 640, 480, x, y, w, h); }

// The corners run top left, top right, bottom left, bottom right, not around the edge.
static void avg_ShowQuad(const int32_t* c) {
  DSP_SetSpritePoly4(1, 0, 0, 640, 0, 0, 480, 640, 480, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// Width and height go back to 640 x 480 so that a later zoom starts from an unscaled view.
void AVG_SetBgPos(int x, int y) {
  g_Scene.viewScaled = 0;
  g_Scene.viewX = x;
  g_Scene.viewY = y;
  g_Scene.viewW = 640;
  g_Scene.viewH = 480;
  avg_ShowOffset(x, y);
}

void AVG_SetBgRect(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    DBG_Log("background view %d x %d refused\n", w, h);
    return;
  }
  g_Scene.viewScaled = 1;
  g_Scene.viewX = x;
  g_Scene.viewY = y;
  g_Scene.viewW = w;
  g_Scene.viewH = h;
  avg_ShowRect(x, y, w, h);
}

void AVG_SetBgQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  const int32_t c[8] = {x0, y0, x1, y1, x2, y2, x3, y3};
  g_Scene.viewScaled = 1;
  for (int i = 0; i < 8; i++) g_Scene.viewCorner[i] = c[i];
  avg_ShowQuad(c);
}

// With toTarget set, the end of the motion becomes the stored view; otherwise the stored view is
// drawn again. In both cases bitmap 0 is rebuilt from bitmap 8 and loses bars and characters drawn
// into it.
void AVG_BakeBgView(int toTarget) {
  if (!g_Scene.bgPresent) return;
  DSP_SetSpriteSlot(1, 8);
  const int family = g_Scene.moveType / 3;
  if (family == 0) {
    if (toTarget) AVG_SetBgPos(g_Scene.moveX, g_Scene.moveY);
    else avg_ShowOffset(g_Scene.viewX, g_Scene.viewY);
  } else if (family == 1) {
    if (toTarget) AVG_SetBgRect(g_Scene.moveX, g_Scene.moveY, g_Scene.moveW, g_Scene.moveH);
    else if (g_Scene.viewScaled) avg_ShowRect(g_Scene.viewX, g_Scene.viewY, g_Scene.viewW, g_Scene.viewH);
    else avg_ShowOffset(g_Scene.viewX, g_Scene.viewY);
  } else {
    const int32_t* c = toTarget ? g_Scene.moveCorner : g_Scene.viewCorner;
    AVG_SetBgQuad(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  }
  // Colour and blend are reset before drawing, or the blend of the last motion step would end up
  // in bitmap 0.
  DSP_SetSpriteColor(1, 128, 128, 128);
  DSP_SetSpriteBlend(1, 0);
  DSP_DrawSpriteToSlot(1, 0, g_WorkDepth);
  DSP_SetBmpSprite(1, 0, 0, 1, -1);
  // Bitmap 0 now has the view at its origin, while viewX and viewY still give the place in bitmap
  // 8.
  avg_ShowOffset(0, 0);
  AVG_ApplyBgColor();
}

void AVG_StartBgMove(int x, int y, int w, int h, int frames, int type) {
  if (type < 0 || type > 5) {
    DBG_Log("background motion type %d unknown\n", type);
    return;
  }
  // Only the zoom types use the size, and they divide by it.
  if (type / 3 == 1 && (w <= 0 || h <= 0)) {
    DBG_Log("background motion to %d x %d refused\n", w, h);
    return;
  }
  g_Scene.moveX = x;
  g_Scene.moveY = y;
  g_Scene.moveW = w;
  g_Scene.moveH = h;
  g_Scene.moveType = type;
  g_Scene.moveFrames = frames;
  g_Scene.moveCounter = 0;
  g_Scene.moveActive = 1;
  // The steps address the whole picture, but an earlier bake may have left just the view in bitmap
  // 0.
  DSP_CopySlot(0, 8);
}

int AVG_IsBgMove() { return g_Scene.moveActive; }

void AVG_UpdateBgMove() {
  if (!g_Scene.moveActive) return;
  const int64_t a = AVG_FramesSkippable(g_Scene.moveFrames);
  g_Scene.moveCounter += 1;
  if (g_Scene.moveCounter >= a) {
    g_Scene.moveActive = 0;
    AVG_BakeBgView(1);
    return;
  }
  const int64_t c = g_Scene.moveCounter;
  int64_t wt, rest, total;
  // Remainder 1 starts slowly, 2 ends slowly, 0 is even. Halfway, with a 10 and c 5, the target
  // weighs 25/100, 75/100 and 5/10. wt and rest add up to total.
  switch (g_Scene.moveType % 3) {
    case 1: wt = c * c; rest = a * a - c * c; total = a * a; break;
    case 2: wt = a * a - (a - c) * (a - c); rest = (a - c) * (a - c); total = a * a; break;
    default: wt = c; rest = a - c; total = a; break;
  }
  auto mix = [&](int64_t target, int64_t start) { return (int)((wt * target + rest * start) / total); };
  if (g_Scene.moveType / 3 == 0) {
    avg_ShowOffset(mix(g_Scene.moveX, g_Scene.viewX), mix(g_Scene.moveY, g_Scene.viewY));
  } else {
    int pw = 640, ph = 480;
    DSP_GetSlotSize(8, &pw, &ph);
    const int64_t sw = g_Scene.viewW > 0 ? g_Scene.viewW : 640, sh = g_Scene.viewH > 0 ? g_Scene.viewH : 480;
    const int64_t tw = g_Scene.moveW, th = g_Scene.moveH;
    // Mixes the place and size the whole picture takes on the screen, not the rectangle inside it.
    // A target of x 160 and width 320 on a picture 1280 wide gives dx -320 and dw 2560, which puts
    // column 160 at the left edge.
    const int dx = -mix(g_Scene.moveX * 640 / tw, g_Scene.viewX * 640 / sw);
    const int dy = -mix(g_Scene.moveY * 480 / th, g_Scene.viewY * 480 / sh);
    const int dw = mix((int64_t)pw * 640 / tw, (int64_t)pw * 640 / sw);
    const int dh = mix((int64_t)ph * 480 / th, (int64_t)ph * 480 / sh);
    DSP_SetSpriteZoomRect(1, dx, dy, dw, dh, 0, 0, pw, ph);
  }
  if (g_Settings.level && g_WorkDepth != 16)
    DSP_SetSpriteBlend(1, avg_Blend(10, (int)(64 + c * 192 / a)));
  else
    DSP_SetSpriteBlend(1, 0);
}
