#include <gtest/gtest.h>
#include <SDL.h>
#include "platform/plt_input.h"
#include "platform/sdl/sdl_hooks.h"
#include "platform/sdl/sdl_input.h"

namespace {
SDL_Event Key(Uint32 type, SDL_Scancode sc, SDL_Keycode kc, int repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = kc;
  e.key.repeat = (Uint8)repeat;
  return e;
}
void Down(SDL_Scancode sc, SDL_Keycode kc) { sdlInput_OnEvent(Key(SDL_KEYDOWN, sc, kc)); }
void Up(SDL_Scancode sc, SDL_Keycode kc) { sdlInput_OnEvent(Key(SDL_KEYUP, sc, kc)); }
void Button(Uint32 type, int button) {
  SDL_Event e{};
  e.type = type;
  e.button.button = (Uint8)button;
  sdlInput_OnEvent(e);
}
const unsigned kHeld = PLT_KEY_DOWN_NOW | PLT_KEY_PRESSED_SINCE;
}  // namespace

TEST(SdlInput, TapBetweenQueriesIsSeenOnce) {
  Down(SDL_SCANCODE_SPACE, SDLK_SPACE);
  Up(SDL_SCANCODE_SPACE, SDLK_SPACE);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_SPACE), (unsigned)PLT_KEY_PRESSED_SINCE);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_SPACE), 0u);
  // Auto-repeat events of a held key set no new latch.
  Down(SDL_SCANCODE_UP, SDLK_UP);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_UP), kHeld);
  sdlInput_OnEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP, 1));
  EXPECT_EQ(PLT_QueryKey(PLT_VK_UP), (unsigned)PLT_KEY_DOWN_NOW);
}

// Letters are what the layout types; a letter key let go after a layout
// change still lets go of the letter it pressed.
TEST(SdlInput, LettersFollowTheLayout) {
  Down(SDL_SCANCODE_Q, SDLK_a);  // the A of a French layout
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A), kHeld);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A + ('q' - 'a')), 0u);
  Up(SDL_SCANCODE_Q, SDLK_q);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A), 0u);
  // A sign in a letter's place is no letter; a key of another script keeps
  // the letter of its position.
  Down(SDL_SCANCODE_M, SDLK_COMMA);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A + ('m' - 'a')), 0u);
  Down(SDL_SCANCODE_F, 0x0430);  // Cyrillic a
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A + ('f' - 'a')), kHeld);
}

TEST(SdlInput, ModifiersEitherSide) {
  struct Case {
    SDL_Scancode left, right;
    SDL_Keycode lk, rk;
    int code;
  } cases[] = {
      {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDLK_LCTRL, SDLK_RCTRL, PLT_VK_CONTROL},
      {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDLK_LSHIFT, SDLK_RSHIFT, PLT_VK_SHIFT},
      {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, SDLK_LALT, SDLK_RALT, PLT_VK_MENU},
  };
  for (const Case& c : cases) {
    Down(c.left, c.lk);
    Down(c.right, c.rk);
    Up(c.left, c.lk);
    EXPECT_EQ(PLT_QueryKey(c.code), kHeld) << c.code;
    Up(c.right, c.rk);
    EXPECT_EQ(PLT_QueryKey(c.code), 0u) << c.code;
    Down(c.right, c.rk);
    EXPECT_EQ(PLT_QueryKey(c.code), kHeld) << c.code;
  }
}

TEST(SdlInput, KeysTheGameReads) {
  struct Case {
    SDL_Scancode sc;
    SDL_Keycode kc;
    int code;
  } cases[] = {
      {SDL_SCANCODE_0, SDLK_0, 0x30},          {SDL_SCANCODE_9, SDLK_9, 0x39},
      {SDL_SCANCODE_1, SDLK_AMPERSAND, 0x31},  {SDL_SCANCODE_KP_0, SDLK_KP_0, 0x60},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 0x69},    {SDL_SCANCODE_F1, SDLK_F1, 0x70},
      {SDL_SCANCODE_F12, SDLK_F12, 0x7B},      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D}, {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
      {SDL_SCANCODE_TAB, SDLK_TAB, 0x09},      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x21},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x22}, {SDL_SCANCODE_END, SDLK_END, 0x23},
      {SDL_SCANCODE_HOME, SDLK_HOME, 0x24},    {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},  {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
  };
  for (const Case& c : cases) {
    Down(c.sc, c.kc);
    EXPECT_EQ(PLT_QueryKey(c.code), kHeld) << c.code;
    Up(c.sc, c.kc);
    EXPECT_EQ(PLT_QueryKey(c.code), 0u) << c.code;
  }
}

TEST(SdlInput, ButtonsLatchLikeKeys) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_LBUTTON), (unsigned)PLT_KEY_PRESSED_SINCE);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_LBUTTON), 0u);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_RBUTTON), kHeld);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_MBUTTON), 0u);
  // A second down of the same button (no up in between) is not a new press.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_RBUTTON), (unsigned)PLT_KEY_DOWN_NOW);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_MBUTTON), kHeld);
}

// On regaining the focus the held keys are taken from SDL's own state:
// keys let go while the window was away read as up, keys held down when
// it comes back read as down.
TEST(SdlInput, FocusBringsKeysInLineWithSdl) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Down(SDL_SCANCODE_A, SDLK_a);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A), kHeld);
  sdlInput_OnFocus(false);
  EXPECT_EQ(PLT_IsInputActive(), 0);
  // The dummy video driver has no keyboard: SDL's key-state array stands in
  // for a user holding Right Shift and B while the focus comes back.
  Uint8* sdlKeys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
  sdlKeys[SDL_SCANCODE_RSHIFT] = 1;
  sdlKeys[SDL_SCANCODE_B] = 1;
  sdlInput_OnFocus(true);
  EXPECT_EQ(PLT_IsInputActive(), 1);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A), 0u);
  EXPECT_NE(PLT_QueryKey(PLT_VK_SHIFT) & PLT_KEY_DOWN_NOW, 0u);
  EXPECT_NE(PLT_QueryKey(PLT_VK_A + 1) & PLT_KEY_DOWN_NOW, 0u);
  // The key-up that follows lets go of them.
  sdlKeys[SDL_SCANCODE_RSHIFT] = 0;
  sdlKeys[SDL_SCANCODE_B] = 0;
  Up(SDL_SCANCODE_RSHIFT, SDLK_RSHIFT);
  Up(SDL_SCANCODE_B, SDLK_b);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_SHIFT), 0u);
  EXPECT_EQ(PLT_QueryKey(PLT_VK_A + 1), 0u);
  SDL_Quit();
}

TEST(SdlInput, WheelDeltaOfEvents) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.preciseY = 1.0f;
  EXPECT_EQ(sdlInput_WheelDelta(e), 120);
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(sdlInput_WheelDelta(e), -120);
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.y = 0;
  e.wheel.preciseY = 0.25f;
  EXPECT_EQ(sdlInput_WheelDelta(e), 30);
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  EXPECT_EQ(sdlInput_WheelDelta(other), 0);
}
