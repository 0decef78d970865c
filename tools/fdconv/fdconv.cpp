// fdconv: makes ".fd" bitmap fonts from a TrueType or OpenType font.
//
//   fdconv FONT SIZE OUT          one font file of pixel size SIZE
//   fdconv -a FONT FACE OUTDIR    all seven sizes as OUTDIR/font%02d.fd%d
//
// FONT is a font file or a fontconfig pattern ("IPAGothic"). Glyphs are
// rendered anti-aliased from the outlines (embedded bitmaps are ignored),
// reduced to 16 coverage levels and stored two pixels a byte, the low nibble
// the left pixel. Every slot of a glyph range is written; a code that names
// no character in code page 932, or whose character the font lacks, keeps
// its empty slot. The private codes F040 to F047 get glyphs of their own:
//   F040 filled heart   F041 outline heart   F042 "!?"   F043 "!!"
//   F044 "??"           F045 "?!"            F046 eighth note (U+266A)
//   F047 black star (U+2605)
// The output depends only on the font and the size, so a second run gives
// the same bytes. The file is written to a temporary name and renamed.
#if !__has_include(<ft2build.h>)
// Built where FreeType (or fontconfig) is missing: the tool only says so.
#include <cstdio>
int main() {
  fprintf(stderr, "fdconv: built without FreeType; install libfreetype-dev and libfontconfig-dev\n");
  return 1;
}
#else
#include "game/script/msg_font.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct Cell {
  int w, h;               // pixels
  std::vector<uint8_t> v; // coverage 0..255, row-major
  uint8_t& at(int x, int y) { return v[(size_t)y * w + x]; }
};

struct Converter {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  int size = 0;
  int baseline = 0;
  long clippedInk = 0;    // coverage cut off at the cell's edge
  long shiftedGlyphs = 0; // glyphs moved or scaled to stay inside their cell
};

static uint32_t fd_CodePoint(uint32_t sjis, int half) {
  static iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == (iconv_t)-1) return 0;
  char in[2];
  size_t inLen;
  if (half) { in[0] = (char)sjis; inLen = 1; }
  else { in[0] = (char)(sjis >> 8); in[1] = (char)(sjis & 0xFF); inLen = 2; }
  char* ip = in;
  uint8_t out[8];
  char* op = reinterpret_cast<char*>(out);
  size_t outLen = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd, &ip, &inLen, &op, &outLen);
  if (r == (size_t)-1 || inLen != 0 || sizeof out - outLen != 4) return 0;
  uint32_t cp = out[0] | out[1] << 8 | out[2] << 16 | (uint32_t)out[3] << 24;
  if (cp >= 0xE000 && cp <= 0xF8FF) return 0;  // private use: nothing to take from the font
  return cp;
}

// Renders one character into the cell (or into a part of it: ox..ox+areaW).
static bool fd_RenderChar(Converter& c, uint32_t cp, Cell& cell, int ox, int areaW) {
  FT_UInt gi = FT_Get_Char_Index(c.face, cp);
  if (gi == 0) return false;
  if (FT_Load_Glyph(c.face, gi, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  FT_GlyphSlot g = c.face->glyph;
  int advance = (int)((g->advance.x + 32) >> 6);
  // A glyph too large for its cell (wide proportional letters, lines from
  // edge to edge) is rendered again scaled down until it fits.
  double scale = 1.0;
  for (int tries = 0; tries < 6 && ((int)g->bitmap.width > areaW || (int)g->bitmap.rows > cell.h); ++tries) {
    double sx = (double)areaW / g->bitmap.width, sy = (double)cell.h / g->bitmap.rows;
    scale *= (sx < sy ? sx : sy) * (tries ? 0.95 : 1.0);
    FT_Matrix m = {(FT_Fixed)(scale * 65536), 0, 0, (FT_Fixed)(scale * 65536)};
    FT_Set_Transform(c.face, &m, nullptr);
    FT_Error err = FT_Load_Glyph(c.face, gi, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
    FT_Set_Transform(c.face, nullptr, nullptr);
    if (err != 0) return false;
    g = c.face->glyph;
  }
  if (scale != 1.0) {
    advance = (int)(advance * scale + 0.5);
    c.shiftedGlyphs++;
  }
  const FT_Bitmap& bm = g->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.rows == 0 || bm.width == 0) return true;
  // Full-width glyphs keep their place in the em box (punctuation stays in
  // its corner); narrower half-width glyphs are centred in their cell.
  int x0 = ox + g->bitmap_left;
  if (areaW < c.size && advance < areaW) x0 += (areaW - advance) / 2;
  int y0 = c.baseline - g->bitmap_top;
  int bw = (int)bm.width, bh = (int)bm.rows;
  // Keep the ink inside the cell: move it back when it sticks out.
  int nx = x0, ny = y0;
  if (nx + bw > ox + areaW) nx = ox + areaW - bw;
  if (nx < ox) nx = ox;
  if (ny + bh > cell.h) ny = cell.h - bh;
  if (ny < 0) ny = 0;
  if ((nx != x0 || ny != y0) && scale == 1.0) c.shiftedGlyphs++;
  for (int y = 0; y < bh; ++y) {
    const uint8_t* row = bm.buffer + (ptrdiff_t)y * bm.pitch;
    for (int x = 0; x < bw; ++x) {
      int px = nx + x, py = ny + y;
      if (px < ox || px >= ox + areaW || py < 0 || py >= cell.h) {
        c.clippedInk += row[x];
        continue;
      }
      int v = cell.at(px, py) + row[x];
      cell.at(px, py) = (uint8_t)(v > 255 ? 255 : v);
    }
  }
  return true;
}

// Heart: (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, sampled 4 x 4 per pixel.
static bool fd_InHeart(double x, double y) {
  double a = x * x + y * y - 1.0;
  return a * a * a - x * x * y * y * y <= 0.0;
}

static void fd_DrawHeart(Cell& cell, bool outline) {
  const int n = 4;
  double scale = 2.7 / cell.w;  // the heart spans about -1.2..1.2 across
  double cx = cell.w / 2.0, cy = cell.h * 0.45;
  double inner = 0.62;          // the inner cut of the outline heart
  for (int py = 0; py < cell.h; ++py)
    for (int px = 0; px < cell.w; ++px) {
      int hits = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          double x = (px + (sx + 0.5) / n - cx) * scale;
          double y = (cy - (py + (sy + 0.5) / n)) * scale;
          bool in = fd_InHeart(x, y);
          if (in && outline && fd_InHeart(x / inner, (y + 0.12) / inner)) in = false;
          hits += in;
        }
      cell.at(px, py) = (uint8_t)(hits * 255 / (n * n));
    }
}

static void fd_DrawPrivate(Converter& c, uint32_t code, Cell& cell) {
  int half = cell.w / 2;
  switch (code) {
    case 0xF040: fd_DrawHeart(cell, false); break;
    case 0xF041: fd_DrawHeart(cell, true); break;
    case 0xF042: fd_RenderChar(c, '!', cell, 0, half); fd_RenderChar(c, '?', cell, half, half); break;
    case 0xF043: fd_RenderChar(c, '!', cell, 0, half); fd_RenderChar(c, '!', cell, half, half); break;
    case 0xF044: fd_RenderChar(c, '?', cell, 0, half); fd_RenderChar(c, '?', cell, half, half); break;
    case 0xF045: fd_RenderChar(c, '?', cell, 0, half); fd_RenderChar(c, '!', cell, half, half); break;
    case 0xF046: fd_RenderChar(c, 0x266A, cell, 0, cell.w); break;
    case 0xF047: fd_RenderChar(c, 0x2605, cell, 0, cell.w); break;
    default: break;
  }
}

// Packs a cell into 4-bit coverage, two pixels a byte, low nibble left.
static void fd_Pack(const Cell& cell, uint8_t* out) {
  for (int y = 0; y < cell.h; ++y)
    for (int x = 0; x < cell.w; x += 2) {
      int a = (cell.v[(size_t)y * cell.w + x] * 15 + 127) / 255;
      int b = (cell.v[(size_t)y * cell.w + x + 1] * 15 + 127) / 255;
      *out++ = (uint8_t)(a | b << 4);
    }
}

static bool fd_Convert(Converter& c, int size, std::vector<uint8_t>& file) {
  c.size = size;
  if (FT_Set_Pixel_Sizes(c.face, (FT_UInt)size, (FT_UInt)size) != 0) return false;
  double em = c.face->units_per_EM ? c.face->units_per_EM : 1000;
  double asc = c.face->ascender, desc = c.face->descender;
  double span = asc - desc > em ? asc - desc : em;
  c.baseline = (int)std::lround(size * asc / span);
  file.assign(MSG_FontFileSize(size), 0);
  const uint32_t fullBytes = (uint32_t)(size * size / 2), halfBytes = (uint32_t)(size * size / 4);
  const uint32_t halfBase = MSG_FULL_GLYPHS * fullBytes;
  for (uint32_t code = 0x8140; code <= 0xFCFC; ++code) {
    int g = MSG_GlyphIndex(code, 0);
    if (g < 0 || g >= MSG_FULL_GLYPHS) continue;
    Cell cell{size, size, std::vector<uint8_t>((size_t)size * size, 0)};
    if (code >= 0xF040 && code <= 0xF047) fd_DrawPrivate(c, code, cell);
    else if (uint32_t cp = fd_CodePoint(code, 0)) fd_RenderChar(c, cp, cell, 0, size);
    fd_Pack(cell, &file[(size_t)g * fullBytes]);
  }
  for (uint32_t code = 0x21; code <= 0xDF; ++code) {
    int g = MSG_GlyphIndex(code, 1);
    if (g < 0 || g >= MSG_HALF_GLYPHS) continue;
    Cell cell{size / 2, size, std::vector<uint8_t>((size_t)size * size / 2, 0)};
    if (uint32_t cp = fd_CodePoint(code, 1)) fd_RenderChar(c, cp, cell, 0, size / 2);
    fd_Pack(cell, &file[halfBase + (size_t)g * halfBytes]);
  }
  return true;
}

static bool fd_WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
  std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) { fprintf(stderr, "fdconv: cannot create %s: %s\n", tmp.c_str(), strerror(errno)); return false; }
  bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "fdconv: cannot write %s\n", path.c_str());
    remove(tmp.c_str());
    return false;
  }
  return true;
}

// Family names compared without blanks and case.
static bool fd_SameName(const char* a, const char* b) {
  for (;;) {
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    if (!*a || !*b) return !*a && !*b;
    char x = (char)(*a >= 'A' && *a <= 'Z' ? *a + 32 : *a), y = (char)(*b >= 'A' && *b <= 'Z' ? *b + 32 : *b);
    if (x != y) return false;
    ++a;
    ++b;
  }
}

// A font file name as given, or the file fontconfig finds for a pattern.
static std::string fd_ResolveFont(const char* name) {
  struct stat st;
  if (stat(name, &st) == 0) return name;
  std::string found;
  if (strchr(name, '/')) return found;  // a path that does not exist
  if (!FcInit()) return found;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name));
  if (!pat) return found;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  // fontconfig always finds some font; take it only when one of its family
  // names is the one asked for.
  FcChar8* file = nullptr;
  bool same = false;
  FcChar8* want = nullptr;
  if (match && FcPatternGetString(pat, FC_FAMILY, 0, &want) == FcResultMatch) {
    FcChar8* fam = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
      if (fd_SameName(reinterpret_cast<char*>(fam), reinterpret_cast<char*>(want))) same = true;
  }
  if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found = reinterpret_cast<char*>(file);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pat);
  FcFini();
  return found;
}

static int fd_Usage() {
  fprintf(stderr,
          "usage: fdconv FONT SIZE OUT\n"
          "       fdconv -a FONT FACE OUTDIR   (sizes 8 12 16 20 24 32 40 as font%%02d.fd%%d)\n");
  return 2;
}

int main(int argc, char** argv) {
  bool all = argc == 5 && strcmp(argv[1], "-a") == 0;
  if (!all && argc != 4) return fd_Usage();
  const char* fontArg = all ? argv[2] : argv[1];
  std::string fontPath = fd_ResolveFont(fontArg);
  if (fontPath.empty()) { fprintf(stderr, "fdconv: no font found for %s\n", fontArg); return 1; }
  Converter c;
  if (FT_Init_FreeType(&c.lib) != 0) { fprintf(stderr, "fdconv: FreeType did not start\n"); return 1; }
  if (FT_New_Face(c.lib, fontPath.c_str(), 0, &c.face) != 0) {
    fprintf(stderr, "fdconv: cannot open font %s\n", fontPath.c_str());
    FT_Done_FreeType(c.lib);
    return 1;
  }
  std::vector<std::pair<int, std::string>> jobs;
  if (all) {
    char* end = nullptr;
    long face = strtol(argv[3], &end, 10);
    if (*end || face < 0 || face > 9) return fd_Usage();
    for (int s : g_FontSizeTable) {
      char name[32];
      snprintf(name, sizeof name, "font%02d.fd%ld", s, face);
      jobs.emplace_back(s, std::string(argv[4]) + "/" + name);
    }
  } else {
    char* end = nullptr;
    long s = strtol(argv[2], &end, 10);
    if (*end || MSG_FontSlot((int)s) < 0) {
      fprintf(stderr, "fdconv: size must be one of 8 12 16 20 24 32 40\n");
      return 2;
    }
    jobs.emplace_back((int)s, argv[3]);
  }
  int rc = 0;
  for (auto& [s, path] : jobs) {
    std::vector<uint8_t> file;
    c.clippedInk = c.shiftedGlyphs = 0;
    if (!fd_Convert(c, s, file) || !fd_WriteFile(path, file)) { rc = 1; break; }
    printf("%s: size %d, %zu bytes, %ld glyphs moved or scaled into their cell, %ld coverage clipped\n", path.c_str(), s,
           file.size(), c.shiftedGlyphs, c.clippedInk);
  }
  FT_Done_Face(c.face);
  FT_Done_FreeType(c.lib);
  return rc;
}
#endif
