// The display layer as the shell sees it.
#pragma once
#include <cstdint>

extern uint32_t g_EffectPriority;  // 1 effect priority, 0 speed priority

// The folder of AVI movies; the pointer is kept.
void DSP_SetAviDir(const char* name);
// Empties the display list, then closes every movie handle once more.
void DSP_ReleaseAll();
// Empties the whole display list.
void DSP_ClearAll();
void DSP_SetEffectPriority(int flag);
// Composes one frame into the target image record of format bpp / 8 - 1.
void DSP_Render(void* target, int bpp);
