// The pieces of the command-string parser: tokens, integers and times, and
// the replies cut to the caller's length.
#include <cstdio>
#include <cwctype>
#include "bgmlink/bgm_mci_string.h"

namespace {
// Cuts command text into tokens, turns number and time words into packed 32-bit values, and writes
// replies back as wide text. GetNextToken changes the buffer it is given and returns pointers into
// it, so the buffer must be writable and outlive the tokens. ParseMciInteger picks its reader by
// the presence of a colon; FormatTimeString unpacks the same byte order that the colon reader
// packs.
bool IsSpace(WCHAR c) { return iswspace((wint_t)c) != 0; }
bool IsDigit(WCHAR c) { return iswdigit((wint_t)c) != 0; }
}  // namespace

WCHAR* GetNextToken(WCHAR** cursor) {
  if (!cursor || !*cursor) return nullptr;
  WCHAR* p = *cursor;
  while (*p && IsSpace(*p)) ++p;
  if (!*p) {
    *cursor = p;
    return nullptr;
  }
  WCHAR* start = p;
  bool quoted = false;
  while (*p && (quoted || !IsSpace(*p))) {
    if (*p == u'"') quoted = !quoted;
    ++p;
  }
  // The follow-up position is taken before the terminator is written, because afterwards the end
  // of the string could not be told from a separator.
  WCHAR* next = *p ? p + 1 : p;
  *p = 0;
  const size_t length = (size_t)(p - start);
  if (length == 1 && start[0] == u'"') {
    // For the text "my disc" in quotes, the inner space does not end the token, and the result is
    // my disc. An unclosed quote runs to the end of the text and keeps its opening mark.
    start[0] = 0;
  } else if (length >= 2 && start[0] == u'"' && start[length - 1] == u'"') {
    start[length - 1] = 0;
    ++start;
  }
  *cursor = next;
  return start;
}

namespace {

// As the platform's wcstol in base 10 into a 32-bit long: saturated.
bool ParseDecimal(const WCHAR* text, uint32_t* value) {
  const WCHAR* p = text;
  while (*p && IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  const WCHAR* digits = p;
  int64_t v = 0;
  // Once v exceeds 2^31 further digits are consumed but not added, so v cannot overflow 64 bits.
  // For example 99999999999 stops at 9999999999 and is clamped to 2147483647; -1 becomes
  // 0xFFFFFFFF.
  for (; IsDigit(*p); ++p)
    if (v <= 0x80000000LL) v = v * 10 + (*p - u'0');
  if (p == digits) {
    // Nothing converted: the end is the text's start.
    *value = 0;
    return text[0] == 0;
  }
  if (negative) v = -v;
  if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
  if (v < -0x80000000LL) v = -0x80000000LL;
  *value = (uint32_t)(int32_t)v;
  return *p == 0;
}

bool ParseColonParts(const WCHAR* text, uint32_t* value) {
  uint32_t packed = 0;
  int parts = 0;
  const WCHAR* p = text;
  for (;;) {
    uint32_t part = 0;
    int digits = 0;
    for (; IsDigit(*p); ++p, ++digits) {
      part = part * 10 + (uint32_t)(*p - u'0');
      // Checking after each digit also keeps part from overflowing on a long run of digits.
      if (part > 255) return false;
    }
    if (digits == 0 || parts == 4) return false;
    // "3:2:1" packs as 3 + (2 << 8) + (1 << 16) = 66051.
    packed |= part << (8 * parts++);
    if (*p == u':') {
      if (!*++p) break;  // a trailing colon
      continue;
    }
    if (*p) return false;
    break;
  }
  *value = packed;
  return true;
}

}  // namespace

bool ParseMciInteger(const WCHAR* text, uint32_t* value) {
  if (!text || !value) return false;
  for (const WCHAR* p = text; *p; ++p)
    if (*p == u':') return ParseColonParts(text, value);
  return ParseDecimal(text, value);
}

void BGM_CopyReply(WCHAR* reply, uint32_t length, const WCHAR* text) {
  if (!reply || length == 0) return;
  uint32_t n = 0;
  if (text)
    for (; n + 1 < length && text[n]; ++n) reply[n] = text[n];
  reply[n] = 0;
}

// Each byte is widened through unsigned char, so values from 0x80 up are not sign-extended.
void BGM_CopyReplyA(WCHAR* reply, uint32_t length, const char* text) {
  if (!reply || length == 0) return;
  uint32_t n = 0;
  if (text)
    for (; n + 1 < length && text[n]; ++n) reply[n] = (WCHAR)(unsigned char)text[n];
  reply[n] = 0;
}

void FormatTimeString(uint32_t format, uint32_t value, WCHAR* reply, uint32_t length) {
  char text[48];
  // The lowest byte is printed first: 66051 in MSF gives "03:02:01".
  const unsigned b0 = value & 0xFF, b1 = value >> 8 & 0xFF, b2 = value >> 16 & 0xFF, b3 = value >> 24 & 0xFF;
  if (format == MCI_FORMAT_MSF)
    snprintf(text, sizeof text, "%02u:%02u:%02u", b0, b1, b2);
  else if (format == MCI_FORMAT_TMSF)
    snprintf(text, sizeof text, "%02u:%02u:%02u:%02u", b0, b1, b2, b3);
  else
    snprintf(text, sizeof text, "%u", value);
  BGM_CopyReplyA(reply, length, text);
}
