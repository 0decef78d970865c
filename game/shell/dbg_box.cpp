// Message boxes: the error box with the fixed caption "警告", and the
// general box with the caller's type and caption. Both format their text
// once; the formatted text is shown as it is.
#include "game/shell/dbg.h"
#include "game/shell/sys_format.h"
#include "game/shell/sys_main.h"
#include "platform/plt_box.h"
#include "platform/plt_text.h"

void DBG_ErrorBox(PltWindow owner, const char* format, ...) {
  char text[SYS_FORMAT_BUFFER];
  va_list ap;
  va_start(ap, format);
  SYS_FormatV(text, sizeof text, format, ap);
  va_end(ap);
  PLT_MessageBox(owner ? owner : g_OwnerWindow, text, SJ("警告"), PLT_MB_OK | PLT_MB_SETFOREGROUND);
}

int SYS_MessageBox(PltWindow owner, unsigned type, const char* caption, const char* format, ...) {
  if (!owner) owner = g_OwnerWindow;
  char text[SYS_FORMAT_BUFFER] = {};
  va_list ap;
  va_start(ap, format);
  SYS_FormatV(text, sizeof text, format, ap);
  va_end(ap);
  return PLT_MessageBox(owner, text, caption, type | PLT_MB_SETFOREGROUND);
}
