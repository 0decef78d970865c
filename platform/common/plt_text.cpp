/*
 * Converts text between UTF-8 and CP932 with iconv. Both public functions go through plt_Convert,
 * which puts a replacement where bytes will not convert; towards CP932 the text is fed one
 * character at a time.
 */
#include "platform/plt_text.h"
#include <cerrno>
#include <cstring>
#include <iconv.h>

static std::string plt_Convert(const char* to, const char* from, const char* text, size_t length,
                               const char* replacement) {
  std::string out;
  if (!text) return out;
  // A length of -1 means the text ends at its NUL.
  if (length == (size_t)-1) length = strlen(text);
  iconv_t cd = iconv_open(to, from);
  // Without a converter the text is returned unchanged.
  if (cd == (iconv_t)-1) return std::string(text, length);
  char* in = const_cast<char*>(text);
  size_t inLeft = length;
  char buf[512];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    // Kept before the error check, since iconv may convert part of the input and then fail.
    out.append(buf, (size_t)(o - buf));
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      // An invalid or incomplete sequence: replace one byte and go on.
      out += replacement;
      ++in;
      --inLeft;
      // Puts the converter back in its initial state.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

std::string PLT_Cp932FromUtf8(const char* utf8) {
  // A character without a CP932 form is skipped whole, not byte by byte.
  std::string out;
  if (!utf8) return out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    size_t n = *p < 0x80 ? 1 : (*p >> 5) == 6 ? 2 : (*p >> 4) == 14 ? 3 : (*p >> 3) == 30 ? 4 : 1;
    // Stops at the NUL, so a sequence cut short cannot carry p past the end.
    size_t avail = strnlen(reinterpret_cast<const char*>(p), n);
    std::string one = plt_Convert("CP932", "UTF-8", reinterpret_cast<const char*>(p), avail, "?");
    out += one.empty() ? std::string("?") : one;
    p += avail;
  }
  return out;
}

std::string PLT_Utf8FromCp932(const char* cp932, size_t length) {
  return plt_Convert("UTF-8", "CP932", cp932, length, "\xEF\xBF\xBD");
}
