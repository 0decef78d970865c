// SDL input back end: what the rest of the SDL back end may tell it or ask
// of it beside the hooks of sdl_hooks.h.
#pragma once
#include <SDL.h>
#include "platform/plt_input.h"

// Where the 640x480 client picture lies in the window, in window
// coordinates (the units of SDL mouse positions). Windowed play is
// {0, 0, 640, 480}; a scaled full screen sets its letterboxed rectangle.
void sdlInput_SetClientView(const PltClientView& view);
PltClientView sdlInput_GetClientView();

// The virtual-key code an SDL key stands for (0 for keys the game never
// reads): letters as the layout types them, every other key by position.
int sdlInput_VirtualKey(SDL_Scancode sc, SDL_Keycode kc);
