// Event-command dispatch: decode, call the handler, store the outputs, and
// the started flags by which a waiting command polls its action.
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"

uint8_t g_StartedFlags[246];
int32_t g_CmdLength;
int32_t g_CurOpcode;
int32_t g_EventFlags[256];

int SCR_ExecEventCommand(int op) {
  g_CurOpcode = op;
  g_CmdLength = SCR_DecodeArgs(op);
  if (op < SCR_CMD_FIRST || op > SCR_CMD_LAST) {
    // No entry and no handler: the decoder has logged the opcode.
    SCR_Fault("Invalid Opcode", op < SCR_CMD_FIRST);
    return 0;
  }
  if (g_ScriptFault) return 0;
  g_EventHandlers[op - SCR_CMD_FIRST]();
  if (g_ScriptFault) return 0;
  SCR_StoreOutputArgs(op);
  return g_EventArgTypes[op - SCR_CMD_FIRST][15];
}

void SCR_ClearStartedFlags() { memset(g_StartedFlags, 0, sizeof g_StartedFlags); }
void SCR_ClearEventFlags() { memset(g_EventFlags, 0, sizeof g_EventFlags); }

uint8_t* SCR_StartedFlag(int op) {
  if (op == 190) op = 189;  // the choice with a jump continues the choice run
  if (op < 0 || op > SCR_CMD_LAST) op = 0;
  return &g_StartedFlags[op];
}

void SCR_Advance() { g_CurScript->pc += g_CmdLength; }

int SCR_BeginWait() {
  uint8_t* flag = SCR_StartedFlag(g_CurOpcode);
  if (*flag) return 0;
  *flag = 1;
  return 1;
}

void SCR_EndWait() {
  *SCR_StartedFlag(g_CurOpcode) = 0;
  SCR_Advance();
}

int SCR_Arg(int slot) { return g_ArgSlots[slot].value; }
int SCR_ArgOr(int slot, int def) { return g_ArgSlots[slot].value == -1 ? def : g_ArgSlots[slot].value; }

void SCR_StandIn() { SCR_Advance(); }

void SCR_StandInWait() {
  SCR_BeginWait();
  SCR_EndWait();
}
