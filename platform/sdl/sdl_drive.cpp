// Drives on the SDL back end: Linux names no drives by letter, so none is
// found (the game then opens the default CD device).
#include "platform/plt_drive.h"

uint32_t PLT_GetDriveType(const char*) { return PLT_DRIVE_NO_ROOT_DIR; }

bool PLT_GetVolumeName(const char*, char* name, size_t size) {
  if (name && size) name[0] = 0;
  return false;
}
