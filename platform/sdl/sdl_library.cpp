// System library folders on the SDL back end: there is no 32-bit system
// folder on our hosts.
#include "platform/common/plt_winmm_host.h"
#include "platform/plt_library.h"

bool PLT_GetWow64Folder(std::string*) { return false; }

// Nobody reads a record of the stand-in library's calls here.
extern "C" bool PLT_WinmmRecordsCalls(void) { return false; }
