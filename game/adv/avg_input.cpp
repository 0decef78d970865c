// The adventure layer's input flags, mapped once per step from the key
// snapshot and the mouse, and the test for a click that missed every button.
#include "game/adv/avg.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"

AvgInput g_AvgInput;

void AVG_UpdateInput() {
  AvgInput& in = g_AvgInput;
  in = AvgInput{};
  in.decide = (g_KeyPressed[INP_KEY_SPACE] || INP_IsButtonPressedInside(0)) ? 1 : 0;
  in.cancel = (g_KeyPressed[INP_KEY_ESC] || INP_IsButtonPressedInside(1)) ? 1 : 0;
  if (!g_SkipKeyDisabled) in.skip = (g_KeyDown[INP_KEY_CTRL] || INP_IsButtonDownInside(2)) ? 1 : 0;
  in.readSkip = g_KeyPressed[INP_KEY_SHIFT] ? 1 : 0;
  in.enter = g_KeyPressed[INP_KEY_ENTER] ? 1 : 0;
  in.up = g_KeyRepeat[INP_KEY_UP];
  in.down = g_KeyRepeat[INP_KEY_DOWN];
  in.left = g_KeyRepeat[INP_KEY_LEFT];
  in.right = g_KeyRepeat[INP_KEY_RIGHT];
  // The list keys wait while Space or the left button is held.
  bool held = g_KeyDown[INP_KEY_SPACE] || INP_IsButtonDown(0);
  if (!held) {
    in.end = g_KeyPressed[INP_KEY_END];
    in.home = g_KeyPressed[INP_KEY_HOME];
    in.pageUp = g_KeyRepeat[INP_KEY_PAGEUP];
    in.pageDown = g_KeyRepeat[INP_KEY_PAGEDOWN];
  }
  for (int d = 0; d < 10; ++d) in.digit[d] = (g_KeyPressed[INP_KEY_0 + d] || g_KeyPressed[INP_KEY_PAD0 + d]) ? 1 : 0;

  // Cancel wins over decide; a click interrupts skipping.
  if (in.decide && in.cancel) in.decide = 0;
  if (in.decide || in.cancel) in.skip = 0;
  if (in.end && in.home) in.end = 0;
  if (in.pageUp && in.pageDown) in.pageDown = 0;
  // Auto mode leaves only the arrows and the digits.
  if (g_AutoMode) {
    in.decide = in.cancel = in.skip = 0;
    in.readSkip = in.enter = 0;
    in.end = in.home = in.pageUp = in.pageDown = 0;
  }
  in.skip2 = in.skip;
  g_SkipKeyHeld = in.skip;
}

int AVG_IsClickOutsideAreas() {
  if (!g_AvgInput.decide && !g_AvgInput.skip) return 0;
  return INP_GetClickedArea(-1) == -1 ? 1 : 0;
}
