// The whole-screen tint: optionally freezes the finished frame into bitmap
// 111 (shown by sprite 523, the scene hidden) and tones it toward a colour,
// with an optional way back to neutral.
#include <cstring>

#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

// 128 is neutral. The current, start and target colours all begin there, so the first tint starts
// from an untinted screen.
TintState g_Tint = {0, 128, 128, 128, 128, 128, 128, 128, 128, 128, 0, 0, 0, 0, {}, {}};

enum { AVG_TINT_SPRITE = 523, AVG_TINT_SLOT = 111 };

// Starts from the current colour, so a tint that interrupts another goes on without a jump. With
// capture 0 the frozen picture and the hidden lists of an earlier capture stay, and AVG_UpdateTint
// gives the scene back at the end.
void AVG_StartTint(int r, int g, int b, int capture, int frames) {
  g_Tint.startR = g_Tint.r;
  g_Tint.startG = g_Tint.g;
  g_Tint.startB = g_Tint.b;
  g_Tint.targetR = r;
  g_Tint.targetG = g;
  g_Tint.targetB = b;
  g_Tint.active = 1;
  g_Tint.counter = 0;
  g_Tint.capture = capture;
  g_Tint.returnFrames = 0;
  g_Tint.frames = frames;
  if (!capture) return;
  DSP_CaptureScreen(AVG_TINT_SLOT, g_WorkDepth);
  g_ResyncRequest = 1;
  DSP_SetBmpSprite(AVG_TINT_SPRITE, AVG_TINT_SLOT, 0, 1, -1);
  // Sprites with their own colour stay visible over the frozen picture. The rest are hidden and
  // noted, so that the way back can show them again.
  for (int s = 0; s < AVG_TINT_SPRITE; s++) {
    const bool hide = !DSP_GetSpriteOwnColor(s);
    g_Tint.hiddenSprites[s] = hide ? 1 : 0;
    if (hide) DSP_ShowSprite(s, 0);
  }
  for (int t = 0; t < 85; t++) {
    const bool hide = !DSP_GetTextOwnColor(t);
    g_Tint.hiddenTexts[t] = hide ? 1 : 0;
    if (hide) DSP_ShowText(t, 0);
  }
}

void AVG_StartTintEx(int r, int g, int b, int frames, int returnFrames) {
  AVG_StartTint(r, g, b, 1, frames);
  // Set after AVG_StartTint, which clears it. At least 1, because 0 means that the toned picture
  // stays.
  g_Tint.returnFrames = returnFrames > 0 ? returnFrames : 1;
}

void AVG_SetTint(int r, int g, int b) {
  g_Tint.r = g_Tint.startR = g_Tint.targetR = r;
  g_Tint.g = g_Tint.startG = g_Tint.targetG = g;
  g_Tint.b = g_Tint.startB = g_Tint.targetB = b;
  DSP_SetSpriteColor(AVG_TINT_SPRITE, r, g, b);
}

void AVG_GetTint(int* r, int* g, int* b) {
  *r = g_Tint.r;
  *g = g_Tint.g;
  *b = g_Tint.b;
}

int AVG_IsTintActive() { return g_Tint.active; }

void AVG_UpdateTint() {
  if (!g_Tint.active) return;
  // The length is worked out anew in each step, so it can change during the tint. A length of 0 or
  // less goes straight to the target and never divides.
  const int64_t n = AVG_FramesScaledByWait(g_Tint.frames);
  g_Tint.counter += 1;
  const int64_t c = g_Tint.counter;
  if (c < n) {
    // From 128 to 75 with n = 4 the steps give 114, 101, 88 and then the target 75.
    g_Tint.r = (int)((c * g_Tint.targetR + (n - c) * g_Tint.startR) / n);
    g_Tint.g = (int)((c * g_Tint.targetG + (n - c) * g_Tint.startG) / n);
    g_Tint.b = (int)((c * g_Tint.targetB + (n - c) * g_Tint.startB) / n);
  } else {
    g_Tint.r = g_Tint.targetR;
    g_Tint.g = g_Tint.targetG;
    g_Tint.b = g_Tint.targetB;
    g_Tint.active = 0;
    // A captured tint with a return starts the way back, which sets active again, so
    // AVG_IsTintActive does not drop to 0 between the halves. Without a return the frozen picture
    // stays up until a tint with capture 0 ends.
    if (g_Tint.capture && g_Tint.returnFrames) {
      AVG_StartTint(128, 128, 128, 0, g_Tint.returnFrames);
    } else if (!g_Tint.capture) {
      for (int s = 0; s < AVG_TINT_SPRITE; s++)
        if (g_Tint.hiddenSprites[s]) DSP_ShowSprite(s, 1);
      for (int t = 0; t < 85; t++)
        if (g_Tint.hiddenTexts[t]) DSP_ShowText(t, 1);
      memset(g_Tint.hiddenSprites, 0, sizeof g_Tint.hiddenSprites);
      memset(g_Tint.hiddenTexts, 0, sizeof g_Tint.hiddenTexts);
      DSP_ClearSprite(AVG_TINT_SPRITE);
      DSP_FreeSlot(AVG_TINT_SLOT);
    }
  }
  DSP_SetSpriteColor(AVG_TINT_SPRITE, g_Tint.r, g_Tint.g, g_Tint.b);
}

// The memset leaves the colours at 0, so neutral must be set after it. The hidden lists are
// dropped without showing their sprites.
void AVG_ResetTint() {
  memset(&g_Tint, 0, sizeof g_Tint);
  AVG_SetTint(128, 128, 128);
}
