// Stand-in script machine until the real one lands: no script loads, so
// the context stays idle and a run reports state 0.
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/fil.h"

ScriptContext g_SystemScript;
char g_ScriptName[256];
const char* g_ScriptDir;

void SCR_SetScriptDir(const char* folder) { g_ScriptDir = folder; }
void SCR_ClearStartedFlags() {}
int SCR_LoadScript(const char*, ScriptContext* context) {
  context->state = 0;
  return 0;
}
int SCR_StartBlock(ScriptContext*, int) { return 0; }
int SCR_Run(ScriptContext* context) { return context->state; }
void SCR_Stop(ScriptContext* context, int) {
  context->state = 0;
  context->pc = 0;
}
void SCR_Unload(ScriptContext* context) {
  context->state = 0;
  context->pc = 0;
  context->sp = 0;
}
