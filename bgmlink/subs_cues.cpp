// The cue file's lines, parsed from bytes.
#include "bgmlink/subs.h"

namespace Track24Subtitles {
namespace {

// A number as 32-bit strtoul reads it in base 10: leading blanks, an
// optional sign (minus negates modulo 2^32), digits up to the first other
// byte, 0 without digits, 4294967295 on overflow.
uint32_t ReadNumber(const uint8_t* p, const uint8_t* end) {
  while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  uint64_t v = 0;
  bool overflow = false;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (uint64_t)(*p - '0');
    // Capping after each digit keeps v small enough that the next step cannot overflow 64 bits,
    // however long the run of digits is.
    if (v > 0xFFFFFFFFull) {
      overflow = true;
      v = 0xFFFFFFFFull;
    }
  }
  if (overflow) return 0xFFFFFFFFu;
  uint32_t r = (uint32_t)v;
  // A minus sign wraps, so an end field of "-1" becomes 4294967295 and the cue stays up from its
  // start onwards.
  return negative ? (uint32_t)(0u - r) : r;
}

// The length of the valid UTF-8 sequence at p (0 when invalid) and its
// code point.
int Sequence(const uint8_t* p, const uint8_t* end, uint32_t* cp) {
  uint8_t c = p[0];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  int n;
  uint32_t v, min;
  // C0 and C1 could only begin overlong forms, so two-byte leads start at C2. min is the smallest
  // code point that needs n bytes.
  if (c >= 0xC2 && c <= 0xDF) n = 2, v = c & 0x1F, min = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, v = c & 0x0F, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, v = c & 0x07, min = 0x10000;
  else return 0;
  if (end - p < n) return 0;
  for (int k = 1; k < n; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (p[k] & 0x3F);
  }
  // Rejects overlong forms and surrogates, which have valid byte patterns: E0 80 80 decodes to 0,
  // below the 0x800 a three-byte form must reach.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return 0;
  *cp = v;
  return n;
}

}  // namespace

std::u16string Utf8ToWide(const char* bytes, int count) {
  std::u16string out;
  if (!bytes || count <= 0) return out;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes);
  const uint8_t* end = p + count;
  out.reserve((size_t)count);
  while (p < end) {
    uint32_t cp = 0;
    int n = Sequence(p, end, &cp);
    if (n == 0) {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so a valid character right after a broken lead survives: E2 41
      // gives U+FFFD and then "A".
      ++p;
      continue;
    }
    p += n;
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
      // lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back((char16_t)(0xD800 + (cp >> 10)));
      out.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back((char16_t)cp);
    }
  }
  return out;
}

std::vector<Cue> ParseCues(const uint8_t* bytes, size_t count) {
  std::vector<Cue> cues;
  if (!bytes) return cues;
  const uint8_t* p = bytes;
  const uint8_t* end = bytes + count;
  if (count >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) p += 3;
  std::string text;
  while (p < end) {
    const uint8_t* lineEnd = p;
    while (lineEnd < end && *lineEnd != '\n') ++lineEnd;
    const uint8_t* next = lineEnd < end ? lineEnd + 1 : end;
    if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
    const uint8_t* line = p;
    // Moved on before the checks below, so that a skipped line cannot stall the loop.
    p = next;
    if (lineEnd == line || line[0] == '#') continue;
    const uint8_t* tab1 = line;
    while (tab1 < lineEnd && *tab1 != '\t') ++tab1;
    if (tab1 == lineEnd) continue;
    const uint8_t* tab2 = tab1 + 1;
    while (tab2 < lineEnd && *tab2 != '\t') ++tab2;
    // Only the first two tabs separate fields; later ones belong to the text.
    if (tab2 == lineEnd) continue;
    const uint32_t start = ReadNumber(line, tab1);
    const uint32_t stop = ReadNumber(tab1 + 1, tab2);
    text.clear();
    for (const uint8_t* t = tab2 + 1; t < lineEnd; ++t) {
      // Backslash and n become a line break. A backslash before another byte, or at the end of the
      // line, is kept as it stands.
      if (*t == '\\' && t + 1 < lineEnd && t[1] == 'n') {
        text.push_back('\n');
        ++t;
      } else {
        text.push_back((char)*t);
      }
    }
    std::u16string wide = Utf8ToWide(text.data(), (int)text.size());
    if (wide.empty() || stop <= start) continue;
    cues.push_back(Cue{start, stop, std::move(wide)});
  }
  return cues;
}

}  // namespace Track24Subtitles
