// The in-game menu trigger of the play state: read-text skipping switched
// by the keys, and the menu opened by a cancel when the scene is at rest.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_trace.h"

int AVG_CanOpenMenu() {
  if (AVG_IsLetterbox() || AVG_IsBgMove() || AVG_IsBgTransition() || AVG_IsBgColorFade() || AVG_IsQuake()) return 0;
  if (!AVG_AreCharsIdle()) return 0;
  if (!AVG_IsChoiceIdle()) return 0;
  if (AVG_IsTintActive()) return 0;
  if (!AVG_IsMsgWindowIdle()) return 0;
  if (!AVG_IsChoiceOpen() && !AVG_IsMessageShown()) return 0;
  return g_ChipMode ? 0 : 1;
}

void AVG_CheckMenuOpen() {
  const AvgInput& in = g_AvgInput;
  if (in.cancel || in.decide || in.enter || in.skip || in.home || in.end || in.pageUp || in.pageDown) g_SkipRead = 0;
  if (in.readSkip) g_SkipRead = g_AutoMode ? 0 : !g_SkipRead;
  if (in.cancel && AVG_CanOpenMenu()) {
    SYS_TRACED(SCR_SetSystemScriptOn(0));
    SYS_TRACED(AVG_HideChoice());
    SYS_TRACED(AVG_HideMsgWindow(0));
    SYS_TRACED(AVG_HideCharSprites());
    SYS_TRACED(AVG_StopFlare());
    SYS_TRACED(AVG_OpenGameMenu());
    SYS_TRACED(AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_MENU));
    g_MenuReturnState = 1;
  }
}
