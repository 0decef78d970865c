// Processor probe: MMX decides the drawing loops' fast paths; the four
// registers and the verdict go to the debug log.
#include "game/render/drw_fast.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_main.h"
#include "platform/plt_cpu.h"
#include "platform/plt_text.h"

int32_t g_MmxAvailable;

void SYS_DetectCpu() {
  g_MmxAvailable = 0;
  uint32_t r[4];
  PLT_CpuId1(r);
  if (r[3] & (1u << 23)) g_MmxAvailable = 1;
  // The drawing loops' vector paths follow the flag (GAME_SCALAR=1 keeps
  // them off).
  DRW_SelectFastPaths(g_MmxAvailable != 0);
  unsigned family = (r[0] >> 8) & 15;
  const char* kind;
  if (family == 5) kind = g_MmxAvailable ? "MMX Pentium" : "Pentium";
  else if (family == 6) kind = g_MmxAvailable ? SJ("Pentium II以上") : "Pentium Pro";
  else kind = SJ("謎めいています…");
  DBG_Log("CPU ID - EAX: %08x\n", r[0]);
  DBG_Log("CPU ID - EBX: %08x\n", r[1]);
  DBG_Log("CPU ID - ECX: %08x\n", r[2]);
  DBG_Log("CPU ID - EDX: %08x\n", r[3]);
  DBG_Log(SJ("CPU判定：%s\nMMX判定：%s\n"), kind, g_MmxAvailable ? SJ("有") : SJ("無"));
}
