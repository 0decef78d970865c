// Starting and stopping the system script: a new game, a scene replay.
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/sys_format.h"
#include "game/shell/sys_pacer.h"

// SYS_MainStep reads this flag each running step: at 0 it skips SCR_Run and hands the mode step a
// result of 0.
void SCR_SetSystemScriptOn(int on) { g_SystemScriptOn = on; }

int SCR_StartGameScript() {
  SCR_ClearStartedFlags();
  AVG_SetChapter(0);
  SAV_SetTextBlock(9999);
  SCR_LoadScript("memo9999.sdt", &g_SystemScript);
  return SCR_StartBlock(&g_SystemScript, 0);
}

// Block and file numbers agree for n from 0 to 99: 7 gives block 9007 and memo9007.sdt, but 100
// would give block 9100 and memo90100.sdt.
int SCR_StartReplayScript(int n) {
  SCR_ClearStartedFlags();
  SAV_SetTextBlock(9000 + n);
  char name[256];
  SYS_Format(name, sizeof name, "memo90%02d.sdt", n);
  SCR_LoadScript(name, &g_SystemScript);
  return SCR_StartBlock(&g_SystemScript, 0);
}

void SCR_StopSystemScript() {
  SCR_Stop(&g_SystemScript, 1);
  SCR_Unload(&g_SystemScript);
}
