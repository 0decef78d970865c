// Font files: loading and freeing by size mask, and drawing characters and
// Shift-JIS strings through the glyph blitters.
#include "game/script/msg_font.h"
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Keeps up to seven font files in memory, one slot per size, and draws text from them. Loading and
// freeing pick slots by bit mask, bit i standing for g_FontSizeTable[i]. MSG_DrawString splits the
// text into codes and passes each to MSG_DrawChar, which finds the glyph in its slot, doubles it
// for the large sizes and hands it to the blitter of the target's depth. A size must be loaded
// before it can be drawn.
uint8_t* g_FontGlyphs[MSG_FONT_SIZES];
uint32_t g_FontBytes[MSG_FONT_SIZES];
const char* g_FontDir = "fnt";

// Only the pointer is stored, so the string must outlive every later load.
void MSG_SetFontFolder(const char* name) { g_FontDir = name; }

void MSG_FreeFonts(int mask) {
  for (int i = 0; i < MSG_FONT_SIZES; ++i) {
    if (!(mask & (1 << i))) continue;
    free(g_FontGlyphs[i]);
    g_FontGlyphs[i] = nullptr;
    g_FontBytes[i] = 0;
  }
}

void MSG_FreeAllFonts() { MSG_FreeFonts((1 << MSG_FONT_SIZES) - 1); }

void MSG_LoadFonts(int mask, int face) {
  // Freeing first means a size whose file fails to load ends up empty, not with its old face.
  MSG_FreeFonts(mask);
  for (int i = 0; i < MSG_FONT_SIZES; ++i) {
    if (!(mask & (1 << i))) continue;
    char name[32];
    snprintf(name, sizeof name, "font%02d.fd%d", g_FontSizeTable[i], face);
    uint8_t* data = nullptr;
    uint32_t n = FIL_LoadFile(g_FontDir, name, &data);
    if (n == 0) {
      free(data);
      continue;
    }
    // A short file keeps the glyphs it holds; the ones past its end draw
    // nothing (every glyph read is bounded by the file size).
    uint32_t want = MSG_FontFileSize(g_FontSizeTable[i]);
    if (n < want) DBG_Log(SJ("フォントファイルが短すぎます[%s](%u/%u)\n"), name, n, want);
    g_FontGlyphs[i] = data;
    g_FontBytes[i] = n;
  }
}

void MSG_InitFonts(int mask, int face) {
  // Unlike MSG_LoadFonts alone, this also drops the sizes outside the mask.
  MSG_FreeAllFonts();
  MSG_LoadFonts(mask, face);
}

void MSG_ReloadFonts(int face) {
  // The mask is gathered before loading, because MSG_LoadFonts empties those slots.
  int mask = 0;
  for (int i = 0; i < MSG_FONT_SIZES; ++i)
    if (g_FontGlyphs[i]) mask |= 1 << i;
  if (mask) MSG_LoadFonts(mask, face);
}

// The double sizes draw the glyphs of the half size with every pixel
// doubled in both directions.
static void msg_DoubleGlyph(const uint8_t* src, int half, int halfWidth, uint8_t* dst) {
  int srcW = halfWidth ? half / 2 : half;  // pixels
  // Two pixels share a byte, so a doubled row takes as many bytes as the source row has pixels.
  int srcRow = srcW / 2, dstRow = srcW;    // bytes
  for (int y = 0; y < half; ++y) {
    const uint8_t* s = src + y * srcRow;
    uint8_t* d0 = dst + (2 * y) * dstRow;
    for (int b = 0; b < srcRow; ++b) {
      uint8_t lo = s[b] & 15, hi = s[b] >> 4;
      // Each nibble fills a whole byte, left pixel first: 0xA3 becomes 0x33, 0xAA.
      d0[2 * b] = (uint8_t)(lo | lo << 4);
      d0[2 * b + 1] = (uint8_t)(hi | hi << 4);
    }
    memcpy(d0 + dstRow, d0, (size_t)dstRow);
  }
}

typedef void (*GlyphBlit)(void*, int, int, const uint8_t*, int, const ClipArea*, int, int, int, int, int, int);

int MSG_DrawChar(void* target, int bpp, int x, int y, uint32_t code, int size, const ClipArea* clip, int red,
                 int green, int blue, int alpha, int shadow, int halfWidth) {
  int dataSize = size == 48 || size == 64 || size == 80 ? size / 2 : size;
  int slot = MSG_FontSlot(dataSize);
  if (slot < 0) {
    DBG_Log(SJ("フォントサイズの指定が間違っています[%d]"), size);
    return 0;
  }
  if (!g_FontGlyphs[slot]) {
    DBG_Log(SJ("そのサイズのフォントは読みこまれていません[%d]"), size);
    return 0;
  }
  int g = MSG_GlyphIndex(code, halfWidth);
  if (g < 0) {
    DBG_Log(SJ("描画できない文字が含まれています。"));
    return 0;
  }
  // A blank's index equals its section's glyph count, so it must leave before the offset is
  // computed; the full-width one would land on the first half-width glyph.
  if (g == (halfWidth ? MSG_HALF_GLYPHS : MSG_FULL_GLYPHS)) return 1;  // the blanks
  uint32_t s2 = (uint32_t)(dataSize * dataSize);
  uint32_t bytes = halfWidth ? s2 / 4 : s2 / 2;
  // Half-width glyphs follow the whole full-width section. At size 24 a full glyph takes 288 bytes
  // and a half one 144, so half glyph 2 starts at 7023 * 288 + 288.
  uint32_t offset = (halfWidth ? MSG_FULL_GLYPHS * (s2 / 2) : 0) + (uint32_t)g * bytes;
  if (offset + bytes > g_FontBytes[slot]) return 1;  // past the end of a short file
  const uint8_t* glyph = g_FontGlyphs[slot] + offset;
  // Sized for the largest case, a full-width glyph at 80: 80 rows of 40 bytes.
  uint8_t doubled[80 * 80 / 2];
  if (dataSize != size) {
    msg_DoubleGlyph(glyph, dataSize, halfWidth, doubled);
    glyph = doubled;
  }
  GlyphBlit blit = bpp == 24 ? MSG_DrawGlyph24 : bpp == 32 ? MSG_DrawGlyph32 : bpp == 16 ? MSG_DrawGlyph16 : nullptr;
  if (!blit) return 1;
  // The shadow goes first so that the character's own pass lies over it.
  if (shadow != 0) blit(target, x + shadow, y + shadow, glyph, size, clip, red, green, blue, alpha, 1, halfWidth);
  blit(target, x, y, glyph, size, clip, red, green, blue, alpha, 0, halfWidth);
  return 1;
}

void MSG_DrawString(void* target, int bpp, int x, int y, int charGap, int lineGap, const char* text, int size,
                    const ClipArea* clip, int red, int green, int blue, int alpha, int shadow) {
  if (!target || !text) return;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  int startX = x;
  while (*p) {
    uint8_t b = *p;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEA) || b == 0xF0) {
      // A lead byte before the terminator pairs with it: no glyph, one byte.
      if (MSG_DrawChar(target, bpp, x, y, (uint32_t)b << 8 | p[1], size, clip, red, green, blue, alpha, shadow, 0)) {
        // Both bytes are consumed only on success; otherwise the trail byte is read again as a
        // character of its own.
        p += 2;
        x += size + charGap;
      } else {
        p += 1;
      }
    } else if ((b >= 0x21 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) {
      p += 1;
      if (MSG_DrawChar(target, bpp, x, y, b, size, clip, red, green, blue, alpha, shadow, 1)) x += size / 2 + charGap;
    } else if (b == 10) {
      x = startX;
      // A line feed moves down by glyph height plus gap: size 24 with lineGap 4 gives 28.
      y += lineGap + size;
      p += 1;
    } else {
      p += 1;
    }
  }
}
