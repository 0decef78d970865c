// Messages in text object 4: showing, appending, typing by the text speed,
// page marks, the advance and done checks and the wait cursors.
#include <cstring>
#include "game/adv/avg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/msg_layout.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_util.h"
#include "platform/plt_text.h"

// Runs a message from its first character to the moment the script may go on. AVG_ShowMessage or
// AVG_AppendMessage fills text object 4 and the backlog and sets TYPING; AVG_UpdateMessageLayer
// then moves the state once per step through typing, page stops and waiting, while the script
// polls AVG_IsMessageDone. Both sides share g_Msg, where prevState holds the state at the start of
// the last step. Without a window in chip mode a shorter path types the text and the poll answers
// 1 at once.
MessageState g_Msg;

// Lead bytes of two-byte Shift-JIS characters; 0xA0 to 0xDF between the ranges stand alone.
static bool avg_IsLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// "50%%" becomes "50%". Converting twice would shrink "%%%%" to a single "%", so pass text through
// here once. size must be at least 1 for the closing zero.
void AVG_LiteralText(const char* in, char* out, int size) {
  int n = 0;
  const uint8_t* p = (const uint8_t*)(in ? in : "");
  while (*p) {
    if (p[0] == '%' && p[1] == '%') {
      if (n + 1 > size - 1) break;
      out[n++] = '%';
      p += 2;
      continue;
    }
    // A lead byte right before the closing zero counts as one byte, so the loop cannot step over
    // the end.
    int k = avg_IsLead(*p) && p[1] ? 2 : 1;
    if (n + k > size - 1) break;
    memcpy(out + n, p, (size_t)k);
    n += k;
    p += k;
  }
  out[n] = 0;
}

// max leaves out the closing zero, so out needs max + 1 bytes. Returns the bytes copied.
int AVG_CopyWhole(char* out, const char* text, int max) {
  int n = 0;
  const uint8_t* p = (const uint8_t*)(text ? text : "");
  while (*p) {
    int k = avg_IsLead(*p) && p[1] ? 2 : 1;
    if (n + k > max) break;
    memcpy(out + n, p, (size_t)k);
    n += k;
    p += k;
  }
  out[n] = 0;
  return n;
}

void AVG_SetLiteralText(int t, int layer, int size, int visible, const char* text) {
  char literal[DSP_TEXT_BUFFER];
  AVG_LiteralText(text, literal, sizeof literal);
  // Passed as an argument to "%s", so a percent sign left in the text is not read as a format.
  DSP_SetTextObject(t, layer, size, visible, "%s", literal);
}

static const char* avg_MsgText() {
  const char* t = DSP_GetTextBuffer(AVG_TXT_MSG);
  return t ? t : "";
}

static int avg_TextRead() { return (g_SkipRead && SAV_IsTextRead()) ? 1 : 0; }

static void avg_ShowSteps(int typed, int page) {
  DSP_SetTextVisibleChars(AVG_TXT_MSG, typed);
  DSP_SetTextPage(AVG_TXT_MSG, page);
}

// Even a whole message starts in TYPING; with typed already at total, the next typing step
// finishes it. The size -1 means 20 with a window and 24 without one in chip mode.
void AVG_ShowMessage(int id, const char* text, int whole, int waitMode, int y, int size) {
  g_Msg.id = (uint8_t)id;
  g_Msg.prevState = AVG_MSG_SHOWN;
  g_ResyncRequest = 1;
  g_Msg.active = 1;
  g_Msg.state = AVG_MSG_TYPING;
  g_Msg.waitMode = (int16_t)waitMode;
  g_Msg.morePages = 0;
  g_Msg.chipBoxShown = 0;
  char literal[DSP_TEXT_BUFFER];
  AVG_LiteralText(text, literal, sizeof literal);
  if (!g_ChipMode || g_Msg.windowShown) {
    int s = size == -1 ? 20 : size;
    DSP_SetTextObject(AVG_TXT_MSG, 22, s, 1, "%s", literal);
    if (y == -1) {
      DSP_SetTextBox(AVG_TXT_MSG, 70, 374, 25, 4);
      DSP_SetTextClip(AVG_TXT_MSG, 60, 372, 530, 95);
    } else {
      int e = s == 24 ? 50 : 60;
      int w = MSG_MeasureWidestLine(literal);
      if (w > e) w = e;
      // Centres the widest line: with e 60 and w 30 the x is 30 * 24 / 4 + 20 = 200. Capping w at
      // e keeps x from falling below 20.
      DSP_SetTextBox(AVG_TXT_MSG, (e - w) * 24 / 4 + 20, y, e, 95);
    }
    DSP_SetTextPitch(AVG_TXT_MSG, 0, 4);
    DSP_SetTextAlpha(AVG_TXT_MSG, -1);
    DSP_SetTextStyle(AVG_TXT_MSG, 2);
  } else {
    int e = size == 20 ? 60 : 50;
    int w = MSG_MeasureWidestLine(literal);
    if (w > e) w = e;
    DSP_SetTextObject(AVG_TXT_MSG, 22, size == -1 ? 24 : size, 1, "%s", literal);
    DSP_SetTextBox(AVG_TXT_MSG, (e - w) * 24 / 4 + 20, y == -1 ? 404 : y, 25, 4);
    DSP_SetTextPitch(AVG_TXT_MSG, 0, 8);
    DSP_SetTextAlpha(AVG_TXT_MSG, -1);
  }
  if (whole) {
    // Totals run eight steps past the text; the end checks add the same 8, so change them
    // together.
    g_Msg.total = (int16_t)(MSG_CountTextSteps(literal, -1) + 8);
    g_Msg.typed = g_Msg.total;
    g_Msg.page = -1;
    DSP_SetTextVisibleChars(AVG_TXT_MSG, -1);
  } else {
    g_Msg.total = (int16_t)(MSG_CountTextSteps(literal, 0) + 8);
    g_Msg.typed = 0;
    g_Msg.page = 0;
    DSP_SetTextVisibleChars(AVG_TXT_MSG, 0);
  }
  DSP_SetTextPage(AVG_TXT_MSG, g_Msg.page);
  AVG_PushBacklog(literal);
}

// The newest backlog entry grows by the piece; its height follows text 4.
static void avg_AppendToBacklog(const char* piece) {
  BacklogState& b = g_Backlog;
  if (b.count == 0) return;
  int e = (b.head + AVG_BACKLOG_ENTRIES - 1) % AVG_BACKLOG_ENTRIES;
  size_t len = strlen(b.text[e]);
  // The byte for the closing zero is kept free: an entry of 1000 bytes takes at most 23 more.
  AVG_CopyWhole(b.text[e] + len, piece, AVG_BACKLOG_TEXT - 1 - (int)len);
}

static void avg_RemeasureNewest() {
  BacklogState& b = g_Backlog;
  if (b.count == 0) return;
  int e = (b.head + AVG_BACKLOG_ENTRIES - 1) % AVG_BACKLOG_ENTRIES;
  int oldHeight = b.offset[e];
  int newHeight = DSP_MeasureTextHeight(AVG_TXT_MSG) + 2;
  // Each offset includes the newest entry's height, so growth from 26 to 50 moves them all by 24.
  // Text 4 must already hold the piece when it is measured.
  for (int i = 0; i < AVG_BACKLOG_ENTRIES; ++i) b.offset[i] += newHeight - oldHeight;
}

void AVG_AppendMessage(int id, const char* text, int newLine, int waitMode) {
  g_ResyncRequest = 1;
  char literal[DSP_TEXT_BUFFER];
  AVG_LiteralText(text, literal, sizeof literal);
  const char* t4 = DSP_GetTextBuffer(AVG_TXT_MSG);
  if (!t4 || !t4[0]) {
    // Nothing shown: the piece starts a message of its own.
    const char* p = text ? text : "";
    if (!newLine)
      while (p[0] == '\\' && p[1] == 'n') p += 2;
    // Hands on the raw text, not literal, because AVG_ShowMessage converts it itself.
    AVG_ShowMessage(id, p, 0, 2, -1, 20);
    return;
  }
  g_Msg.active = 1;
  g_Msg.state = AVG_MSG_TYPING;
  // Typing resumes where the earlier text ended, so only the new piece is typed.
  g_Msg.typed = g_Msg.total;
  g_Msg.waitMode = (int16_t)waitMode;
  g_Msg.morePages = 0;
  // The four extra bytes hold the longest prefix, "\n\k". The page mark makes the piece a page of
  // its own.
  char piece[DSP_TEXT_BUFFER + 4];
  strcpy(piece, newLine ? "\\n\\k" : "\\k");
  strcat(piece, literal);
  avg_AppendToBacklog(piece);
  DSP_AppendText(AVG_TXT_MSG, piece);
  g_Msg.total = (int16_t)(g_Msg.total + MSG_CountTextSteps(piece, 1));
  DSP_SetTextVisibleChars(AVG_TXT_MSG, g_Msg.typed);
  DSP_ShowText(AVG_TXT_MSG, 1);
  avg_RemeasureNewest();
}

void AVG_HideMessage() {
  // With active 0 the message step returns early, so HIDDEN here does not wait for a click to
  // bring the window back.
  g_Msg.active = 0;
  g_Msg.state = AVG_MSG_HIDDEN;
  g_Msg.typed = 0;
  DSP_ClearText(AVG_TXT_MSG);
  DSP_ClearSprite(AVG_SPR_CURSOR1);
  DSP_ClearSprite(AVG_SPR_CURSOR2);
}

void AVG_SetMessageAutoAdvance(int frames, int once) {
  g_Msg.autoFrames = (int16_t)frames;
  g_Msg.autoOnce = (int16_t)once;
}

int AVG_IsMessageShown() { return g_Msg.active; }

// Each call advances autoTimer, so a second poll in the same step would shorten the auto mode
// wait. The message step asks at a page stop, AVG_IsMessageDone only in SHOWN or PASSED, so they
// do not overlap. With autoFrames 30 it advances at stepCounter 31, and clicks are ignored.
int AVG_ShouldAdvance() {
  ++g_Msg.autoTimer;
  int advance = 0;
  if (avg_TextRead()) advance = 1;
  else if (g_Msg.autoFrames == -1 && AVG_IsClickOutsideAreas()) advance = 1;
  else if (g_Msg.autoFrames != -1 && g_Msg.stepCounter > g_Msg.autoFrames) advance = 1;
  else if (g_AutoMode && g_Msg.autoTimer >= AVG_Frames(120)) advance = 1;
  if (advance) g_Msg.autoTimer = 0;
  return advance;
}

static int avg_ChipWindowless() { return g_ChipMode && !g_Msg.windowShown; }

int AVG_IsMessageDone() {
  if (avg_ChipWindowless()) return 1;
  bool candidate = false;
  // SHOWN must have lasted a full step, or the click that finished the typing would also dismiss
  // the message. Instant text and skip2 need no such pause.
  if (g_Msg.state == AVG_MSG_SHOWN)
    candidate = g_Msg.prevState == AVG_MSG_SHOWN ||
                (g_Msg.prevState == AVG_MSG_TYPING && (g_Settings.msg_wait == 0 || g_AvgInput.skip2));
  else if (g_Msg.state == AVG_MSG_PASSED)
    candidate = g_Msg.prevState == AVG_MSG_PASSED && g_Msg.waitMode != 0 && g_Msg.morePages == 0;
  if (!candidate) return 0;
  int done;
  if (AVG_ShouldAdvance()) {
    if (g_Msg.autoOnce) g_Msg.autoFrames = -1;
    done = 1;
  } else {
    // Without an advance, bit 2 of waitMode holds the message: mode 0 is done once shown, mode 2
    // keeps waiting.
    done = ((g_Msg.waitMode & 2) || g_Msg.morePages) ? 0 : 1;
  }
  if (done) {
    // A poll that answers 1 changes the record: typed 0 in PASSED stops the wait step's counter,
    // which keeps cursors and keys off.
    g_Msg.stepCounter = 0;
    g_Msg.typed = 0;
  }
  return done;
}

int AVG_IsClickOrSkip() { return (AVG_IsClickOutsideAreas() || avg_TextRead() || g_AutoMode) ? 1 : 0; }

// ---- the wait cursors ---------------------------------------------------------------

static void avg_DrawSparkle(int i) {
  int s = AVG_SPR_CURSOR1 + i;
  int c = g_Msg.sparkle[i];
  if (c >= 90) {
    DSP_ClearSprite(s);
    return;
  }
  int x = 0, y = 0;
  DSP_GetTextEndPos(AVG_TXT_MSG, &x, &y);
  DSP_SetBmpSprite(s, AVG_SLOT_SPARKLE, 23, 1, 0);
  DSP_SetSpriteBlend(s, 1);
  // Thirty pictures of 24 pixels, three steps each: count 45 shows picture 15 at x 360, and 90
  // ends the run.
  DSP_SetSpriteRect(s, x - 2, y - 2, (c / 3 % 30) * 24, 0, 24, 24);
}

static void avg_CursorsIdle() {
  g_Msg.sparkle[0] = 0;
  g_Msg.sparkle[1] = -1;
}

static void avg_UpdateCursors() {
  if (g_Msg.windowState == AVG_WIN_CLOSED) return;
  bool quiet = g_AutoMode || g_Msg.autoFrames != -1;
  switch (g_Msg.state) {
    case AVG_MSG_PAGE:
    case AVG_MSG_PASSED:
      if (quiet || g_Msg.stepCounter <= 1) {
        DSP_ClearSprite(AVG_SPR_CURSOR1);
        DSP_ClearSprite(AVG_SPR_CURSOR2);
        avg_CursorsIdle();
        break;
      }
      for (int i = 0; i < 2; ++i) {
        if (g_Msg.sparkle[i] == -1) continue;
        avg_DrawSparkle(i);
        int o = 1 - i;
        // The two sparkles start each other. The other must be idle or past its own trigger, or a
        // restart would cut off its handover. The new trigger lies between 75 and 194; above 90 it
        // leaves a pause with no picture.
        if (g_Msg.sparkle[i] == g_Msg.trigger[i] && (g_Msg.sparkle[o] == -1 || g_Msg.sparkle[o] > g_Msg.trigger[o])) {
          g_Msg.sparkle[o] = 0;
          g_Msg.trigger[o] = 75 + SYS_Rand() % 120;
        }
        ++g_Msg.sparkle[i];
      }
      break;
    case AVG_MSG_SHOWN:
      avg_CursorsIdle();
      if (quiet || g_Msg.stepCounter < 2) {
        DSP_ClearSprite(AVG_SPR_CURSOR1);
        DSP_ClearSprite(AVG_SPR_CURSOR2);
      } else {
        DSP_SetBmpSprite(AVG_SPR_CURSOR1, AVG_SLOT_WINDOW, 23, 1, 0);
        DSP_SetSpriteBlend(AVG_SPR_CURSOR1, 1);
        // The source row moves by 0 to 3 pixels, one every 6 ticks, which makes the cursor bob.
        DSP_SetSpriteRect(AVG_SPR_CURSOR1, 304, 464, 192, 144 + (g_Tick60 / 6) % 4, 32, 16);
      }
      break;
    default:
      avg_CursorsIdle();
      DSP_ClearSprite(AVG_SPR_CURSOR1);
      DSP_ClearSprite(AVG_SPR_CURSOR2);
      break;
  }
}

// ---- the message step ------------------------------------------------------------------

static void avg_ChipStep() {
  switch (g_Msg.state) {
    case AVG_MSG_TYPING:
      // Clicks and read-text skip are not looked at on this path; only the text speed counts.
      if (g_Msg.typed < g_Msg.total && g_Settings.msg_wait != 0) {
        g_Msg.typed = (int16_t)(g_Msg.typed + AVG_CharsPerStep());
        avg_ShowSteps(g_Msg.typed, g_Msg.page);
        break;
      }
      g_Msg.complete = 0;
      g_Msg.typed = g_Msg.total;
      if (g_Msg.typed >= MSG_CountTextSteps(avg_MsgText(), -1) + 8) {
        g_Msg.state = AVG_MSG_SHOWN;
        g_Msg.page = -1;
        avg_ShowSteps(-1, -1);
      }
      break;
    case AVG_MSG_SHOWN: ++g_Msg.stepCounter; break;
    default:
      // Once per message: a modal box at every step would lock the game.
      if (!g_Msg.chipBoxShown) {
        g_Msg.chipBoxShown = 1;
        DBG_ErrorBox(nullptr, SJ("チップ劇モードでは、来ないはずのメッセージが来ています。"));
      }
      break;
  }
}

static void avg_TypingStep() {
  for (int t = 5; t <= 8; ++t) DSP_ShowText(t, 0);
  // A click, a set complete flag, instant text or read-text skip finishes the current page at
  // once.
  if (g_Msg.typed < g_Msg.total && !AVG_IsClickOutsideAreas() && !g_Msg.complete && g_Settings.msg_wait != 0 &&
      !avg_TextRead()) {
    g_Msg.typed = (int16_t)(g_Msg.typed + AVG_CharsPerStep());
    avg_ShowSteps(g_Msg.typed, g_Msg.page);
    return;
  }
  g_Msg.complete = 0;
  g_Msg.typed = g_Msg.total;
  const char* text = avg_MsgText();
  // Tells the last page from the others, as step counts are cumulative. With 30 steps on page 0
  // and 50 in all, typed is 38 against 58, so more follows; on page 1 it is 58.
  if (g_Msg.typed >= MSG_CountTextSteps(text, -1) + 8) {
    // Bit 1 stops at the end with morePages 0, which the next wait step turns into PASSED without
    // a click.
    if (g_Msg.waitMode & 1) {
      g_Msg.morePages = 0;
      g_Msg.stepCounter = 0;
      g_Msg.state = AVG_MSG_PAGE;
      g_Msg.typed = (int16_t)MSG_CountTextSteps(text, g_Msg.page);
      DSP_SetTextVisibleChars(AVG_TXT_MSG, -1);
    } else {
      g_Msg.state = AVG_MSG_SHOWN;
      g_Msg.page = -1;
      avg_ShowSteps(-1, -1);
    }
  } else {
    g_Msg.morePages = 1;
    g_Msg.stepCounter = 0;
    g_Msg.state = AVG_MSG_PAGE;
    g_Msg.typed = (int16_t)MSG_CountTextSteps(text, g_Msg.page);
    DSP_SetTextVisibleChars(AVG_TXT_MSG, -1);
  }
}

// States 2, 3, 8 and the backlog view away from the newest entry.
static void avg_WaitStep() {
  if (!(g_Msg.state == AVG_MSG_PASSED && g_Msg.typed == 0)) ++g_Msg.stepCounter;
  // Hiding the window switched the script off; the first wait step after its return switches it
  // on.
  if (g_Msg.prevState == AVG_MSG_HIDDEN) SCR_SetSystemScriptOn(1);
  if (g_Msg.state == AVG_MSG_PAGE) {
    // AVG_ShouldAdvance stands first so that its timer runs on every step of a page stop.
    if (AVG_ShouldAdvance() || (g_Msg.waitMode != 0 && g_Msg.morePages == 0) || g_Msg.complete) {
      g_Msg.state = (g_Msg.waitMode != 0 && g_Msg.morePages == 0) ? AVG_MSG_PASSED : AVG_MSG_TYPING;
      int p = g_Msg.page;
      const char* text = avg_MsgText();
      g_Msg.page = (int16_t)(p + 1);
      // Typing goes on from the end of page p: with 30 and 50 steps, typed becomes 30 and total
      // 58.
      g_Msg.typed = (int16_t)MSG_CountTextSteps(text, p);
      g_Msg.total = (int16_t)(MSG_CountTextSteps(text, p + 1) + 8);
      avg_ShowSteps(g_Msg.typed, g_Msg.page);
      return;
    }
  }
  AVG_UpdateMsgButtons();
}

void AVG_UpdateMessageLayer() {
  AVG_UpdateMsgWindow();
  if (!g_Msg.active) return;
  int start = g_Msg.state;
  if (avg_ChipWindowless()) {
    avg_ChipStep();
    // Stores the state from before this step, so a change made in it stays visible to
    // AVG_IsMessageDone until the next.
    g_Msg.prevState = (uint8_t)start;
    return;
  }
  avg_UpdateCursors();
  switch (g_Msg.state) {
    case AVG_MSG_HIDDEN:
      if (g_AvgInput.decide || g_AvgInput.cancel || g_AvgInput.enter) {
        g_Msg.state = g_Msg.savedState;
        AVG_ShowMsgWindow(1, 1);
      }
      break;
    case AVG_MSG_TYPING: avg_TypingStep(); break;
    case AVG_MSG_PAGE:
    case AVG_MSG_SHOWN:
    case AVG_MSG_PASSED: avg_WaitStep(); break;
    case AVG_MSG_FORWARD:
      if (AVG_UpdateBacklogForward()) g_Msg.state = AVG_MSG_BACKLOG;
      break;
    case AVG_MSG_BACK:
      if (AVG_UpdateBacklogBack()) g_Msg.state = AVG_MSG_BACKLOG;
      break;
    case AVG_MSG_DRAG:
      if (AVG_DragBacklogKnob()) g_Msg.state = AVG_MSG_BACKLOG;
      break;
    case AVG_MSG_BACKLOG:
      if (g_Backlog.position != 0) {
        // The state is still BACKLOG, so the page branch is passed over and only the buttons act;
        // the message cannot advance behind the backlog.
        avg_WaitStep();
      } else {
        int s = g_Msg.savedState;
        // savedState is BACKLOG when the window was hidden from the backlog; savedBefore then
        // tells a page stop from a shown message.
        if (s == AVG_MSG_BACKLOG) s = g_Msg.savedBefore == AVG_MSG_PAGE ? AVG_MSG_PAGE : AVG_MSG_SHOWN;
        g_Msg.state = (uint8_t)s;
        SCR_SetSystemScriptOn(1);
      }
      break;
    default: break;
  }
  g_Msg.prevState = (uint8_t)start;
}
