// Keyboard step: a polled snapshot of 73 keys, press edges, hold counters
// with auto-repeat, and the history of typed letters.
#include "game/shell/inp.h"
#include "platform/plt_input.h"
#include <cctype>
#include <cstring>

// Turns polled key state into per-step key events. INP_ReadKeys takes a snapshot, compares it with
// the one before for press edges and typed letters, then advances the hold counters; the arrays
// share the index order of this table. The letters must stay last and in alphabetical order,
// because INP_UpdateKeyPresses computes the character from the index.
const uint8_t g_KeyCodes[INP_KEY_COUNT] = {
    PLT_VK_UP, PLT_VK_DOWN, PLT_VK_LEFT, PLT_VK_RIGHT, PLT_VK_RETURN, PLT_VK_SPACE,
    PLT_VK_CONTROL, PLT_VK_SHIFT, PLT_VK_MENU, PLT_VK_TAB, PLT_VK_ESCAPE,
    PLT_VK_PRIOR, PLT_VK_NEXT, PLT_VK_END, PLT_VK_HOME,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,
    0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A,
};

uint8_t g_KeyDown[INP_KEY_COUNT];
uint8_t g_KeyPressed[INP_KEY_COUNT];
uint8_t g_KeyRepeat[INP_KEY_COUNT];
uint8_t g_KeyHold[INP_KEY_COUNT];
char g_TypedLetters[INP_TYPED_LENGTH];

void INP_ReadKeys(int active) {
  uint8_t previous[INP_KEY_COUNT];
  // Copied before the snapshot overwrites g_KeyDown; otherwise no press edge could be found.
  memcpy(previous, g_KeyDown, sizeof previous);
  INP_SnapshotKeys(active, g_KeyDown);
  INP_UpdateKeyPresses(g_KeyDown, previous);
  INP_UpdateKeyRepeat(g_KeyDown);
}

void INP_SnapshotKeys(int active, uint8_t* out) {
  if (active) {
    // The pressed-since bit makes a tap that began and ended between two steps still count as down
    // for one step.
    for (int i = 0; i < INP_KEY_COUNT; i++)
      out[i] = (PLT_QueryKey(g_KeyCodes[i]) & (PLT_KEY_DOWN_NOW | PLT_KEY_PRESSED_SINCE)) ? 1 : 0;
    return;
  }
  // Inactive: nothing is down, but every key is still queried so that its
  // latch is drained and presses made meanwhile are not reported later.
  memset(out, 0, INP_KEY_COUNT);
  for (int i = 0; i < 15; i++) PLT_QueryKey(g_KeyCodes[i]);
  for (int code = 0x70; code <= 0x7B; code++) PLT_QueryKey(code);
  for (int code = 0x30; code <= 0x69; code++) PLT_QueryKey(code);
  for (int code = 0x41; code <= 0x5A; code++) PLT_QueryKey(code);
}

void INP_UpdateKeyPresses(const uint8_t* current, const uint8_t* previous) {
  // At most one letter is recorded per step, the one with the highest index: A and C pressed
  // together add only 'c'.
  int letter = -1;
  for (int i = 0; i < INP_KEY_COUNT; i++) {
    g_KeyPressed[i] = (current[i] == 1 && previous[i] == 0) ? 1 : 0;
    if (i >= INP_KEY_A && g_KeyPressed[i]) letter = i;
  }
  if (letter < 0) return;
  // The newest letter sits at index 0 and the oldest drops off the end; the ranges overlap, hence
  // memmove.
  memmove(g_TypedLetters + 1, g_TypedLetters, INP_TYPED_LENGTH - 1);
  g_TypedLetters[0] = (char)('a' + (letter - INP_KEY_A));
}

void INP_UpdateKeyRepeat(const uint8_t* current) {
  for (int i = 0; i < INP_KEY_COUNT; i++) {
    if (current[i]) {
      // The counter stops at 8, so a held key reports on step 1, stays quiet for steps 2 to 7, and
      // reports on every step from 8 on.
      if (g_KeyHold[i] < 8) g_KeyHold[i]++;
    } else {
      g_KeyHold[i] = 0;
    }
    g_KeyRepeat[i] = (g_KeyHold[i] == 1 || g_KeyHold[i] == 8) ? 1 : 0;
  }
}

// Compares the code backwards with the history, ignoring case: "abc" matches when the newest
// letters are c, b, a. An empty code matches at once.
int INP_MatchTypedCode(const char* code) {
  if (!code) return 0;
  size_t n = strnlen(code, INP_TYPED_LENGTH - 1);
  for (size_t i = 0; i < n; i++) {
    unsigned char want = (unsigned char)code[n - 1 - i];
    unsigned char have = (unsigned char)g_TypedLetters[i];
    if (tolower(want) != tolower(have)) return 0;
  }
  // Cleared so that one typing of the code is reported once, not again on the next call.
  memset(g_TypedLetters, 0, sizeof g_TypedLetters);
  return 1;
}
