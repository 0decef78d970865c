// The black letterbox bars (64 pixels high) and the screen quake.
#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

// Slides two black bars over the top and bottom of the scene and shakes the screen.
// AVG_StartLetterbox and AVG_StartQuake record a request in g_Scene, and the two update functions
// carry it one step further per call until it ends. Moving bars are sprites 383 and 384; once
// fully in, they are drawn into bitmap 0 and the sprites are cleared. A barsTarget of -1 holds the
// bars back until a background load that keeps the characters settles them.
static void avg_BarSprite(int s, int x, int y, int w, int h) {
  DSP_SetPrimSprite(s, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 1, 1);
  DSP_SetSpritePosSize(s, x, y, w, h);
  DSP_SetSpriteColor(s, 0, 0, 0);
}

static void avg_ClipBgSprites(int x, int y, int w, int h) {
  for (int s = 1; s <= 4; s++) DSP_SetSpriteClip(s, x, y, w, h);
}

void AVG_StartLetterbox(int on, int frames) {
  g_Scene.barsTarget = on;
  g_Scene.barsAnimating = 1;
  g_Scene.barsCounter = 0;
  g_Scene.barsFrames = frames;
  // Bitmap 0 is rebuilt from the plain picture, which removes bars and characters drawn into it,
  // so the characters must be marked for drawing back.
  AVG_BakeBgView(0);
  AVG_MarkCharsUnbaked();
}

int AVG_IsLetterbox() { return g_Scene.barsAnimating && g_Scene.barsTarget != -1; }

void AVG_SetAutoLetterboxOff(int flag) { g_Scene.autoBarsOff = flag; }

void AVG_BakeLetterbox() {
  if (!g_Scene.barsTarget || !g_Scene.barsState) return;
  avg_BarSprite(383, 0, 0, 640, 64);
  avg_BarSprite(384, 0, 416, 640, 64);
  DSP_DrawSpriteToSlot(383, 0, g_WorkDepth);
  DSP_DrawSpriteToSlot(384, 0, g_WorkDepth);
  DSP_ClearSprite(383);
  DSP_ClearSprite(384);
}

void AVG_UpdateLetterbox() {
  if (!g_Scene.barsAnimating || g_Scene.barsTarget == -1) return;
  const int n = AVG_FramesScaledByWait(g_Scene.barsFrames);
  if (g_Scene.barsCounter < n) {
    // With n at 16 the bars move 4 lines a step: counter 0 gives 4, counter 15 gives 64. An n of 0
    // or less takes the other branch, so the division never sees it.
    const int step = (int)((int64_t)(g_Scene.barsCounter + 1) * 64 / n);
    const int d = g_Scene.barsTarget ? step : 64 - step;
    AVG_SetSceneClip(0, d, 640, 480 - 2 * d);
    avg_ClipBgSprites(0, d, 640, 480 - 2 * d);
    avg_BarSprite(383, 0, 0, 640, d);
    avg_BarSprite(384, 0, 480 - d, 640, d);
  } else {
    g_Scene.barsAnimating = 0;
    // Has to be set before AVG_BakeLetterbox, which draws nothing unless target and state are both
    // non-zero.
    g_Scene.barsState = g_Scene.barsTarget;
    if (g_Scene.barsTarget) {
      AVG_BakeBgView(0);
      AVG_BakeLetterbox();
      AVG_MarkCharsUnbaked();
      AVG_SetSceneClip(0, 64, 640, 352);
    } else {
      DSP_ClearSprite(383);
      DSP_ClearSprite(384);
      AVG_SetSceneClip(0, 0, 640, 480);
    }
    avg_ClipBgSprites(0, 0, 640, 480);
  }
  g_Scene.barsCounter += 1;
}

void AVG_StartQuake(int mode, int amplitude, int frames, int direction) {
  g_Scene.quakeActive = 1;
  g_Scene.quakeMode = mode;
  g_Scene.quakeAmplitude = amplitude;
  g_Scene.quakeFrames = frames;
  g_Scene.quakeDirection = direction;
  g_Scene.quakeCounter = 0;
}

int AVG_IsQuake() { return g_Scene.quakeActive; }

void AVG_UpdateQuake() {
  if (!g_Scene.quakeActive) return;
  // Signs of the x and y offset by direction; entries four apart are opposite, as 1 (-1, 1) and 5
  // (1, -1).
  static const int kSign[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
  const int n = AVG_Frames(g_Scene.quakeFrames);
  g_Scene.quakeCounter += 1;
  if (g_Scene.quakeCounter >= n) {
    g_Scene.quakeActive = 0;
    DSP_SetScreenOffset(0, 0);
    return;
  }
  g_ResyncRequest = 1;
  const int c = g_Scene.quakeCounter;
  int64_t v = 0;
  if (g_Scene.quakeMode == 0) {
    // p passes twice through 256 table entries while the divisor grows from 512 towards 1024, so
    // the swing shrinks to about half. With n 32, c 4 gives p 64 and a divisor of 576.
    const int64_t p = (int64_t)c * 512 / n;
    v = (int64_t)g_Scene.quakeAmplitude * g_SineTable[p & 255] / (p + 512) / 8;
  } else if (g_Scene.quakeMode == 1) {
    v = (c & 1) ? g_Scene.quakeAmplitude : -g_Scene.quakeAmplitude;
  }
  const int d = g_Scene.quakeDirection;
  if (d < 0 || d > 7) v = 0;
  const int sx = d >= 0 && d <= 7 ? kSign[d][0] : 0, sy = d >= 0 && d <= 7 ? kSign[d][1] : 0;
  DSP_SetScreenOffset((int)(sx * v), (int)(sy * v));
}
