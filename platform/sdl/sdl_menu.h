// The SDL back end's menu bar (SDL back end only): drawn by the platform
// right above the client picture, in a window and in the emulated full
// screen alike, with its popups run in a loop of their own.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/plt_menu.h"
#include "platform/plt_types.h"

// A picture in memory, 0xAARRGGBB per pixel, rows packed.
struct SdlMenuCanvas {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// ---- text (FreeType with a font fontconfig finds) -------------------------
// Width in pixels of a CP932 text at the menu's size.
int sdlMenuFont_TextWidth(const std::string& cp932);
// Draws the text with its top at y; colour 0xRRGGBB.
void sdlMenuFont_Draw(SdlMenuCanvas* canvas, int x, int y, const std::string& cp932, uint32_t rgb);
// Height of a line of text in pixels.
int sdlMenuFont_LineHeight();

// ---- keys of items -------------------------------------------------------
// The item's key: the letter or digit after "&" in its text, lower case;
// 0 when it has none. The "&" is not shown; the key is drawn underlined.
char sdlMenu_Mnemonic(const std::string& cp932);

// ---- layout and drawing (in client units: the picture's pixels) -----------
struct SdlMenuSlot {
  int x, y, width, height;  // rectangle of an item
};
// Items of the bar, left to right, in a bar of the given width.
std::vector<SdlMenuSlot> sdlMenu_BarLayout(PltMenu bar, int barWidth);
// Items of a popup from its top-left corner; fills its size.
std::vector<SdlMenuSlot> sdlMenu_PopupLayout(PltMenu popup, int* width, int* height);
// The bar with the item at `hot` (or -1) shown pressed.
void sdlMenu_DrawBar(SdlMenuCanvas* canvas, PltMenu bar, int hot);
// A popup with the item at `hot` (or -1) highlighted.
void sdlMenu_DrawPopup(SdlMenuCanvas* canvas, PltMenu popup, int hot);

// ---- the bar in the window -----------------------------------------------
// Where the bar lies in window coordinates (empty when the window has no
// bar); it is cut to the screen's area by the caller.
SDL_Rect sdlMenu_BarRect(PltWindow window);
// Draws the window's bar into its renderer (nothing without one).
void sdlMenu_RenderBar(PltWindow window);
// The pump's hook: a press on the bar opens its popup and runs the menu
// loop until a command is chosen (posted as PLT_WM_COMMAND) or the menu is
// left. From the keyboard, F10 or a lone press and release of Alt makes
// the bar active, Alt with an item's key opens that item. True when the
// event was the menu's and must go no further.
bool sdlMenu_OnEvent(const SDL_Event& e);
// What the menu loop shows: whether it runs, the bar's hot item, how many
// popups are open and the hot item of the deepest (-1 for none).
struct SdlMenuState {
  bool running;
  int barHot, depth, hot;
};
// A probe for tests: called by the menu loop whenever it has taken every
// queued event; true closes the menu (no command). Null removes it.
void sdlMenu_SetProbe(bool (*probe)(const SdlMenuState& state, void* arg), void* arg);
// The window grows or shrinks by the bar when the bar comes or goes.
void sdlMenu_FitWindow(PltWindow window);
