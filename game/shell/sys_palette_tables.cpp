// The nearest-colour cube and the mix, add, subtract and tone tables of
// the 8-bit palette mode, all built from g_PaletteBGRX. Rows and columns
// are palette indices; a table entry is the palette index nearest to the
// result colour, looked up in the cube by 5 bits per channel.
#include <cstdlib>
#include "game/render/render.h"
#include "game/shell/img_palette.h"

// IMG_BuildPaletteTables fills the cube first, because the other four tables find their entries
// through it. They hold palette indices rather than colours, so they match only the palette they
// were built from and must be built again after it changes. Either all five tables exist after a
// build or none does.
uint8_t* g_PalCube;
uint8_t* g_PalBlendTable;
uint8_t* g_PalAddTable;
uint8_t* g_PalSubTable;
uint8_t* g_PalToneTable;

// Compares squared RGB distances. For channels of 0 to 255 the largest is 3 * 255 * 255 = 195075,
// so the first entry always beats the starting value; on a tie the lower index wins.
int IMG_NearestPaletteIndex(int r, int g, int b) {
  if (!g_PaletteBGRX) return 0;
  int best = 0;
  int bestDistance = 999999;
  for (int i = 0; i < 256; ++i) {
    uint32_t c = g_PaletteBGRX[i];
    int dr = (int)((c >> 16) & 0xFF) - r;
    int dg = (int)((c >> 8) & 0xFF) - g;
    int db = (int)(c & 0xFF) - b;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void IMG_FreePaletteTables() {
  free(g_PalCube);
  free(g_PalBlendTable);
  free(g_PalAddTable);
  free(g_PalSubTable);
  free(g_PalToneTable);
  g_PalCube = g_PalBlendTable = g_PalAddTable = g_PalSubTable = g_PalToneTable = nullptr;
}

// Each argument must lie in 0 to 31, because nothing is clipped here; 5, 6, 7 reads cell 5 * 1024
// + 6 * 32 + 7 = 5319.
static inline uint8_t img_Cube(int r5, int g5, int b5) { return g_PalCube[r5 * 1024 + g5 * 32 + b5]; }

int IMG_BuildPaletteTables() {
  IMG_FreePaletteTables();
  g_PalCube = static_cast<uint8_t*>(calloc(32 * 32 * 32, 1));
  // Holds 32 blocks, one per mix weight, of 256 * 256 entries each.
  g_PalBlendTable = static_cast<uint8_t*>(calloc(32 * 65536, 1));
  g_PalAddTable = static_cast<uint8_t*>(calloc(65536, 1));
  g_PalSubTable = static_cast<uint8_t*>(calloc(65536, 1));
  g_PalToneTable = static_cast<uint8_t*>(calloc(65536, 1));
  if (!g_PalCube || !g_PalBlendTable || !g_PalAddTable || !g_PalSubTable || !g_PalToneTable) {
    IMG_FreePaletteTables();
    return 0;
  }
  // A cell is sampled at its lowest corner, so the brightest one stands for 248, not 255.
  for (int r = 0; r < 32; ++r)
    for (int g = 0; g < 32; ++g)
      for (int b = 0; b < 32; ++b) g_PalCube[r * 1024 + g * 32 + b] = (uint8_t)IMG_NearestPaletteIndex(8 * r, 8 * g, 8 * b);

  int R[256], G[256], B[256];
  for (int i = 0; i < 256; ++i) {
    uint32_t c = g_PaletteBGRX ? g_PaletteBGRX[i] : 0;
    R[i] = (int)((c >> 16) & 0xFF);
    G[i] = (int)((c >> 8) & 0xFF);
    B[i] = (int)(c & 0xFF);
  }
  for (int a = 0; a < 32; ++a) {
    // The weights add up to 32, so the shift by 8 divides by 32 and drops to 5 bits at once. With
    // a = 8, channels 200 (q) and 100 (p) give 1600 + 2400 = 4000, and 4000 >> 8 = 15. As a ends
    // at 31, p always keeps a share.
    int n = 32 - a;
    uint8_t* block = g_PalBlendTable + (size_t)a * 65536;
    for (int q = 0; q < 256; ++q)
      for (int p = 0; p < 256; ++p)
        block[q * 256 + p] =
            img_Cube((a * R[q] + n * R[p]) >> 8, (a * G[q] + n * G[p]) >> 8, (a * B[q] + n * B[p]) >> 8);
  }
  for (int p = 0; p < 256; ++p) {
    for (int q = 0; q < 256; ++q) {
      // Clamping before the shift keeps the cube index in range: 200 + 100 becomes 255, then 31.
      auto add = [](int x, int y) { return (x + y > 255 ? 255 : x + y) >> 3; };
      // The column colour is taken from the row colour, so p and q can't be swapped; 50 - 80 gives
      // 0.
      auto sub = [](int x, int y) { return (x - y < 0 ? 0 : x - y) >> 3; };
      g_PalAddTable[p * 256 + q] = img_Cube(add(R[p], R[q]), add(G[p], G[q]), add(B[p], B[q]));
      g_PalSubTable[p * 256 + q] = img_Cube(sub(R[p], R[q]), sub(G[p], G[q]), sub(B[p], B[q]));
      // The row's colour is toned by the channels of the column's colour. The result is cut to 5
      // bits per channel for the cube.
      uint32_t toned = DRW_ToneColor_T(((uint32_t)R[p] << 16) | ((uint32_t)G[p] << 8) | (uint32_t)B[p], R[q], G[q], B[q]);
      g_PalToneTable[p * 256 + q] =
          img_Cube((int)((toned >> 16) & 0xFF) >> 3, (int)((toned >> 8) & 0xFF) >> 3, (int)(toned & 0xFF) >> 3);
    }
  }
  return 1;
}
