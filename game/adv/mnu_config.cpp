// The settings screen: nine settings as rows of two or three cells on one
// picture (the lower half of the picture is the lit screen), changed at
// once, cross-faded, and kept in step with the window menu.
#include <cstdio>
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_util.h"
#include "game/shell/sys_wndproc.h"
#include "platform/plt_window.h"

// Turns hits on numbered screen areas into changes of g_Settings and draws the result by laying
// pieces of the picture's lit half over the plain one. MNU_OpenConfig fills g_Config, loads the
// slots and defines the areas; MNU_ConfigStep then moves state from 1 (opening) through 3 (in use)
// to 2 (closing), where MNU_CloseConfig gives everything back. Choices are taken only in state 3:
// mnu_Choose starts the row's fade and mnu_Apply puts the value into effect. MNU_ConfigShowRow
// draws each row from current, previous and level.
ConfigScreen g_Config;

namespace {

// Areas are numbered 4 * row + cell, so the back button's 36 is the first number after the block
// of row 8.
enum { kRows = 9, kBack = 36, kAreas = 37 };

struct ConfigRow {
  int y, cells;
  int x[3], w;
};
const ConfigRow kRowsTable[kRows] = {
    {86, 2, {218, 389, 0}, 169},  {118, 2, {218, 389, 0}, 169}, {150, 2, {218, 389, 0}, 169},
    {182, 3, {218, 332, 446}, 112}, {246, 2, {218, 389, 0}, 169}, {278, 2, {218, 389, 0}, 169},
    {310, 2, {218, 389, 0}, 169}, {374, 3, {218, 332, 446}, 112}, {406, 3, {218, 332, 446}, 112},
};

int32_t* Setting(int row) {
  switch (row) {
    case 0: return &g_Settings.screen;
    case 1: return &g_Settings.level;
    case 2: return &g_Settings.win_bld;
    case 3: return &g_Settings.wait;
    case 4: return &g_Settings.bgm;
    case 5: return &g_Settings.cd_fade;
    case 6: return &g_Settings.se;
    case 7: return &g_Settings.msg_wait;
    default: return &g_Settings.msg_font;
  }
}

// Six sprites are set aside per row, of which at most five are used: row 8 starts at P + 51 and
// its block ends at P + 56, just before the back button on P + 57.
int RowSprite(int row) { return g_Config.sprite + 3 + 6 * row; }

// Variant 2 with font 1 gives "p0121b.bmp"; the mask keeps the letter within a to d. slot and
// variant must be filled in before the call.
void mnu_LoadScreenPicture() {
  char name[32];
  snprintf(name, sizeof name, "p01%d1%c.bmp", g_Config.variant, 'a' + (g_Settings.msg_font & 3));
  DSP_LoadBmp(g_Config.slot + 3, g_WorkDepth / 8 - 1, name, nullptr, 0);
}

// d runs from 0 (the owner's screen) to 256 (the settings), and text i has faded out once d
// reaches kFade[i]. At d = 100 text 0 still has alpha 150, while text 4 with its limit of 80 has
// 0.
void mnu_ShowOwnerTexts(int d) {
  static const int kFade[5] = {240, 200, 160, 120, 80};
  for (int i = 0; i < 5; ++i) {
    DSP_ShowText(g_Config.fade + i, 1);
    DSP_SetTextAlpha(g_Config.fade + i, 256 - (d < kFade[i] ? d : kFade[i]) * 256 / kFade[i]);
  }
}

void mnu_HideOwnerTexts() {
  for (int i = 0; i < 5; ++i) DSP_ShowText(g_Config.fade + i, 0);
}

// A target of the keys: taken when its area is enabled; up and down fall
// back to the nearest enabled cell to the left in the target's row.
int mnu_KeyTarget(int target, bool fallBack) {
  const int group = g_Config.group;
  if (target < 0) return -1;
  if (target < kAreas && INP_IsAreaEnabled(group, target)) return target;
  if (!fallBack) return -1;
  // Down from row 3's third cell (14) asks for 18, which row 4 lacks, so 17 is taken; down from 34
  // asks for 38 and ends on the back button, 36. Stopping at the row's first number keeps the
  // search out of the row above.
  for (int t = target - 1; t >= target / 4 * 4 && t >= target - 4; --t)
    if (t < kAreas && INP_IsAreaEnabled(group, t)) return t;
  return -1;
}

// Rows 0, 4, 6 and 8 use the cell unconverted because MNU_ConfigValueOf would return it unchanged.
// Row 0 plays its own sound here, and mnu_Choose leaves that row out so that a choice sounds once.
void mnu_Apply(int row, int cell) {
  switch (row) {
    case 0:
      g_Settings.screen = cell;
      PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, cell ? 40004 : 40005, 0);
      PLT_SendMessage(g_MainWindow, PLT_WM_LBUTTONUP, 0, 0);
      AVG_PlaySE(997, 255);
      break;
    case 4: AVG_SetBgmEnabled(cell); break;
    case 6: AVG_SetSEEnabled(cell); break;
    case 8:
      g_Settings.msg_font = cell;
      MSG_LoadFonts(25, cell);  // sizes 8, 20 and 24
      mnu_LoadScreenPicture();
      break;
    default: *Setting(row) = MNU_ConfigValueOf(row, cell); break;
  }
}

// Choosing the cell that is already set starts no fade but still sounds and applies the value
// again. The menu checks are synced last, after mnu_Apply has done its work.
void mnu_Choose(int row, int cell) {
  ConfigScreen& m = g_Config;
  if (cell != m.current[row]) {
    m.previous[row] = m.current[row];
    m.current[row] = (int16_t)cell;
    m.level[row] = 0;
  }
  if (row != 0) AVG_PlaySE(997, 255);
  mnu_Apply(row, cell);
  SYS_TRACED(SYS_SyncMenuChecks());
}

void mnu_OpenStep(int hovered) {
  ConfigScreen& m = g_Config;
  const int P = m.sprite;
  int target = -1;
  const int from = hovered < 0 ? 0 : hovered;
  // Left and right cannot leave a row, since number 4 * row + 3 has no area: left from 4 asks for
  // 3 and gets -1. With nothing hovered, each direction goes to area 0.
  if (g_AvgInput.left) target = hovered < 0 ? mnu_KeyTarget(0, false) : mnu_KeyTarget(from - 1, false);
  if (g_AvgInput.right) target = hovered < 0 ? mnu_KeyTarget(0, false) : mnu_KeyTarget(from + 1, false);
  if (g_AvgInput.up) target = hovered < 0 ? mnu_KeyTarget(0, true) : mnu_KeyTarget(from - 4, true);
  if (g_AvgInput.down) target = hovered < 0 ? mnu_KeyTarget(0, true) : mnu_KeyTarget(from + 4, true);
  if (target >= 0) {
    INP_WarpCursorToArea(g_MainWindow, m.group, target);
    // The new area counts as hovered in this same step, so the bar and the decide key below
    // already act on it.
    hovered = target;
  }
  DSP_ShowSprite(P + 57, 0);
  DSP_ShowSprite(P + 2, 0);
  if (hovered == kBack) {
    DSP_ShowSprite(P + 57, 1);
    DSP_ShowSprite(P + 2, 1);
    DSP_SetSpriteRect(P + 2, 212, 432, 0, 0, 216, 40);
  } else if (hovered >= 0) {
    const ConfigRow& r = kRowsTable[hovered / 4];
    DSP_ShowSprite(P + 2, 1);
    // The bar starts 6 pixels up and left of the cell. Its picture holds three bars 40 rows apart:
    // 0 for the back button, 40 for wide cells, 80 for narrow ones.
    DSP_SetSpriteRect(P + 2, r.x[hovered % 4] - 6, r.y - 6, 0, r.w == 169 ? 40 : 80, 216, 40);
  }
  // The window menu (or a key) switched the screen mode: row 0 follows.
  if (g_Settings.screen != m.current[0]) {
    const int cell = MNU_ConfigCellOf(0, g_Settings.screen);
    // A setting that has no cell gives -1 and so differs from current in every step; this second
    // test keeps the fade from restarting each time.
    if (cell != m.current[0]) {
      m.previous[0] = m.current[0];
      m.current[0] = (int16_t)cell;
      m.level[0] = 0;
    }
  }
  const int release = INP_IsButtonReleased(0) || g_KeyPressed[INP_KEY_SPACE];
  if (hovered == kBack && g_AvgInput.decide) {
    AVG_PlaySE(998, 255);
    m.state = 2;
    m.counter = 0;
    return;
  }
  if (hovered >= 0 && hovered < kBack) {
    const int row = hovered / 4, cell = hovered % 4;
    if (row == 0 ? release : g_AvgInput.decide) mnu_Choose(row, cell);
  }
  if (g_AvgInput.cancel) {
    AVG_PlaySE(998, 255);
    m.state = 2;
    m.counter = 0;
  }
}

}  // namespace

// The inverse of MNU_ConfigValueOf, so the two must change together: in row 3 the values 0, 2, 1
// belong to the cells 0, 1, 2. A value without a cell gives -1, and the row then shows no current
// cell.
int MNU_ConfigCellOf(int row, int v) {
  switch (row) {
    case 1: return v == 0 || v == 1 ? 1 - v : -1;
    case 2: return v == 1 || v == 2 ? v - 1 : -1;
    case 3: return v == 0 ? 0 : (v == 2 ? 1 : (v == 1 ? 2 : -1));
    case 7: return v >= 0 && v <= 2 ? 2 - v : -1;
    case 8: return v >= 0 && v <= 2 ? v : -1;
    default: return v == 0 || v == 1 ? v : -1;
  }
}

int MNU_ConfigValueOf(int row, int cell) {
  switch (row) {
    case 1: return 1 - cell;
    case 2: return cell + 1;
    case 3: return cell == 0 ? 0 : (cell == 1 ? 2 : 1);
    case 7: return 2 - cell;
    default: return cell;
  }
}

void MNU_ConfigSyncValues() {
  for (int r = 0; r < kRows; ++r) {
    // With previous equal to current and the level full, the stored values appear without a fade.
    g_Config.current[r] = g_Config.previous[r] = (int16_t)MNU_ConfigCellOf(r, *Setting(r));
    g_Config.level[r] = 256;
  }
}

// The weight sits in the upper 16 bits of the blend word: at level 100 the old cell gets 156 and
// the new one 100. All cells are hidden first, so an index of -1 leaves nothing behind.
void MNU_ConfigShowRow(int k, int cells, int lit, int current, int previous, int level) {
  DSP_ShowSprite(k, lit);
  DSP_ShowSprite(k + 1, lit);
  for (int c = 0; c < cells; ++c) DSP_ShowSprite(k + 2 + c, 0);
  if (previous >= 0 && previous < cells && previous != current) {
    DSP_ShowSprite(k + 2 + previous, 1);
    DSP_SetSpriteBlend(k + 2 + previous, 10u | (uint32_t)(256 - level) << 16);
  }
  if (current >= 0 && current < cells) {
    DSP_ShowSprite(k + 2 + current, 1);
    DSP_SetSpriteBlend(k + 2 + current, 10u | (uint32_t)level << 16);
  }
}

void MNU_OpenConfig(int S, int P, int T, int dimSprite, int F, int group, int returnGroup, int variant) {
  ConfigScreen& m = g_Config;
  memset(&m, 0, sizeof m);
  m.open = 1;
  m.slot = S;
  m.sprite = P;
  m.text = T;
  m.dim = dimSprite;
  m.fade = F;
  m.group = group;
  m.returnGroup = returnGroup;
  m.variant = variant;
  MNU_ConfigSyncValues();
  const int fmt = g_WorkDepth / 8 - 1;
  mnu_LoadScreenPicture();
  DSP_LoadBmp(S + 4, fmt, "p0102.bmp", nullptr, 0);
  DSP_LoadBmp(S + 5, IMG_FMT_T, "p0103.bmp", nullptr, 0);
  DSP_LoadBmp(S + 6, IMG_FMT_B, "f0007.bmp", nullptr, 0);
  DSP_SetBmpSprite(P, S + 3, 0, 0, -1);
  DSP_SetSpriteRect(P, 0, 0, 0, 0, 640, 480);
  DSP_SetBmpSprite(P + 1, S + 4, 1, 0, -1);
  DSP_SetSpriteColor(P + 1, 255, 255, 255);
  DSP_SetSpriteBlend(P + 1, 3);
  DSP_SetBmpSprite(P + 2, S + 5, 23, 0, -2);
  INP_ClearAreaGroup(group);
  for (int r = 0; r < kRows; ++r) {
    const ConfigRow& row = kRowsTable[r];
    const int k = RowSprite(r);
    DSP_SetBmpSprite(k, S + 3, 0, 0, -1);
    // The source is the same place 480 rows further down, so row 1 at y 118 reads from 598.
    DSP_SetSpriteRect(k, 43, row.y, 43, row.y + 480, 173, 28);
    DSP_SetBmpSprite(k + 1, S + 3, 0, 0, -1);
    DSP_SetSpriteRect(k + 1, 560, row.y, 560, row.y + 480, 37, 28);
    for (int c = 0; c < row.cells; ++c) {
      DSP_SetBmpSprite(k + 2 + c, S + 3, 0, 0, -1);
      DSP_SetSpriteRect(k + 2 + c, row.x[c], row.y, row.x[c], row.y + 480, row.w, 28);
      INP_DefineArea(group, 4 * r + c, row.x[c], row.y, row.w, 28, 1);
    }
  }
  DSP_SetBmpSprite(P + 57, S + 3, 0, 0, -1);
  DSP_SetSpriteRect(P + 57, 218, 438, 218, 438 + 480, 204, 28);
  INP_DefineArea(group, kBack, 218, 438, 204, 28, 1);
  m.state = 1;
  m.counter = 0;
}

// Sprites are cleared before the slots they show are freed. Only open is reset in the struct, so
// MNU_ConfigStep can still read fade afterwards.
void MNU_CloseConfig() {
  ConfigScreen& m = g_Config;
  for (int s = m.sprite; s < m.sprite + 70; ++s) DSP_ClearSprite(s);
  for (int t = m.text; t < m.text + 40; ++t) DSP_ClearText(t);
  for (int s = m.slot + 3; s <= m.slot + 6; ++s) DSP_FreeSlot(s);
  INP_ClearAreaGroup(m.group);
  INP_SetAreaGroup(m.returnGroup);
  DSP_ShowSprite(m.dim, 1);
  AVG_HideSceneUnderMenu();
  m.open = 0;
}

// Returns 0 only in the step that closes the screen and 1 otherwise, also when no screen is open.
int MNU_ConfigStep() {
  ConfigScreen& m = g_Config;
  if (!m.open) return 1;
  const int a = AVG_FramesScaledByWait(-2);
  const int P = m.sprite;
  int d = 256;
  const int hovered = INP_GetClickedAreaOfGroup(-1, m.group);
  bool openShown = false;
  switch (m.state) {
    case 1:
      ++m.counter;
      // The counter is raised before this test, so a length of 1 or less ends at once and the
      // division below never sees an a under 2.
      if (m.counter >= a) {
        INP_SetAreaGroup(m.group);
        m.state = 3;
        openShown = true;
      } else {
        d = m.counter * 256 / a;
      }
      break;
    case 2:
      ++m.counter;
      if (m.counter >= a) {
        m.state = 0;
        MNU_CloseConfig();
        for (int i = 0; i < 5; ++i) {
          DSP_ShowText(m.fade + i, 1);
          DSP_SetTextAlpha(m.fade + i, -1);
        }
        // Leaves before the drawing below, which would touch the sprites just cleared.
        return 0;
      }
      d = 256 - m.counter * 256 / a;
      break;
    case 3:
      openShown = true;
      mnu_OpenStep(hovered);
      break;
    default: break;
  }
  if (openShown) {
    DSP_ShowSprite(m.dim, 0);
    DSP_ShowSprite(P, 1);
    DSP_ShowSprite(P + 1, 0);
    mnu_HideOwnerTexts();
  } else {
    DSP_ShowSprite(P + 2, 0);
    // The change-over has two halves that meet near d = 128, but integer steps can miss that
    // point. With a = 5 the opening's second half begins at counter 2, where d is 102 and 2 * d -
    // 256 is -52, hence the clamp.
    const bool second = m.state == 1 ? m.counter >= a / 2 : m.counter < a / 2;
    if (second) {
      const int e = SYS_Clamp(2 * d - 256, 0, 255);
      DSP_ShowSprite(m.dim, 0);
      DSP_ShowSprite(P, 1);
      DSP_ShowSprite(P + 1, 1);
      DSP_SetSpriteGray(P + 1, 255 - e);
      mnu_HideOwnerTexts();
    } else {
      // At d = 64 e is 128 and the gray of the dim sprite has fallen from 128 to 64.
      const int e = SYS_Clamp(2 * d, 0, 255);
      DSP_ShowSprite(m.dim, 1);
      DSP_SetSpriteGray(m.dim, 128 - e / 2);
      DSP_ShowSprite(P, 0);
      DSP_ShowSprite(P + 1, 0);
      mnu_ShowOwnerTexts(d);
    }
  }
  const int rate = g_FrameRate > 0 ? g_FrameRate : 60;
  const int grey = 112 + SYS_PingPong(g_Tick60 / 2, 48);
  // Area 36 divided by 4 is 9, which matches no row, so hovering the back button lights none of
  // them.
  const int lit = m.state == 3 ? hovered : -1;
  for (int r = 0; r < kRows; ++r) {
    if (m.level[r] < 256) {
      // At 60 frames a step adds 20, so a fade takes 13 steps. Setting previous to current at its
      // end stops MNU_ConfigShowRow from drawing the old cell.
      int v = m.level[r] + 1200 / rate;
      if (v >= 256) {
        v = 256;
        m.previous[r] = m.current[r];
      }
      m.level[r] = (int16_t)v;
    }
    const int k = RowSprite(r);
    for (int c = 0; c < kRowsTable[r].cells; ++c) DSP_SetSpriteGray(k + 2 + c, grey);
    MNU_ConfigShowRow(k, kRowsTable[r].cells, lit >= 0 && lit / 4 == r, m.current[r], m.previous[r], m.level[r]);
  }
  return 1;
}
