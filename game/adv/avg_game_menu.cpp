// The in-game menu: a picture panel with five items (save, load,
// settings, return to the title, back) that fades in and out, the screens
// it opens, and the step of game states 2 to 5.
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_display.h"
#include "platform/plt_text.h"

// Runs the in-game menu as a small state machine stepped by AVG_UpdateMenuState: the panel fades
// in, takes choices, hands over to a screen or the title confirmation, and fades out. Opening
// saves the current hit group and installs its own, and closing puts the saved one back, so the
// two must stay paired. The scene sprites are hidden only once the panel has fully faded in, and
// shown again before it starts to fade out. While a screen is open the menu only redraws itself,
// until that screen's step returns 0.
GameMenuState g_GameMenu;

namespace {

enum { kPanelSprite = 73, kPanelSlot = 25, kBarSprite = 75, kItemText = 14, kGroup = 1, kItems = 5 };

struct MenuItem {
  const char* text;
  int x, y, spacing;
};

const char* ItemText(int i) {
  switch (i) {
    case 0: return SJ("セーブ");
    case 1: return SJ("ロード");
    case 2: return SJ("環境設定");
    case 3: return g_Settings.scene_replay ? SJ("選択画面に戻る") : SJ("タイトルに戻る");
    default: return SJ("戻る");
  }
}

// The text stays null here because ItemText supplies it when the menu opens, item 3 depending on
// the replay setting.
const MenuItem kItemsTable[kItems] = {
    {nullptr, 109, 120, 12}, {nullptr, 109, 168, 12}, {nullptr, 111, 216, 10}, {nullptr, 127, 264, 0},
    {nullptr, 136, 336, 20},
};
// Each hit area starts 2 above its text, the same offset the highlight bar uses, so these must
// move together with the table above.
const int kAreaY[kItems] = {118, 166, 214, 262, 334};

void avg_DrawMenu(int c) {
  DSP_SetSpriteBlend(kPanelSprite, (uint32_t)(g_Settings.level ? 10 : 12) | (uint32_t)c << 16);
  for (int i = 0; i < kItems; ++i) {
    // Lower items reach full alpha sooner, as k falls from 240 to 80: at c = 80 the last item has
    // 256 and the first only 85.
    const int k = 240 - 40 * i;
    DSP_SetTextAlpha(kItemText + i, (c < k ? c : k) * 256 / k);
  }
  // Comes after the colours set by avg_MenuOpenStep, so it overrides them for save and load, which
  // have no hit area in a replay.
  if (g_Settings.scene_replay) {
    DSP_SetTextColor(kItemText + 0, 2);
    DSP_SetTextColor(kItemText + 1, 2);
  }
}

void avg_OpenScreen(int gameState, int load) {
  MNU_ClearBar(kBarSprite);
  AVG_RequestSubState(AVG_SUB_GAME, gameState);
  if (gameState == AVG_GAME_SETTINGS)
    MNU_OpenConfig(31, 113, 34, 73, 14, 2, 1, 0);
  else
    MNU_OpenSaveLoad(load, 31, 113, 34, 73, 14, 0, 0);
  // State 4 keeps the menu from handling keys itself; AVG_UpdateMenuState sets it back to 3 when
  // the screen's step returns 0.
  g_GameMenu.state = 4;
}

// The open menu (state 3): keys, highlight, choices.
void avg_MenuOpenStep(int n, int h) {
  if (g_AvgInput.up) INP_WarpCursorToArea(g_MainWindow, kGroup, h < 0 ? 0 : h - 1);
  if (g_AvgInput.down) INP_WarpCursorToArea(g_MainWindow, kGroup, h < 0 ? 0 : h + 1);
  for (int i = 0; i < kItems; ++i) DSP_SetTextColor(kItemText + i, 0);
  if (h < 0) {
    MNU_ClearBar(kBarSprite);
  } else {
    MNU_DrawBar(kBarSprite, 90, kItemsTable[h].y - 2, 152, 24);
    DSP_SetTextColor(kItemText + h, 7);
  }
  if (g_AvgInput.decide && h >= 0) {
    AVG_PlaySE(998, 255);
    switch (h) {
      case 0: avg_OpenScreen(AVG_GAME_SAVE, 0); break;
      case 1: avg_OpenScreen(AVG_GAME_LOAD, 1); break;
      case 2: avg_OpenScreen(AVG_GAME_SETTINGS, 0); break;
      case 3:
        MNU_ClearBar(kBarSprite);
        AVG_OpenTitleConfirm();
        g_GameMenu.state = 5;
        break;
      default: AVG_StartGameMenuClose(n); break;
    }
    return;
  }
  if (g_AvgInput.cancel) {
    AVG_PlaySE(998, 255);
    AVG_StartGameMenuClose(n);
  }
}

}  // namespace

void AVG_ShowSceneUnderMenu() {
  if (g_AvgSubState[AVG_SUB_GAME] == 0) return;
  // Only sprites in use are shown again; those from 59 to 66 and from 183 to 382, which the hiding
  // also covers, are not touched here.
  for (int s = 1; s <= 6; ++s)
    if (DSP_IsSpriteUsed(s)) DSP_ShowSprite(s, 1);
}

void AVG_HideSceneUnderMenu() {
  if (g_AvgSubState[AVG_SUB_GAME] == 0) return;
  for (int s = 1; s <= 6; ++s) DSP_ShowSprite(s, 0);
  for (int s = 59; s <= 66; ++s) DSP_ShowSprite(s, 0);
  for (int s = 183; s <= 382; ++s) DSP_ShowSprite(s, 0);
  AVG_HideMsgWindow(0);
}

void AVG_OpenGameMenu() {
  GameMenuState& m = g_GameMenu;
  g_ResyncRequest = 1;
  m.open = 1;
  m.state = 1;
  m.counter = 0;
  m.slideState = m.slideCounter = 0;
  AVG_PlaySE(998, 255);
  DSP_LoadBmp(kPanelSlot, g_WorkDepth / 8 - 1, "p0100.bmp", nullptr, 0);
  DSP_SetBmpSprite(kPanelSprite, kPanelSlot, 23, 1, -1);
  for (int i = 0; i < kItems; ++i) {
    const int t = kItemText + i;
    DSP_SetTextObject(t, 23, 20, 1, "%s", ItemText(i));
    DSP_SetTextBox(t, kItemsTable[i].x, kItemsTable[i].y, 24, 1);
    DSP_SetTextPitch(t, kItemsTable[i].spacing, 0);
  }
  // Must be read before the group is switched below, or closing would restore the menu's own
  // group.
  m.savedGroup = INP_GetAreaGroup();
  INP_ClearAreaGroup(kGroup);
  for (int i = 0; i < kItems; ++i) {
    if (g_Settings.scene_replay && i < 2) continue;
    INP_DefineArea(kGroup, i, 90, kAreaY[i], 152, 24, 1);
  }
  INP_SetAreaGroup(kGroup);
  avg_DrawMenu(0);
}

void AVG_CloseGameMenu() {
  for (int s = 73; s <= 82; ++s) DSP_ClearSprite(s);
  DSP_FreeSlot(kPanelSlot);
  for (int t = kItemText; t < kItemText + kItems; ++t) DSP_ClearText(t);
  INP_ClearAreaGroup(kGroup);
  INP_SetAreaGroup(g_GameMenu.savedGroup);
  g_GameMenu.open = 0;
}

void AVG_StartGameMenuClose(int n) {
  GameMenuState& m = g_GameMenu;
  if (m.state == 1) {
    // Mirrors the counter so that the fade turns round at the same opacity: with n = 16, opening
    // at 4 shows 64, and closing from 12 also gives 256 - 192 = 64.
    if (m.counter != 0) m.counter = n - m.counter;
  } else if (m.state != 2) {
    m.counter = 0;
  }
  m.state = 2;
  AVG_ShowSceneUnderMenu();
  MNU_ClearBar(kBarSprite);
}

void AVG_UpdateGameMenu() {
  GameMenuState& m = g_GameMenu;
  if (!m.open) return;
  const int n = AVG_FramesScaledByWait(-1);
  // The index serves as the highlighted item, -1 for none; the decide key is tested separately.
  const int h = INP_GetClickedAreaOfGroup(-1, kGroup);
  int c = 256;
  switch (m.state) {
    case 1:
      ++m.counter;
      if (m.counter >= n) {
        AVG_HideSceneUnderMenu();
        m.state = 3;
      } else {
        c = m.counter * 256 / n;
      }
      break;
    case 2:
      ++m.counter;
      if (m.counter < n) {
        c = 256 - m.counter * 256 / n;
        break;
      }
      m.state = 0;
      // The script resumes only when the menu returns to game state 1, the state recorded when a
      // cancel opened it.
      if (g_MenuReturnState == 1) SCR_SetSystemScriptOn(1);
      AVG_CloseGameMenu();
      AVG_ShowChoice();
      AVG_ShowMsgWindow(1, 0);
      AVG_RequestSubState(AVG_SUB_GAME, g_MenuReturnState);
      return;
    case 3: avg_MenuOpenStep(n, h); break;
    case 5:
      // Nothing is drawn after a 0, since the return to the title has then been asked for.
      if (!AVG_UpdateTitleConfirm(n)) return;
      break;
    default: break;
  }
  if (m.open) avg_DrawMenu(c);
}

void AVG_UpdateMenuState() {
  AVG_UpdateGameMenu();
  if (MNU_SaveLoadStep() == 0) {
    AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_MENU);
    // Goes straight back to the open state, so the panel does not fade in a second time.
    g_GameMenu.state = 3;
    DSP_SetSpriteGray(kPanelSprite, 128);
  }
  if (MNU_ConfigStep() == 0) {
    AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_MENU);
    g_GameMenu.state = 3;
    DSP_SetSpriteGray(kPanelSprite, 128);
  }
}

void AVG_ResetGameMenu() {
  memset(&g_GameMenu, 0, sizeof g_GameMenu);
}
