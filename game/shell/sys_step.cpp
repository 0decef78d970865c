// The logic step and the mode step, and the quit request.
#include "game/adv/avg.h"
#include "game/adv/mnu.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_wndproc.h"
#include "game/sound/cda.h"

void SYS_MainStep() {
  // Input is read before the state is looked at, so the script and the mode step below work with
  // this step's keys and mouse.
  INP_ReadKeys(g_WindowActive);
  INP_ReadMouse(g_MainWindow, g_WindowActive);
  switch (g_MainState) {
    case 1: {
      if (INP_MatchTypedCode("qjx")) g_Debug = 1 - g_Debug;
      int result = g_SystemScriptOn ? SCR_Run(&g_SystemScript) : 0;
      g_NextMainState = SYS_ModeStep(result);
      break;
    }
    case 2:
      DBG_Log("main_term\n");
      SYS_Shutdown();
      break;
    default:
      SYS_FirstStepInit();
      g_NextMainState = 1;
      break;
  }
}

// Returns the next main state, not the mode. The script's result matters only in mode 3.
int SYS_ModeStep(int scriptResult) {
  SYS_TRACED(CDA_PollVolume());
  SYS_TRACED(DSP_SetEffectPriority(g_Settings.level));
  SYS_TRACED(ANI_StepAll(g_FrameRate));
  switch (g_MainMode) {
    // The step's value becomes the mode, so a change of mode takes effect at the next logic step.
    case 1: g_MainMode = SYS_TRACED(MNU_TitleModeStep()); break;
    case 3: g_MainMode = SYS_TRACED(AVG_Step(scriptResult)); break;
    case 2:
    case 4:
    case 5: break;
    default: SYS_TRACED(AVG_IdleStep()); break;
  }
  // A quit is looked at after the mode's own work, so that step still completes; 2 then leads
  // SYS_MainStep to SYS_Shutdown.
  return g_QuitRequested ? 2 : 1;
}

void SYS_RequestQuit() {
  DBG_Log("end\n");
  g_QuitRequested = 1;
}

int SYS_IsQuitRequested() { return g_QuitRequested; }
