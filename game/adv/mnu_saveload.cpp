// The save and load screen: the list of the ten slots over the dimmed
// owner's picture, the panel that asks before a load or an overwrite, and
// the hand-over to the save code and to the load sequence.
#include <cstdio>
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/adv/sav_game.h"
#include "game/display/dsp.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "platform/plt_text.h"

// Runs the save and load screen as a state machine held in g_SaveLoad. MNU_OpenSaveLoad builds it
// and MNU_SaveLoadStep moves it on: state 1 opens, 6 is the list, 3 slides the panel in, 5 waits
// for an answer, 4 slides it out and 2 closes. A step works out c, how far the list is shown (0 to
// 256), and b, how far the panel is pushed aside (640 to 0), and mnu_Draw places everything from
// these two. Row i owns area i, text i and sprites 10 + i, 20 + i and 30 + i from their bases.
SaveLoadScreen g_SaveLoad;
// Set once a load has been requested, cleared when the screen is opened; while it is set,
// mnu_ConfirmStep takes no answer.
int32_t g_TitleLoaded;

namespace {

// kBack follows directly on rows 0 to 9, so mnu_NextEnabled can walk from the last row to the
// button.
enum { kGroupList = 2, kGroupPanel = 3, kBack = 10 };

int RowY(int i) { return 76 + 34 * i; }

// The upper half comes in from the right and the lower half, with the answers, from the left. At b
// = 160 they stand at x = 160 and -160; at 0 they meet as one panel.
void mnu_PanelGeometry(int b) {
  const SaveLoadScreen& m = g_SaveLoad;
  const int P = m.sprite, T = m.text;
  DSP_SetSpritePos(P + 40, b, 184);
  DSP_SetTextPos(T + 12, b + 80, 192);
  DSP_SetSpritePos(P + 41, -b, 241);
  DSP_SetSpritePos(P + 42, 228 - b, 258);
  DSP_SetSpritePos(P + 43, 328 - b, 258);
  DSP_SetTextPos(T + 13, 240 - b, 262);
  DSP_SetTextPos(T + 14, 340 - b, 262);
}

void mnu_ClearListBar() {
  MNU_ClearBar(g_SaveLoad.sprite + 2);
  DSP_ClearSprite(g_SaveLoad.sprite + 4);
}

// Alpha as a sprite's blend word (mode 10).
uint32_t Alpha(int a) { return 10u | (uint32_t)a << 16; }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void mnu_Draw(int c, int b) {
  SaveLoadScreen& m = g_SaveLoad;
  const int P = m.sprite, T = m.text;
  // The panel's sprites and texts exist only in these states, so it is left alone in the others.
  if (m.state == 3 || m.state == 4 || m.state == 5) mnu_PanelGeometry(b);
  // The c at which each of the owner's five texts is gone. At c = 60 the first has alpha 256 - 64
  // = 192 and the last 256 - 192 = 64.
  static const int kFade[5] = {240, 200, 160, 120, 80};
  if (m.state == 1 || m.state == 2) {
    for (int i = 0; i < 5; ++i) {
      DSP_ShowText(m.fade + i, 1);
      DSP_SetTextAlpha(m.fade + i, 256 - (c < kFade[i] ? c : kFade[i]) * 256 / kFade[i]);
    }
    // Reaches 48 at c = 256, the fixed value of the other states, so the picture does not jump as
    // the list opens or starts to close.
    DSP_SetSpriteGray(m.dim, 128 - c * 80 / 256);
  } else {
    for (int i = 0; i < 5; ++i) {
      DSP_ShowText(m.fade + i, 0);
      DSP_SetTextAlpha(m.fade + i, 0);
    }
    DSP_SetSpriteGray(m.dim, 48);
  }
  // n runs to 448 rather than 256 to leave room for a staggered start: row i begins after 16 * (i
  // + 1) and the bottom bar after 176, full at 432. At c = 128, n is 224, row 0 has alpha 208, row
  // 9 has 64 and the bottom bar 48.
  const int n = c * 448 / 256;
  DSP_SetSpriteBlend(P, Alpha(Clamp(n, 0, 256)));
  DSP_SetTextAlpha(T + 10, Clamp(n, 0, 256));
  const int bottom = n <= 176 ? 0 : (n <= 432 ? n - 176 : 256);
  DSP_SetSpriteBlend(P + 1, Alpha(bottom));
  DSP_SetTextAlpha(T + 11, bottom);
  for (int i = 0; i < 10; ++i) {
    const int g = Clamp(n - 16 * (i + 1), 0, 256);
    const int ok = m.slotOk[i];
    DSP_SetSpriteBlend(P + 10 + i, Alpha(g));
    DSP_SetTextAlpha(T + i, g);
    DSP_SetSpriteBlend(P + 20 + i, Alpha(g * (ok ? 205 : 102) / 256));
    DSP_SetSpriteBlend(P + 30 + i, Alpha(g * (ok ? 205 : 102) / 256));
    DSP_SetSpriteGray(P + 10 + i, ok ? 128 : 64);
    DSP_SetTextColor(T + i, ok ? 0 : 1);
  }
}

// The nearest enabled area of the list group from `from` in steps of dir
// (0..10), -1 when none.
int mnu_NextEnabled(int from, int dir) {
  // A start outside 0 to 10 gives -1 at once, so callers may pass hovered - 1 or hovered + 1
  // unchecked. dir must not be 0, or a disabled area would hold the loop for good.
  for (int i = from; i >= 0 && i <= kBack; i += dir)
    if (INP_IsAreaEnabled(kGroupList, i)) return i;
  return -1;
}

void mnu_Warp(int target, int* hovered) {
  // With nowhere to go, both the cursor and the hovered area stay as they were.
  if (target < 0) return;
  INP_WarpCursorToArea(g_MainWindow, kGroupList, target);
  *hovered = target;
}

int mnu_ListStep(int* b) {
  SaveLoadScreen& m = g_SaveLoad;
  const int P = m.sprite, T = m.text;
  int hovered = INP_GetClickedAreaOfGroup(-1, kGroupList);
  // From the top row or from no area, up goes to the first enabled area. Disabled rows are stepped
  // over: when loading with only slot 3 filled, down goes to 3 and then to the back button.
  if (g_AvgInput.up)
    mnu_Warp(hovered <= 0 ? mnu_NextEnabled(0, 1) : mnu_NextEnabled(hovered - 1, -1), &hovered);
  if (g_AvgInput.down)
    mnu_Warp(hovered < 0 ? mnu_NextEnabled(0, 1) : (hovered < kBack ? mnu_NextEnabled(hovered + 1, 1) : -1),
             &hovered);
  mnu_ClearListBar();
  if (hovered == kBack) {
    MNU_DrawBar(P + 2, 222, 422, 198, 24);
    DSP_SetTextColor(T + 11, 7);
    if (g_AvgInput.decide) {
      AVG_PlaySE(998, 255);
      m.state = 2;
      m.counter = 0;
      return 1;
    }
  } else if (hovered >= 0 && hovered < 10) {
    DSP_SetBmpSprite(P + 4, m.slot + 1, 24, 1, -2);
    DSP_SetSpriteRect(P + 4, 151, 34 * hovered + 68, 0, 0, 340, 40);
    DSP_SetTextColor(T + 11, 0);
    if (g_AvgInput.decide) {
      AVG_PlaySE(997, 255);
      // Saving to a free slot opens no panel and leaves state 6, in which mnu_Draw ignores b;
      // otherwise 640 keeps the new panel off the screen for this frame.
      MNU_OpenSaveConfirm(hovered);
      *b = 640;
      return 1;
    }
  } else {
    DSP_SetTextColor(T + 11, 0);
  }
  // Reached only if decide did not already act above, so decide wins when both come in one frame.
  if (g_AvgInput.cancel) {
    AVG_PlaySE(998, 255);
    m.state = 2;
    m.counter = 0;
  }
  return 1;
}

// Shared by "no", cancel, a finished save and a failed check. The bar is cleared here because
// mnu_PanelGeometry does not move it, and it would stay behind as the panel slides away.
void mnu_PanelOut() {
  SaveLoadScreen& m = g_SaveLoad;
  m.state = 4;
  m.counter = 0;
  AVG_StartTint(128, 128, 128, 0, -1);
  MNU_ClearBar(m.sprite + 44);
}

void mnu_ConfirmStep() {
  SaveLoadScreen& m = g_SaveLoad;
  const int P = m.sprite, T = m.text;
  int answer = INP_GetClickedAreaOfGroup(-1, kGroupPanel);
  if (g_AvgInput.left) {
    INP_WarpCursorToArea(g_MainWindow, kGroupPanel, 0);
    answer = 0;
  }
  if (g_AvgInput.right) {
    INP_WarpCursorToArea(g_MainWindow, kGroupPanel, 1);
    answer = 1;
  }
  mnu_ClearListBar();
  DSP_SetTextColor(T + 13, 0);
  DSP_SetTextColor(T + 14, 0);
  // A load is already on its way: no second answer is taken and the panel stays in state 5.
  if (g_TitleLoaded) return;
  MNU_ClearBar(P + 44);
  if (answer == 0) {
    MNU_DrawBar(P + 44, 230, 260, 80, 24);
    DSP_SetTextColor(T + 13, 7);
    if (g_AvgInput.decide) {
      AVG_PlaySE(998, 255);
      MNU_ClearBar(P + 44);
      if (m.load) {
        // Checked before the load sequence touches anything: a file that
        // fails shows the box and the panel closes as for "no".
        if (!SAV_CheckSave(m.chosen)) {
          mnu_PanelOut();
          return;
        }
        g_TitleLoaded = 1;
        SYS_TRACED(AVG_RequestLoad(m.chosen));
      } else {
        // The list still shows the old line here; it is rebuilt when the panel has slid out.
        AVG_SaveGame(m.chosen);
        mnu_PanelOut();
      }
      return;
    }
  } else if (answer == 1) {
    MNU_DrawBar(P + 44, 330, 260, 80, 24);
    DSP_SetTextColor(T + 14, 7);
    if (g_AvgInput.decide) {
      AVG_PlaySE(998, 255);
      mnu_PanelOut();
      return;
    }
  }
  if (g_AvgInput.cancel) {
    AVG_PlaySE(998, 255);
    mnu_PanelOut();
  }
}

}  // namespace

// Reads the ten slots anew and sets up their rows, at opening and again after a save or a closed
// panel. It uses the bases in g_SaveLoad, which must be filled before.
void MNU_BuildSaveRows(int load) {
  SaveLoadScreen& m = g_SaveLoad;
  const int P = m.sprite, T = m.text, S = m.slot;
  for (int i = 0; i < 10; ++i) {
    char line[SAV_LINE_MAX];
    m.slotOk[i] = SAV_GetSlotLine(i, line);
    const int y = RowY(i);
    // When loading, a row without a usable slot is disabled; when saving, all ten can be picked.
    INP_DefineArea(kGroupList, i, 157, y - 2, 327, 28, load && !m.slotOk[i] ? 0 : 1);
    DSP_SetTextObject(T + i, 23, 20, 1, "%s", line);
    DSP_SetTextBox(T + i, 152, y + 2, 30, 256);
    DSP_SetBmpSprite(P + 10 + i, S, 23, 1, 0);
    DSP_SetSpriteRect(P + 10 + i, 118, y - 2, 0, 34, 404, 28);
    // a colours the outer edges and z the middle: the upper strip of 12 rows runs from a to z and
    // the lower one back to a, giving a band that is lighter along its centre.
    const int a[3] = {load ? 56 : 255, load ? 149 : 87, load ? 255 : 87};
    const int z[3] = {load ? 145 : 255, load ? 199 : 170, load ? 255 : 170};
    DSP_SetPrimSprite(P + 20 + i, DSP_SHADE_GRADIENT, DSP_SHAPE_RECT, 23, 1);
    DSP_SetSpritePosSize(P + 20 + i, 160, y, 321, 12);
    DSP_SetSpriteGradient(P + 20 + i, 0, y, a[0], a[1], a[2]);
    DSP_SetSpriteGradient(P + 20 + i, 1, y + 11, z[0], z[1], z[2]);
    DSP_SetPrimSprite(P + 30 + i, DSP_SHADE_GRADIENT, DSP_SHAPE_RECT, 23, 1);
    DSP_SetSpritePosSize(P + 30 + i, 160, y + 12, 321, 12);
    DSP_SetSpriteGradient(P + 30 + i, 0, y + 12, z[0], z[1], z[2]);
    DSP_SetSpriteGradient(P + 30 + i, 1, y + 23, a[0], a[1], a[2]);
  }
}

void MNU_OpenSaveLoad(int load, int S, int P, int T, int dimSprite, int F, int, int) {
  SaveLoadScreen& m = g_SaveLoad;
  memset(&m, 0, sizeof m);
  m.open = 1;
  m.load = load ? 1 : 0;
  m.slot = S;
  m.sprite = P;
  m.text = T;
  m.dim = dimSprite;
  m.fade = F;
  m.state = 1;
  g_TitleLoaded = 0;
  DSP_LoadBmp(S, IMG_FMT_B, "p0200.bmp", nullptr, 0);
  DSP_LoadBmp(S + 1, IMG_FMT_T, "p0201.bmp", nullptr, 0);
  DSP_SetBmpSprite(P, S, 23, 1, -1);
  DSP_SetSpriteRect(P, 118, 32, 0, 0, 405, 34);
  DSP_SetTextObject(T + 10, 23, 20, 1, "%s", load ? SJ("読み込み") : SJ(" 保  存 "));
  DSP_SetTextPos(T + 10, 280, 38);
  DSP_SetBmpSprite(P + 1, S, 23, 1, 0);
  DSP_SetSpriteRect(P + 1, 118, 420, 0, 62, 405, 28);
  DSP_SetTextObject(T + 11, 24, 20, 1, "%s", SJ("戻　る"));
  DSP_SetTextPos(T + 11, 290, 424);
  INP_ClearAreaGroup(kGroupList);
  INP_DefineArea(kGroupList, kBack, 216, 420, 208, 28, 1);
  MNU_BuildSaveRows(m.load);
  INP_SetAreaGroup(kGroupList);
  g_ResyncRequest = 1;
  // Draws the start of the opening at once, so the rows just built are not seen at full strength
  // for a frame.
  mnu_Draw(0, 0);
}

// Asks before a load or an overwrite. Saving to a free slot has nothing to lose, so it is done at
// once and the state stays on the list.
void MNU_OpenSaveConfirm(int row) {
  SaveLoadScreen& m = g_SaveLoad;
  if (!m.load && !m.slotOk[row]) {
    AVG_SaveGame(row);
    MNU_BuildSaveRows(m.load);
    return;
  }
  const int P = m.sprite, T = m.text;
  AVG_StartTint(75, 75, 75, 1, -1);
  m.chosen = row;
  m.state = 3;
  m.counter = 0;
  // k = 0 makes the upper half and the frame of "yes", k = 1 the lower half and the frame of "no".
  for (int k = 0; k < 2; ++k) {
    DSP_SetPrimSprite(P + 40 + k, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 24, 1);
    DSP_SetSpritePosSize(P + 40 + k, 0, k ? 241 : 184, 640, 57);
    DSP_SetSpriteColor(P + 40 + k, 0, 0, 16);
    DSP_SetSpriteBlend(P + 40 + k, Alpha(153));
    DSP_SetPrimSprite(P + 42 + k, DSP_SHADE_FLAT, DSP_SHAPE_FRAME, 24, 1);
    DSP_SetSpritePosSize(P + 42 + k, k ? 328 : 228, 258, 84, 28);
    DSP_SetSpriteColor(P + 42 + k, 255, 255, 255);
  }
  char line[SAV_LINE_MAX];
  SAV_GetSlotLine(row, line);
  char question[256];
  snprintf(question, sizeof question,
           m.load ? SJ("<c17%s>　を読み込みます\n　　　　　　　　　よろしいですか？")
                  : SJ("<c15%s>　に上書きします\n　　　　　　　　　よろしいですか？"),
           line);
  DSP_SetTextObject(T + 12, 24, 20, 1, "%s", question);
  DSP_SetTextObject(T + 13, 24, 20, 1, "%s", SJ(" はい"));
  DSP_SetTextObject(T + 14, 24, 20, 1, "%s", SJ("いいえ"));
  INP_ClearAreaGroup(kGroupPanel);
  INP_DefineArea(kGroupPanel, 0, 228, 258, 84, 28, 1);
  INP_DefineArea(kGroupPanel, 1, 328, 258, 84, 28, 1);
  INP_SetAreaGroup(kGroupPanel);
  mnu_PanelGeometry(640);
}

// Takes the panel's sprites, texts and areas away and makes the list's areas the active group
// again.
void MNU_CloseSaveConfirm() {
  SaveLoadScreen& m = g_SaveLoad;
  for (int s = m.sprite + 40; s <= m.sprite + 45; ++s) DSP_ClearSprite(s);
  for (int t = m.text + 12; t <= m.text + 14; ++t) DSP_ClearText(t);
  AVG_HideSceneUnderMenu();
  INP_ClearAreaGroup(kGroupPanel);
  INP_SetAreaGroup(kGroupList);
}

void MNU_CloseSaveLoad() {
  SaveLoadScreen& m = g_SaveLoad;
  // The screen treats 70 sprites and 40 texts from its bases as its own, so an owner must keep
  // nothing else in those ranges.
  for (int s = m.sprite; s < m.sprite + 70; ++s) DSP_ClearSprite(s);
  for (int t = m.text; t < m.text + 40; ++t) DSP_ClearText(t);
  DSP_FreeSlot(m.slot);
  DSP_FreeSlot(m.slot + 1);
  INP_ClearAreaGroup(kGroupList);
  INP_SetAreaGroup(1);
  m.open = 0;
}

// Returns 0 only in the step that finishes closing, and 1 both while running and when nothing is
// open.
int MNU_SaveLoadStep() {
  SaveLoadScreen& m = g_SaveLoad;
  if (!m.open) return 1;
  const int a = AVG_FramesScaledByWait(-1);
  // The resting values: list fully shown, panel in place. States 5 and 6 start from them.
  int c = 256, b = 0;
  switch (m.state) {
    case 1:
      ++m.counter;
      // The counter is already at least 1 here, so a length of 0 ends the opening before the
      // division; the other timed states work the same way.
      if (m.counter >= a) m.state = 6;
      else c = m.counter * 256 / a;
      break;
    case 2:
      ++m.counter;
      mnu_ClearListBar();
      if (m.counter >= a) {
        // The owner's texts are back whole, also when the closing took no
        // step of its own (skip held).
        for (int i = 0; i < 5; ++i) {
          DSP_ShowText(m.fade + i, 1);
          DSP_SetTextAlpha(m.fade + i, 256);
        }
        // Returns before mnu_Draw, which would otherwise work on sprites and texts just cleared.
        m.state = 0;
        MNU_CloseSaveLoad();
        return 0;
      }
      c = 256 - m.counter * 256 / a;
      break;
    case 3:
      ++m.counter;
      if (m.counter >= a) {
        m.state = 5;
      } else {
        // Squared so that the panel brakes as it arrives: with a = 20, step 10 gives d = 320 and b
        // = 160, a quarter of the way left at half time.
        const int d = 640 - m.counter * 640 / a;
        b = d * d / 640;
      }
      break;
    case 4:
      ++m.counter;
      mnu_ClearListBar();
      if (m.counter >= a) {
        // Already back on the list when mnu_Draw runs below, so the panel just cleared is not
        // placed again.
        m.state = 6;
        MNU_CloseSaveConfirm();
        MNU_BuildSaveRows(m.load);
      } else {
        // The same curve the other way round: the panel starts slowly and leaves faster and
        // faster.
        const int d = m.counter * 640 / a;
        b = d * d / 640;
      }
      break;
    case 5: mnu_ConfirmStep(); break;
    case 6: mnu_ListStep(&b); break;
    default: break;
  }
  mnu_Draw(c, b);
  return 1;
}

// Forgets the screen without clearing its sprites, texts, areas or slots, which MNU_CloseSaveLoad
// does. With open at 0, MNU_SaveLoadStep then does nothing.
void MNU_ResetSaveLoad() {
  memset(&g_SaveLoad, 0, sizeof g_SaveLoad);
}
