// The full reset of the adventure layer: a new game, a loaded game before
// its restore, the return to the title.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/display/dsp.h"
#include "game/script/scr_cmd.h"
#include "game/shell/inp.h"
#include "game/shell/sys_trace.h"
#include "game/sound/snd.h"
#include <cstring>

void AVG_ResetScene() {
  SYS_TRACED(AVG_ClearSceneEx(1));
  SYS_TRACED(SCR_ClearEventFlags());
  // The requests are left as they are.
  memset(g_AvgSubState, 0, sizeof g_AvgSubState);
  memset(g_AvgSubStateSteps, 0, sizeof g_AvgSubStateSteps);
  SYS_TRACED(AVG_ResetSceneBlock());
  SYS_TRACED(AVG_SetBgColor(128, 128, 128));
  SYS_TRACED(AVG_SetTimeOfDay(0));
  SYS_TRACED(AVG_ClearChars());
  SYS_TRACED(AVG_ResetEffects());
  SYS_TRACED(AVG_ResetBgmChannels());
  SYS_TRACED(AVG_StopAllSE());
  SYS_TRACED(AVG_ResetGameMenu());
  SYS_TRACED(MNU_ResetSaveLoad());
  SYS_TRACED(AVG_ResetTint());
  g_MenuReturnState = 0;
  SYS_TRACED(DSP_ReleaseAll());
  SYS_TRACED(INP_ClearAllAreas());
  SYS_TRACED(AVG_ResetMessageLayer());
  SYS_TRACED(SND_StopAll());
  g_ChipRateMode = 0;
  g_SkipKeyDisabled = 0;
}
