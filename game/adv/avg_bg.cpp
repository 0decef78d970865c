// Backgrounds and CG pictures: loading by number and time of day with the
// tone table and the variant fallback, the frozen-frame background, scene
// clears and the scene step.
#include <cstdio>
#include <cstring>

#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

// Loads background pictures and sets up the scene around them. AVG_LoadBg clears the old scene,
// picks a file by number and time of day, loads it into bitmap 0, keeps a plain copy in bitmap 8
// and shows bitmap 0 through sprite 1. Bars and kept characters are then drawn into bitmap 0,
// while bitmap 8 stays the source for later redraws. g_Scene is the record shared with the bars,
// the view, its motion and the characters. AVG_UpdateScene moves the running effects on by one
// step.
AvgSceneRecord g_Scene;
int32_t g_TimeOfDay;
int32_t g_CharToneOverride = -1;
int32_t g_BgVariantOverride = -1;

extern const char* g_ImageDir;

int AVG_WorkFormat() {
  switch (g_WorkDepth) {
    case 8: return IMG_FMT_B;
    case 16: return IMG_FMT_H;
    case 32: return IMG_FMT_T;
    default: return IMG_FMT_F;
  }
}

// Drops both overrides, so an override meant for the new time has to be set after this call.
void AVG_SetTimeOfDay(int t) {
  g_TimeOfDay = t;
  g_CharToneOverride = -1;
  g_BgVariantOverride = -1;
}
void AVG_SetBgVariant(int v) { g_BgVariantOverride = v; }
void AVG_SetCharTone(int i) { g_CharToneOverride = i; }

void AVG_ResetSceneBlock() { memset(&g_Scene, 0, sizeof g_Scene); }

void AVG_ClearSceneEx(int withOverlays) {
  // Sprites 59 to 62 and bitmaps 17 to 24 are left out of these ranges: they belong to the
  // characters, which may outlive a change of background.
  for (int s = 0; s <= 58; s++) DSP_ClearSprite(s);
  for (int b = 0; b <= 16; b++) DSP_FreeSlot(b);
  for (int s = 383; s <= 482; s++) DSP_ClearSprite(s);
  if (withOverlays)
    for (int s = 483; s <= 512; s++) DSP_ClearSprite(s);
  for (int s = 93; s <= 102; s++) DSP_ClearSprite(s);
  DSP_FreeAllAni();
  g_Scene.bgPresent = 0;
  AVG_ResetChips();
}

void AVG_ClearScene() { AVG_ClearSceneEx(0); }

// Clip of the background and transition sprites.
static void avg_ClipBgSprites(int x, int y, int w, int h) {
  for (int s = 1; s <= 4; s++) DSP_SetSpriteClip(s, x, y, w, h);
}

// Only records the clip in g_Scene; sprites 1 to 4 get theirs from avg_ClipBgSprites.
void AVG_SetSceneClip(int x, int y, int w, int h) {
  g_Scene.clipX = x;
  g_Scene.clipY = y;
  g_Scene.clipW = w;
  g_Scene.clipH = h;
}

// The picture of slot 0 by tone: curve, tone colour and mode of each type.
static void avg_LoadToned(const char* file, int tone) {
  // Tones 4 to 6 repeat the curve or mode of tones 1 to 3 with the tone colour at 64.
  const int fmt = AVG_WorkFormat();
  switch (tone) {
    case 1: DSP_LoadBmp(0, fmt, file, "nega.amp", 256); break;
    case 2: DSP_LoadBmpToned(0, fmt, file, nullptr, 0, 128, 128, 128, 11); break;
    case 3: DSP_LoadBmp(0, fmt, file, "sepia.amp", 0); break;
    case 4: DSP_LoadBmpToned(0, fmt, file, "nega.amp", 256, 64, 64, 64, 0); break;
    case 5: DSP_LoadBmpToned(0, fmt, file, nullptr, 0, 64, 64, 64, 11); break;
    case 6: DSP_LoadBmpToned(0, fmt, file, "sepia.amp", 0, 64, 64, 64, 0); break;
    default: DSP_LoadBmp(0, fmt, file, nullptr, 0); break;
  }
}

// A negative n only clears the scene. keepChars 0 frees the characters, 2 draws them into bitmap 0
// without marking them as drawn in, and other values draw and mark them. A transition of -1 starts
// none.
void AVG_LoadBg(int n, int x, int y, int transition, int tone, int keepChars, int kind, int frames) {
  (void)AVG_FramesScaledByWait(frames);
  AVG_ClearSceneEx(1);
  g_ResyncRequest = 1;
  if (n < 0) return;
  const int v = g_BgVariantOverride == -1 ? g_TimeOfDay : g_BgVariantOverride;
  char file[64];
  if (kind == 1 || kind == 2) {
    // Numbers that differ only in the last digit share one seen mark: 120 and 127 both mark 12.
    SAV_SetCgSeen(kind - 1, n / 10);
    snprintf(file, sizeof file, kind == 1 ? "v%05d.bmp" : "h%05d.bmp", n);
    if (v == 4) tone = 3;
  } else {
    kind = 0;
    // Number 1203 at variant 2 gives b12203.bmp; if that is missing, variant 0 is loaded instead,
    // b12003.bmp, and at variant 4 it is toned sepia.
    snprintf(file, sizeof file, "b%02d%1d%02d.bmp", n / 100, v, n % 100);
    snprintf(g_Scene.bgCurve, sizeof g_Scene.bgCurve, "b%02d%1d%02d.amp", n / 100, v, n % 100);
    if (!FIL_ResourceExists(g_ImageDir, file)) {
      if (v == 4)
        tone = 3;
      else
        DBG_Log(SJ("背景ファイルが見つかりません。[%s]\n"), file);
      snprintf(file, sizeof file, "b%02d0%02d.bmp", n / 100, n % 100);
    }
  }
  avg_LoadToned(file, tone);
  // Copied before bars and characters go into bitmap 0, so that AVG_BakeBgView can redraw the view
  // without them.
  DSP_CopySlot(8, 0);
  DSP_SetBmpSprite(1, 0, 0, 1, -1);
  g_Scene.bgNumber = n;
  g_Scene.bgPresent = 1;
  g_Scene.tone = tone;
  g_Scene.kind = kind;
  AVG_SetBgPos(x, y);
  g_Scene.moveActive = 0;
  g_Scene.moveType = 0;
  g_Scene.moveCounter = 0;
  g_Scene.moveFrames = 0;
  g_Scene.moveX = g_Scene.moveY = g_Scene.moveW = g_Scene.moveH = 0;
  memset(g_Scene.moveCorner, 0, sizeof g_Scene.moveCorner);
  if (keepChars) {
    // Bars held back for this background are settled without a slide. The state of -1 counts as
    // non-zero below, which turns the target to 1 and lets AVG_BakeLetterbox draw them.
    if (g_Scene.barsTarget == -1) {
      g_Scene.barsAnimating = 0;
      g_Scene.barsState = -1;
      AVG_SetSceneClip(0, 73, 640, 334);
      avg_ClipBgSprites(0, 0, 640, 480);
    }
    if (g_Scene.barsState) g_Scene.barsTarget = 1;
    AVG_BakeLetterbox();
    AVG_BakeCharsIntoBg(x, y, keepChars == 2 ? 0 : 1);
  } else {
    for (int s = 0; s < 4; s++) AVG_FreeCharSlot(s);
    g_Scene.barsState = 0;
  }
  if (transition != -1) AVG_StartBgTransition(transition, frames);
  AVG_ApplyBgColor();
  if (g_Scene.barsState)
    AVG_SetSceneClip(0, 73, 640, 334);
  else
    AVG_SetSceneClip(0, 0, 640, 480);
  // The bars are part of bitmap 0 by now, so the background sprites may cover the whole screen.
  avg_ClipBgSprites(0, 0, 640, 480);
}

void AVG_ClearBg() {
  AVG_ClearSceneEx(1);
  g_ResyncRequest = 1;
  DSP_CaptureScreen(0, g_WorkDepth);
  DSP_SetBmpSprite(1, 0, 0, 1, -1);
  g_Scene.tone = 0;
  g_Scene.kind = 0;
  g_Scene.viewScaled = 0;
  g_Scene.moveType = 0;
  g_Scene.moveX = g_Scene.moveY = g_Scene.moveW = g_Scene.moveH = 0;
  g_Scene.bgPresent = 1;
  // A captured screen has no picture number.
  g_Scene.bgNumber = -1;
}

void AVG_UpdateScene() {
  AVG_UpdateColorFade();
  // In chip mode the chip steps take the place of transition, motion and bars; colour fade, movie
  // and quake run in both modes.
  if (g_ChipMode) {
    AVG_UpdateChipSteps();
  } else {
    AVG_UpdateBgTransition();
    AVG_UpdateBgMove();
    AVG_UpdateLetterbox();
  }
  AVG_UpdateOpeningMovie();
  AVG_UpdateQuake();
}
