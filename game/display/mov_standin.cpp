// Stand-in AVI movies until the real ones land: no AVI is ever open.
#include "game/display/dsp.h"
#include "game/display/mov.h"

static const char* s_AviDir;

void DSP_SetAviDir(const char* name) { s_AviDir = name; }
void DSP_UpdateAvi(int) {}
int DSP_CloseAvi(int) { return 1; }
