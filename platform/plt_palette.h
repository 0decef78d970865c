// Logical palettes for a desktop of 256 colours. The system reserves 20
// entries (0 to 9 and 246 to 255) for its fixed colours; a window selects
// its palette and realises it before it copies an 8-bit picture.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

struct PltPaletteEntry {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flags;
};

struct PltPaletteRec;
typedef PltPaletteRec* PltPalette;

// The system palette's entries first .. first + count - 1 (the fixed
// colours at both ends, black between); returns the number copied.
int PLT_GetSystemPaletteEntries(int first, int count, PltPaletteEntry* out);
// A palette of `count` entries (1..256); null on failure.
PltPalette PLT_CreatePalette(const PltPaletteEntry* entries, int count);
void PLT_DeletePalette(PltPalette palette);
// Sets entries first .. first + count - 1; returns the number set, 0 on
// failure.
int PLT_SetPaletteEntries(PltPalette palette, int first, int count, const PltPaletteEntry* entries);
// Reads entries; returns the number copied.
int PLT_GetPaletteEntries(PltPalette palette, int first, int count, PltPaletteEntry* out);
// Selects the palette for the window's copies (foreground unless
// forceBackground); returns the palette selected before, or null.
PltPalette PLT_SelectPalette(PltWindow window, PltPalette palette, int forceBackground);
// Maps the selected palette into the system palette; returns the number of
// entries mapped.
int PLT_RealizePalette(PltWindow window);
// The palette selected for the window, or null.
PltPalette PLT_SelectedPalette(PltWindow window);
