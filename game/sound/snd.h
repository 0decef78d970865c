// Sound output as the shell sees it.
#pragma once
#include "platform/plt_types.h"

// The folder or pak stem of whole wave files; the pointer is kept.
void SND_SetSoundDir(const char* name);
// Starts sound output for the window; on failure every later sound call
// does nothing.
int SND_Init(PltWindow window);
void SND_Shutdown();
// Sets the output format; returns the result code.
int SND_SetPrimaryFormat(int channels, int rate, int bits);
// Stops every sound at once.
void SND_StopAll();
