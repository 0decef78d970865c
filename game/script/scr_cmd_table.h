// The definitions behind the command table, shared by the engine and the
// script tools.
#pragma once
#include <cstdint>
#include "game/script/scr_cmd.h"

struct ScrCmdDef {
  const char* name;   // mnemonic: the handler's name without SCR_Cmd
  const char* types;  // argument types as digits, in slot order
  uint8_t cont;       // continue flag
  uint8_t optional;   // optional trailing arguments
  ScrHandler handler;
};

extern const ScrCmdDef g_EventCmdDefs[SCR_CMD_COUNT];
// Fills g_EventArgTypes, g_EventHandlers and g_EventCmdNames from the
// definitions (done before main; tests call it again to undo a patch).
void SCR_InitCommandTable();
