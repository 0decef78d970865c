// Debug mode's overlay and its 8x8 font; the overlay call is also the
// frame's composition entry.
#pragma once
#include <cstdint>

#include "game/render/render.h"
#include "game/shell/sys_main.h"

// The font sheet: characters 32 to 95 in 4 rows of 16 cells of 8x8;
// index 0 (green) is transparent, 1 white strokes, black outlines.
extern ImageB g_DebugFont;
enum { DBG_FONT_W = 128, DBG_FONT_H = 32 };

int DBG_LoadFont(PltInstance instance, int resource);
int DBG_FreeFont();
// One glyph at (x, y) in the blend word onto a target of the depth; 'a' to
// 'z' draw as 'A' to 'Z'; the family's result, or 0 without a glyph.
int DBG_DrawChar(void* target, int x, int y, int ch, uint32_t modeWord, int depth);
int DBG_DrawDigit(void* target, int x, int y, int digit, uint32_t modeWord, int depth);
// One character every 8 pixels; returns 1.
int DBG_DrawString(void* target, int x, int y, const char* text, uint32_t modeWord, int depth);
// The decimal digits of a number (nothing for a negative one); returns 1.
int DBG_DrawNumber(void* target, int x, int y, int number, uint32_t modeWord, int depth);
// Renders the frame (running main state only) and draws the debug
// overlay when debug mode is on; 1 when it rendered.
int DBG_DrawOverlay(void* target);
