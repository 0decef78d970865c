// The 8-bit palette mode: on a 256-colour desktop the window's palette is
// built from "236.act", and a nearest-colour cube and four 256 x 256 tables
// let 8-bit pictures be made and mixed without leaving palette space. On
// any other desktop none of this exists (every pointer is null).
#pragma once
#include <cstdint>
#include "platform/plt_palette.h"

extern PltPalette g_Palette;
extern PltPaletteEntry* g_PaletteEntries;  // 256 {R, G, B, 0}
extern uint32_t* g_PaletteBGRX;            // 256 {B, G, R, 0}
extern uint8_t* g_PalCube;                 // [r5 * 1024 + g5 * 32 + b5]: nearest index
extern uint8_t* g_PalBlendTable;           // [a * 65536 + row * 256 + column], a = 0..31
extern uint8_t* g_PalAddTable;             // [row * 256 + column]
extern uint8_t* g_PalSubTable;
extern uint8_t* g_PalToneTable;

// The palette from the system's fixed colours (entries 0-9 and 246-255)
// with black between; frees any previous one first. Null when a buffer
// cannot be had.
PltPalette IMG_CreatePalette();
// Deletes the palette and frees its buffers.
void IMG_FreePalette();
// Without source colours: all 256 entries from "236.act"; with them
// ({B, G, R, x} words): count entries from first. The range is clipped to
// 0..255 and handed to the palette. Returns 1.
int IMG_SetPaletteEntries(const uint32_t* source, int first, int count);
// The cube and the mix, add, subtract and tone tables from g_PaletteBGRX;
// frees any previous tables first. 1, or 0 when memory ran out.
int IMG_BuildPaletteTables();
void IMG_FreePaletteTables();
// The first palette index of the least squared distance to the colour.
int IMG_NearestPaletteIndex(int r, int g, int b);
// Select and realise the palette for the window's copies; 0 without one.
int IMG_SelectPalette(PltWindow window);
int IMG_RealizePalette(PltWindow window);
