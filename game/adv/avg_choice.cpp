// Choices: up to five numbered items in a window in the upper part of the
// screen, picked by the mouse, the arrows or a digit, opened and closed by
// a fade and zoom, with an optional "memo" label per item.
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_sound.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_main.h"
#include "platform/plt_text.h"

// Collects up to five items, shows them in a window and reports which one was picked. The items
// are added first, then AVG_StartChoice builds the window and AVG_UpdateChoice carries it on step
// by step. They share g_Choice, whose phase runs 1 (opening), 0 (open), 2 (closing) and back to 0.
// A pick waits in pending and becomes the result only when the closing ends.
ChoiceState g_Choice;

// "１." to "５.": a full-width digit and a point.
static const char* const kItemPrefix[AVG_CHOICE_ITEMS] = {SJ("１."), SJ("２."), SJ("３."), SJ("４."), SJ("５.")};
// Two bytes for the digit and one for the point; the prefix's terminator is not copied.
constexpr int kPrefixBytes = 3;

void AVG_AddChoice(const char* text) {
  ChoiceState& c = g_Choice;
  if (c.count >= 0 && c.count < AVG_CHOICE_ITEMS) {
    char* item = c.items[c.count];
    memset(item, 0, AVG_CHOICE_TEXT);
    memcpy(item, kItemPrefix[c.count], kPrefixBytes);
    char literal[1024];
    AVG_LiteralText(text, literal, sizeof literal);
    // Cut at a whole character so that the item keeps its terminator.
    AVG_CopyWhole(item + kPrefixBytes, literal, (int)AVG_CHOICE_TEXT - kPrefixBytes - 1);
  }
  // The count stays within 0..5. With five items held, a sixth call stores nothing and wraps the
  // count to 0.
  c.count = (c.count + 1) % 6;
}

// The label must be stored before AVG_AddChoice runs, because that call advances the count that
// serves as the index here.
void AVG_AddChoiceLabel(const char* text, const char* label) {
  ChoiceState& c = g_Choice;
  c.labelFlag = 1;
  if (c.count >= 0 && c.count < AVG_CHOICE_ITEMS) {
    memset(c.labels[c.count], 0, AVG_CHOICE_LABEL);
    AVG_CopyWhole(c.labels[c.count], label, AVG_CHOICE_LABEL - 1);
  }
  AVG_AddChoice(text);
}

// Screen top and height follow 115 - 11n and 22n + 24 for every n, so the window grows about a
// fixed centre; 3 items give 82 and 90. Only the source row needs the cases: the bitmap stacks the
// backgrounds for 5, 4 and 3 items at rows 0, 134 and 246, and smaller counts read from row 336.
static void avg_ChoiceWindowRect(int n, int* y, int* sy, int* h) {
  switch (n) {
    case 3: *y = 82, *sy = 246, *h = 90; break;
    case 4: *y = 71, *sy = 134, *h = 112; break;
    case 5: *y = 60, *sy = 0, *h = 134; break;
    default: *y = 115 - 11 * n, *sy = 336, *h = 22 * n + 24; break;
  }
}

static void avg_BuildChoiceWindow() {
  DSP_LoadBmp(AVG_SLOT_CHOICE, IMG_FMT_B, "p0001.bmp", nullptr, 0);
  DSP_LoadBmp(AVG_SLOT_CHOICE_BAR, g_WorkDepth == 16 ? IMG_FMT_H : IMG_FMT_T, "p0002.bmp", nullptr, 0);
  int y = 0, sy = 0, h = 0;
  avg_ChoiceWindowRect(g_Choice.count, &y, &sy, &h);
  DSP_SetBmpSprite(AVG_SPR_CHOICE, AVG_SLOT_CHOICE, 21, 1, 0);
  DSP_SetSpriteRect(AVG_SPR_CHOICE, 120, y, 0, sy, 400, h);
  DSP_SetSpriteOwnColor(AVG_SPR_CHOICE, 1);
  DSP_SetBmpSprite(AVG_SPR_CHOICE_BAR, AVG_SLOT_CHOICE_BAR, 22, 0, -2);
  DSP_SetSpriteOwnColor(AVG_SPR_CHOICE_BAR, 1);
}

void AVG_StartChoice() {
  ChoiceState& c = g_Choice;
  c.active = 1;
  c.phase = 1;
  c.visible = 1;
  c.counter = 0;
  c.result = c.pending = -1;
  avg_BuildChoiceWindow();
  int n = c.count;
  // Areas 16 and up stand for items 0 and up, in rows of 22 pixels. With 3 items their tops are
  // 93, 115 and 137, the first 11 below the window's top at 82. The bar and the texts use the same
  // spacing, so these formulas must change together.
  for (int i = 0; i < n; ++i) INP_DefineArea(0, 16 + i, 120, 22 * i - 11 * n + 126, 400, 22, 0);
}

static void avg_SetItemTexts(int hovered) {
  int n = g_Choice.count;
  for (int i = 0; i < n; ++i) {
    int t = AVG_TXT_CHOICE + i;
    AVG_SetLiteralText(t, 22, 20, 1, g_Choice.items[i]);
    DSP_SetTextOwnColor(t, 1);
    DSP_SetTextBox(t, 136, (2 * i - n) * 11 + 129, 19, 1);
    if (i == hovered) DSP_SetTextColor(t, 7);
  }
}

// Opening passes c rising towards d, closing passes it falling, so one curve serves both. It is
// quadratic: at c = 5, d = 15 the level is 25 * 256 / 225 = 28 and the zoom 200 * 128 / 225 = 113.
// With win_bld 1 or 2 the level heads for 128, the steady level of the open window. The caller
// ensures that d is above 0.
static void avg_AnimateChoice(int c, int d) {
  int q = (g_Settings.win_bld == 1 || g_Settings.win_bld == 2) ? c * c * 128 / (d * d) : c * c * 256 / (d * d);
  if (g_Settings.level != 0) {
    if (g_Settings.win_bld <= 2) DSP_SetSpriteBlend(AVG_SPR_CHOICE, (uint32_t)q << 16 | 10);
    DSP_SetSpriteZoom(AVG_SPR_CHOICE, 320, 120, (d * d - c * c) * 128 / (d * d));
  } else {
    DSP_SetSpriteBlend(AVG_SPR_CHOICE, (uint32_t)q << 16 | 12);
  }
}

// The level sits above bit 16 and the mode below it, so 0x80000A is level 128 in mode 10.
static uint32_t avg_ChoiceWindowBlend() {
  switch (g_Settings.win_bld) {
    case 0: return 0;
    case 1: return 0x80000A;
    default: return 0x80000C;
  }
}

static void avg_SteadyChoice(int e) {
  DSP_SetSpriteBlend(AVG_SPR_CHOICE, avg_ChoiceWindowBlend());
  DSP_SetSpriteZoom(AVG_SPR_CHOICE, 320, 120, 0);
  int n = g_Choice.count;
  if (e < 0 || e >= n) {
    DSP_ShowSprite(AVG_SPR_CHOICE_BAR, 0);
    return;
  }
  // The index advances by 8 a tick and wraps at 256, so the pulse repeats every 32 ticks.
  int s = g_SineTable[(g_Tick60 * 8 + 64) & 255];
  DSP_SetSpritePos(AVG_SPR_CHOICE_BAR, 128, 22 * e - 11 * n + 127);
  DSP_ShowSprite(AVG_SPR_CHOICE_BAR, 1);
  // The level pulses about 128; an OR with a negative quotient would leave 0..256.
  DSP_SetSpriteBlend(AVG_SPR_CHOICE_BAR, (uint32_t)(128 + s / 102) << 16 | 10);
  DSP_SetTextColor(AVG_TXT_CHOICE + e, 7);
}

void AVG_CloseChoice() {
  for (int t = AVG_TXT_CHOICE; t < AVG_TXT_CHOICE + (int)AVG_CHOICE_ITEMS; ++t) DSP_ClearText(t);
  DSP_ClearSprite(AVG_SPR_CHOICE_BAR);
  g_Choice.phase = 2;
  g_Choice.counter = 0;
  for (int i = 0; i < AVG_CHOICE_ITEMS; ++i) INP_DisableArea(0, 16 + i);
}

void AVG_UpdateChoice() {
  ChoiceState& c = g_Choice;
  if (!c.active || !c.visible) return;
  // Read anew on each step: when skipping begins it drops to 0 and a running animation ends at
  // once.
  int d = AVG_FramesScaledByWait(-1);
  int h = INP_GetClickedAreaOfGroup(-1, 0);
  int e = h - 16;
  int click = g_AvgInput.decide;
  switch (c.phase) {
    case 1:
      ++c.counter;
      if (c.counter < d && g_Settings.win_eff) {
        avg_AnimateChoice(c.counter, d);
        break;
      }
      c.phase = 0;
      for (int i = 0; i < c.count; ++i) INP_SetAreaEnabled(0, 16 + i, 1);
      avg_SetItemTexts(-1);
      avg_SteadyChoice(-1);
      break;
    case 0: {
      int n = c.count;
      if (e < 0 || e >= n) e = -1;
      avg_SetItemTexts(e);
      if (g_AvgInput.up) INP_WarpCursorToArea(g_MainWindow, 0, h < 0 ? 16 : h - 1);
      if (g_AvgInput.down) INP_WarpCursorToArea(g_MainWindow, 0, h < 0 ? 16 : h + 1);
      // A digit picks its item wherever the cursor is; if several are down, the highest wins.
      for (int k = 1; k <= n; ++k)
        if (g_AvgInput.digit[k]) {
          e = k - 1;
          click = 1;
        }
      if (click && e >= 0) {
        AVG_PlaySE(998, 255);
        c.pending = e;
        AVG_CloseChoice();
        AVG_SetBacklogPosition(0);
        g_SkipRead = 0;
        AVG_UpdateBacklogKnob();
        // Leaves before avg_SteadyChoice, which would show the bar that AVG_CloseChoice has just
        // cleared.
        break;
      }
      avg_SteadyChoice(e);
      break;
    }
    case 2:
      ++c.counter;
      if (c.counter < d && g_Settings.win_eff) {
        avg_AnimateChoice(d - c.counter, d);
        break;
      }
      c.result = c.pending;
      c.active = 0;
      c.phase = 0;
      // Lets the next AVG_AddChoice begin at the first item. The label texts stay, so
      // AVG_GetChoiceLabel still works after the closing.
      c.count = 0;
      c.labelFlag = 0;
      DSP_ClearSprite(AVG_SPR_CHOICE);
      DSP_ClearSprite(AVG_SPR_CHOICE_BAR);
      DSP_FreeSlot(AVG_SLOT_CHOICE);
      DSP_FreeSlot(AVG_SLOT_CHOICE_BAR);
      break;
    default: break;
  }
}

int AVG_GetChoiceResult() { return g_Choice.result; }

const char* AVG_GetChoiceLabel() {
  int r = g_Choice.result;
  if (r < 0 || r >= AVG_CHOICE_ITEMS) return nullptr;
  return g_Choice.labels[r];
}

int AVG_IsChoiceOpen() { return g_Choice.active; }
// Phase 0 also holds when no choice is running, so this alone does not tell that one is open.
int AVG_IsChoiceIdle() { return g_Choice.phase == 0 ? 1 : 0; }

// With visible at 0 AVG_UpdateChoice returns early, so phase and counter stand still until
// AVG_ShowChoice.
void AVG_HideChoice() {
  if (!g_Choice.active) return;
  g_Choice.visible = 0;
  DSP_ShowSprite(AVG_SPR_CHOICE, 0);
  DSP_ShowSprite(AVG_SPR_CHOICE_BAR, 0);
  for (int t = AVG_TXT_CHOICE; t < AVG_TXT_CHOICE + (int)AVG_CHOICE_ITEMS; ++t) DSP_ShowText(t, 0);
}

// The bar is left hidden; the next open step shows it again if an item is under the cursor.
void AVG_ShowChoice() {
  if (!g_Choice.active) return;
  g_Choice.visible = 1;
  DSP_ShowSprite(AVG_SPR_CHOICE, 1);
  for (int t = AVG_TXT_CHOICE; t < AVG_TXT_CHOICE + (int)AVG_CHOICE_ITEMS; ++t) DSP_ShowText(t, 1);
}
