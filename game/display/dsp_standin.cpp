// Stand-in display layer until the real one lands: the list is always
// empty, so a render leaves the target as it is.
#include "game/display/dsp.h"

uint32_t g_EffectPriority = 1;
static const char* s_AviDir;

void DSP_SetAviDir(const char* name) { s_AviDir = name; }
void DSP_ReleaseAll() {}
void DSP_ClearAll() {}
void DSP_SetEffectPriority(int flag) { g_EffectPriority = (uint32_t)flag; }
void DSP_Render(void*, int) {}
