// The renderer's built lookup tables: tone, alpha product, un-premultiply,
// saturation, clamp, dodge, dissolve masks, scatter offsets, the 16-bit
// conversion and packing tables. All are built once by DRW_InitTables at
// the first logic step and only read afterwards.
#include "game/render/render.h"
#include "game/shell/sys_rand.h"

// Precomputes pixel arithmetic so that drawing loops can index a table instead of calculating.
// DRW_InitTables runs the builders; the pack builder reads g_HighColorFormat, so the format has to
// be in place first, and DRW_SetHighColor555 changes the format without rebuilding anything. The
// initial value here is the same 5-5-5 layout that function writes. Dissolve masks and scatter
// offsets both draw from SYS_Rand, so swapping those two calls changes the contents of both.
HighColorFormat g_HighColorFormat = {31, 31, 31, 3, 3, 3, 10, 5, 0, 0, 0x7C00, 0x03E0, 0x001F,
                                     0x7C007C00, 0x03E003E0, 0x001F001F, 0x00007C1F, 0x7C1F03E0, 0x03E07C1F};

uint8_t g_ToneTable[256][256];
uint16_t g_ToneTableShl8[256][256];
uint32_t g_ToneTableShl16[256][256];
uint8_t g_AlphaMulTable[257][257];
uint8_t g_UnpremulTable[257][257];
uint8_t g_SatAddTable[512];
uint8_t g_ClampLowStore[512];
uint8_t g_ClampTable[768];
uint8_t g_DodgeTable[256][256];
uint8_t g_DissolveMasks[64][64][64];
int16_t g_ScatterTable[256][256];
uint32_t g_HighToTrueTable[65536];
uint16_t g_PackR16[256], g_PackG16[256], g_PackB16[256];
uint16_t g_ToneTableHR[256][32];
uint16_t g_ToneTableHG[256][64];
uint16_t g_ToneTableHB[256][32];

int DRW_SetHighColor555() {
  HighColorFormat& f = g_HighColorFormat;
  f.maxR = f.maxG = f.maxB = 31;
  f.lossR = f.lossG = f.lossB = 3;
  f.shiftR = 10;
  f.shiftG = 5;
  f.shiftB = 0;
  f.spare = 0;
  f.maskR = 0x7C00;
  f.maskG = 0x03E0;
  f.maskB = 0x001F;
  f.maskR2 = 0x7C007C00;
  f.maskG2 = 0x03E003E0;
  f.maskB2 = 0x001F001F;
  f.maskRB = 0x00007C1F;
  f.pairMaskA = 0x7C1F03E0;
  f.pairMaskB = 0x03E07C1F;
  return 1;
}

void DRW_InitHighToTrueTable() {
  for (int r = 0; r < 32; r++)
    for (int g = 0; g < 32; g++)
      for (int b = 0; b < 32; b++) {
        uint32_t B = (uint32_t)((b << 3) | (b >> 2));
        uint32_t G = (uint32_t)((g << 3) | (g >> 2));
        uint32_t R = (uint32_t)((r << 3) | (r >> 2));
        // Repeating the top bits in the low ones spreads 0..31 over the full 0..255: 31 gives 248
        // | 7 = 255 and 16 gives 128 | 4 = 132.
        g_HighToTrueTable[r * 1024 + g * 32 + b] = B | (G << 8) | (R << 16);
      }
  // Words with bit 15 set lie outside the 5-5-5 range and read as black, so a 16-bit pixel can
  // index without masking.
  for (int i = 32768; i < 65536; i++) g_HighToTrueTable[i] = 0;
}

void DRW_InitPackTables() {
  const HighColorFormat& f = g_HighColorFormat;
  for (int i = 0; i < 256; i++) {
    // Blue shifts right and the others left, which needs lossB >= shiftB, shiftG >= lossG and
    // shiftR >= lossR; a negative shift count is undefined. Red 200 becomes 200 << 7 = 0x6400,
    // which is 25 in its field.
    g_PackB16[i] = (uint16_t)((i >> (f.lossB - f.shiftB)) & f.maskB);
    g_PackG16[i] = (uint16_t)((i << (f.shiftG - f.lossG)) & f.maskG);
    g_PackR16[i] = (uint16_t)((i << (f.shiftR - f.lossR)) & f.maskR);
  }
}

// Level 128 is neutral, lower levels scale towards 0 and higher ones towards 31. Level 64 turns 20
// into 10; level 255 lifts 0 only to 30.
static int drw_Tone5(int level, int c) {
  return level < 128 ? (c * level) >> 7 : c + (((31 - c) * (level - 128)) >> 7);
}

void DRW_InitToneTables_H() {
  for (int l = 0; l < 256; l++) {
    for (int c = 0; c < 32; c++) {
      int t = drw_Tone5(l, c);
      g_ToneTableHR[l][c] = (uint16_t)(t << 10);
      g_ToneTableHG[l][c] = (uint16_t)(t << 5);
      g_ToneTableHB[l][c] = (uint16_t)t;
    }
    for (int c = 32; c < 64; c++) g_ToneTableHG[l][c] = 0;
  }
}

void DRW_InitBlendTables() {
  for (int l = 0; l < 256; l++)
    for (int v = 0; v < 256; v++) {
      // At level 192 a value of 100 gains (155 * 64) >> 7 = 77 and becomes 177.
      int t = l < 128 ? (v * l) >> 7 : v + (((255 - v) * (l - 128)) >> 7);
      g_ToneTable[l][v] = (uint8_t)t;
      g_ToneTableShl8[l][v] = (uint16_t)(t << 8);
      g_ToneTableShl16[l][v] = (uint32_t)t << 16;
    }
  for (int a = 0; a <= 256; a++)
    for (int v = 0; v <= 256; v++) {
      // Weight 256 returns v unchanged; only 256 by 256 needs the cap.
      int m = (v * a) >> 8;
      g_AlphaMulTable[a][v] = (uint8_t)(m > 255 ? 255 : m);
      // Dividing by a + 1 avoids a zero divisor and keeps v exact at alpha 255; 64 at alpha 127
      // gives 128.
      int u = (v * 256) / (a + 1);
      g_UnpremulTable[a][v] = (uint8_t)(u > 255 ? 255 : u);
    }
  for (int k = 0; k < 512; k++) g_SatAddTable[k] = (uint8_t)(k > 255 ? 255 : k);
  // Indexes start at -255, so g_ClampLowTable must point inside its storage. The last index, 256,
  // stores 0, not 255.
  for (int k = -255; k <= 256; k++) g_ClampLowTable[k] = (uint8_t)(k <= 0 || k == 256 ? 0 : k);
  for (int k = -256; k < 512; k++) g_ClampTable[k + 256] = (uint8_t)(k < 0 ? 0 : k > 255 ? 255 : k);
  for (int d = 0; d < 256; d++)
    for (int s = 0; s < 256; s++) {
      // The divisor stays within 1..256. With s = 128, d = 100 gives 200 and d = 200 is capped
      // from 400 to 255.
      int q = d * 256 / (256 - s);
      g_DodgeTable[d][s] = (uint8_t)(q > 255 ? 255 : q);
    }
}

// Mask i sets a cell with a chance of about i in 64. Masks are drawn independently, so a higher
// one need not contain the cells of a lower one.
void DRW_InitDissolveMasks() {
  for (int i = 0; i < 64; i++)
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) g_DissolveMasks[i][y][x] = (SYS_Rand() & 63) < i ? 1 : 0;
}

void DRW_InitScatterTable() {
  for (int c = 0; c < 256; c++) {
    int v = SYS_Rand() % 1280 - 640;
    g_ScatterTable[255][c] = (int16_t)v;
    // Rows scale linearly from zero offsets in row 0 to the full ones in row 255, truncating
    // towards zero: -300 in row 128 gives -150.
    for (int i = 0; i < 255; i++) g_ScatterTable[i][c] = (int16_t)((v * i) / 255);
  }
}

void DRW_InitTables() {
  DRW_InitHighToTrueTable();
  DRW_InitPackTables();
  DRW_InitToneTables_H();
  DRW_InitBlendTables();
  DRW_InitDissolveMasks();
  DRW_InitScatterTable();
}
