// Stand-in adventure-game layer until the real one lands: the game step
// keeps the mode, nothing else happens.
#include "game/adv/avg.h"

int32_t g_ChipMode;
int16_t g_ChipRateMode;
int32_t g_SkipKeyHeld;

int AVG_Step(int) { return 3; }
void AVG_IdleStep() {}
void AVG_SetChapter(int) {}
void AVG_SetBgmSource(int) {}
