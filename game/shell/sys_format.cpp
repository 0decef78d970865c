// The diagnostics' formatter, in the manner of the original platform's
// wvsprintf: %[-][#][0][width][.precision][h|l]type with the types c, d,
// i, u, x, X, p, s and %%. There are no floating-point directives and none
// that write through a pointer; an unknown type is copied as it is.
#include "game/shell/sys_format.h"
#include <cstdint>
#include <cstring>

namespace {

// Bounded output cursor through which SYS_FormatV sends its characters. Once left reaches 0, put
// drops the rest silently, so n counts the characters stored, not those a larger buffer would have
// received.
struct Out {
  char* p;
  size_t left;  // room for characters, the terminator not counted
  int n;
  void put(char c) {
    if (left == 0) return;
    *p++ = c;
    --left;
    ++n;
  }
  void pad(char c, int count) {
    while (count-- > 0) put(c);
  }
};

// Digits of v in the base, least significant first; returns the count.
int fmt_Digits(char* buf, uint32_t v, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  int n = 0;
  // Runs at least once, so 0 yields the single digit "0".
  do {
    buf[n++] = digits[v % base];
    v /= base;
  } while (v);
  return n;
}

}  // namespace

// Returns the number of characters stored, without the terminator. A null or zero-sized buffer is
// left untouched and gives 0; a null format gives an empty string.
int SYS_FormatV(char* out, size_t capacity, const char* format, va_list args) {
  if (!out || capacity == 0) return 0;
  if (capacity > SYS_FORMAT_BUFFER) capacity = SYS_FORMAT_BUFFER;
  // One byte is held back, so the terminator fits even after truncation.
  Out o{out, capacity - 1, 0};
  const char* f = format ? format : "";
  while (*f) {
    if (*f != '%') {
      o.put(*f++);
      continue;
    }
    ++f;
    bool left = false, alt = false, zero = false;
    // Flags may come in any order. A leading zero is taken here, so "%05d" gives the zero flag and
    // width 5.
    for (;; ++f) {
      if (*f == '-') left = true;
      else if (*f == '#') alt = true;
      else if (*f == '0') zero = true;
      else break;
    }
    int width = 0;
    while (*f >= '0' && *f <= '9') {
      // Further digits are consumed but no longer added once the value reaches 4096, which keeps a
      // long digit run from overflowing the int.
      if (width < 4096) width = width * 10 + (*f - '0');
      ++f;
    }
    int precision = -1;
    if (*f == '.') {
      ++f;
      precision = 0;
      while (*f >= '0' && *f <= '9') {
        if (precision < 4096) precision = precision * 10 + (*f - '0');
        ++f;
      }
    }
    // The size letter changes nothing: integers are read as 32 bits either way.
    if (*f == 'h' || *f == 'l') ++f;
    char type = *f;
    // A format that ends inside a directive stops here and prints nothing for it.
    if (!type) break;
    ++f;
    char buf[40];
    const char* body = buf;
    int len = 0;
    const char* prefix = "";
    bool numeric = true;
    switch (type) {
      case 'd':
      case 'i': {
        int32_t v = va_arg(args, int32_t);
        // Negated as unsigned, because -2147483648 has no positive int32_t counterpart.
        uint32_t mag = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
        char rev[16];
        int k = fmt_Digits(rev, mag, 10, false);
        for (int i = 0; i < k; ++i) buf[i] = rev[k - 1 - i];
        len = k;
        if (v < 0) prefix = "-";
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'p': {
        uint32_t v;
        if (type == 'p') v = (uint32_t)(uintptr_t)va_arg(args, void*);
        else v = va_arg(args, uint32_t);
        unsigned base = type == 'u' ? 10 : 16;
        char rev[16];
        int k = fmt_Digits(rev, v, base, type == 'X');
        // Zeros go on the most significant end of the reversed digits: 0x1A2B prints as 00001a2b.
        // Only the low 32 bits of the pointer are shown.
        if (type == 'p') {
          while (k < 8) rev[k++] = '0';
        }
        for (int i = 0; i < k; ++i) buf[i] = rev[k - 1 - i];
        len = k;
        if (alt && type == 'x' && v) prefix = "0x";
        if (alt && type == 'X' && v) prefix = "0X";
        break;
      }
      case 'c':
        buf[0] = (char)va_arg(args, int);
        len = 1;
        numeric = false;
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        if (!s) s = "(null)";
        body = s;
        // With a precision, at most that many bytes are examined, so the string need not be
        // terminated within them.
        len = (int)(precision >= 0 ? strnlen(s, (size_t)precision) : strlen(s));
        numeric = false;
        break;
      }
      default:  // "%%" and any unknown type: the character itself
        buf[0] = type;
        len = 1;
        numeric = false;
        break;
    }
    // For -5 under "%8.3d", digitsPad is 2, total 1 + 2 + 1 = 4 and fill 4, giving four spaces and
    // "-005".
    int digitsPad = (numeric && precision > len) ? precision - len : 0;
    int total = (int)strlen(prefix) + digitsPad + len;
    int fill = width > total ? width - total : 0;
    if (!left && !(zero && numeric)) o.pad(' ', fill);
    for (const char* q = prefix; *q; ++q) o.put(*q);
    // Zero fill comes after the sign or prefix: -42 under "%06d" becomes "-00042". With '-' set,
    // the fill is spaces on the right instead.
    if (!left && zero && numeric) o.pad('0', fill);
    o.pad('0', digitsPad);
    for (int i = 0; i < len; ++i) o.put(body[i]);
    if (left) o.pad(' ', fill);
  }
  *o.p = '\0';
  return o.n;
}

int SYS_Format(char* out, size_t capacity, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int n = SYS_FormatV(out, capacity, format, ap);
  va_end(ap);
  return n;
}
