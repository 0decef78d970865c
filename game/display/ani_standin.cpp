// Stand-in animations until the real ones land: nothing is loaded, so
// nothing runs, frees or draws.
#include "game/display/ani.h"

void ANI_StepAll(int) {}
void ANI_SetPlaying(int, int) {}
int ANI_FreeSlot(int) { return 1; }
void ANI_FreeAllImages() {}
void ANI_FreeAllCached() {}
int DSP_DrawAniSprite(void*, int, int, SpriteEntry*, int) { return 1; }
