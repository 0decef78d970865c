// Character code to glyph index over the ordered ranges of the font files.
#include "game/script/msg_font.h"

// Turns a character code into a glyph number by scanning a list of code ranges, and holds the list
// of font sizes and the file size for each. A glyph number is the range's first glyph plus the
// code's distance from its first code, so each firstGlyph must equal the slots used by the ranges
// before it. The blank entries at the end of both tables give the glyph count itself, one past the
// last stored glyph.
struct FontRange {
  uint32_t firstGlyph;
  uint16_t firstCode;
  uint16_t lastCode;
};

// Full-width ranges; every code inside a range owns a slot, also trail
// values that name no character (their slot stays empty in the file).
static const FontRange g_FontRangesFull[] = {
    {0, 0x8141, 0x81AC},   {108, 0x81B8, 0x81BF}, {116, 0x81C8, 0x81CE}, {123, 0x81DA, 0x81FC},
    {158, 0x824F, 0x8258}, {168, 0x8260, 0x8279}, {194, 0x8281, 0x829A}, {220, 0x829F, 0x82F1},
    {303, 0x8340, 0x8396}, {390, 0x839F, 0x83B6}, {414, 0x83BF, 0x83D6}, {438, 0x8440, 0x8460},
    {471, 0x8470, 0x8491}, {505, 0x849F, 0x84BE}, {537, 0x8740, 0x8799}, {627, 0x889F, 0x88FC},
    {721, 0x8940, 0x89FC},
    {910 + 189 * 0, 0x8A40, 0x8AFC},  {910 + 189 * 1, 0x8B40, 0x8BFC},  {910 + 189 * 2, 0x8C40, 0x8CFC},
    {910 + 189 * 3, 0x8D40, 0x8DFC},  {910 + 189 * 4, 0x8E40, 0x8EFC},  {910 + 189 * 5, 0x8F40, 0x8FFC},
    {910 + 189 * 6, 0x9040, 0x90FC},  {910 + 189 * 7, 0x9140, 0x91FC},  {910 + 189 * 8, 0x9240, 0x92FC},
    {910 + 189 * 9, 0x9340, 0x93FC},  {910 + 189 * 10, 0x9440, 0x94FC}, {910 + 189 * 11, 0x9540, 0x95FC},
    {910 + 189 * 12, 0x9640, 0x96FC}, {910 + 189 * 13, 0x9740, 0x97FC},
    {3556, 0x9840, 0x9872}, {3607, 0x989F, 0x98FC}, {3701, 0x9940, 0x99FC},
    {3890 + 189 * 0, 0x9A40, 0x9AFC}, {3890 + 189 * 1, 0x9B40, 0x9BFC}, {3890 + 189 * 2, 0x9C40, 0x9CFC},
    {3890 + 189 * 3, 0x9D40, 0x9DFC}, {3890 + 189 * 4, 0x9E40, 0x9EFC}, {3890 + 189 * 5, 0x9F40, 0x9FFC},
    {5024, 0xE040, 0xE0FC},
    {5213 + 189 * 0, 0xE140, 0xE1FC}, {5213 + 189 * 1, 0xE240, 0xE2FC}, {5213 + 189 * 2, 0xE340, 0xE3FC},
    {5213 + 189 * 3, 0xE440, 0xE4FC}, {5213 + 189 * 4, 0xE540, 0xE5FC}, {5213 + 189 * 5, 0xE640, 0xE6FC},
    {5213 + 189 * 6, 0xE740, 0xE7FC}, {5213 + 189 * 7, 0xE840, 0xE8FC}, {5213 + 189 * 8, 0xE940, 0xE9FC},
    {6914, 0xEA40, 0xEAA4}, {7015, 0xF040, 0xF047},
    {MSG_FULL_GLYPHS, 0x8140, 0x8140},  // the full-width blank: nothing is drawn
};

// Half-width codes: 0x21 to 0x7E fill glyphs 0 to 93, so 0xA1 starts at 94.
static const FontRange g_FontRangesHalf[] = {
    {0, 0x21, 0x7E},
    {94, 0xA1, 0xDF},
    {MSG_HALF_GLYPHS, 0x20, 0x20},  // the half-width blank: nothing is drawn
};

static int msg_Find(const FontRange* ranges, int count, uint32_t code) {
  for (int i = 0; i < count; ++i)
    if (code >= ranges[i].firstCode && code <= ranges[i].lastCode)
      return (int)(ranges[i].firstGlyph + (code - ranges[i].firstCode));
  // No range holds the code. This differs from a blank, which is found and gets a number.
  return -1;
}

int MSG_GlyphIndex(uint32_t code, int halfWidth) {
  if (halfWidth) return msg_Find(g_FontRangesHalf, sizeof g_FontRangesHalf / sizeof g_FontRangesHalf[0], code);
  return msg_Find(g_FontRangesFull, sizeof g_FontRangesFull / sizeof g_FontRangesFull[0], code);
}

const int g_FontSizeTable[MSG_FONT_SIZES] = {8, 12, 16, 20, 24, 32, 40};

// The slot is the position in g_FontSizeTable, so 16 gives 2; a size not listed there gives -1.
int MSG_FontSlot(int size) {
  for (int i = 0; i < MSG_FONT_SIZES; ++i)
    if (g_FontSizeTable[i] == size) return i;
  return -1;
}

uint32_t MSG_FontFileSize(int size) {
  // A full-width glyph takes half a byte per pixel and a half-width one half of that: at size 20,
  // 200 and 100 bytes.
  uint32_t s2 = (uint32_t)(size * size);
  return MSG_FULL_GLYPHS * (s2 / 2) + MSG_HALF_GLYPHS * (s2 / 4);
}
