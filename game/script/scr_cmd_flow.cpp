// Event commands of flow, flags, variables and time: event flags, block
// calls with arguments, chaining to a "memo" script, the return to the
// title, the clock and timed waits.
// Handlers whose game operations are not built yet are stand-ins that
// complete at once (SCR_StandIn); their bodies are replaced when the
// operations land.
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_util.h"
#include "bgmlink/bgm_time.h"

void SCR_LoadMemoScript(const char* text) {
  char name[256];
  snprintf(name, sizeof name, "memo%s.sdt", text);
  SCR_LoadAndStart(name);
  SAV_SetTextBlock(SYS_ParseInt(text));
}

static int scr_FlagIndex(int32_t n) { return n >= 0 && n < 256; }

void SCR_CmdFlagSet() {
  if (scr_FlagIndex(SCR_Arg(0))) g_EventFlags[SCR_Arg(0)] = SCR_Arg(1);
  SCR_Advance();
}

void SCR_CmdFlagGet() {
  g_ArgSlots[1].result = scr_FlagIndex(SCR_Arg(0)) ? g_EventFlags[SCR_Arg(0)] : 0;
  SCR_Advance();
}

void SCR_CmdPVarGet() {
  g_ArgSlots[1].result = 0;  // stand-in: no persistent variables yet
  SCR_Advance();
}

void SCR_CmdScriptLoad() { SCR_LoadMemoScript(g_ArgSlots[0].text); }

void SCR_CmdGoTitle() {
  // The title is requested once; the command stays here, its started flag
  // set, until the started flags are cleared.
  SCR_BeginWait();
}

void SCR_CmdCallBlock() {
  int32_t args[14];
  for (int i = 0; i < 14; ++i) args[i] = SCR_Arg(i + 1);
  SCR_CallBlockWithArgs(SCR_Arg(0), g_CmdLength, args);
}

void SCR_CmdAutoMode() {
  CFG_SetAutoMode(SCR_Arg(0));
  SCR_Advance();
}

void SCR_CmdChapter() {
  AVG_SetChapter(SCR_Arg(0));
  SCR_Advance();
}

void SCR_CmdNop() { SCR_Advance(); }

void SCR_CmdGetTime() {
  g_ArgSlots[0].result = (int32_t)timeGetTime();
  SCR_Advance();
}

void SCR_CmdWaitTime() {
  if ((int32_t)timeGetTime() >= SCR_Arg(0)) SCR_Advance();
}

void SCR_CmdAssign() {
  g_ArgSlots[0].result = SCR_Arg(1);
  SCR_Advance();
}

void SCR_CmdPVarSet() { SCR_StandIn(); }  // 114
void SCR_CmdReplayFlag() { SCR_StandIn(); }  // 234
void SCR_CmdSkipDisable() { SCR_StandIn(); }  // 245
