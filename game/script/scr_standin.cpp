// Stand-in for the script folder setter of the file layer until it lands:
// it keeps the pointer, as the real one does.
#include "game/script/scr.h"
#include "game/shell/fil.h"

void SCR_SetScriptDir(const char* folder) { g_ScriptDir = folder; }
