// Text drawn with FreeType into bitmaps (fonts found by fontconfig), a
// constant-colour blend over an area and a converting rectangle copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/plt_present.h"

struct PltFontRec;
typedef PltFontRec* PltFont;

// What fontconfig's best match for a pattern is: its file, face index and
// family, and whether it asks for FreeType's emboldening (no real bold).
struct PltFontMatch {
  std::string file;
  int index = 0;
  std::string family;
  bool embolden = false;
};
// False when fontconfig matches nothing with a file.
bool PLT_MatchFont(const char* pattern, PltFontMatch* match);

// A font of the named face ("Microsoft YaHei" first, then "WenQuanYi Micro
// Hei", then fontconfig's sans-serif, each name taken only when
// fontconfig's match has that family). height < 0 is the em in pixels;
// weight 700 and up is bold. Characters the face lacks come from
// fontconfig's fallback list. Null when no font can be had.
PltFont PLT_CreateFont(const char* face, int height, int weight, bool antialiased);
void PLT_DeleteFont(PltFont font);
// The file of the face in use (empty for none).
std::string PLT_FontFile(PltFont font);
// The line height: ascender - descender in whole pixels.
int PLT_FontLineHeight(PltFont font);

struct PltRect {
  int left, top, right, bottom;
};
enum : unsigned {
  PLT_DT_CENTER = 0x0001,
  PLT_DT_WORDBREAK = 0x0010,
  PLT_DT_CALCRECT = 0x0400,
  PLT_DT_NOPREFIX = 0x0800,
};
// Lays the UTF-16 text out in rect: lines break at U+000A and, with
// WORDBREAK, before a word that would pass the right edge and between two
// CJK characters; a word breaks inside only when it alone is too wide.
// CENTER centres each line. CALCRECT sets rect's bottom (and right to the
// widest line) and draws nothing; otherwise the ink is blended in colour
// (0x00BBGGRR) and clipped to rect and picture (24 and 32 bits only).
// Returns the height of the text.
int PLT_DrawText(PltBitmap picture, PltFont font, const char16_t* text, size_t length, PltRect* rect,
                 unsigned flags, uint32_t colour);

// Each B, G, R of the area becomes c + trunc(old x (255 - a) / 255) for the
// premultiplied colour (b, g, r, a); clipped to the picture (24 and 32
// bits; a 32-bit pixel's fourth byte is left alone). 0 for other depths.
int PLT_AlphaBlendColor(PltBitmap picture, int x, int y, int w, int h, uint8_t b, uint8_t g, uint8_t r,
                        uint8_t a);

// Copies w x h pixels from (sx, sy) of src to (dx, dy) of dst, clipped to
// both. Pictures of one depth copy their bytes; a 24- or 32-bit
// destination takes any source converted to its depth (8 bits through the
// colour table, 16 through the masks). Returns 0 when nothing can be
// copied (null bitmap, another conversion).
int PLT_CopyBitmapRect(PltBitmap dst, int dx, int dy, int w, int h, PltBitmap src, int sx, int sy);
