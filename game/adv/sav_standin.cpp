// Stand-in system file until the real one lands: nothing is read or kept.
#include "game/adv/sav.h"

void SAV_LoadTextReadFlags() {}
void SAV_LoadCgFlags() {}
void SAV_LoadSceneFlags() {}
void SAV_LoadSysVars() {}
int SAV_IsTextRead() { return 0; }
void SAV_SetTextBlock(int) {}
