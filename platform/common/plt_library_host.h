// The fake back end's answer for the folder of a loaded file (platform
// code only).
#pragma once
#include <string>

// Non-empty: PLT_GetLibraryFolder answers with this folder for any address.
void plt_SetLibraryFolderOverride(const std::string& hostFolder);
