// Fake input back end: scripted keys, buttons, cursor and focus.
#include "platform/fake/fake_input.h"
#include <cstring>

namespace {
// A key's answer is made of two flags: down is its level now, and latch remembers a press until a
// query uses it up. The cursor is kept in window coordinates and goes through view on the way in
// and out, so a new view can change the client position while wx and wy stay put.
struct FakeInputState {
  bool down[PLT_VK_COUNT];
  bool latch[PLT_VK_COUNT];
  int queries[PLT_VK_COUNT];
  int wx, wy;
  PltClientView view{0, 0, 640, 480};
  bool active = true;
  std::vector<int> log;
  std::vector<FakeWarp> warps;
  std::function<void(int, int)> hook;
};

FakeInputState& S() {
  static FakeInputState s;
  return s;
}

bool ValidCode(int code) { return code >= 0 && code < PLT_VK_COUNT; }
}  // namespace

// Value-initialising the temporary zeroes the arrays and the cursor, which have no initialisers of
// their own.
void FakeInput_Reset() { S() = FakeInputState(); }

void FakeInput_SetKey(int code, bool down) {
  if (!ValidCode(code)) return;
  // Only the change from up to down sets the latch. Holding a key that is already held after a
  // query therefore reports it as down, not as pressed again.
  if (down && !S().down[code]) S().latch[code] = true;
  S().down[code] = down;
}

void FakeInput_Tap(int code) {
  if (!ValidCode(code)) return;
  S().latch[code] = true;
}

bool FakeInput_IsDown(int code) { return ValidCode(code) && S().down[code]; }

void FakeInput_SetCursor(int x, int y) { PLT_ClientToWindow(S().view, x, y, &S().wx, &S().wy); }

void FakeInput_SetCursorWindow(int wx, int wy) {
  S().wx = wx;
  S().wy = wy;
}

void FakeInput_GetCursorWindow(int* wx, int* wy) {
  *wx = S().wx;
  *wy = S().wy;
}

void FakeInput_SetView(const PltClientView& view) { S().view = view; }

void FakeInput_SetActive(bool active) { S().active = active; }

const std::vector<int>& FakeInput_QueryLog() { return S().log; }

void FakeInput_ClearQueryLog() { S().log.clear(); }

int FakeInput_QueryCount(int code) { return ValidCode(code) ? S().queries[code] : 0; }

const std::vector<FakeWarp>& FakeInput_Warps() { return S().warps; }

void FakeInput_OnQuery(std::function<void(int code, int nth)> hook) { S().hook = std::move(hook); }

unsigned PLT_QueryKey(int code) {
  if (!ValidCode(code)) return 0;
  FakeInputState& s = S();
  s.queries[code]++;
  s.log.push_back(code);
  if (s.hook) {
    auto hook = s.hook;  // the hook may replace itself
    // s still refers to live state if the hook calls FakeInput_Reset, because the reset assigns
    // into the same object.
    hook(code, s.queries[code]);
  }
  unsigned answer = (s.down[code] ? PLT_KEY_DOWN_NOW : 0) | (s.latch[code] ? PLT_KEY_PRESSED_SINCE : 0);
  // A query uses up the latch: after one tap the first query gives PLT_KEY_PRESSED_SINCE and the
  // next gives 0.
  s.latch[code] = false;
  return answer;
}

void PLT_GetCursorClient(PltWindow, int* x, int* y) { PLT_WindowToClient(S().view, S().wx, S().wy, x, y); }

void PLT_WarpCursorClient(PltWindow, int x, int y) {
  S().warps.push_back({x, y});
  PLT_ClientToWindow(S().view, x, y, &S().wx, &S().wy);
}

int PLT_IsInputActive() { return S().active ? 1 : 0; }
