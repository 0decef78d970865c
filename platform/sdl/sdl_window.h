// The SDL objects behind a game window (SDL back end only).
#pragma once
#include <SDL.h>
#include "platform/plt_types.h"

#include <cstdint>
#include <vector>

struct SdlWindow {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;         // client-sized, 32-bit XRGB (native to every renderer)
  std::vector<uint8_t> shown;   // the client picture last presented, B, G, R packed
  bool stale = true;            // the window must be drawn again (exposed, resized)
  // Until then every present draws: presents right after the window is
  // mapped can be lost on an X server, with no expose to follow.
  uint32_t freshUntil = 0;
};

// The SDL window of a game window (null before it exists).
SDL_Window* sdlWindow_Handle(PltWindow window);
// Where the client picture lies in the window, in window coordinates: the
// letterbox of a scaled full screen, {0, 0, client size} in a window.
void sdlWindow_GetView(PltWindow window, int* originX, int* originY, int* width, int* height);
// The screen's rectangle in the window: the letterbox of a scaled full
// screen (the client picture may lie partly outside it), else the view.
void sdlWindow_GetScreenArea(PltWindow window, int* originX, int* originY, int* width, int* height);
