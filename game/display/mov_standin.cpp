// Stand-in movies until the real ones land: no movie is ever open.
#include "game/display/dsp.h"
#include "game/display/mov.h"

MovieBinding g_MovieBindings[MOV_HANDLES];
static const char* s_AviDir;

void DSP_SetAviDir(const char* name) { s_AviDir = name; }
void MOV_GetBmpAnimeSize(int, int* width, int* height) {
  if (width) *width = 0;
  if (height) *height = 0;
}
int MOV_UpdateBmpAnime(int, void*, int, int) { return 0; }
int MOV_CloseAllBmpAnime() { return 1; }
int MOV_Release() { return 1; }
void DSP_FreeBmpAnime(int) {}
void DSP_UpdateAvi(int) {}
int DSP_CloseAvi(int) { return 1; }
