// Device-independent bitmap sections: bitmaps described by a header in the
// original platform's layout (a 40-byte header followed by a colour table
// or the three colour masks). A negative height makes the rows top-down.
// Unlike the original, the rows are packed (width x bytes per pixel), as
// the game's image records expect. The sections are ordinary bitmaps of
// plt_present.h: they are blitted and deleted like any other; an 8-bit
// section is shown through its colour table, a 16-bit one as X1R5G5B5.
#pragma once
#include <cstdint>
#include "platform/plt_present.h"

struct PltBitmapInfoHeader {
  uint32_t size;  // 40
  int32_t width;
  int32_t height;  // negative: top-down
  uint16_t planes;
  uint16_t bitCount;  // 8, 16, 24 or 32
  uint32_t compression;  // PLT_BI_RGB or PLT_BI_BITFIELDS
  uint32_t sizeImage;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t clrUsed;
  uint32_t clrImportant;
};
static_assert(sizeof(PltBitmapInfoHeader) == 40, "the header keeps its 40 bytes");

enum : uint32_t { PLT_BI_RGB = 0, PLT_BI_BITFIELDS = 3 };
enum : unsigned { PLT_DIB_RGB_COLORS = 0 };

// A zero-filled section from the header at `info` (followed, for 8 bits,
// by its colour table of clrUsed entries, 256 when 0, as B, G, R, 0 words;
// for 16 bits with bitfields by the red, green and blue masks). Stores the
// bits pointer into *bits (null on failure) and returns the bitmap, or
// null. `window` names whose display the section is for; it may be null.
PltBitmap PLT_CreateDIBSection(PltWindow window, const void* info, unsigned usage, void** bits);

// The colour table of an 8-bit section: copies `count` entries from
// `first` in or out; returns the number copied (0 for other bitmaps).
int PLT_SetDIBColorTable(PltBitmap bitmap, int first, int count, const uint32_t* colors);
int PLT_GetDIBColorTable(PltBitmap bitmap, int first, int count, uint32_t* colors);
