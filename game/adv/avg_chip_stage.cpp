// The chip theatre's stage: its start, the background chips with their
// repeats and work sprites, the camera (eased moves and drifts) and the
// stage step that lays the chips out on the screen.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_movie.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_trace.h"
#include "platform/plt_text.h"

// Runs a scrolled stage of repeated background chips. AVG_StartChipStage comes first: it clears
// the scene and sets the stage number from which the chip file names are built. AVG_AddChip then
// loads a file into the slot of a free record and reserves work sprites for its repeats. Each step
// moves the camera, hides all chip sprites and shows again those repeats that overlap the screen.
// The camera position is shared with the characters, which are stepped after the stage.
float g_ChipCameraX, g_ChipCameraY;
ChipStage g_ChipStage;
ChipRecord g_ChipRecords[AVG_CHIPS];
uint8_t g_ChipWork[AVG_CHIP_WORK];
// Filled with 255 from the start, because a zero entry would point to record 0.
uint8_t g_ChipCharLookup[AVG_CHIP_CHAR_IDS] = {
#define AVG_L10 255, 255, 255, 255, 255, 255, 255, 255, 255, 255
    AVG_L10, AVG_L10, AVG_L10, AVG_L10, AVG_L10, AVG_L10, AVG_L10, AVG_L10, AVG_L10, AVG_L10,
#undef AVG_L10
};

namespace {

// The mode sits in the low 16 bits and the level above it: mode 10 with level 32 is 0x0020000A.
uint32_t Blend(int mode, int64_t level) { return (uint32_t)mode | ((uint32_t)level << 16); }

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }
// Positions are worked out in 64 bits and cut to the int range only when they go to the display.
int SatInt(int64_t v) { return (int)Clamp64(v, INT32_MIN, INT32_MAX); }

// Repeats a chip of width W fills the screen with: (W + 639) / W + 1, 1 when W is 0.
int64_t ScreenRepeats(int64_t W) { return W == 0 ? 1 : (W + 639) / W + 1; }

void Box(const char* format, int max) { DBG_ErrorBox(nullptr, format, max); }

}  // namespace

int AVG_ChipTrunc(double v) {
  // Converting NaN or an out-of-range double to int is undefined in C++, so these cases are
  // settled before the cast. The cast itself cuts toward zero: -1.5 becomes -1.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return (int)v;
}

const char* AVG_ChipCurveOf(int index) {
  switch (index) {
    case 1: return "evening.amp";
    case 2: return "night.amp";
    case 4: return "sepia.amp";
    default: return nullptr;
  }
}

int AVG_ChipVariant() { return g_BgVariantOverride == -1 ? g_TimeOfDay : g_BgVariantOverride; }

void AVG_ResetChips() {
  memset(&g_ChipStage, 0, sizeof g_ChipStage);
  memset(g_ChipRecords, 0, sizeof g_ChipRecords);
  memset(g_ChipChars, 0, sizeof g_ChipChars);
  memset(g_ChipWork, 0, sizeof g_ChipWork);
  // The lookup needs 255 rather than 0 as its empty mark, since 0 is a valid record index.
  memset(g_ChipCharLookup, AVG_CHIP_NO_CHAR, sizeof g_ChipCharLookup);
  g_ChipCameraX = g_ChipCameraY = 0;
  g_ChipMode = 0;
}

void AVG_StartChipStage(int stage, int cameraX, int cameraY, int p, int q) {
  // Has to come before the assignments below, because the scene clear resets the chip records, the
  // camera and g_ChipMode.
  AVG_ClearSceneEx(1);
  g_ChipCameraX = (float)cameraX;
  g_ChipCameraY = (float)cameraY;
  g_ChipStage.targetX = g_ChipCameraX;
  g_ChipStage.targetY = g_ChipCameraY;
  g_ChipStage.value0 = (float)p;
  g_ChipStage.value1 = (float)q;
  g_ChipMode = 1;
  g_ChipStage.stage = stage;
  DSP_SetPrimSprite(94, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 1, 1);
  DSP_SetSpritePosSize(94, 0, 0, 640, AVG_CHIP_TOP);
  DSP_SetSpriteColor(94, 0, 0, 0);
  DSP_SetPrimSprite(93, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 1, 1);
  // The lower bar starts at y 384 and is 96 high, which fills the rest of the 480 lines.
  DSP_SetSpritePosSize(93, 0, AVG_CHIP_TOP + AVG_CHIP_H, 640, 480 - AVG_CHIP_TOP - AVG_CHIP_H);
  DSP_SetSpriteColor(93, 0, 0, 0);
  // Stage 3 with variant 1 gives "tb031.amp".
  snprintf(g_Scene.bgCurve, sizeof g_Scene.bgCurve, "tb%02d%1d.amp", stage, AVG_ChipVariant());
}

// Loads chip n of the stage into animation slot rec: the variant's file,
// else variant 0 through the variant's curve. 0 when neither exists.
static int avg_LoadChipFile(int rec, int n, int key) {
  const int stage = g_ChipStage.stage, v = AVG_ChipVariant();
  char ani[64], bmp[64];
  // Stage 3, variant 1, chip 5 gives "tb03105.ani"; the fallback further down is "tb03005.ani". An
  // .ani is preferred to a .bmp of the same name.
  snprintf(ani, sizeof ani, "tb%02d%d%02d.ani", stage, v, n);
  snprintf(bmp, sizeof bmp, "tb%02d%d%02d.bmp", stage, v, n);
  const char* curve = nullptr;
  const char* file = FIL_ResourceExists(g_ImageDir, ani) ? ani : FIL_ResourceExists(g_ImageDir, bmp) ? bmp : nullptr;
  if (!file) {
    // Variant 0 is itself the fallback, so there is nothing left to try.
    if (v == 0) {
      DBG_ErrorBox(nullptr, SJ("ファイルが見つかりません[tb%02d%d%02d.ani/.bmp]"), stage, v, n);
      return 0;
    }
    if (v != 4) DBG_Log(SJ("ファイルが見つかりません[tb%02d%1d%02d.ani/.bmp]\n"), stage, v, n);
    snprintf(ani, sizeof ani, "tb%02d0%02d.ani", stage, n);
    snprintf(bmp, sizeof bmp, "tb%02d0%02d.bmp", stage, n);
    file = FIL_ResourceExists(g_ImageDir, ani) ? ani : FIL_ResourceExists(g_ImageDir, bmp) ? bmp : nullptr;
    if (!file) {
      DBG_ErrorBox(nullptr, SJ("ファイルが見つかりません[tb%02d%d%02d.ani/.bmp]"), stage, v, n);
      return 0;
    }
    // Only the fallback picture is toned; a file made for the variant is loaded without a curve.
    curve = AVG_ChipCurveOf(v);
  }
  SYS_TraceCall("DSP_LoadAni(%d, %s, %s, 0, %d)", rec, file, curve ? curve : "-", key);
  DSP_LoadAni(rec, file, curve, 0, key);
  return 1;
}

int AVG_AddChip(int n, int x, int y, int w, int h, int repeatW, int repeatCount, int parallax, int key, int layer,
                int lookAhead, uint32_t blend) {
  int rec = -1;
  for (int i = 0; i < AVG_CHIPS && rec < 0; i++)
    if (!g_ChipRecords[i].used) rec = i;
  if (rec < 0) {
    Box(SJ("背景チップ登録数が多過ぎます。[最大%d]"), AVG_CHIPS);
    return 0;
  }
  ChipRecord& c = g_ChipRecords[rec];
  c = ChipRecord{};
  c.used = 1;
  c.x = x;
  c.y = y;
  c.w = w;
  c.h = h;
  c.repeatW = repeatW;
  c.repeatCount = repeatCount;
  c.parallax = parallax;
  c.key = key;
  if (!avg_LoadChipFile(rec, n, key)) {
    // Frees the record again, so a missing file does not use up one of the fifty.
    c = ChipRecord{};
    return 0;
  }
  // Layers 0 to 3 stay as they are; from 4 on they map to 9 to 12, so 4 gives 9, 7 gives 12 and 8
  // gives 9 again.
  const int spriteLayer = layer < 4 ? layer : layer % 4 + 9;
  const int64_t fill = ScreenRepeats(repeatW);
  // No more sprites are reserved than can be on the screen at once: a repeat width of 200 needs
  // 839 / 200 + 1 = 5, however large repeatCount is.
  int64_t r = repeatCount == 0 ? fill : (repeatCount < fill ? repeatCount : fill);
  if (r > AVG_CHIP_REPEATS) {
    DBG_Log("chip %d: %d repeats, %d kept\n", n, (int)r, (int)AVG_CHIP_REPEATS);
    r = AVG_CHIP_REPEATS;
  }
  c.blend = blend;
  for (int64_t k = 0; k < r; k++) {
    int j = -1;
    // Searches the first fifty entries only; the last eight belong to the characters.
    for (int i = 0; i < AVG_CHIPS && j < 0; i++)
      if (!g_ChipWork[i]) j = i;
    if (j < 0) {
      Box(SJ("背景チップのワーク使用数が多過ぎます。[最大%d]"), AVG_CHIPS);
      // The chip stays registered with the sprites it has so far, and avg_DrawChip limits itself
      // to that number through taken.
      return 1;
    }
    g_ChipWork[j] = 1;
    c.work[c.taken++] = (uint8_t)j;
    DSP_SetAniSprite(j + 1, rec, spriteLayer, 0, 0, 0, lookAhead);
    DSP_SetSpriteBlend(j + 1, blend);
    DSP_SetSpriteClip(j + 1, 0, AVG_CHIP_TOP, 640, AVG_CHIP_H);
  }
  return 1;
}

// ---- camera --------------------------------------------------------------------------

static void avg_CameraTo(double x, double y, int frames, int ease) {
  if (frames != 0) {
    if (ease < 0 || ease > 2) {
      DBG_Log("chip camera: easing %d taken as 0\n", ease);
      ease = 0;
    }
    g_ChipStage.counter = 0;
    g_ChipStage.frames = frames;
    // Easing 0, 1 or 2 becomes camera mode 1, 2 or 3, which is why other values are replaced
    // above.
    g_ChipStage.cameraMode = ease + 1;
    g_ChipStage.startX = g_ChipCameraX;
    g_ChipStage.startY = g_ChipCameraY;
    g_ChipStage.targetX = (float)x;
    g_ChipStage.targetY = (float)y;
  } else {
    g_ChipStage.cameraMode = AVG_CAM_STILL;
    g_ChipStage.counter = g_ChipStage.frames = 0;
    g_ChipCameraX = (float)x;
    g_ChipCameraY = (float)y;
  }
}

void AVG_SetChipCamera(int x, int y, int frames, int ease) { avg_CameraTo(x, y, frames, ease); }

void AVG_MoveChipCamera(int dx, int dy, int frames, int ease) {
  // Counts from the present camera position, even in the middle of a move.
  avg_CameraTo((double)g_ChipCameraX + dx, (double)g_ChipCameraY + dy, frames, ease);
}

void AVG_SetChipCameraVelocity(int vx, int vy, int frames) {
  const float tx = (float)(vx * 0.01), ty = (float)(vy * 0.01);
  if (frames != 0) {
    g_ChipStage.cameraMode = AVG_CAM_VELOCITY;
    // The change starts from the present velocity, so a drifting camera does not jump in speed.
    g_ChipStage.startX = g_ChipStage.velX;
    g_ChipStage.startY = g_ChipStage.velY;
    g_ChipStage.targetX = tx;
    g_ChipStage.targetY = ty;
    g_ChipStage.counter = 0;
    g_ChipStage.frames = frames;
  } else {
    // Without a duration the velocity holds from the next step on, and a velocity of zero stops
    // the camera, including a timed move.
    g_ChipStage.cameraMode = vx != 0 || vy != 0 ? AVG_CAM_VELOCITY : AVG_CAM_STILL;
    g_ChipStage.counter = g_ChipStage.frames = 0;
    g_ChipStage.velX = g_ChipStage.targetX = tx;
    g_ChipStage.velY = g_ChipStage.targetY = ty;
  }
}

int AVG_GetChipCameraMode() { return g_ChipStage.cameraMode; }

// Only a drift has a target velocity: a camera move keeps its target
// position in the same fields.
int AVG_IsChipCameraVelocityChanging() {
  return g_ChipStage.cameraMode == AVG_CAM_VELOCITY &&
         (g_ChipStage.velX != g_ChipStage.targetX || g_ChipStage.velY != g_ChipStage.targetY);
}

static void avg_StepCamera() {
  ChipStage& s = g_ChipStage;
  const int64_t n = AVG_Frames(s.frames);
  if (s.cameraMode >= AVG_CAM_LINEAR && s.cameraMode <= AVG_CAM_EASE_OUT) {
    if (s.counter < n) {
      // Raised before use, so the first step already moves the camera and step n reaches the
      // target.
      s.counter += 1;
      const int64_t c = s.counter;
      // e is the part of n covered so far, in whole numbers. Halfway through n = 10, with c = 5,
      // linear gives 5, ease-in 25 / 10 = 2 and ease-out 10 - 2 = 8.
      const int64_t e = s.cameraMode == AVG_CAM_LINEAR ? c : s.cameraMode == AVG_CAM_EASE_IN ? c * c / n
                                                                                             : n - (n - c) * (n - c) / n;
      g_ChipCameraX = (float)(((double)e * s.targetX + (double)(n - e) * s.startX) / (double)n);
      g_ChipCameraY = (float)(((double)e * s.targetY + (double)(n - e) * s.startY) / (double)n);
    }
    // A separate test rather than an else, so the move ends in the same step that reaches n; it
    // also takes a duration of 0 straight to the target.
    if (s.counter >= n) {
      s.cameraMode = AVG_CAM_STILL;
      s.counter = 0;
      g_ChipCameraX = s.targetX;
      g_ChipCameraY = s.targetY;
    }
  } else if (s.cameraMode == AVG_CAM_VELOCITY) {
    if (s.counter < n) {
      s.counter += 1;
      const double c = (double)s.counter, rest = (double)(n - s.counter);
      s.velX = (float)((s.targetX * c + s.startX * rest) / (double)n);
      s.velY = (float)((s.targetY * c + s.startY * rest) / (double)n);
    }
    if (s.counter >= n) {
      s.velX = s.targetX;
      s.velY = s.targetY;
      // A target other than zero leaves the mode on, and the camera goes on drifting at that
      // velocity.
      if (s.targetX == 0 && s.targetY == 0) {
        s.cameraMode = AVG_CAM_STILL;
        s.counter = 0;
      }
    }
    g_ChipCameraX += s.velX;
    g_ChipCameraY += s.velY;
  }
}

// ---- the stage step -------------------------------------------------------------------

static uint32_t avg_ChipBlend(const ChipRecord& c) {
  // Rate mode 0 keeps the chip's own blend, 1 is a fixed level of 32, and other values are a
  // percentage of 256: 50 gives 128.
  if (g_ChipRateMode == 0) return c.blend;
  if (g_ChipRateMode == 1) return Blend(10, 32);
  return Blend(10, (int64_t)g_ChipRateMode * 256 / 100);
}

// Shows the chip's repeats that overlap the screen, at most cap of them.
static void avg_DrawChip(const ChipRecord& c) {
  // Parallax scales only the x motion: at 50 percent a camera x of 200 shifts the chip by 100. In
  // y the chip follows the camera fully.
  const int64_t left = (int64_t)c.x - AVG_ChipTrunc((double)c.parallax * g_ChipCameraX * 0.01);
  const int64_t top = (int64_t)c.y - AVG_ChipTrunc(g_ChipCameraY) + AVG_CHIP_TOP;
  const int64_t W = c.repeatW, w = c.w;
  int64_t cap = c.repeatCount < ScreenRepeats(W) ? c.repeatCount : ScreenRepeats(W);
  if (cap > c.taken) cap = c.taken;
  // The first repeat that can overlap the screen: the ones before it lie
  // wholly to the left (W > 0) or to the right (W < 0).
  int64_t k = 0;
  // With left = -1000 and both widths 200 this gives 800 / 200 + 1 = 5, the repeat that starts at
  // x 0; repeat 4 ends exactly there and is not visible.
  if (W > 0 && left + w <= 0) k = (-(left + w)) / W + 1;
  if (W < 0 && left >= 640) k = (left - 640) / -W + 1;
  int drawn = 0;
  for (; k < c.repeatCount && drawn < cap; k++) {
    const int64_t at = left + k * W;
    if (at + w > 0 && at < 640) {
      // Work sprites are dealt out by visible repeat, not by k, so a few sprites serve a long row
      // as it scrolls.
      const int s = c.work[drawn++] + 1;
      DSP_ShowSprite(s, 1);
      DSP_SetSpriteRect(s, SatInt(at), SatInt(top), 0, 0, c.w, c.h);
      DSP_SetSpriteColor(s, g_Scene.fadeR, g_Scene.fadeG, g_Scene.fadeB);
      DSP_SetSpriteBlend(s, avg_ChipBlend(c));
    } else if (W == 0 || (W > 0 && at >= 640) || (W < 0 && at + w <= 0)) {
      break;  // no later repeat comes back onto the screen
    }
  }
}

void AVG_UpdateChipStage() {
  if (!g_ChipMode) return;
  // The camera keeps moving while the scene is hidden; only the drawing is left out.
  avg_StepCamera();
  if (g_SceneHidden) return;
  // Hiding them all first removes repeats that have scrolled off, as avg_DrawChip shows sprites
  // but does not hide any.
  for (int s = 1; s <= AVG_CHIPS; s++) {
    DSP_ShowSprite(s, 0);
    DSP_SetSpriteBlend(s, 0);
  }
  for (const ChipRecord& c : g_ChipRecords)
    if (c.used && c.repeatCount != 0) avg_DrawChip(c);
}

// The scene step's chip part: the transition while one runs, else the
// stage and the characters.
void AVG_UpdateChipSteps() {
  if (AVG_IsBgTransition()) {
    // While the transition runs, camera, chips and characters stand still.
    AVG_UpdateChipTransition();
  } else {
    // Goes before the characters, which are placed with the camera position this call has just
    // updated.
    AVG_UpdateChipStage();
    AVG_UpdateChipChars();
  }
}
