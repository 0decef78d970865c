// The text-speed accumulator and the number of a markup tag.
#include "game/script/msg_layout.h"

// Carries fractions of a display step between characters in one shared remainder, and reads tag
// numbers.
int g_TextSpeedAcc;

int MSG_SpeedAccumulate(int n) {
  if (n == -1) {
    g_TextSpeedAcc = 0;
    return 0;
  }
  if (n == -2) return g_TextSpeedAcc;
  // At 6 tenths a character, the remainder goes 6, 2, 8 and the steps 0, 1, 0.
  int sum = n % 10 + g_TextSpeedAcc;
  g_TextSpeedAcc = sum % 10;
  return n / 10 + sum / 10;
}

int MSG_ParseTagNumber(const char* text, int* value) {
  int count = 0, v = 0;
  while (text[count] >= '0' && text[count] <= '9') {
    if (v < 999999) v = v * 10 + (text[count] - '0');
    if (v > 999999) v = 999999;
    ++count;
  }
  if (count) *value = v;
  return count;
}
