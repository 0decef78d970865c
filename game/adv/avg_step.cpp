// The adventure step of main mode 3: input, the scene of the current game
// state, the long sequences, the tint and the latch of the sub-states.
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_trace.h"

int32_t g_ChipMode;
int16_t g_ChipRateMode;
int32_t g_SkipKeyHeld;
int32_t g_SkipKeyDisabled;
int32_t g_Chapter;

// The state in force, the state asked for and the steps spent in it, by the same index. Only
// AVG_LatchSubStates copies a request into force.
int32_t g_AvgSubState[AVG_SUB_COUNT];
int32_t g_AvgSubStateRequest[AVG_SUB_COUNT];
int32_t g_AvgSubStateSteps[AVG_SUB_COUNT];
int32_t g_MenuReturnState;
int32_t g_PendingLoadSlot;

void AVG_SetChapter(int chapter) { g_Chapter = chapter; }

// The request waits for the latch at the end of the step, so code later in the same step still
// reads the old state. An index out of range stores nothing, yet value is returned.
int AVG_RequestSubState(int index, int value) {
  if (index >= 0 && index < AVG_SUB_COUNT) g_AvgSubStateRequest[index] = value;
  return value;
}

// The step count is 0 after the latch that changes a state and grows by one at each later latch.
// Requesting the state already in force does not restart it.
void AVG_LatchSubStates() {
  for (int i = 0; i < AVG_SUB_COUNT; ++i) {
    if (g_AvgSubStateRequest[i] == g_AvgSubState[i]) ++g_AvgSubStateSteps[i];
    else g_AvgSubStateSteps[i] = 0;
    g_AvgSubState[i] = g_AvgSubStateRequest[i];
  }
}

static void avg_PlayChain() {
  SYS_TRACED(AVG_CheckMenuOpen());
  SYS_TRACED(AVG_UpdateScene());
  SYS_TRACED(AVG_UpdateChars());
  SYS_TRACED(AVG_UpdateMessageLayer());
  SYS_TRACED(AVG_UpdateFreeText());
  SYS_TRACED(AVG_UpdateCredits());
  SYS_TRACED(AVG_UpdateFlare());
  SYS_TRACED(AVG_UpdateRain());
  SYS_TRACED(AVG_UpdateBgWave());
  SYS_TRACED(AVG_UpdateChoice());
  SYS_TRACED(AVG_UpdateMenuState());
}

int AVG_Step(int) {
  SYS_TRACED(AVG_UpdateInput());
  // Debug mode: F12 restarts the game.
  if (g_Debug && g_KeyPressed[INP_KEY_F1 + 11]) {
    SYS_TRACED(DSP_FreeSlot(109));
    SYS_TRACED(AVG_ResetScene());
    SYS_TRACED(SCR_StartGameScript());
  }
  int next = 3;
  switch (g_AvgSubState[AVG_SUB_GAME]) {
    case AVG_GAME_PLAY: avg_PlayChain(); break;
    case AVG_GAME_MENU:
    case AVG_GAME_SAVE:
    case AVG_GAME_LOAD:
    case AVG_GAME_SETTINGS: SYS_TRACED(AVG_UpdateMenuState()); break;
    case AVG_GAME_END:
      SYS_TRACED(DSP_FreeSlot(109));
      next = g_Settings.end_next;
      // AVG_GAME_NONE has no case of its own, so the next call of AVG_Step takes the default
      // branch and starts play afresh.
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_NONE));
      break;
    default:
      // Not started (or a value out of range): play starts here.
      SYS_TRACED(AVG_ResetScene());
      SYS_TRACED(SCR_SetSystemScriptOn(1));
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_PLAY));
      // The request above is not yet in force, so the chain is called directly; otherwise the
      // first step would update no scene.
      avg_PlayChain();
      break;
  }
  SYS_TRACED(AVG_UpdateSound());
  SYS_TRACED(AVG_UpdateLoadSequence());
  SYS_TRACED(AVG_UpdateTitleSequence());
  SYS_TRACED(AVG_UpdateTint());
  // Must stay behind everything that may request a sub-state, so that requests from this step
  // count from the next one.
  SYS_TRACED(AVG_LatchSubStates());
  g_DebugWatch[0] = g_TimeOfDay;
  g_DebugWatch[1] = g_CharToneOverride;
  g_DebugWatch[2] = g_BgVariantOverride;
  return next;
}
