// Mouse step: cursor, hovered hit area, latched wheel and the three
// buttons with their edges and press positions, and the queries on them.
#include "game/shell/inp.h"
#include "platform/plt_input.h"

MouseState g_Mouse;
int16_t g_HoverArea;

static const int kButtonCodes[INP_BUTTONS] = {PLT_VK_LBUTTON, PLT_VK_RBUTTON, PLT_VK_MBUTTON};

static int QueryButton(int b) {
  return (PLT_QueryKey(kButtonCodes[b]) & (PLT_KEY_DOWN_NOW | PLT_KEY_PRESSED_SINCE)) ? 1 : 0;
}

static bool InsidePicture() {
  return g_Mouse.x >= 0 && g_Mouse.x < 640 && g_Mouse.y >= 0 && g_Mouse.y < 480;
}

static void FindHover() {
  g_HoverArea = -1;
  int x = g_Mouse.x, y = g_Mouse.y;
  // The hover test is shifted by one pixel against the picture test of
  // the queries: column 0 and row 0 hover nothing, column 640 and row 480 do.
  if (x < 1 || x > 640 || y < 1 || y > 480) return;
  if (g_AreaGroup >= INP_AREA_GROUPS) return;
  const HitArea* areas = g_HitAreas[g_AreaGroup];
  for (int i = 0; i < INP_AREAS_PER_GROUP; i++) {
    const HitArea& a = areas[i];
    if (!a.enabled) continue;
    if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
      g_HoverArea = (int16_t)i;
      return;
    }
  }
}

static void ReadButtons(int active) {
  MouseButtonState* bs = g_Mouse.buttons;
  if (g_Mouse.swallow || !active) {
    // The click that closed a menu, and anything while inactive, is
    // drained and dropped; the buttons keep their previous state.
    g_Mouse.swallow = 0;
    for (int b = 0; b < INP_BUTTONS; b++) QueryButton(b);
    return;
  }
  if (!g_Mouse.exclusive) {
    for (int b = 0; b < INP_BUTTONS; b++) bs[b].down = (uint8_t)QueryButton(b);
    return;
  }
  int held = -1;
  for (int b = 0; b < INP_BUTTONS; b++)
    if (bs[b].previous) { held = b; break; }
  for (int b = 0; b < INP_BUTTONS; b++) bs[b].down = 0;
  if (held >= 0) {
    for (int b = 0; b < INP_BUTTONS; b++) {
      int answer = QueryButton(b);
      if (b == held) bs[b].down = (uint8_t)answer;
    }
    if (bs[held].down) return;
  }
  for (int b = 0; b < INP_BUTTONS; b++) {
    if (QueryButton(b)) {
      bs[b].down = 1;
      return;  // the buttons after it keep their latch for a later step
    }
  }
}

void INP_ReadMouse(PltWindow window, int active) {
  int x = 0, y = 0;
  PLT_GetCursorClient(window, &x, &y);
  g_Mouse.x = (int16_t)x;
  g_Mouse.y = (int16_t)y;
  FindHover();
  g_Mouse.wheel = g_Mouse.wheelAccum;
  g_Mouse.wheelAccum = 0;
  ReadButtons(active);
  for (int b = 0; b < INP_BUTTONS; b++) {
    MouseButtonState& s = g_Mouse.buttons[b];
    s.pressed = (s.down && !s.previous) ? 1 : 0;
    s.released = (s.previous && !s.down) ? 1 : 0;
    if (s.pressed) {
      s.pressX = g_Mouse.x;
      s.pressY = g_Mouse.y;
    }
    if (!s.down) {
      s.pressX = -1;
      s.pressY = -1;
    }
    s.previous = s.down;
  }
}

void INP_MarkMenuUsed() { g_Mouse.swallow = 1; }

void INP_AddWheel(int delta) {
  g_Mouse.wheelAccum = (int16_t)(uint16_t)((uint16_t)g_Mouse.wheelAccum + (uint16_t)delta);
}

void INP_SetExclusiveButtons(int off) { g_Mouse.exclusive = (off == 0) ? 1 : 0; }

static bool ValidButton(int button) { return button >= 0 && button < INP_BUTTONS; }

int INP_IsButtonDown(int button) {
  return ValidButton(button) ? g_Mouse.buttons[button].down : 0;
}

int INP_IsButtonDownInside(int button) {
  return (ValidButton(button) && g_Mouse.buttons[button].down && InsidePicture()) ? 1 : 0;
}

int INP_IsButtonPressed(int button) {
  return ValidButton(button) ? g_Mouse.buttons[button].pressed : 0;
}

int INP_IsButtonPressedInside(int button) {
  return (ValidButton(button) && g_Mouse.buttons[button].pressed && InsidePicture()) ? 1 : 0;
}

int INP_IsButtonReleased(int button) {
  return ValidButton(button) ? g_Mouse.buttons[button].released : 0;
}

void INP_GetPressPos(int button, int* x, int* y) {
  if (!ValidButton(button)) return;
  if (x) *x = g_Mouse.buttons[button].pressX;
  if (y) *y = g_Mouse.buttons[button].pressY;
}

void INP_GetCursorPos(int* x, int* y) {
  if (x) *x = g_Mouse.x;
  if (y) *y = g_Mouse.y;
}

int INP_GetWheel() { return g_Mouse.wheel; }

int INP_GetClickedArea(int button) {
  if (button == -1 || INP_IsButtonPressedInside(button)) return g_HoverArea;
  return -1;
}

int INP_GetClickedAreaOfGroup(int button, int group) {
  if (group != g_AreaGroup) return -1;
  return INP_GetClickedArea(button);
}
