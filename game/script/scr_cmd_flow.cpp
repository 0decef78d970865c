// Event commands of flow, flags, variables and time: event flags, block
// calls with arguments, chaining to a "memo" script, the return to the
// title, the clock and timed waits.
#include <cstdio>
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_util.h"
#include "bgmlink/bgm_time.h"
#include "platform/plt_text.h"

void SCR_LoadMemoScript(const char* text) {
  char name[SCR_TEXT_MAX + 16];
  snprintf(name, sizeof name, "memo%s.sdt", text);
  if (strlen(name) > SCR_NAME_MAX) {
    // Too long for a script name: a file that is not there, never a cut
    // name that could load another file.
    ScriptContext* context = g_CurScript ? g_CurScript : &g_SystemScript;
    SCR_Unload(context);
    memset(context->blocks, 0, sizeof context->blocks);
    context->state = SCR_STATE_STOPPED;
    DBG_ErrorBox(nullptr, SJ("ファイルが開けません[%s,%s]"), g_ScriptDir, name);
  } else {
    SCR_LoadAndStart(name);
  }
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

void SCR_CmdPVarSet() {
  SAV_SetSysVar(SCR_Arg(0), SCR_Arg(1));
  SCR_Advance();
}

void SCR_CmdPVarGet() {
  g_ArgSlots[1].result = SAV_GetSysVar(SCR_Arg(0));
  SCR_Advance();
}

void SCR_CmdScriptLoad() { SCR_LoadMemoScript(g_ArgSlots[0].text); }

void SCR_CmdGoTitle() {
  // The title is requested once; the command stays here, its started flag
  // set, until the started flags are cleared.
  if (SCR_BeginWait()) SYS_TRACED(AVG_RequestTitle());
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
  // By the clock's difference, so that a target on the other side of the
  // 2^31 or 2^32 wrap is reached when it is reached.
  if ((int32_t)(timeGetTime() - (uint32_t)SCR_Arg(0)) >= 0) SCR_Advance();
}

void SCR_CmdAssign() {
  g_ArgSlots[0].result = SCR_Arg(1);
  SCR_Advance();
}

void SCR_CmdReplayFlag() {
  SAV_SetSceneFlag(SCR_Arg(0));
  SCR_Advance();
}

void SCR_CmdSkipDisable() {
  g_SkipKeyDisabled = SCR_Arg(0);
  SCR_Advance();
}
