// Free text lines: up to 24 lines typed one display step per logic step in
// text objects 74 to 97, one under the other in the script's rectangle.
#include "game/adv/avg_msg_data.h"
#include "game/display/dsp.h"
#include "game/script/msg_layout.h"
#include "game/shell/dbg.h"

// Types out script lines in separate text objects, stacking them by a running row count. Showing a
// line lays it out hidden, the update reveals one more step of it each time, and the done test
// lets a first advance complete the text and a later one pass it. The row count only returns to 0
// when all lines are cleared, so clearing a single line leaves its space empty.
FreeTextState g_FreeText;

static bool avg_FreeLineIndex(int i) {
  if (i >= 0 && i < AVG_FREE_LINES) return true;
  DBG_Log("free text line %d is outside 0..23\n", i);
  return false;
}

void AVG_SetFreeTextArea(int x, int y, int width, int height, int size) {
  g_FreeText.x = x;
  g_FreeText.y = y;
  g_FreeText.width = width;
  g_FreeText.height = height;
  g_FreeText.size = size;
}

// A size below 1 counts as 20: the columns and rows divide by it.
static int avg_FreeSize() { return g_FreeText.size < 1 ? 20 : g_FreeText.size; }

void AVG_ShowFreeText(int i, const char* text) {
  if (!avg_FreeLineIndex(i)) return;
  int s = avg_FreeSize();
  int t = AVG_TXT_FREE + i;
  AVG_SetLiteralText(t, 20, s, 1, text);
  DSP_SetTextBox(t, g_FreeText.x, g_FreeText.y + (s + 8) * g_FreeText.lineCounter, g_FreeText.width / s,
                 g_FreeText.height / s);
  DSP_SetTextPitch(t, 0, 8);
  DSP_SetTextAlpha(t, -1);
  DSP_SetTextVisibleChars(t, 0);
  DSP_SetTextStyle(t, 2);
  const char* literal = DSP_GetTextBuffer(t);
  FreeTextLine& l = g_FreeText.line[i];
  l.used = 1;
  l.shown = 0;
  // The steps are counted on the text object's own buffer, not on the argument; a null buffer
  // counts as empty.
  l.total = MSG_CountTextSteps(literal ? literal : "", 0);
  // Turns the height back into rows, the added 8 making up for the gap missing after the last one:
  // at size 20, a height of 48 gives 56 / 28 = 2.
  g_FreeText.lineCounter += (DSP_MeasureTextHeight(t) + 8) / (s + 8);
  AVG_PushBacklog(literal ? literal : "");
}

void AVG_UpdateFreeText() {
  for (int i = 0; i < AVG_FREE_LINES; ++i) {
    FreeTextLine& l = g_FreeText.line[i];
    if (!l.used) continue;
    ++l.shown;
    DSP_SetTextVisibleChars(AVG_TXT_FREE + i, l.shown);
  }
}

int AVG_IsFreeTextDone(int i) {
  // An index out of range reports done, so that a caller waiting on it is not held up.
  if (i < 0 || i >= AVG_FREE_LINES) return 1;
  FreeTextLine& l = g_FreeText.line[i];
  if (l.shown >= l.total) return AVG_ShouldAdvance();
  if (AVG_ShouldAdvance()) {
    l.shown = l.total + 8;
    DSP_SetTextVisibleChars(AVG_TXT_FREE + i, l.shown);
  }
  return 0;
}

void AVG_ClearFreeText(int i) {
  if (i < 0 || i >= AVG_FREE_LINES) return;
  DSP_ClearText(AVG_TXT_FREE + i);
  g_FreeText.line[i] = FreeTextLine{};
}

void AVG_ClearAllFreeText() {
  for (int i = 0; i < AVG_FREE_LINES; ++i) AVG_ClearFreeText(i);
  g_FreeText.lineCounter = 0;
}
