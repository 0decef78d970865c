// Entry points through which the SDL event pump hands events to the parts
// of the back end that keep state of their own.
#pragma once
#include <SDL.h>

// Every event the pump takes from SDL, before it turns it into a message.
void sdlInput_OnEvent(const SDL_Event& e);
// The game window gained (true) or lost (false) the keyboard focus.
void sdlInput_OnFocus(bool active);
// The delta for PLT_WM_MOUSEWHEEL of a mouse-wheel event: units of 120 per
// notch, positive away from the user, fractional scrolls summed until they
// make a whole unit, a flipped (natural) direction turned back; 0 for any
// other event.
int sdlInput_WheelDelta(const SDL_Event& e);
