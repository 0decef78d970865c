// The records of the message layer, shared by its files: the message and
// its window, the backlog ring, the free text lines and the choice.
#pragma once
#include <cstdint>
#include "game/adv/avg_msg.h"

enum {
  AVG_MSG_HIDDEN = 0,     // window hidden by the reader
  AVG_MSG_TYPING = 1,
  AVG_MSG_PAGE = 2,       // stopped at a page mark
  AVG_MSG_SHOWN = 3,      // whole message shown
  AVG_MSG_FORWARD = 4,    // backlog scrolling forward
  AVG_MSG_BACK = 5,       // backlog scrolling back
  AVG_MSG_DRAG = 6,       // backlog knob dragged
  AVG_MSG_BACKLOG = 7,    // backlog view
  AVG_MSG_PASSED = 8,     // passed on without waiting
};
enum { AVG_WIN_CLOSED = 0, AVG_WIN_OPENING = 1, AVG_WIN_OPEN = 2, AVG_WIN_CLOSING = 3 };

// Display numbers of the layer.
enum {
  AVG_SPR_WIN_BODY = 63,
  AVG_SPR_KNOB = 70,
  AVG_SPR_CURSOR1 = 71,
  AVG_SPR_CURSOR2 = 72,
  AVG_SLOT_WINDOW = 109,
  AVG_SLOT_SPARKLE = 110,
  AVG_TXT_MSG = 4,
  AVG_TXT_MEASURE = 127,  // the backlog's measuring text, apart from the free lines
  AVG_TXT_FREE = 74,
  AVG_TXT_CHOICE = 24,
  AVG_SPR_CHOICE = 103,
  AVG_SPR_CHOICE_BAR = 104,
  AVG_SLOT_CHOICE = 27,
  AVG_SLOT_CHOICE_BAR = 28,
};

struct MessageState {
  int32_t active;
  uint8_t id;
  uint8_t state, prevState, savedState, savedBefore;
  int16_t typed, page, total;
  int16_t waitMode, morePages;
  int16_t autoFrames, autoOnce;
  int32_t stepCounter;
  int32_t complete;
  int32_t windowShown, windowState;
  int16_t windowCounter;
  int32_t sparkle[2], trigger[2];
  int32_t autoTimer;
  int32_t chipBoxShown;  // the chip-mode box of this message has been shown
  int32_t hovered;       // area under the cursor, for the debug overlay
};
extern MessageState g_Msg;

struct BacklogState {
  char text[AVG_BACKLOG_ENTRIES][AVG_BACKLOG_TEXT];
  uint8_t used[AVG_BACKLOG_ENTRIES];
  int32_t offset[AVG_BACKLOG_ENTRIES];  // height of the entry and of every newer one
  int32_t head, count, position, knobY;
  int32_t counter;     // steps of the running scroll
  int32_t dragStartY;  // knob y at the press
};
extern BacklogState g_Backlog;

struct FreeTextLine {
  int32_t used, shown, total;
};
struct FreeTextState {
  int32_t x, y, width, height, size;
  int32_t lineCounter;
  FreeTextLine line[AVG_FREE_LINES];
};
extern FreeTextState g_FreeText;

struct ChoiceState {
  int32_t active, phase, visible, counter;
  int32_t count, labelFlag;
  char items[AVG_CHOICE_ITEMS][AVG_CHOICE_TEXT];
  char labels[AVG_CHOICE_ITEMS][AVG_CHOICE_LABEL];
  int32_t pending, result;
};
extern ChoiceState g_Choice;

// Text as the text objects take it: "%%" becomes "%", every other byte as
// written; at most size - 1 bytes, never splitting a two-byte character.
void AVG_LiteralText(const char* in, char* out, int size);
// Copies at most max bytes of text, never splitting a two-byte character.
int AVG_CopyWhole(char* out, const char* text, int max);
// A text object set to a literal text.
void AVG_SetLiteralText(int t, int layer, int size, int visible, const char* text);
// Message-step parts.
void AVG_UpdateMsgWindow();
void AVG_UpdateMsgButtons();
void AVG_LayoutBacklog(int p, int dy);
void AVG_ResetBacklog();
