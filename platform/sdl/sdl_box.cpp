// SDL back end of the message boxes. With GAME_NO_BOXES=1 (unattended
// runs) or when no box can be shown, the box goes to stderr and answers 0.
#include "platform/common/plt_host.h"
#include "platform/plt_box.h"
#include "platform/plt_place.h"
#include "platform/plt_text.h"
#include "platform/sdl/sdl_window.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

int PLT_MessageBox(PltWindow owner, const char* text, const char* caption, unsigned type) {
  std::string t = PLT_Utf8FromCp932(text ? text : "");
  std::string c = PLT_Utf8FromCp932(caption ? caption : "");
  const char* off = getenv("GAME_NO_BOXES");
  if (!(off && strcmp(off, "1") == 0)) {
    SDL_MessageBoxButtonData buttons[2];
    int count = 0;
    if ((type & PLT_MB_TYPEMASK) == PLT_MB_YESNO) {
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLT_IDYES, "Yes"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, PLT_IDNO, "No"};
      count = 2;
    } else if ((type & PLT_MB_TYPEMASK) == PLT_MB_OKCANCEL) {
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PLT_IDOK, "OK"};
      buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, PLT_IDCANCEL, "Cancel"};
      count = 2;
    } else {
      buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, PLT_IDOK,
                    "OK"};
      count = 1;
    }
    SDL_MessageBoxData data = {};
    data.flags = SDL_MESSAGEBOX_WARNING;
    data.window = sdlWindow_Handle(owner);
    data.title = c.c_str();
    data.message = t.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    // A box stays above a topmost (full-screen) owner: the owner steps
    // down while the box is up, and the box takes the focus.
    PltWindow above = owner ? owner : plt_MainWindow();
    SDL_Window* topmost = (above && PLT_IsTopmost(above)) ? sdlWindow_Handle(above) : nullptr;
    if (topmost) SDL_SetWindowAlwaysOnTop(topmost, SDL_FALSE);
    int pressed = 0;
    int shown = SDL_ShowMessageBox(&data, &pressed);
    if (topmost) {
      SDL_SetWindowAlwaysOnTop(topmost, SDL_TRUE);
      SDL_RaiseWindow(topmost);
    }
    if (shown == 0 && pressed > 0) return pressed;
  }
  fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  return 0;
}
