// The window's logical palette and its two copies of the 256 colours.
// "236.act" holds 256 R, G, B triplets; a missing or short file gives the
// colours it has and black for the rest.
#include <cstdlib>
#include <cstring>
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/img_palette.h"
#include "game/shell/sys_main.h"
#include "platform/plt_text.h"

// The palette object is kept beside two arrays of 256 colours, one as separate channels for the
// platform calls and one as packed words from which the mixing tables are built. IMG_CreatePalette
// has to run first, since the other functions work on what it allocates. IMG_SetPaletteEntries
// then fills both arrays together and passes the changed range on to the palette object.
PltPalette g_Palette;
PltPaletteEntry* g_PaletteEntries;
uint32_t* g_PaletteBGRX;

PltPalette IMG_CreatePalette() {
  // Releasing the former palette first lets this function be called again without leaking it.
  IMG_FreePalette();
  g_PaletteEntries = static_cast<PltPaletteEntry*>(calloc(256, sizeof(PltPaletteEntry)));
  g_PaletteBGRX = static_cast<uint32_t*>(calloc(256, sizeof(uint32_t)));
  if (!g_PaletteEntries || !g_PaletteBGRX) {
    IMG_FreePalette();
    return nullptr;
  }
  PLT_GetSystemPaletteEntries(0, 256, g_PaletteEntries);
  for (int i = 0; i < 256; ++i) {
    g_PaletteEntries[i].flags = 0;
    // Only entries 0 to 9 and 246 to 255 keep the system's colours; the 236 between them start
    // black.
    if (i >= 10 && i < 246) g_PaletteEntries[i] = PltPaletteEntry{0, 0, 0, 0};
  }
  g_Palette = PLT_CreatePalette(g_PaletteEntries, 256);
  return g_Palette;
}

// The pointers are cleared after release, so a second call does nothing, and a half-finished
// creation can be undone here.
void IMG_FreePalette() {
  if (g_Palette) PLT_DeletePalette(g_Palette);
  g_Palette = nullptr;
  free(g_PaletteEntries);
  g_PaletteEntries = nullptr;
  free(g_PaletteBGRX);
  g_PaletteBGRX = nullptr;
}

int IMG_SetPaletteEntries(const uint32_t* source, int first, int count) {
  if (first < 0) {
    count += first;
    first = 0;
  }
  // Trims the range at the end of the palette: first 250 with count 20 leaves 6 entries.
  if (first + count > 256) count = 256 - first;
  if (g_PaletteEntries && g_PaletteBGRX) {
    // Without a source both arrays are filled completely from the file, whatever the range; first
    // and count then limit only what is sent to the palette object.
    if (!source) {
      uint8_t* act = nullptr;
      uint32_t size = FIL_LoadFile(IMG_GetImageDir(), "236.act", &act);
      for (int i = 0; i < 256; ++i) {
        uint8_t rgb[3] = {0, 0, 0};
        // The size is tested for each byte: a file of 100 bytes gives 33 whole colours and the red
        // of the next.
        for (int k = 0; k < 3; ++k)
          if ((uint32_t)(3 * i + k) < size) rgb[k] = act[3 * i + k];
        // Blue is the lowest byte: R 0x12, G 0x34, B 0x56 become 0x00123456.
        g_PaletteBGRX[i] = (uint32_t)rgb[2] | ((uint32_t)rgb[1] << 8) | ((uint32_t)rgb[0] << 16);
        g_PaletteEntries[i] = PltPaletteEntry{rgb[0], rgb[1], rgb[2], 0};
      }
      free(act);
    } else {
      for (int i = 0; i < count; ++i) {
        uint32_t c = source[i] & 0x00FFFFFF;
        g_PaletteBGRX[first + i] = c;
        g_PaletteEntries[first + i] = PltPaletteEntry{(uint8_t)(c >> 16), (uint8_t)(c >> 8), (uint8_t)c, 0};
      }
    }
  }
  int set = 0;
  if (count > 0 && g_PaletteEntries) set = PLT_SetPaletteEntries(g_Palette, first, count, g_PaletteEntries + first);
  if (set == 0) DBG_ErrorBox(g_OwnerWindow, SJ("パレット設定に失敗しました"));
  return 1;
}

int IMG_SelectPalette(PltWindow window) {
  if (!g_Palette) return 0;
  return PLT_SelectPalette(window, g_Palette, 0) != nullptr ? 1 : 0;
}

int IMG_RealizePalette(PltWindow window) {
  if (!g_Palette) return 0;
  PLT_RealizePalette(window);
  return 1;
}
