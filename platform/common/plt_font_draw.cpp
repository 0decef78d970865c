// Text layout and drawing: lines break at line feeds and, with word
// breaks, before a word that would pass the right edge or between two CJK
// characters; ink is blended into 24- and 32-bit pictures.
#include <algorithm>
#include <vector>
#include "platform/common/plt_bitmap_rec.h"
#include "platform/common/plt_font_rec.h"

namespace {
// Text passes through three stages: UTF-16 becomes code points, the layout cuts these into lines
// as index ranges with widths, and each glyph of a line is blended into the picture at a moving
// pen. Measuring stops after the second stage, so it breaks lines exactly as drawing does. Both
// stages fetch glyphs from the font's cache, so the font's lock is held from layout to the last
// pixel.
struct PltLine {
  size_t begin, end;  // code points [begin, end)
  int width;
};

std::vector<uint32_t> plt_CodePoints(const char16_t* text, size_t length) {
  std::vector<uint32_t> out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner becomes the replacement character.
      c = 0xFFFD;
    }
    out.push_back(c);
  }
  return out;
}

// Controls take no width and are not drawn, so a carriage return before a line feed leaves no
// trace.
bool plt_IsControl(uint32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

bool plt_IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

int plt_Advance(PltFontRec* f, uint32_t c) { return plt_IsControl(c) ? 0 : plt_Glyph(f, c).advance; }

// The width of [b, e) without its trailing spaces.
int plt_Width(PltFontRec* f, const std::vector<uint32_t>& cp, size_t b, size_t e) {
  while (e > b && cp[e - 1] == ' ') --e;
  int w = 0;
  for (size_t i = b; i < e; ++i) w += plt_Advance(f, cp[i]);
  return w;
}

void plt_Layout(PltFontRec* f, const std::vector<uint32_t>& cp, bool wordBreak, int width,
                std::vector<PltLine>* lines) {
  size_t start = 0;
  // The test is <= so that empty text, or text ending in a line feed, still yields a final empty
  // line.
  while (start <= cp.size()) {
    size_t end = start;
    while (end < cp.size() && cp[end] != '\n') ++end;
    // One paragraph [start, end).
    size_t b = start;
    if (!wordBreak) {
      lines->push_back(PltLine{b, end, plt_Width(f, cp, b, end)});
    } else {
      // With a width of 50 and 10 per character, "abc def" overflows at 'e' (i = 5). The last
      // break is before 'd' (4), so the line is "abc " with width 30, and the next starts at 'd'.
      while (true) {
        int w = 0;
        size_t lastBreak = b, i = b;
        for (; i < end; ++i) {
          if (i > b && ((cp[i - 1] == ' ' && cp[i] != ' ') || (plt_IsCjk(cp[i - 1]) && plt_IsCjk(cp[i]))))
            lastBreak = i;
          int a = plt_Advance(f, cp[i]);
          // Spaces may hang past the edge, as plt_Width leaves them out. Requiring i > b puts at
          // least one character on each line; otherwise one wider than the rectangle would loop
          // for ever.
          if (cp[i] != ' ' && w + a > width && i > b) break;
          w += a;
        }
        if (i >= end) {
          lines->push_back(PltLine{b, end, plt_Width(f, cp, b, end)});
          break;
        }
        // Past the edge at i: break at the last chance, or inside the word
        // when it alone is wider than the rectangle.
        size_t cut = lastBreak > b ? lastBreak : i;
        lines->push_back(PltLine{b, cut, plt_Width(f, cp, b, cut)});
        b = cut;
        while (b < end && cp[b] == ' ') ++b;
        // Only spaces were left after the break, so they make no line of their own.
        if (b >= end) break;
      }
    }
    if (end >= cp.size()) break;
    start = end + 1;
  }
}

inline uint8_t plt_Mix(uint8_t old, uint8_t colour, unsigned c) {
  int d = ((int)colour - (int)old) * (int)c;
  // Rounds to nearest alike in both directions: at coverage 128, 0 towards 255 gives 128 and 255
  // towards 0 gives 127. Coverage 255 gives the exact colour.
  return (uint8_t)(old + (d >= 0 ? (d + 127) / 255 : -((-d + 127) / 255)));
}

void plt_Ink(PltBitmap picture, const PltGlyph& g, int penX, int baseline, const PltRect& clip, uint32_t colour) {
  const PltBitmapInfo& bi = picture->info;
  const int step = bi.bitsPerPixel / 8;
  // The first byte of a pixel takes bits 16 to 23 of the colour, the third its lowest eight.
  const uint8_t bgr[3] = {(uint8_t)(colour >> 16), (uint8_t)(colour >> 8), (uint8_t)colour};
  const int x0 = penX + g.left, y0 = baseline - g.top;
  // The overlap of rectangle, picture and glyph box. It keeps both the picture and the coverage
  // index in range; with no overlap the loops do not run.
  const int cx0 = std::max({clip.left, 0, x0}), cx1 = std::min({clip.right, bi.width, x0 + g.width});
  const int cy0 = std::max({clip.top, 0, y0}), cy1 = std::min({clip.bottom, bi.height, y0 + g.height});
  for (int y = cy0; y < cy1; ++y) {
    uint8_t* row = const_cast<uint8_t*>(plt_BitmapRow(picture, y));
    const uint8_t* cov = &g.coverage[(size_t)(y - y0) * g.width];
    for (int x = cx0; x < cx1; ++x) {
      unsigned c = cov[x - x0];
      if (!c) continue;
      uint8_t* p = row + (size_t)x * step;
      // In a 32-bit picture the fourth byte is left as it was.
      for (int k = 0; k < 3; ++k) p[k] = plt_Mix(p[k], bgr[k], c);
    }
  }
}
}  // namespace

int PLT_DrawText(PltBitmap picture, PltFont font, const char16_t* text, size_t length, PltRect* rect,
                 unsigned flags, uint32_t colour) {
  if (!font || !rect || (!text && length)) return 0;
  std::lock_guard<std::mutex> lock(font->lock);
  const std::vector<uint32_t> cp = plt_CodePoints(text, length);
  const int width = rect->right - rect->left;
  std::vector<PltLine> lines;
  plt_Layout(font, cp, (flags & PLT_DT_WORDBREAK) != 0, width, &lines);
  const int height = (int)lines.size() * font->lineHeight;
  // Measuring needs no picture; it changes only the right and bottom edges.
  if (flags & PLT_DT_CALCRECT) {
    int widest = 0;
    for (const PltLine& l : lines) widest = std::max(widest, l.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  if (!picture || !picture->info.bits || (picture->info.bitsPerPixel != 24 && picture->info.bitsPerPixel != 32))
    return height;
  int top = rect->top;
  for (const PltLine& l : lines) {
    int pen = rect->left + ((flags & PLT_DT_CENTER) ? (width - l.width) / 2 : 0);
    const int baseline = top + font->ascender;
    for (size_t i = l.begin; i < l.end; ++i) {
      if (plt_IsControl(cp[i])) continue;
      const PltGlyph& g = plt_Glyph(font, cp[i]);
      if (!g.coverage.empty()) plt_Ink(picture, g, pen, baseline, *rect, colour);
      pen += g.advance;
    }
    top += font->lineHeight;
    if (top >= rect->bottom && top >= picture->info.height) break;
  }
  // The full height of the text, including lines the loop did not reach.
  return height;
}
