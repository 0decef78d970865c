// The frame the three extras screens share: the mask wipes over the
// captured title, the step counters, the ramps, the thumbnail slots and the
// release of everything a screen loaded.
#include "game/adv/mnu_extras.h"
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"

// Drives a screen through its life and holds the drawing and clean-up helpers that its states use.
// MNU_ExtrasFrameStep calls the screen's own functions through an ExtrasFrame and passes the
// states in the order 0, 2, 4, 3, 1. A state asks for a change through next, and MNU_AdvanceState
// carries it out at the end of the step. The helpers find their slots and sprites through
// g_ExtrasBases, so a screen must set it before its first step.
ExtrasBases g_ExtrasBases = {10, 20, 1};

enum {
  SLOT_THUMBS = 5,   // S + 5 .. S + 40: two thumbnail sets and the strips
  SLOT_THUMBS_END = 40,
  SLOT_MASK = 53,
  SLOT_LAST = 61,
  SPR_THUMBS = 3,    // P + 3 .. P + 14
  SPR_THUMBS_END = 14,
  SPR_BUTTONS = 15,  // P + 15 .. P + 19
  SPR_BUTTONS_END = 19,
  SPR_SCRATCH = 35,
  MASK_LAYER = 1,
};

int MNU_WorkFormat() { return g_WorkDepth / 8 - 1; }

void MNU_PlayTitleMusic() { AVG_PlayBgm(4, 0, 1, 255, 0); }

// The product is taken in 64 bits because MNU_AdvanceState lets a counter grow up to INT32_MAX.
// Step 15 of 60 towards 255 gives 63.
int MNU_Ramp(int counter, int length, int full) {
  if (length <= 0) return full;
  return (int)((int64_t)counter * full / length);
}

void MNU_CellPos(int i, int* x, int* y) {
  *x = 36 + 146 * (i % 4);
  *y = 77 + 110 * (i / 4);
}

// The first step of a new state sees counter 0. Asking for the state already running does not
// restart its count.
void MNU_AdvanceState(int32_t* state, int32_t* next, int32_t* counter) {
  if (*next != *state) {
    *state = *next;
    *counter = 0;
  } else if (*counter < INT32_MAX) {
    ++*counter;
  }
}

void MNU_LoadWipeMask() {
  DSP_LoadBmp(g_ExtrasBases.S + SLOT_MASK, IMG_FMT_B, "f0007.bmp", "nega.amp", 256);
}

int MNU_WipeIn(int counter, int a) {
  const int P = g_ExtrasBases.P;
  if (counter < a) {
    DSP_SetSpriteSecondImage(P, g_ExtrasBases.S + SLOT_MASK, 255 - MNU_Ramp(counter, a, 255));
    return 0;
  }
  DSP_ClearSpriteSecondImage(P);
  DSP_SetSpriteBlend(P, 0);
  // Puts P below layer 1, where MNU_WipeOut later places P + 1 when it shows P again.
  DSP_SetSpriteLayer(P, 0);
  DSP_ShowSprite(P, 0);
  return 1;
}

int MNU_WipeOut(int counter, int a) {
  const int P = g_ExtrasBases.P;
  if (counter >= a) return 1;
  DSP_SetSpriteLayer(P + 1, MASK_LAYER);
  DSP_SetSpriteSecondImage(P + 1, g_ExtrasBases.S + SLOT_MASK, 255 - MNU_Ramp(counter, a, 255));
  DSP_ShowSprite(P, 1);
  return 0;
}

void MNU_DrawSlotInto(int dstSlot, int srcSlot, int x, int y, int sx, int sy, int w, int h, uint32_t blend) {
  const int s = g_ExtrasBases.P + SPR_SCRATCH;
  // An unused slot on either side makes the call do nothing, which MNU_BakeThumbnails relies on
  // for cells with nothing seen.
  if (!DSP_IsSlotUsed(srcSlot) || !DSP_IsSlotUsed(dstSlot)) return;
  DSP_SetBmpSprite(s, srcSlot, 0, 1, -1);
  DSP_SetSpriteRect(s, x, y, sx, sy, w, h);
  DSP_SetSpriteBlend(s, blend);
  DSP_DrawSpriteToSlot(s, dstSlot, g_WorkDepth);
  DSP_ClearSprite(s);
}

void MNU_BakeButtons(int slot) {
  const int P = g_ExtrasBases.P;
  for (int s = P + SPR_BUTTONS; s <= P + SPR_BUTTONS_END; ++s) {
    if (DSP_IsSpriteUsed(s) && DSP_GetSpriteVisible(s)) DSP_DrawSpriteToSlot(s, slot, g_WorkDepth);
    DSP_ClearSprite(s);
  }
}

void MNU_FreeThumbnails() {
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  for (int s = P + SPR_THUMBS; s <= P + SPR_THUMBS_END; ++s) DSP_ClearSprite(s);
  for (int slot = S + SLOT_THUMBS; slot <= S + SLOT_THUMBS_END; ++slot) DSP_FreeSlot(slot);
}

void MNU_ClearExtrasAreas() { INP_ClearAreaGroup(g_ExtrasBases.group); }

void MNU_ReleaseExtras() {
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  MNU_FreeThumbnails();
  for (int s = P; s <= P + SPR_SCRATCH; ++s) DSP_ClearSprite(s);
  for (int slot = S; slot <= S + SLOT_LAST; ++slot) DSP_FreeSlot(slot);
  MNU_ClearExtrasAreas();
}

int MNU_ExtrasFrameStep(int32_t* state, int32_t* next, int32_t* counter, const ExtrasFrame& frame) {
  const int a = AVG_FramesScaledByWait(60);
  int result = 0;
  switch (*state) {
    case 0:
      frame.setUp();
      *next = 2;
      break;
    case 2:
      if (frame.intro(*counter, a)) *next = 4;
      break;
    case 4: {
      const int r = frame.run();
      if (r == MNU_FRAME_LEAVE) {
        // The buttons must be part of the page before the wipe out, because the mask is applied to
        // P + 1 alone.
        MNU_BakeButtons(g_ExtrasBases.S + frame.page);
        *next = 3;
      } else if (r > MNU_FRAME_LEAVE) {
        // A choice skips both the wipe out and frame.release. Returning before MNU_AdvanceState
        // leaves the state at 0, ready for a new opening.
        MNU_ReleaseExtras();
        *state = *next = 0;
        *counter = 0;
        return r;
      }
      break;
    }
    case 3:
      if (MNU_WipeOut(*counter, a)) *next = 1;
      break;
    case 1:
      MNU_ReleaseExtras();
      frame.release();
      *next = 0;
      // State 0 follows, so a caller that went on stepping after this 1 would set the screen up
      // again.
      result = 1;
      break;
    default: *next = 0; break;
  }
  MNU_AdvanceState(state, next, counter);
  return result;
}
