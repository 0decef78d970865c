// The ending credits: the start with each kind's pictures and phase ends,
// the step that runs the kind's timeline, the skip of a seen ending and
// the teardown that returns to the title.
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/avg_credits_data.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/inp.h"
#include "game/shell/sys_trace.h"
#include "bgmlink/bgm_time.h"

extern "C" {
// Sets up the ending credits, drives one of three step routines by kind and cleans up afterwards.
// AVG_StartEndingCredits loads the pictures and turns offsets into absolute end times in
// g_CreditsState. AVG_UpdateCredits then runs the kind's step, which compares the clock with those
// times and moves the phase on. The teardown clears the record, and the cleared active flag stops
// further updates.
CreditsState g_CreditsState;
}

uint32_t avg_CreditsNow() { return timeGetTime(); }

int avg_SlotHeight(int slot) {
  int w = 0, h = 0;
  if (!DSP_IsSlotUsed(slot)) return 0;
  DSP_GetSlotSize(slot, &w, &h);
  return h;
}

void avg_FlatRect(int s, int layer, int x, int y, int w, int h, int grey) {
  DSP_SetPrimSprite(s, DSP_SHADE_FLAT, DSP_SHAPE_RECT, layer, 1);
  DSP_SetSpritePosSize(s, x, y, w, h);
  DSP_SetSpriteColor(s, grey, grey, grey);
}

void avg_ShowBitmap(int s, int slot, int layer, int key) { DSP_SetBmpSprite(s, slot, layer, 1, key); }

// T must be above 0; the roll step checks this before calling. The position is linear in time: a
// picture 3000 high halfway through is at 416 - 1500 = -1084. The 64-bit product leaves room for
// tall pictures and long spans.
void avg_ClimbRoll(int s, int slot, int key, int64_t E, int64_t T) {
  const int64_t h = avg_SlotHeight(slot);
  avg_ShowBitmap(s, slot, 1, key);
  DSP_SetSpritePos(s, 0, (int)(416 - h * E / T));
  DSP_SetSpriteClip(s, 0, 64, 640, 352);
}

namespace {

struct Offsets {
  int32_t end[4];
};
const Offsets kStaffOffsets = {{213500, 377110, 387110, 397110}};
// Kind 10 fades in until 1 s, climbs until 114 s and rests until 124 s, counted from t0. The roll
// step never reads the third entry, hence the 0 here and for kind 11.
const Offsets kRoll10Offsets = {{1000, 114000, 0, 124000}};
const Offsets kRoll11Offsets = {{1000, 213000, 0, 223000}};
// The slides step uses just the first two ends: pictures and roll until 377.11 s, then the fade
// until 387.11 s.
const Offsets kSlidesOffsets = {{377110, 387110, 0, 397110}};

void Load8(int slot, const char* name) { DSP_LoadBmp(slot, IMG_FMT_B, name, nullptr, 0); }

void LoadPictures(int kind) {
  char name[32];
  switch (kind) {
    case 3:
      DSP_LoadAni(AVG_ANI_CREDITS, "p9100.ani", nullptr, 0, -1);
      DSP_SetAniSprite(AVG_SPR_CREDITS, AVG_ANI_CREDITS, 0, 1, 1, 0, 1);
      for (int i = 0; i <= 18; ++i) {
        snprintf(name, sizeof name, "p92%02d.bmp", i);
        Load8(79 + i, name);
      }
      Load8(98, "f0000.bmp");
      Load8(99, "p9110.bmp");
      DSP_LoadBmp(100, AVG_WorkFormat(), "v12100.bmp", nullptr, 0);
      SAV_SetCgSeen(0, 1210);
      g_CreditsState.seenBefore = SAV_GetSysVar(3);
      break;
    case 10:
      Load8(79, "p9120.bmp");
      g_CreditsState.seenBefore = SAV_GetSysVar(10);
      break;
    case 11:
      Load8(79, "p9130.bmp");
      g_CreditsState.seenBefore = SAV_GetSysVar(11);
      break;
    default:
      Load8(79, "p9000.bmp");
      for (int i = 1; i <= 9; ++i) {
        snprintf(name, sizeof name, "p93%02d.bmp", i);
        // Pictures 1 to 9 go to bitmaps 80 to 88, above the roll in 79; the slides step computes
        // its bitmap numbers from this layout.
        DSP_LoadBmp(79 + i, AVG_WorkFormat(), name, nullptr, 0);
      }
      // Any one of these five flags unlocks the skip for every kind handled here.
      g_CreditsState.seenBefore =
          SAV_GetSysVar(0) | SAV_GetSysVar(1) | SAV_GetSysVar(2) | SAV_GetSysVar(4) | SAV_GetSysVar(5);
      break;
  }
}

// Space, Escape, or the left or right button pressed anywhere.
int SkipPressed() {
  return g_KeyPressed[INP_KEY_SPACE] || g_KeyPressed[INP_KEY_ESC] || INP_IsButtonPressed(0) ||
         INP_IsButtonPressed(1);
}

}  // namespace

void AVG_StartEndingCredits(int kind, int t0) {
  g_CreditsState = CreditsState{};
  g_CreditsState.active = 1;
  g_CreditsState.kind = kind;
  LoadPictures(kind);
  const Offsets& o = kind == 3 ? kStaffOffsets : kind == 10 ? kRoll10Offsets : kind == 11 ? kRoll11Offsets
                                                                                            : kSlidesOffsets;
  // Added as unsigned because the clock wraps at 32 bits; avg_Span and avg_Reached compare the
  // results by wrapped difference.
  for (int i = 0; i < 4; ++i) g_CreditsState.end[i] = (int32_t)((uint32_t)t0 + (uint32_t)o.end[i]);
  g_CreditsState.phase = 0;
  g_CreditsState.steps = 0;
  // Taken after loading, and the first phase is measured from here. If this is 400 ms past t0,
  // kind 10 fades in over 600 ms instead of 1000, and the later ends do not shift.
  g_CreditsState.callTime = (int32_t)avg_CreditsNow();
}

void avg_CreditsTeardown() {
  // The kind has to be read before the record is zeroed below.
  if (g_CreditsState.kind == 3) DSP_FreeAni(AVG_ANI_CREDITS);
  for (int slot = AVG_SLOT_CREDITS; slot <= AVG_SLOT_CREDITS_LAST; ++slot) DSP_FreeSlot(slot);
  for (int s = AVG_SPR_CREDITS; s <= AVG_SPR_CREDITS + 3; ++s) DSP_ClearSprite(s);
  g_CreditsState = CreditsState{};
  SYS_TRACED(AVG_RequestTitle());
}

void AVG_UpdateCredits() {
  if (!g_CreditsState.active) return;
  int kind = g_CreditsState.kind;
  if (kind == 3) avg_CreditsStaffStep();
  else if (kind == 10 || kind == 11) avg_CreditsRollStep();
  else avg_CreditsSlidesStep();
  // The teardown has zeroed the record, so going on would write steps or phase into a cleared
  // state.
  if (!g_CreditsState.active) return;  // torn down in this step
  // These are the phases in which the step routines tear down. A skip only sets the phase, so the
  // teardown itself happens on the next update.
  int teardown = kind == 3 ? 5 : 4;
  if (g_CreditsState.seenBefore && g_CreditsState.phase != teardown && SkipPressed())
    g_CreditsState.phase = teardown;
  else
    g_CreditsState.steps += 1;
}

// Clears the record only; unlike the teardown it frees no bitmaps or sprites and does not request
// the title.
void AVG_ResetCredits() { g_CreditsState = CreditsState{}; }
