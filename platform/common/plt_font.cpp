// Fonts of the text service: a FreeType face with fontconfig's fallback
// files for characters it lacks, and a cache of rendered glyphs per font.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <memory>
#include <mutex>
#include <unordered_map>
#include "platform/common/plt_font_rec.h"

namespace {
// Turns a requested family, height and weight into a font record, then renders its characters on
// demand into that record's glyph cache. Creation opens only the matched face; a glyph lookup
// walks the face list and opens fallbacks as characters need them. Opening and closing faces share
// one process-wide lock, because they change the common FreeType library, while the cache relies
// on the caller holding the font's own lock.
std::mutex& plt_FtLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}

// One FreeType library for the process, never freed.
FT_Library plt_Ft() {
  // A failed start is remembered as null, so every later open fails without trying again.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

FT_Face plt_OpenFace(const PltFontMatch& m, int pixels) {
  FT_Library lib = plt_Ft();
  FT_Face face = nullptr;
  if (!lib) return nullptr;
  std::lock_guard<std::mutex> lock(plt_FtLock());
  if (FT_New_Face(lib, m.file.c_str(), m.index, &face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, (FT_UInt)pixels) != 0) {
    // A bitmap-only face: its first strike.
    if (face->num_fixed_sizes <= 0 || FT_Select_Size(face, 0) != 0) {
      FT_Done_Face(face);
      return nullptr;
    }
  }
  return face;
}
}  // namespace

PltFont PLT_CreateFont(const char* face, int height, int weight, bool antialiased) {
  const bool bold = weight >= 700;
  int pixels = height < 0 ? -height : height;
  // The sign of the height is dropped, so -20 and 20 both give 20 pixels; zero becomes 16.
  if (pixels == 0) pixels = 16;
  if (pixels > 512) pixels = 512;
  const char* names[] = {face, "WenQuanYi Micro Hei", "sans-serif"};
  PltFontMatch match;
  std::vector<PltFontMatch> fallbacks;
  bool found = false;
  // The first two names count only when fontconfig really has that family; the third accepts
  // whatever font it returns. A null or empty requested name goes straight to the second.
  for (int i = 0; i < 3 && !found; ++i) {
    if (!names[i] || !names[i][0]) continue;
    found = plt_MatchFamily(names[i], bold, i == 2, &match, &fallbacks);
  }
  if (!found) return nullptr;
  FT_Face ft = plt_OpenFace(match, pixels);
  if (!ft) return nullptr;
  PltFontRec* f = new PltFontRec;
  f->pixels = pixels;
  f->antialiased = antialiased;
  // Boldness is synthesised when fontconfig asks for it, or when bold was wanted but the opened
  // face is not bold itself.
  f->embolden = bold && (match.embolden || !(ft->style_flags & FT_STYLE_FLAG_BOLD));
  f->faces.push_back(PltFontFace{match, ft, true});
  // Fallbacks are recorded unopened; plt_FaceFor opens each one the first time a character gets
  // that far down the list.
  for (const PltFontMatch& m : fallbacks) f->faces.push_back(PltFontFace{m, nullptr, false});
  // FreeType metrics are in 1/64 pixel, hence the shift by 6.
  f->ascender = (int)(ft->size->metrics.ascender >> 6);
  f->lineHeight = (int)((ft->size->metrics.ascender - ft->size->metrics.descender) >> 6);
  if (f->lineHeight <= 0) f->lineHeight = pixels;
  return f;
}

// Closes every face that was opened and frees the record. The font's own lock is not taken, so no
// layout or drawing may still be using the font.
void PLT_DeleteFont(PltFont font) {
  if (!font) return;
  std::lock_guard<std::mutex> lock(plt_FtLock());
  for (PltFontFace& face : font->faces)
    if (face.face) FT_Done_Face((FT_Face)face.face);
  delete font;
}

std::string PLT_FontFile(PltFont font) { return font ? font->faces[0].match.file : std::string(); }

int PLT_FontLineHeight(PltFont font) { return font ? font->lineHeight : 0; }

// The face that has the character: the font's own, else the first
// fallback that has it, else the font's own (its missing-glyph box).
static FT_Face plt_FaceFor(PltFontRec* font, uint32_t cp, FT_UInt* index) {
  for (PltFontFace& f : font->faces) {
    if (!f.tried) {
      // Set before the open, so a file that fails is not opened again for every later character.
      f.tried = true;
      f.face = plt_OpenFace(f.match, font->pixels);
    }
    if (!f.face) continue;
    FT_UInt gi = FT_Get_Char_Index((FT_Face)f.face, cp);
    if (gi) {
      *index = gi;
      return (FT_Face)f.face;
    }
  }
  *index = 0;
  return (FT_Face)font->faces[0].face;
}

// Returns a reference into the cache, good only until a later call empties it: use one glyph
// before asking for the next.
const PltGlyph& plt_Glyph(PltFontRec* font, uint32_t cp) {
  auto it = font->glyphs.find(cp);
  if (it != font->glyphs.end()) return it->second;
  // A text of many different characters may not grow the cache for ever.
  if (font->glyphs.size() >= kPltGlyphCacheSize) font->glyphs.clear();
  PltGlyph g;
  FT_UInt index = 0;
  FT_Face face = plt_FaceFor(font, cp, &index);
  FT_Int32 load = FT_LOAD_DEFAULT | (font->antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
  if (face && FT_Load_Glyph(face, index, load) == 0) {
    FT_GlyphSlot slot = face->glyph;
    // Must come before the advance is read and the glyph rendered, since emboldening changes both
    // the outline and the advance.
    if (font->embolden) FT_GlyphSlot_Embolden(slot);
    // Rounds 1/64 pixels to the nearest whole one: 480 (7.5 pixels) gives (480 + 32) >> 6 = 8.
    g.advance = (int)((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, font->antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = (int)bm.width;
      g.height = (int)bm.rows;
      g.coverage.resize((size_t)g.width * (size_t)g.height);
      for (int y = 0; y < g.height; ++y) {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const uint8_t* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
          uint8_t c = 0;
          // One bit per pixel, highest bit first: x = 10 tests 0x20 in byte 1.
          if (bm.pixel_mode == FT_PIXEL_MODE_MONO) c = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
          else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) c = bm.num_grays == 256 ? row[x] : (uint8_t)(row[x] * 255 / (bm.num_grays - 1));
          g.coverage[(size_t)y * g.width + x] = c;
        }
      }
    }
  }
  // A glyph that failed to load is cached too, with no advance and no ink, so the failure is not
  // repeated at each use.
  return font->glyphs.emplace(cp, std::move(g)).first->second;
}
