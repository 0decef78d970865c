// Which virtual-key code an SDL key stands for. Letters follow the keyboard
// layout (the letter that is typed); every other key is taken by its
// position. Keys the game never reads map to 0.
#include "platform/sdl/sdl_input.h"

int sdlInput_VirtualKey(SDL_Scancode sc, SDL_Keycode kc) {
  if (kc >= SDLK_a && kc <= SDLK_z) return PLT_VK_A + (int)(kc - SDLK_a);
  // A layout of another script (its letter keys type no ASCII at all)
  // keeps the letter of the key's position; a sign in a letter's place on
  // a Latin layout is not a letter.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z && (kc > 0x7F || kc == SDLK_UNKNOWN) &&
      !(kc & SDLK_SCANCODE_MASK))
    return PLT_VK_A + (int)(sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return PLT_VK_0 + 1 + (int)(sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return PLT_VK_0;
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return PLT_VK_NUMPAD0 + 1 + (int)(sc - SDL_SCANCODE_KP_1);
  if (sc == SDL_SCANCODE_KP_0) return PLT_VK_NUMPAD0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return PLT_VK_F1 + (int)(sc - SDL_SCANCODE_F1);
  switch (sc) {
    case SDL_SCANCODE_UP: return PLT_VK_UP;
    case SDL_SCANCODE_DOWN: return PLT_VK_DOWN;
    case SDL_SCANCODE_LEFT: return PLT_VK_LEFT;
    case SDL_SCANCODE_RIGHT: return PLT_VK_RIGHT;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return PLT_VK_RETURN;
    case SDL_SCANCODE_SPACE: return PLT_VK_SPACE;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return PLT_VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return PLT_VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return PLT_VK_MENU;
    case SDL_SCANCODE_TAB: return PLT_VK_TAB;
    case SDL_SCANCODE_ESCAPE: return PLT_VK_ESCAPE;
    case SDL_SCANCODE_PAGEUP: return PLT_VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return PLT_VK_NEXT;
    case SDL_SCANCODE_END: return PLT_VK_END;
    case SDL_SCANCODE_HOME: return PLT_VK_HOME;
    default: return 0;
  }
}
