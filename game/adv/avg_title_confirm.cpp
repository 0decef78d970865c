// The in-game menu's question before returning to the title: a panel that
// slides in over the dimmed, frozen screen.
#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_trace.h"
#include "platform/plt_text.h"

namespace {
enum { kGroup = 3, kBar = 117 };

// e is the distance from the resting place: the upper half sits e to the right, the lower half
// with both answers e to the left. At 640 both are just off the screen; at 0 they meet.
void avg_PlacePanel(int e) {
  for (int s = 113; s <= 116; ++s) DSP_ShowSprite(s, 1);
  for (int t = 34; t <= 36; ++t) DSP_ShowText(t, 1);
  DSP_SetSpritePosSize(113, e, 184, 640, 57);
  DSP_SetTextPos(34, e + 140, 192);
  DSP_SetSpritePosSize(114, -e, 241, 640, 57);
  DSP_SetSpritePosSize(115, 228 - e, 258, 84, 28);
  DSP_SetSpritePosSize(116, 328 - e, 258, 84, 28);
  DSP_SetTextPos(35, 240 - e, 262);
  DSP_SetTextPos(36, 340 - e, 262);
}

// The tint with capture 0 brings back the hidden scene while the panel leaves.
void avg_SlideOut() {
  AVG_StartTint(128, 128, 128, 0, -1);
  MNU_ClearBar(kBar);
  g_GameMenu.slideState = 1;
  g_GameMenu.slideCounter = 0;
}
}  // namespace

void AVG_OpenTitleConfirm() {
  // The freeze comes first, so the panel is not part of the captured picture.
  AVG_StartTint(75, 75, 75, 1, -1);
  for (int k = 0; k < 2; ++k) {
    DSP_SetPrimSprite(113 + k, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 24, 0);
    DSP_SetSpriteColor(113 + k, 0, 0, 16);
    DSP_SetSpriteBlend(113 + k, 10u | 153u << 16);
    DSP_SetPrimSprite(115 + k, DSP_SHADE_FLAT, DSP_SHAPE_FRAME, 24, 0);
    DSP_SetSpriteColor(115 + k, 255, 255, 255);
  }
  DSP_SetTextObject(34, 24, 20, 0, "%s",
                    g_Settings.scene_replay
                        ? SJ("シーンリプレイを中断して、選択画面に戻ります\n　　　　　よろしいですか？")
                        : SJ("ゲームを中断して、タイトル画面に戻ります\n　　　　　よろしいですか？"));
  DSP_SetTextObject(35, 24, 20, 0, "%s", SJ(" はい"));
  DSP_SetTextObject(36, 24, 20, 0, "%s", SJ("いいえ"));
  INP_ClearAreaGroup(kGroup);
  // The areas match the resting places of the frames 115 and 116 and do not move with the slide.
  // AVG_UpdateTitleConfirm acts on an answer only once the panel is at rest.
  INP_DefineArea(kGroup, 0, 228, 258, 84, 28, 1);
  INP_DefineArea(kGroup, 1, 328, 258, 84, 28, 1);
  INP_SetAreaGroup(kGroup);
  g_GameMenu.slideState = 0;
  g_GameMenu.slideCounter = 0;
}

void AVG_CloseTitleConfirm() {
  // Takes in 117 and 118, the two sprites of the highlight bar.
  for (int s = 113; s <= 118; ++s) DSP_ClearSprite(s);
  for (int t = 34; t <= 36; ++t) DSP_ClearText(t);
  AVG_HideSceneUnderMenu();
  INP_ClearAreaGroup(kGroup);
  INP_SetAreaGroup(1);
}

// n is the slide length in steps. slideState 0 slides in, 2 waits for an answer, 1 slides out. The
// result is 0 only in the step that accepts the return to the title.
int AVG_UpdateTitleConfirm(int n) {
  GameMenuState& m = g_GameMenu;
  int d = INP_GetClickedAreaOfGroup(-1, kGroup);
  // The keys override the area under the mouse, and right wins when both are pressed.
  if (g_AvgInput.left) {
    INP_WarpCursorToArea(g_MainWindow, kGroup, 0);
    d = 0;
  }
  if (g_AvgInput.right) {
    INP_WarpCursorToArea(g_MainWindow, kGroup, 1);
    d = 1;
  }
  int e = 0;
  if (m.slideState == 0) {
    ++m.slideCounter;
    if (m.slideCounter >= n) {
      m.slideState = 2;
      m.slideCounter = 0;
    } else {
      // The square slows the panel as it arrives: with n = 8, step 1 gives x = 560 and e = 490,
      // step 4 gives x = 320 and e = 160. The test above keeps n from being 0 here.
      const int x = 640 - m.slideCounter * 640 / n;
      e = x * x / 640;
    }
  } else if (m.slideState == 1) {
    ++m.slideCounter;
    if (m.slideCounter >= n) {
      m.slideCounter = 0;
      m.slideState = 0;
      m.state = 3;
      AVG_CloseTitleConfirm();
      // Returns before avg_PlacePanel, which would show the cleared sprites again.
      return 1;
    }
    const int x = m.slideCounter * 640 / n;
    e = x * x / 640;
  } else {
    if (d == 0) {
      MNU_DrawBar(kBar, 230, 260, 80, 24);
      if (g_AvgInput.decide) {
        AVG_PlaySE(998, 255);
        SYS_TRACED(AVG_RequestTitle());
        m.slideState = 0;
        m.slideCounter = 0;
        m.state = 4;
        return 0;
      }
    } else if (d == 1) {
      MNU_DrawBar(kBar, 330, 260, 80, 24);
      if (g_AvgInput.decide) {
        AVG_PlaySE(998, 255);
        avg_SlideOut();
      }
    } else {
      MNU_ClearBar(kBar);
    }
    // The state is tested again because answering no may have just begun the slide-out; cancel in
    // the same step would start it twice.
    if (m.slideState == 2 && g_AvgInput.cancel) {
      AVG_PlaySE(998, 255);
      avg_SlideOut();
    }
  }
  avg_PlacePanel(e);
  return 1;
}
