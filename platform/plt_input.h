// Keyboard, mouse buttons and cursor as the game polls them.
//
// Keys and buttons are named by the game's virtual-key codes. Every code
// keeps a latch that is set when the key goes down and cleared when the
// code is queried, so a tap that starts and ends between two queries of
// the same code is still seen once. Each code has its own latch; a code
// that is not queried keeps it.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

enum {
  PLT_VK_LBUTTON = 0x01,
  PLT_VK_RBUTTON = 0x02,
  PLT_VK_MBUTTON = 0x04,
  PLT_VK_TAB = 0x09,
  PLT_VK_RETURN = 0x0D,
  PLT_VK_SHIFT = 0x10,    // either side
  PLT_VK_CONTROL = 0x11,  // either side
  PLT_VK_MENU = 0x12,     // Alt, either side
  PLT_VK_ESCAPE = 0x1B,
  PLT_VK_SPACE = 0x20,
  PLT_VK_PRIOR = 0x21,    // Page Up
  PLT_VK_NEXT = 0x22,     // Page Down
  PLT_VK_END = 0x23,
  PLT_VK_HOME = 0x24,
  PLT_VK_LEFT = 0x25,
  PLT_VK_UP = 0x26,
  PLT_VK_RIGHT = 0x27,
  PLT_VK_DOWN = 0x28,
  PLT_VK_0 = 0x30,        // main-row digits 0x30..0x39
  PLT_VK_A = 0x41,        // letters 0x41..0x5A, as typed on the current layout
  PLT_VK_NUMPAD0 = 0x60,  // numeric pad 0x60..0x69
  PLT_VK_F1 = 0x70,       // F1..F12 = 0x70..0x7B
  PLT_VK_COUNT = 256,
};

enum {
  PLT_KEY_DOWN_NOW = 0x8000,       // the key is held at the moment of the query
  PLT_KEY_PRESSED_SINCE = 0x0001,  // it went down since the previous query of this code
};

// Answers PLT_KEY_DOWN_NOW and/or PLT_KEY_PRESSED_SINCE for one code, and
// clears that code's latch. Codes outside 0..255 answer 0.
unsigned PLT_QueryKey(int code);

// The cursor in client coordinates of the game picture (640x480), signed:
// points on a menu bar, in letterbox bands or outside the window lie
// outside 0..639 x 0..479.
void PLT_GetCursorClient(PltWindow window, int* x, int* y);

// Moves the system cursor to a client point of the game picture.
void PLT_WarpCursorClient(PltWindow window, int x, int y);

// 1 while the game window has the keyboard focus.
int PLT_IsInputActive();

// ---- shared helpers (platform/common) -------------------------------------

// Where the 640x480 client picture lies in window coordinates: its origin
// and its size there. Windowed play is {0, 0, 640, 480}; a scaled full
// screen has a larger size and letterbox offsets.
struct PltClientView {
  int originX, originY;
  int width, height;
};

// Window point to client point, rounding toward minus infinity.
void PLT_WindowToClient(const PltClientView& view, int wx, int wy, int* cx, int* cy);
// Client point to the first window point that maps back to it, so that
// PLT_WindowToClient(PLT_ClientToWindow(p)) == p whenever the picture is
// shown at a scale of 1 or more.
void PLT_ClientToWindow(const PltClientView& view, int cx, int cy, int* wx, int* wy);

// The wheel in units of 120 per notch, positive away from the user.
// Fractional scroll amounts are summed in remainder until they make a whole
// unit; a flipped (natural) direction is turned back.
struct PltWheelAccum {
  double remainder;
};
int PLT_WheelUnits(PltWheelAccum* acc, float notches, int flipped);
