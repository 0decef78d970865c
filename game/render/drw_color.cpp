// Colour helpers: tone, negate, grey and pack single colours and whole
// 256-entry palettes before an 8-bit picture is drawn, and the cached
// RGB555 tone table of the 16-bit families.
#include "game/render/render.h"

// Tones a channel by a level: up to 128 it is scaled down toward 0, above that it is pulled toward
// its maximum. Single-colour functions do the arithmetic and palette functions repeat it over 256
// entries. For 16-bit pixels the result for each 5-5-5 word is computed once into this table and
// kept until another tone is requested.
uint16_t g_ToneCache16[65536];
// The value -1 matches no level from 0 up, so the first such request builds the table.
int g_ToneCache16Key[3] = {-1, -1, -1};

static inline int drw_Byte(uint32_t c, int shift) { return (int)((c >> shift) & 0xFF); }

void DRW_NegatePalette_T(uint32_t* palette) {
  for (int i = 0; i < 256; i++) palette[i] = ~palette[i];
}

uint32_t DRW_DesaturateColor_T(uint32_t colour, int amount) {
  int b = drw_Byte(colour, 0), g = drw_Byte(colour, 8), r = drw_Byte(colour, 16);
  int grey = (151 * b + 28 * g + 77 * r) >> 8;
  auto mix = [&](int c) {
    // Amount 0 keeps the channel and 255 gives the grey; the limits below matter only for amounts
    // outside that range.
    int v = ((255 - amount) * c + amount * grey) / 255;
    return (uint32_t)(v < 0 ? 0 : v > 255 ? 255 : v);
  };
  return (colour & 0xFF000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
}

void DRW_DesaturatePalette_T(uint32_t* palette, int amount) {
  for (int i = 0; i < 256; i++) palette[i] = DRW_DesaturateColor_T(palette[i], amount);
}

static inline uint32_t drw_Tone8Top255(int c, int l) {
  // Counting from 127 makes level 255 reach the top exactly: c = 0 gives (255 * 128) >> 7 = 255,
  // where drw_Tone8 gives 253.
  return (uint32_t)(l <= 128 ? (c * l) >> 7 : c + (((255 - c) * (l - 127)) >> 7));
}

uint32_t DRW_ToneColor_T(uint32_t colour, int r, int g, int b) {
  return (drw_Tone8Top255(drw_Byte(colour, 16), r) << 16) | (drw_Tone8Top255(drw_Byte(colour, 8), g) << 8) |
         drw_Tone8Top255(drw_Byte(colour, 0), b);
}

void DRW_TonePalette_T(uint32_t* palette, int r, int g, int b) {
  // Besides saving work, this keeps the top bytes, which DRW_ToneColor_T would set to 0.
  if (r == 128 && g == 128 && b == 128) return;
  for (int i = 0; i < 256; i++) palette[i] = DRW_ToneColor_T(palette[i], r, g, b);
}

void DRW_NegatePalette_H(uint16_t* palette) {
  for (int i = 0; i < 256; i++) palette[i] = (uint16_t)~palette[i];
}

static inline int drw_ToneField(int f, int mask, int l) {
  // The field is toned at its place in the word, and the mask drops fractions below it: with mask
  // 0x7C00, 0x0400 at level 64 becomes 0x0200, then 0.
  return l <= 128 ? ((f * l) >> 7) & mask : (f + (((mask - f) * (l - 128)) >> 7)) & mask;
}

uint16_t DRW_ToneColor_H(uint16_t word, int r, int g, int b) {
  const HighColorFormat& f = g_HighColorFormat;
  int rr = drw_ToneField(word & f.maskR, f.maskR, r);
  int gg = drw_ToneField(word & f.maskG, f.maskG, g);
  int bb = drw_ToneField(word & f.maskB, f.maskB, b);
  return (uint16_t)(rr | gg | bb);
}

void DRW_TonePalette_H(uint16_t* palette, int r, int g, int b) {
  for (int i = 0; i < 256; i++) palette[i] = DRW_ToneColor_H(palette[i], r, g, b);
}

static inline int drw_Tone8(int c, int l) {
  return l <= 128 ? (c * l) >> 7 : c + (((255 - c) * (l - 128)) >> 7);
}

uint16_t DRW_ToneColorT2H(uint32_t colour, int r, int g, int b) {
  int rr = drw_Tone8(drw_Byte(colour, 16), r);
  int gg = drw_Tone8(drw_Byte(colour, 8), g);
  int bb = drw_Tone8(drw_Byte(colour, 0), b);
  // Toning ran on all 8 bits; the low three are dropped only here, and bit 15 stays 0.
  return (uint16_t)(((rr << 7) & 0x7C00) | ((gg << 2) & 0x03E0) | ((bb >> 3) & 0x001F));
}

void DRW_PaletteT2H(uint16_t* out, const uint32_t* palette) {
  for (int i = 0; i < 256; i++) {
    uint32_t c = palette[i];
    out[i] = (uint16_t)(g_PackR16[drw_Byte(c, 16)] | g_PackG16[drw_Byte(c, 8)] | g_PackB16[drw_Byte(c, 0)]);
  }
}

void DRW_PaletteT2H_Tone(uint16_t* out, const uint32_t* palette, int r, int g, int b) {
  if (r == 128 && g == 128 && b == 128) {
    DRW_PaletteT2H(out, palette);
    return;
  }
  for (int i = 0; i < 256; i++) out[i] = DRW_ToneColorT2H(palette[i], r, g, b);
}

static inline int drw_Tone5(int c, int l) {
  return l <= 128 ? (c * l) >> 7 : c + (((31 - c) * (l - 128)) >> 7);
}

void DRW_BuildToneTable_H(int r, int g, int b, uint16_t* out) {
  uint16_t blue[32], green[32];
  for (int i = 0; i < 32; i++) {
    blue[i] = (uint16_t)drw_Tone5(i, b);
    green[i] = (uint16_t)(drw_Tone5(i, g) << 5);
  }
  // The index equals the 5-5-5 word itself, so out needs 32768 entries and nothing beyond them is
  // written.
  for (int rr = 0; rr < 32; rr++) {
    uint16_t red = (uint16_t)(drw_Tone5(rr, r) << 10);
    for (int gg = 0; gg < 32; gg++)
      for (int bb = 0; bb < 32; bb++) out[rr * 1024 + gg * 32 + bb] = (uint16_t)(red | green[gg] | blue[bb]);
  }
}

uint16_t* DRW_GetToneTable_H(int r, int g, int b) {
  if (g_ToneCache16Key[0] != r || g_ToneCache16Key[1] != g || g_ToneCache16Key[2] != b) {
    g_ToneCache16Key[0] = r;
    g_ToneCache16Key[1] = g;
    g_ToneCache16Key[2] = b;
    DRW_BuildToneTable_H(r, g, b, g_ToneCache16);
  }
  // Callers share this one array, so a pointer from an earlier call shows the new tone after a
  // rebuild.
  return g_ToneCache16;
}
