// Colour fades of the background (and the overlay sprites 483-512), plain
// or through a pattern mask on sprite 403.
#include <cstdio>

#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"

// Blends the background colour from the held bg values to a target, or leaves the colour at mid
// grey while a mask sprite brightens or darkens. A start call only arms the fade fields of
// g_Scene; AVG_UpdateColorFade must then run once per step to advance the counter and write the
// sprites. When the count is reached the target becomes the held colour, from which the next fade
// starts.
int32_t g_FadeCoversBars;

void AVG_SetFadeCoversBars(int flag) { g_FadeCoversBars = flag; }

void AVG_ApplyBgColor() { DSP_SetSpriteColor(1, g_Scene.bgR, g_Scene.bgG, g_Scene.bgB); }

void AVG_SetBgColor(int r, int g, int b) {
  g_Scene.bgR = g_Scene.fadeTargetR = g_Scene.fadeR = r;
  g_Scene.bgG = g_Scene.fadeTargetG = g_Scene.fadeG = g;
  g_Scene.bgB = g_Scene.fadeTargetB = g_Scene.fadeB = b;
}

int AVG_IsBgColorFade() { return g_Scene.fadeActive; }

void AVG_StartBgColor(int r, int g, int b, int frames) {
  g_Scene.fadeFrames = frames;
  g_Scene.fadeActive = 1;
  g_Scene.fadeCounter = 0;
  g_Scene.pattern = -1;
  g_Scene.fadeTargetR = r;
  g_Scene.fadeTargetG = g;
  g_Scene.fadeTargetB = b;
}

void AVG_StartPatternFade(int grey, int white, int pattern, int frames, int nega) {
  const int c = grey ? 128 : white ? 255 : 0;
  // At level 0 no mask is loaded, and a plain fade reaches the same target colour.
  if (!g_Settings.level) {
    AVG_StartBgColor(c, c, c, frames);
    return;
  }
  g_Scene.fadeFrames = frames;
  g_Scene.fadeActive = 1;
  g_Scene.fadeCounter = 0;
  g_Scene.pattern = pattern;
  g_Scene.patternType = (grey ? 1 : 0) + (white ? 16 : 0);
  g_Scene.fadeTargetR = g_Scene.fadeTargetG = g_Scene.fadeTargetB = c;
  char file[32];
  snprintf(file, sizeof file, "f%04d.bmp", pattern);
  DSP_LoadBmp(49, IMG_FMT_B, file, nega ? "nega.amp" : nullptr, 256);
  DSP_SetBmpSprite(403, 49, 12, 1, -1);
  DSP_SetSpriteBlend(403, white ? 1 : 3);
  if (g_ChipMode && !g_FadeCoversBars) DSP_SetSpriteClip(403, 0, 32, 640, 352);
}

// Stretches the upper half of the range and holds the rest at 0: 128 gives 0, 192 gives 128, 255
// gives 254.
static int avg_Bar(int c) { return 2 * c - 256 > 0 ? 2 * c - 256 : 0; }

static void avg_ApplyFadeColour() {
  if (!g_ChipMode) {
    DSP_SetSpriteColor(1, g_Scene.fadeR, g_Scene.fadeG, g_Scene.fadeB);
  } else if (g_FadeCoversBars) {
    for (int s = 93; s <= 94; s++)
      DSP_SetSpriteColor(s, avg_Bar(g_Scene.fadeR), avg_Bar(g_Scene.fadeG), avg_Bar(g_Scene.fadeB));
  }
  for (int s = 483; s <= 512; s++) DSP_SetSpriteColor(s, g_Scene.fadeR, g_Scene.fadeG, g_Scene.fadeB);
}

void AVG_UpdateColorFade() {
  if (!g_Scene.fadeActive) return;
  const int64_t n = g_ChipMode ? AVG_Frames(g_Scene.fadeFrames) : AVG_FramesScaledByWait(g_Scene.fadeFrames);
  g_Scene.fadeCounter += 1;
  const int64_t c = g_Scene.fadeCounter;
  // The counter is at least 1 here, so this branch implies an n of 2 or more and the divisions
  // below never meet zero.
  if (c < n) {
    if (g_Scene.pattern == -1) {
      // From 0 to 255 over 4 frames this gives 63, 127 and 191; the fourth step takes the other
      // branch and sets exactly 255.
      g_Scene.fadeR = (int)((c * g_Scene.fadeTargetR + (n - c) * g_Scene.bgR) / n);
      g_Scene.fadeG = (int)((c * g_Scene.fadeTargetG + (n - c) * g_Scene.bgG) / n);
      g_Scene.fadeB = (int)((c * g_Scene.fadeTargetB + (n - c) * g_Scene.bgB) / n);
    } else {
      const int up = (int)(c * 255 / n);
      const int a = (g_Scene.patternType & 1) ? 255 - up : up;
      g_Scene.fadeR = g_Scene.fadeG = g_Scene.fadeB = 128;
      if (!g_ChipMode) DSP_SetSpriteColor(1, 128, 128, 128);
      DSP_SetSpriteColor(403, a, a, a);
      // Skips avg_ApplyFadeColour, so sprites 483 to 512 keep their colour until the mask has
      // finished.
      return;
    }
  } else {
    g_Scene.bgR = g_Scene.fadeR = g_Scene.fadeTargetR;
    g_Scene.bgG = g_Scene.fadeG = g_Scene.fadeTargetG;
    g_Scene.bgB = g_Scene.fadeB = g_Scene.fadeTargetB;
    g_Scene.fadeActive = 0;
    if (g_Scene.pattern != -1) {
      g_Scene.pattern = -1;
      DSP_ClearSprite(403);
      DSP_FreeSlot(49);
    }
  }
  avg_ApplyFadeColour();
}
