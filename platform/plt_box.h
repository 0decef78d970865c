// Modal message boxes. Caption and text are CP932; the box shows them
// converted to UTF-8. Types and answers keep the original platform's values.
#pragma once
#include "platform/plt_types.h"

enum : unsigned {
  PLT_MB_OK = 0x00000000,
  PLT_MB_OKCANCEL = 0x00000001,
  PLT_MB_YESNO = 0x00000004,
  PLT_MB_ICONWARNING = 0x00000030,
  PLT_MB_SYSTEMMODAL = 0x00001000,
  PLT_MB_SETFOREGROUND = 0x00010000,
  PLT_MB_TYPEMASK = 0x0000000F,
};

enum { PLT_IDOK = 1, PLT_IDCANCEL = 2, PLT_IDYES = 6, PLT_IDNO = 7 };

// Shows the box and returns the button pressed; 0 when no box could be
// shown (the text then goes to the debug output).
int PLT_MessageBox(PltWindow owner, const char* text, const char* caption, unsigned type);
