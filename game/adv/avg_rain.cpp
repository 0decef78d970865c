// Falling lines: up to 200 particles drawn as Gouraud line primitives on
// sprites 183..382, easing toward the script's wind, speed and count.
// Positions and lengths are worked out in 64 bits (large script values
// would overflow 32) and kept as 32-bit positions.
#include <cstdlib>
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_rand.h"

// Holds the particles and the current and target values of wind, speed and count in g_Rain. The
// setters change targets; AVG_UpdateRain moves the current values toward them, draws the first
// count particles, lets them fall and sends those below the screen back to the top. Stopping sets
// the target count to 0, so the lines thin out and the update switches itself off once none is
// left.
RainState g_Rain;

static int32_t avg_ClampCount(int n) { return n < 0 ? 0 : n > AVG_RAIN_MAX ? AVG_RAIN_MAX : n; }

void AVG_StartRain(int mode, int wind, int speed, int count) {
  g_Rain.on = 1;
  g_Rain.mode = mode;
  // Another mode leaves wind, speed, count and positions as they were.
  if (mode != 0) return;
  g_Rain.wind = g_Rain.targetWind = wind;
  g_Rain.speed = g_Rain.targetSpeed = speed;
  g_Rain.count = g_Rain.targetCount = avg_ClampCount(count);
  int64_t w4 = 4 * (int64_t)wind;
  // Wind 50 gives a start of 200 and a span of 840, room for lines that drift left as they fall.
  // The span is at least 640, so the remainder below never divides by zero.
  int64_t span = llabs(w4) + 640;
  // All places are filled, not just count of them, so a later rise in count finds particles ready.
  for (int i = 0; i < AVG_RAIN_MAX; ++i) {
    g_Rain.x[i] = (int32_t)(w4 + SYS_Rand() % span);
    g_Rain.y[i] = -(SYS_Rand() % 2000);
  }
}

void AVG_StopRain() { g_Rain.targetCount = 0; }
void AVG_SetRainWind(int v) { g_Rain.targetWind = v; }
void AVG_SetRainSpeed(int v) { g_Rain.targetSpeed = v; }
void AVG_SetRainCount(int n) { g_Rain.targetCount = avg_ClampCount(n); }
int AVG_IsRainStopped() { return g_Rain.count == 0; }

// Moves v toward target by k without passing it.
static int32_t avg_Toward(int32_t v, int32_t target, int k) {
  // The distance is taken in 64 bits, as two far apart 32-bit values would overflow. From 3 toward
  // 10 with k 4 the steps are 7, then 10.
  if (v < target) return (int64_t)target - v > k ? v + k : target;
  if (v > target) return (int64_t)v - target > k ? v - k : target;
  return v;
}

static int avg_Cap255(int64_t v) { return v > 255 ? 255 : (int)v; }

void AVG_UpdateRain() {
  if (!g_Rain.on) return;
  int k = AVG_CharsPerStep();
  g_Rain.wind = avg_Toward(g_Rain.wind, g_Rain.targetWind, k);
  g_Rain.speed = avg_Toward(g_Rain.speed, g_Rain.targetSpeed, k);
  g_Rain.count = avg_ClampCount(avg_Toward(g_Rain.count, g_Rain.targetCount, k));
  // Set before the drawing, but acted on after the sprites have been cleared below.
  int turnOff = g_Rain.targetCount == 0 && g_Rain.count == 0;
  int rate = g_FrameRate > 0 ? g_FrameRate : 60;
  int64_t wind = g_Rain.wind;
  for (int i = 0; i < g_Rain.count; ++i) {
    int s = AVG_SPR_FX_FIRST + i;
    // The factor runs from 32 to 95 over 64 particles, so neighbours fall at different speeds.
    int64_t speed = (int64_t)g_Rain.speed * (i % 64 + 32);
    // Dividing by the rate keeps the speed per second: at speed 1000 and factor 32, fall is 20 at
    // 60 frames and 40 at 30.
    int64_t fall = speed * 30 / rate / 800;
    int64_t len = speed / 800;
    int64_t x = g_Rain.x[i], y = g_Rain.y[i];
    DSP_SetPrimSprite(s, DSP_SHADE_GOURAUD, DSP_SHAPE_LINE, 17, 1);
    DSP_SetSpriteOwnColor(s, 1);
    if (g_Settings.level) {
      DSP_SetSpriteVertexColor(s, 0, 0, 0, 0);
      DSP_SetSpriteVertexColor(s, 1, g_Scene.fadeR * 64 / 128, g_Scene.fadeG * 64 / 128, g_Scene.fadeB * 64 / 128);
      DSP_SetSpriteBlend(s, 1);
      DSP_SetSpriteVertex(s, 0, (int)x, (int)y);
      // The line leans as it travels: 4 * wind across to 8 down is the same slope as the step
      // below, wind / 100 across to 2 down.
      DSP_SetSpriteVertex(s, 1, (int)(x - 4 * wind * len / 100 + 1), (int)(y + 8 * len - 1));
    } else {
      DSP_SetSpriteVertexColor(s, 0, avg_Cap255((int64_t)g_Scene.fadeR * 220 / 128),
                               avg_Cap255((int64_t)g_Scene.fadeG * 220 / 128),
                               avg_Cap255((int64_t)g_Scene.fadeB * 220 / 128));
      DSP_SetSpriteVertexColor(s, 1, avg_Cap255((int64_t)g_Scene.fadeR * 255 / 128),
                               avg_Cap255((int64_t)g_Scene.fadeG * 255 / 128),
                               avg_Cap255((int64_t)g_Scene.fadeB * 255 / 128));
      DSP_SetSpriteBlend(s, 0);
      DSP_SetSpriteVertex(s, 0, (int)x, (int)y);
      DSP_SetSpriteVertex(s, 1, (int)(x - 2 * wind * len / 100 + 1), (int)(y + 4 * len - 1));
    }
    if (g_ChipMode) DSP_SetSpriteClip(s, 0, 32, 640, 352);
    else DSP_SetSpriteClip(s, g_Scene.clipX, g_Scene.clipY, g_Scene.clipW, g_Scene.clipH);
    x -= fall * wind / 100;
    y += 2 * fall;
    if (y > 480) {
      x = 2 * wind + SYS_Rand() % (llabs(6 * wind) + 640);
      // The restart height grows with the length: a line with len 40 begins again at -640.
      y = -16 * len;
    }
    g_Rain.x[i] = (int32_t)x;
    g_Rain.y[i] = (int32_t)y;
  }
  // Clears what a falling count has left behind.
  for (int s = AVG_SPR_FX_FIRST + g_Rain.count; s <= AVG_SPR_FX_LAST; ++s) DSP_ClearSprite(s);
  if (turnOff) g_Rain.on = 0;
}
