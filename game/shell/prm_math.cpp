// The square and square-root tables of the blur mode and the shadow
// primitives.
#include "game/shell/sys_util.h"
#include <cmath>

uint16_t g_SquareTable[512];
uint8_t g_SqrtTable[65536];

void PRM_InitMathTables() {
  for (int k = 0; k < 512; ++k) {
    int d = k - kSquareTableCentre;
    g_SquareTable[k] = (uint16_t)(d * d);  // 65536 for -256 truncates to 0
  }
  for (int i = 0; i < 65536; ++i) g_SqrtTable[i] = (uint8_t)std::sqrt((double)i);
}
