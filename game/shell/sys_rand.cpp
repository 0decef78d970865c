/*
 * Steps one shared 32-bit state; from state 1 a call returns 41.
 */
#include "game/shell/sys_rand.h"

uint32_t g_RandState = 1;

int SYS_Rand() {
  g_RandState = g_RandState * 214013u + 2531011u;
  return (int)((g_RandState >> 16) & 0x7FFF);
}
