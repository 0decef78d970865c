// Stand-in settings store until the real one lands: the key path is kept,
// nothing is read or written, so the settings keep their start values.
#include "game/shell/cfg.h"
#include <cstdio>

char g_RegistryPath[256];

void CFG_SetRegistryPath(const char* path) { snprintf(g_RegistryPath, sizeof g_RegistryPath, "%s", path); }
void CFG_Load() {}
void CFG_Save() {}
