// Script files: loading into a context, starting a block, stopping,
// unloading, and chaining to another file.
#include <cstdlib>
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_io.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

// Loads script files into a context and takes it from stopped through loaded to running.
// SCR_LoadScript copies the code and block table, SCR_StartBlock sets the entry point, and
// SCR_LoadAndStart replaces the current script by unloading, loading and starting block 0.
// g_CurScriptCode points into the current context's code area, so it has to follow whenever that
// area is replaced.
ScriptContext g_SystemScript;
int32_t g_ScriptBlock = -1;
int32_t g_ScriptPrevBlock = -1;
char g_ScriptName[256];
const char* g_ScriptDir = "sdt";

// The context is not touched until the file has passed its checks. g_CurScriptCode is left alone,
// so the caller has to refresh it.
int SCR_LoadScript(const char* name, ScriptContext* context) {
  uint8_t* file = nullptr;
  uint32_t size = FIL_LoadFile(g_ScriptDir, name, &file);
  if (size == 0) {
    free(file);
    return 0;  // the file layer has shown its box
  }
  if (size < 4 || scr_Get16(file) != 'F' || scr_Get16(file + 2) != 'N') {
    DBG_ErrorBox(nullptr, SJ("スクリプトファイルではありません。"));
    free(file);
    return 0;
  }
  // The declared length must cover the header and lie within what was read.
  uint32_t length = size >= 8 ? scr_Get32(file + 4) : 0;
  if (length < SCR_HEADER_SIZE || length > size) {
    DBG_ErrorBox(nullptr, "Script Load Error : %s Length(%u) File(%u)", name, length, size);
    free(file);
    return 0;
  }
  free(context->codeArea);
  context->codeSize = length - SCR_HEADER_SIZE;
  // Empty code still gets one byte, since a zero-size calloc may return null.
  context->codeArea = static_cast<uint8_t*>(calloc(1, context->codeSize ? context->codeSize : 1));
  memcpy(context->codeArea, file + SCR_HEADER_SIZE, context->codeSize);
  for (int i = 0; i < SCR_BLOCKS; ++i) context->blocks[i] = (int32_t)scr_Get32(file + 8 + 4 * i);
  context->code = 0;
  context->state = SCR_STATE_STOPPED;
  size_t n = strnlen(name, sizeof g_ScriptName - 1);
  memcpy(g_ScriptName, name, n);
  g_ScriptName[n] = 0;
  free(file);
  return 1;
}

int SCR_StartBlock(ScriptContext* context, int block) {
  if (context->state != SCR_STATE_STOPPED && context->state != SCR_STATE_LOADED) return 0;
  if (block < 0 || block >= SCR_BLOCKS || context->blocks[block] == 0) return 0;
  // Entries are offsets plus one, so 1 starts at offset 0. The 64-bit type keeps the subtraction
  // from overflowing.
  int64_t entry = (int64_t)context->blocks[block] - 1;
  if (entry < 0 || entry >= (int64_t)context->codeSize) {
    DBG_ErrorBox(nullptr, "Script Error : %s ScriptBlock(%d) Entry(%d) Out Of Code", g_ScriptName, block,
                 context->blocks[block]);
    return 0;
  }
  context->state = SCR_STATE_RUNNING;
  context->pc = (int32_t)entry;
  context->sp = 0;
  memset(context->regs, 0, sizeof context->regs);
  g_ScriptBlock = block;
  return 1;
}

void SCR_Unload(ScriptContext* context) {
  free(context->codeArea);
  context->codeArea = nullptr;
  context->codeSize = 0;
  context->code = 0;
  context->state = SCR_STATE_STOPPED;
  context->pc = 0;
  context->sp = 0;
  memset(context->stack, 0, sizeof context->stack);
  memset(context->regs, 0, sizeof context->regs);
  g_ScriptBlock = -1;
  // Without this the pointer would refer to freed memory.
  if (g_CurScript == context) g_CurScriptCode = nullptr;
}

// The code stays loaded, so SCR_StartBlock can start a block again.
void SCR_Stop(ScriptContext* context, int noCheck) {
  context->state = SCR_STATE_STOPPED;
  context->pc = 0;
  g_ScriptBlock = -1;
  if (!noCheck && context->sp != 0) DBG_ErrorBox(nullptr, "Script Error : Stack Pointer Abnormal");
}

int SCR_LoadAndStart(const char* name) {
  // The name is copied first because it may lie in the code area that SCR_Unload frees.
  char file[256];
  size_t n = strnlen(name, SCR_NAME_MAX);
  memcpy(file, name, n);
  file[n] = 0;
  ScriptContext* context = g_CurScript ? g_CurScript : &g_SystemScript;
  SCR_Unload(context);
  if (!SCR_LoadScript(file, context)) {
    // Nothing of the old script may run on without its code.
    memset(context->blocks, 0, sizeof context->blocks);
    context->state = SCR_STATE_STOPPED;
    return 0;
  }
  if (g_CurScript == context) g_CurScriptCode = context->codeArea;
  context->state = SCR_STATE_LOADED;
  // Returns 0 if the file has no block 0, and the context then stays loaded.
  return SCR_StartBlock(context, 0);
}
