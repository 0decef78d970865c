// SDL back end of the modal dialogs: an SDL message box with an "OK"
// button and, for a dialog with a check box, a second "OK" that ticks it.
// With GAME_NO_BOXES=1 (unattended runs), or when no box can be shown, the
// dialog's text goes to stderr and the dialog counts as not shown.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/common/plt_dialog_host.h"
#include "platform/plt_text.h"
#include "platform/sdl/sdl_window.h"

static int sdl_ShowDialog(const PltDialogTemplate* dialog, PltWindow owner, bool* checked) {
  *checked = false;
  std::string caption = PLT_Utf8FromCp932(dialog->caption ? dialog->caption : "");
  std::string text = PLT_Utf8FromCp932(dialog->text ? dialog->text : "");
  std::string tick = "OK (" + PLT_Utf8FromCp932(dialog->checkBoxText ? dialog->checkBoxText : "") + ")";
  SDL_MessageBoxButtonData buttons[2];
  int n = 0;
  if (dialog->checkBoxId != 0) buttons[n++] = SDL_MessageBoxButtonData{0, 2, tick.c_str()};
  buttons[n++] = SDL_MessageBoxButtonData{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"};
  SDL_MessageBoxData data = {};
  data.flags = SDL_MESSAGEBOX_WARNING;
  data.window = sdlWindow_Handle(owner);
  data.title = caption.c_str();
  data.message = text.c_str();
  data.numbuttons = n;
  data.buttons = buttons;
  int pressed = -1;
  const char* off = getenv("GAME_NO_BOXES");
  if ((off && strcmp(off, "1") == 0) || SDL_ShowMessageBox(&data, &pressed) != 0) {
    fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return -1;
  }
  if (pressed < 0) return 0;
  *checked = pressed == 2;
  return PLT_IDOK;
}

intptr_t PLT_DialogBoxParam(const PltDialogTemplate* dialog, PltWindow owner, PltDialogProc proc,
                            PltLParam param) {
  return plt_RunDialog(dialog, owner, proc, param, sdl_ShowDialog);
}
