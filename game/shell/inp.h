// Keyboard and mouse input, and the clickable hit areas of the screens.
// Keys and buttons are polled once per logic step (keyboard first, then the
// mouse); the rest of the game reads the tables below by index.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

// ---- keyboard -------------------------------------------------------------

enum {
  INP_KEY_UP = 0,
  INP_KEY_DOWN = 1,
  INP_KEY_LEFT = 2,
  INP_KEY_RIGHT = 3,
  INP_KEY_ENTER = 4,
  INP_KEY_SPACE = 5,
  INP_KEY_CTRL = 6,
  INP_KEY_SHIFT = 7,
  INP_KEY_ALT = 8,
  INP_KEY_TAB = 9,
  INP_KEY_ESC = 10,
  INP_KEY_PAGEUP = 11,
  INP_KEY_PAGEDOWN = 12,
  INP_KEY_END = 13,
  INP_KEY_HOME = 14,
  INP_KEY_F1 = 15,    // F1 .. F12 = 15 .. 26
  INP_KEY_0 = 27,     // main-row digits 0 .. 9 = 27 .. 36
  INP_KEY_PAD0 = 37,  // numeric pad 0 .. 9 = 37 .. 46
  INP_KEY_A = 47,     // letters A .. Z = 47 .. 72
  INP_KEY_COUNT = 73,
  INP_TYPED_LENGTH = 256,
};

// Virtual-key code of each key index.
extern const uint8_t g_KeyCodes[INP_KEY_COUNT];

extern uint8_t g_KeyDown[INP_KEY_COUNT];     // held in this step's snapshot
extern uint8_t g_KeyPressed[INP_KEY_COUNT];  // went down in this step
extern uint8_t g_KeyRepeat[INP_KEY_COUNT];   // first step of a press, then every step from the 8th held one
extern uint8_t g_KeyHold[INP_KEY_COUNT];     // hold counters 0..8
extern char g_TypedLetters[INP_TYPED_LENGTH];  // newest typed letter first, 'a'..'z', zero where none

// The keyboard step; active is the window's activation state.
void INP_ReadKeys(int active);
void INP_SnapshotKeys(int active, uint8_t* out);
void INP_UpdateKeyPresses(const uint8_t* current, const uint8_t* previous);
void INP_UpdateKeyRepeat(const uint8_t* current);
// 1 when the most recent typed letters spell code (any case); clears the
// history on a match.
int INP_MatchTypedCode(const char* code);

// ---- mouse ----------------------------------------------------------------

enum {
  INP_AREA_GROUPS = 48,
  INP_AREAS_PER_GROUP = 64,
  INP_BUTTONS = 3,
};

struct HitArea {
  uint8_t enabled;
  int16_t x, y, width, height;
};

struct MouseButtonState {
  uint8_t down;
  uint8_t pressed;
  uint8_t released;
  uint8_t previous;
  int32_t pressX, pressY;  // -1 while the button is up
};

struct MouseState {
  int16_t x, y;          // cursor, client coordinates
  int16_t wheelAccum;    // fed by the window procedure between steps
  int16_t wheel;         // latched for this step
  MouseButtonState buttons[INP_BUTTONS];  // 0 left, 1 right, 2 middle
  uint8_t swallow;       // a menu command was chosen since the last step
  uint8_t exclusive;     // at most one button down at a time
};

extern HitArea g_HitAreas[INP_AREA_GROUPS][INP_AREAS_PER_GROUP];
extern uint8_t g_AreaGroup;
extern int16_t g_HoverArea;
extern MouseState g_Mouse;

void INP_ReadMouse(PltWindow window, int active);
void INP_MarkMenuUsed();
void INP_AddWheel(int delta);
void INP_SetExclusiveButtons(int off);

int INP_IsButtonDown(int button);
int INP_IsButtonDownInside(int button);
int INP_IsButtonPressed(int button);
int INP_IsButtonPressedInside(int button);
int INP_IsButtonReleased(int button);
void INP_GetPressPos(int button, int* x, int* y);
void INP_GetCursorPos(int* x, int* y);
int INP_GetWheel();
int INP_GetClickedArea(int button);
int INP_GetClickedAreaOfGroup(int button, int group);

// Hit areas. A group outside 0..47 or an index outside 0..63 is refused
// with a log line; reads of a refused area answer 0 and leave their
// outputs untouched.
void INP_DefineArea(int group, int index, int x, int y, int width, int height, int enabled);
int INP_GetArea(int group, int index, int* x, int* y, int* width, int* height);
int INP_IsAreaEnabled(int group, int index);
void INP_DisableArea(int group, int index);
void INP_SetAreaEnabled(int group, int index, int flag);
void INP_ClearAreaGroup(int group);
void INP_ClearAllAreas();
void INP_SetAreaGroup(int group);
int INP_GetAreaGroup();
void INP_WarpCursor(PltWindow window, int x, int y);
void INP_WarpCursorToArea(PltWindow window, int group, int index);
