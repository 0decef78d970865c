// Packed bit fields, number parsing, the lower-casing copy, clamp and the
// triangle wave.
#include "game/shell/sys_util.h"

// These widths divide 8, so a field lies within one byte and the getter and setter need to touch
// only that byte.
static bool sys_FieldWidthOk(int width) { return width == 1 || width == 2 || width == 4; }

// Width 2, index 5 starts at bit 10: byte 1, shifted right by 2, masked with 3. The array's length
// is not known here, so the caller keeps index within it.
uint32_t SYS_GetPackedBits(const uint8_t* array, int width, int index) {
  if (!sys_FieldWidthOk(width) || index < 0) return 0;
  uint32_t pos = (uint32_t)index * (uint32_t)width;
  uint32_t mask = (1u << width) - 1u;
  return (uint32_t)(array[pos / 8] >> (pos % 8)) & mask;
}

int SYS_SetPackedBits(uint8_t* array, int width, int index, uint32_t value) {
  if (!sys_FieldWidthOk(width) || index < 0) return 0;
  uint32_t pos = (uint32_t)index * (uint32_t)width;
  uint32_t mask = (1u << width) - 1u;
  uint8_t& b = array[pos / 8];
  // Clears the field, then puts in the masked value: with width 2 and index 5, storing 2 into 0xF0
  // gives 0xF8.
  b = (uint8_t)((b & ~(mask << (pos % 8))) | ((value & mask) << (pos % 8)));
  return 1;
}

int32_t SYS_ParseInt(const char* text) {
  if (!text || !*text) return 0;
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
  }
  if (!*text) return 0;
  uint32_t value = 0;  // wraps like 32-bit arithmetic, no overflow test
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return 0;
    value = value * 10u + (uint32_t)(*text - '0');
  }
  // Negating as unsigned lets "-2147483648" come out as the lowest int32_t without signed
  // overflow.
  return (int32_t)(negative ? 0u - value : value);
}

int32_t SYS_ParseHex(const char* text) {
  if (!text || !*text) return 0;
  uint32_t value = 0;
  // The text is taken up to 255 characters, like the copy it is read from.
  for (int i = 0; text[i] && i < 255; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = (uint32_t)(c - '0');
    else if (c >= 'a' && c <= 'f') digit = (uint32_t)(c - 'a' + 10);
    else return 0;
    // Beyond eight digits the top ones are shifted out, and "FFFFFFFF" returns -1.
    value = value * 16u + digit;
  }
  return (int32_t)value;
}

static bool sys_IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void SYS_ToLowerCopy(char* dst, const char* src) {
  for (;;) {
    unsigned char c = (unsigned char)*src++;
    // A trail byte can have the value of a capital letter, so folding it would change the
    // character. A lead byte right before the terminator is copied alone, so the loop still sees
    // the end.
    if (sys_IsSjisLead(c) && *src) {
      *dst++ = (char)c;
      *dst++ = *src++;  // the trail byte stays as it is
      continue;
    }
    *dst++ = (char)((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    if (!c) return;
  }
}

// The order of b and c does not matter: they are sorted as limits and a is held between them, so
// (0, 700, 640) gives 640.
int32_t SYS_Clamp(int32_t a, int32_t b, int32_t c) {
  if (b < c) {
    int32_t m = a > b ? a : b;
    return m < c ? m : c;
  }
  int32_t m = a > c ? a : c;
  return m < b ? m : b;
}

int32_t SYS_PingPong(int32_t t, int32_t n) {
  if (n <= 0) return 0;
  // 64 bits, because 2n overflows 32 bits for a large n. With n = 10, t = 13 gives 7, while t = -3
  // stays -3.
  int64_t period = 2 * (int64_t)n;
  int64_t r = (int64_t)t % period;
  return (int32_t)(r < n ? r : period - r);
}

void SYS_Nop(...) {}
