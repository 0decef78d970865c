// The per-program key's name: the program path lower-cased unit by unit in
// UTF-16 (the simple Unicode mapping), hashed twice with 64-bit FNV-1a.
#include <clocale>
#include <cstdio>
#include <cwctype>
#include <vector>
#include "bgmlink/pref_loader.h"

namespace {

// Turns a program path into a fixed-length key name, the same for paths that differ only in letter
// case. The path is decoded to UTF-16, lower-cased, laid out as bytes and hashed, and that hash is
// hashed again for more digits. A change to any step gives other names, so keys already stored
// would not be found.
const uint64_t kStart = 0x14650FB0739D0383ull;
const uint64_t kPrime = 0x100000001B3ull;

// UTF-8 to UTF-16; each byte that starts no valid sequence is U+FFFD.
std::vector<char16_t> Utf16(const std::string& s) {
  std::vector<char16_t> out;
  const unsigned char* p = (const unsigned char*)s.data();
  size_t n = s.size(), i = 0;
  while (i < n) {
    uint32_t c = p[i], len = 0, min = 0;
    // The lead byte gives the length; min is the smallest value that needs it, so overlong forms
    // are refused below.
    if (c < 0x80) len = 1;
    else if ((c & 0xE0) == 0xC0) len = 2, c &= 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) len = 3, c &= 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) len = 4, c &= 0x07, min = 0x10000;
    bool ok = len > 0 && i + len <= n;
    for (uint32_t k = 1; ok && k < len; ++k) {
      ok = (p[i + k] & 0xC0) == 0x80;
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    ok = ok && c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid sequence right after a bad byte is still read.
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      c -= 0x10000;
      out.push_back((char16_t)(0xD800 + (c >> 10)));
      out.push_back((char16_t)(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back((char16_t)c);
    }
    i += len;
  }
  return out;
}

char16_t Lower(char16_t u) {
  if (u < 0x80) return u >= 'A' && u <= 'Z' ? (char16_t)(u + 32) : u;
  if (u >= 0xD800 && u <= 0xDFFF) return u;  // halves of a pair stay as they are
  // A locale of its own keeps the mapping independent of the one the program has set.
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
  if (!loc) return u;
  wint_t l = towlower_l((wint_t)u, loc);
  return l <= 0xFFFF ? (char16_t)l : u;
}

uint64_t Fnv(const uint8_t* b, size_t n) {
  uint64_t h = kStart;
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= kPrime;
  }
  return h;
}

}  // namespace

std::string PreferenceLoader::KeyNameForPath(const std::string& path) {
  std::vector<char16_t> u = Utf16(path);
  std::vector<uint8_t> bytes;
  bytes.reserve(u.size() * 2);
  for (char16_t c : u) {
    c = Lower(c);
    // Low byte first, whatever the machine's byte order.
    bytes.push_back((uint8_t)(c & 0xFF));
    bytes.push_back((uint8_t)(c >> 8));
  }
  const uint64_t h1 = Fnv(bytes.data(), bytes.size());
  uint8_t b1[8];
  for (int i = 0; i < 8; ++i) b1[i] = (uint8_t)(h1 >> (8 * i));
  const uint64_t h2 = Fnv(b1, 8);
  char name[40];
  // All 128 bits of both hashes appear as 32 hex digits; with four dashes and the final zero that
  // is 37 of the 40 bytes.
  snprintf(name, sizeof name, "%08X-%04X-%04X-%04X-%012llX", (unsigned)(h1 & 0xFFFFFFFFu),
           (unsigned)((h1 >> 32) & 0xFFFF), (unsigned)(h1 >> 48), (unsigned)(h2 & 0xFFFF),
           (unsigned long long)(h2 >> 16));
  return name;
}
