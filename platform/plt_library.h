// Loadable libraries: where the system keeps them and where a loaded one
// lives.
#pragma once
#include <string>

// The folder of the 32-bit system libraries on a 64-bit system; false when
// there is none (always, on our hosts; the fake back end can name one).
bool PLT_GetWow64Folder(std::string* hostFolder);
// The folder of the loaded file (program or shared object) that holds the
// code or data at address; false when no loaded file holds it.
bool PLT_GetLibraryFolder(const void* address, std::string* hostFolder);
