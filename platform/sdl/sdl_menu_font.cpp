// Text of the menu bar: CP932 item texts decoded and drawn with FreeType
// from a Japanese Gothic font that fontconfig finds (IPA Gothic first);
// without one, whatever font fontconfig offers; without any, no text.
#include <string>
#include "platform/plt_font.h"
#include "platform/plt_text.h"
#include "platform/sdl/sdl_menu.h"

#if PLT_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
// Measures and draws menu text through a single walk over the glyphs, so a measured width always
// matches what is drawn. The font face is opened on first use and then shared by all calls,
// including the line height. Without a face, widths are 0, drawing does nothing and the line
// height falls back to the pixel size.
const int kPixelSize = 12;
FT_Library s_Library = nullptr;
FT_Face s_Face = nullptr;
bool s_Tried = false;

// The first call does the search and its outcome is final: a failure is remembered too, and later
// calls return null without trying again.
FT_Face sdl_Face() {
  if (s_Tried) return s_Face;
  s_Tried = true;
  if (FT_Init_FreeType(&s_Library) != 0) return nullptr;
  const char* patterns[] = {"IPAGothic:lang=ja", "sans-serif:lang=ja", "sans-serif"};
  for (const char* p : patterns) {
    PltFontMatch m;
    if (!PLT_MatchFont(p, &m)) continue;
    // A font that is matched but can't be opened sends the search on to the next, more general
    // pattern.
    if (FT_New_Face(s_Library, m.file.c_str(), m.index, &s_Face) == 0) break;
    s_Face = nullptr;
  }
  if (s_Face) FT_Set_Pixel_Sizes(s_Face, 0, kPixelSize);
  return s_Face;
}

// Next code point of a UTF-8 text (U+FFFD for a broken sequence).
uint32_t sdl_NextCodePoint(const std::string& s, size_t* i) {
  unsigned char c = (unsigned char)s[(*i)++];
  if (c < 0x80) return c;
  // The lead byte gives the number of bytes to follow: E3 81 82 has two, so the mask is 0x0F and
  // the result is U+3042.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so decoding resumes with it.
    if (*i >= s.size() || ((unsigned char)s[*i] & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | ((unsigned char)s[(*i)++] & 0x3F);
  }
  return cp;
}

// Draws (canvas non-null) or measures the text; returns the advance.
int sdl_Walk(SdlMenuCanvas* canvas, int x, int y, const std::string& cp932, uint32_t rgb) {
  FT_Face face = sdl_Face();
  if (!face) return 0;
  std::string text = PLT_Utf8FromCp932(cp932.c_str(), cp932.size());
  // FreeType metrics are in 1/64 pixel, hence the shift by 6: 704 becomes 11.
  int ascent = (int)(face->size->metrics.ascender >> 6);
  int pen = x;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = sdl_NextCodePoint(text, &i);
    // Measuring skips rendering but still gets the advance. A glyph that fails to load takes no
    // space.
    if (FT_Load_Char(face, cp, canvas ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
    FT_GlyphSlot g = face->glyph;
    if (canvas) {
      const FT_Bitmap& bm = g->bitmap;
      // y is the top of the line, so the baseline lies at y + ascent and the bitmap rises
      // bitmap_top above it.
      int gx = pen + g->bitmap_left, gy = y + ascent - g->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row) {
        int py = gy + (int)row;
        if (py < 0 || py >= canvas->height) continue;
        for (unsigned col = 0; col < bm.width; ++col) {
          int px = gx + (int)col;
          if (px < 0 || px >= canvas->width) continue;
          unsigned a = bm.buffer[(size_t)row * (size_t)bm.pitch + col];
          // Monochrome bitmaps pack eight pixels to a byte, highest bit first: column 10 is bit
          // 0x20 of byte 1.
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
            a = (bm.buffer[(size_t)row * (size_t)bm.pitch + col / 8] & (0x80 >> (col % 8))) ? 255 : 0;
          if (!a) continue;
          uint32_t& d = canvas->pixels[(size_t)py * (size_t)canvas->width + (size_t)px];
          uint32_t out = 0xFF000000u;
          for (int sh = 0; sh < 24; sh += 8) {
            unsigned dc = (d >> sh) & 0xFF, sc = (rgb >> sh) & 0xFF;
            // Blends each channel by coverage, with 127 added to round: ink 0 over 212 at coverage
            // 128 gives 106.
            out |= ((sc * a + dc * (255 - a) + 127) / 255) << sh;
          }
          d = out;
        }
      }
    }
    pen += (int)(g->advance.x >> 6);
  }
  return pen - x;
}
}  // namespace

int sdlMenuFont_TextWidth(const std::string& cp932) { return sdl_Walk(nullptr, 0, 0, cp932, 0); }

void sdlMenuFont_Draw(SdlMenuCanvas* canvas, int x, int y, const std::string& cp932, uint32_t rgb) {
  if (canvas) sdl_Walk(canvas, x, y, cp932, rgb);
}

int sdlMenuFont_LineHeight() {
  FT_Face face = sdl_Face();
  return face ? (int)(face->size->metrics.height >> 6) : kPixelSize;
}

#else

// Built without FreeType: the bar and its popups work without text.
int sdlMenuFont_TextWidth(const std::string& cp932) { return (int)cp932.size() * 6; }
void sdlMenuFont_Draw(SdlMenuCanvas*, int, int, const std::string&, uint32_t) {}
// A fixed height keeps item texts' positions and key underlines defined even though no glyphs are
// drawn.
int sdlMenuFont_LineHeight() { return 12; }

#endif
