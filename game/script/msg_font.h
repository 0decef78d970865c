// Bitmap fonts (".fd" files) and glyph drawing.
//
// A font file holds, for one size S and one face, 7023 full-width glyphs of
// S rows of S/2 bytes, then 157 half-width glyphs of S rows of S/4 bytes;
// each byte is two pixels of 4-bit coverage, the low nibble the left pixel.
// The files are made by tools/fdconv, which also draws the glyphs of the
// private codes F040 to F047 (hearts, "!?", "!!", "??", "?!", a note, a star).
//
// The sizes 48, 64 and 80 draw the glyphs of 24, 32 and 40 with every pixel
// doubled. Every glyph read is bounded by the loaded file: glyphs past the
// end of a short file draw nothing.
#pragma once
#include <cstdint>

struct ClipArea;

enum {
  MSG_FULL_GLYPHS = 7023,  // full-width glyphs in a font file (also the full-width blank)
  MSG_HALF_GLYPHS = 157,   // half-width glyphs (also the half-width blank)
  MSG_FONT_SIZES = 7,
};

// Glyph index of a character code: a full-width code is lead * 256 + trail,
// a half-width code is the byte itself (half-width flag set). Returns the
// index into its section, MSG_FULL_GLYPHS / MSG_HALF_GLYPHS for the blanks
// (8140 and 20, which draw nothing) or -1 for a code without a glyph.
int MSG_GlyphIndex(uint32_t code, int halfWidth);

// Number of bytes a font file of pixel size S (8 ... 40) holds.
uint32_t MSG_FontFileSize(int size);

// Index 0..6 of a loadable font size (8, 12, 16, 20, 24, 32, 40), else -1.
int MSG_FontSlot(int size);

extern const int g_FontSizeTable[MSG_FONT_SIZES];  // 8, 12, 16, 20, 24, 32, 40
extern uint8_t* g_FontGlyphs[MSG_FONT_SIZES];      // whole font files, null = not loaded
extern uint32_t g_FontBytes[MSG_FONT_SIZES];       // bytes held by each loaded file
extern const char* g_FontDir;                      // folder and archive stem ("fnt")

void MSG_SetFontFolder(const char* name);
void MSG_LoadFonts(int mask, int face);
void MSG_InitFonts(int mask, int face);
void MSG_ReloadFonts(int face);
void MSG_FreeFonts(int mask);
void MSG_FreeAllFonts();

// Draws a Shift-JIS text glyph by glyph onto a target image record of the
// given depth (ImageF for 24, ImageT for 32, ImageH for 16).
void MSG_DrawString(void* target, int bpp, int x, int y, int charGap, int lineGap, const char* text,
                    int size, const ClipArea* clip, int red, int green, int blue, int alpha, int shadow);
// Draws one character; 1 when drawn or blank, 0 when it cannot be drawn.
int MSG_DrawChar(void* target, int bpp, int x, int y, uint32_t code, int size, const ClipArea* clip,
                 int red, int green, int blue, int alpha, int shadow, int halfWidth);

// Glyph blitters: one glyph of S rows (S or S/2 pixels wide) at (x, y).
void MSG_DrawGlyph24(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip,
                     int red, int green, int blue, int alpha, int shadowPass, int halfWidth);
void MSG_DrawGlyph32(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip,
                     int red, int green, int blue, int alpha, int shadowPass, int halfWidth);
void MSG_DrawGlyph16(void* target, int x, int y, const uint8_t* glyph, int size, const ClipArea* clip,
                     int red, int green, int blue, int alpha, int shadowPass, int halfWidth);
