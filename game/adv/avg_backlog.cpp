// The backlog: a ring of the last 256 shown texts with their heights,
// viewed in the message window's text objects 4 to 8 and scrolled one entry
// at a time, by the knob or by jumps.
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_msg_data.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"

// head is the slot after the newest entry. position is 0 at the newest entry and negative further
// back. offset[e] is the height from the top of entry e to the end of the newest: heights 24, 48,
// 24 from old to new give 96, 72, 24.
BacklogState g_Backlog;

enum { kTrackTop = 369, kTrackBottom = 451, kTrackLength = 82 };

// The second remainder handles negative indices, since % keeps the sign: -1 becomes 255.
static int avg_Entry(int i) { return ((i % AVG_BACKLOG_ENTRIES) + AVG_BACKLOG_ENTRIES) % AVG_BACKLOG_ENTRIES; }
static int avg_Newest() { return avg_Entry(g_Backlog.head - 1); }
// Height of entry e: its offset less the offset of the next newer entry.
static int avg_Height(int e) {
  e = avg_Entry(e);
  // The newest entry has nothing after it, so its offset is its own height.
  if (e == avg_Newest()) return g_Backlog.offset[e];
  return g_Backlog.offset[e] - g_Backlog.offset[avg_Entry(e + 1)];
}

void AVG_ResetBacklog() {
  memset(&g_Backlog, 0, sizeof g_Backlog);
  g_Backlog.knobY = kTrackBottom;
}

void AVG_PushBacklog(const char* text) {
  BacklogState& b = g_Backlog;
  DSP_SetTextObject(AVG_TXT_MEASURE, 21, 20, 0, "%s", "");
  DSP_AppendText(AVG_TXT_MEASURE, text);
  // Box and pitch match avg_PlaceEntryText, so the measured height fits the text as shown.
  DSP_SetTextBox(AVG_TXT_MEASURE, 70, 374, 25, 4);
  DSP_SetTextPitch(AVG_TXT_MEASURE, 0, 4);
  DSP_SetTextAlpha(AVG_TXT_MEASURE, -1);
  int measured = DSP_MeasureTextHeight(AVG_TXT_MEASURE);
  DSP_ClearText(AVG_TXT_MEASURE);
  int slot = avg_Entry(b.head + b.position);
  AVG_CopyWhole(b.text[slot], text, AVG_BACKLOG_TEXT - 1);
  b.used[slot] = 1;
  // Rounds to whole lines of 24 pixels: a measured 44 gives 48.
  int height = (measured + 4) / 24 * 24;
  b.offset[slot] = height;
  // All other offsets grow alike, so the differences avg_Height takes are unchanged.
  for (int i = 0; i < AVG_BACKLOG_ENTRIES; ++i)
    if (i != slot) b.offset[i] += height;
  b.head = avg_Entry(slot + 1);
  if (b.count < AVG_BACKLOG_ENTRIES) ++b.count;
  b.knobY = kTrackBottom;
}

void AVG_UpdateBacklogKnob() {
  BacklogState& b = g_Backlog;
  // The newest entry is at the bottom and the oldest at the top: position -2 of 5 entries gives
  // 451 - 41 = 410. A single entry would divide by zero.
  b.knobY = b.count <= 1 ? kTrackBottom : kTrackBottom + b.position * kTrackLength / (b.count - 1);
  DSP_SetSpritePos(AVG_SPR_KNOB, 592, b.knobY);
  INP_DefineArea(0, 4, 592, b.knobY, 10, 20, INP_IsAreaEnabled(0, 4));
}

static void avg_PlaceEntryText(int t, int e, int y, bool newest) {
  DSP_SetTextObject(t, 22, 20, 1, "%s", "");
  DSP_AppendText(t, g_Backlog.text[e]);
  DSP_SetTextBox(t, 70, y, 25, 4);
  DSP_SetTextPitch(t, 0, 4);
  DSP_SetTextClip(t, 60, 372, 530, 95);
  DSP_SetTextStyle(t, 2);
  if (newest) {
    DSP_SetTextColor(t, 0);
    DSP_SetTextPage(t, g_Msg.page);
  } else {
    DSP_SetTextColor(t, 10);
    DSP_SetTextPage(t, -1);
  }
}

// Texts 4 to 8 for the view at position p, moved down by dy pixels.
void AVG_LayoutBacklog(int p, int dy) {
  BacklogState& b = g_Backlog;
  int top = avg_Entry(b.head - 1 + p);
  for (int i = 4; i <= 8; ++i) {
    // Texts that would lie past the newest entry are cleared; position 0 fills only text 4.
    if (i + p < 5) {
      int e = avg_Entry(b.head - 1 + p + (i - 4));
      avg_PlaceEntryText(i, e, 374 + b.offset[top] - b.offset[e] + dy, e == avg_Newest());
      if (e == avg_Newest() && p + (i - 4) == 0) DSP_SetTextAlpha(i, -1);
    } else {
      DSP_ClearText(i);
    }
  }
}

int AVG_SetBacklogPosition(int n) {
  if (!g_Msg.active) return 1;
  BacklogState& b = g_Backlog;
  // The oldest of count entries is at 1 - count, so 5 entries allow -4 to 0.
  int low = b.count > 0 ? 1 - b.count : 0;
  if (n < low) n = low;
  if (n > 0) n = 0;
  b.position = n;
  AVG_LayoutBacklog(n, 0);
  return 1;
}

static int avg_ScrollSteps() { return AVG_FramesScaledByWait(4 * g_Settings.wait); }

int AVG_StartBacklogBack() {
  BacklogState& b = g_Backlog;
  int p = b.position;
  // Refuses at the oldest entry: with 5 entries, -3 may still step back but -4 may not.
  if (p < -254 || !b.used[avg_Entry(b.head - 1 + p - 1)] || b.count + p - 1 < 1) return 0;
  b.counter = 0;
  // Shifting up by the older entry's height leaves the current top entry at 374, so nothing jumps
  // when the scroll starts.
  AVG_LayoutBacklog(p - 1, -avg_Height(b.head - 1 + p - 1));
  return 1;
}

int AVG_UpdateBacklogBack() {
  BacklogState& b = g_Backlog;
  int n = avg_ScrollSteps();
  int h = avg_Height(b.head - 1 + b.position - 1);
  ++b.counter;
  // dy runs from -h to 0: h 48 over 4 steps gives -36, -24, -12, then the final layout. An n of 0
  // finishes at once, without the division.
  if (b.counter < n) {
    AVG_LayoutBacklog(b.position - 1, -h + b.counter * h / n);
    return 0;
  }
  b.position -= 1;
  AVG_LayoutBacklog(b.position, 0);
  AVG_UpdateBacklogKnob();
  return 1;
}

int AVG_StartBacklogForward() {
  if (g_Backlog.position == 0) return 0;
  g_Backlog.counter = 0;
  return 1;
}

int AVG_UpdateBacklogForward() {
  BacklogState& b = g_Backlog;
  int n = avg_ScrollSteps();
  int h = avg_Height(b.head - 1 + b.position);
  ++b.counter;
  if (b.counter < n) {
    // Slides the top entry out by its own height, which brings the next one to 374, where the
    // final layout puts it.
    AVG_LayoutBacklog(b.position, -(b.counter * h / n));
    return 0;
  }
  b.position += 1;
  AVG_LayoutBacklog(b.position, 0);
  AVG_UpdateBacklogKnob();
  return 1;
}

int AVG_DragBacklogKnob() {
  BacklogState& b = g_Backlog;
  if (INP_IsButtonDown(0)) {
    int px = 0, py = 0, cx = 0, cy = 0;
    INP_GetPressPos(0, &px, &py);
    INP_GetCursorPos(&cx, &cy);
    // Moving by the cursor's distance from the press point keeps the knob from jumping to the
    // cursor.
    int y = b.dragStartY + (cy - py);
    if (y < kTrackTop) y = kTrackTop;
    if (y > kTrackBottom) y = kTrackBottom;
    DSP_SetSpritePos(AVG_SPR_KNOB, 592, y);
    int d = kTrackBottom - y;
    if (d < 0) d = 0;
    if (d > kTrackLength) d = kTrackLength;
    int count = b.count > 0 ? b.count : 1;
    // Division truncates towards zero, so with several entries the oldest is reached only at the
    // very top: of 5 entries, d 81 gives -3 and d 82 gives -4.
    AVG_SetBacklogPosition(d * (count - 1) / -kTrackLength);
    return 0;
  }
  // On release the knob snaps to its entry's exact place, and its hit area, left behind during the
  // drag, follows.
  AVG_UpdateBacklogKnob();
  return 1;
}
