// The record behind a font handle (platform code only).
#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>
#include "platform/common/plt_font_host.h"

constexpr size_t kPltGlyphCacheSize = 4096;

struct PltGlyph {
  int advance = 0;          // whole pixels
  int left = 0, top = 0;    // ink origin from the pen on the baseline
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;  // 0..255 per pixel, width x height
};

struct PltFontFace {
  PltFontMatch match;
  void* face;  // FT_Face, opened at its first use
  bool tried;
};

struct PltFontRec {
  int pixels = 0;
  bool antialiased = true;
  bool embolden = false;
  int ascender = 0;
  int lineHeight = 0;
  std::vector<PltFontFace> faces;  // the match first, then its fallbacks
  std::unordered_map<uint32_t, PltGlyph> glyphs;
  std::mutex lock;  // held by a layout or drawing for its whole run
};

// The cached glyph of a character (rendered at its first use); the
// caller holds font->lock.
const PltGlyph& plt_Glyph(PltFontRec* font, uint32_t cp);
