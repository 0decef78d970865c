// UTF-16 paths to host files.
#include "bgmlink/bgm_path.h"
#include <sys/stat.h>
#include "platform/plt_file.h"
#include "platform/plt_text.h"

// Writes one code point as one to four bytes without a range check; its caller passes at most
// 0x10FFFF. U+3042 takes the third branch: 0xE0 | 3, 0x80 | 1 and 0x80 | 2 give E3 81 82.
static void bgm_PutUtf8(std::string* out, uint32_t c) {
  if (c < 0x80) {
    out->push_back((char)c);
  } else if (c < 0x800) {
    out->push_back((char)(0xC0 | (c >> 6)));
    out->push_back((char)(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back((char)(0xE0 | (c >> 12)));
    out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
    out->push_back((char)(0x80 | (c & 0x3F)));
  } else {
    out->push_back((char)(0xF0 | (c >> 18)));
    out->push_back((char)(0x80 | ((c >> 12) & 0x3F)));
    out->push_back((char)(0x80 | ((c >> 6) & 0x3F)));
    out->push_back((char)(0x80 | (c & 0x3F)));
  }
}

std::string BGM_Utf8FromWide(const char16_t* wide) {
  std::string out;
  if (!wide) return out;
  for (size_t i = 0; wide[i]; ++i) {
    uint32_t c = wide[i];
    // Reading wide[i + 1] stays in bounds: wide[i] is not the terminator, and a terminator after
    // it fails the range test.
    if (c >= 0xD800 && c <= 0xDBFF && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    bgm_PutUtf8(&out, c);
  }
  return out;
}

std::u16string BGM_WideFromUtf8(const char* utf8) {
  std::u16string out;
  if (!utf8) return out;
  const unsigned char* s = (const unsigned char*)utf8;
  while (*s) {
    uint32_t c = *s;
    int more = 0;
    if (c < 0x80) {
      more = 0;
    } else if ((c & 0xE0) == 0xC0) {
      c &= 0x1F, more = 1;
    } else if ((c & 0xF0) == 0xE0) {
      c &= 0x0F, more = 2;
    } else if ((c & 0xF8) == 0xF0) {
      c &= 0x07, more = 3;
    } else {
      out.push_back(0xFFFD);
      ++s;
      continue;
    }
    ++s;
    bool bad = false;
    for (int k = 0; k < more; ++k) {
      // The terminator fails this test too, so a cut-off sequence does not run past the end. The
      // byte that breaks a sequence is not used up: E3 81 41 gives U+FFFD and then "A".
      if ((*s & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      c = (c << 6) | (*s++ & 0x3F);
    }
    if (bad || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back((char16_t)(0xD800 + (c >> 10)));
      out.push_back((char16_t)(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back((char16_t)c);
    }
  }
  return out;
}

std::string BGM_AnsiFromWide(const char16_t* wide) {
  std::string utf8 = BGM_Utf8FromWide(wide);
  bool ascii = true;
  for (char c : utf8)
    if ((unsigned char)c >= 0x80) ascii = false;
  // ASCII text has the same bytes in CP932, so it skips the conversion.
  return ascii ? utf8 : PLT_Cp932FromUtf8(utf8.c_str());
}

std::u16string BGM_WideFromAnsi(const char* ansi) {
  if (!ansi) return std::u16string();
  return BGM_WideFromUtf8(PLT_Utf8FromCp932(ansi).c_str());
}

bool BGM_HostPath(const char16_t* path, std::string* host) {
  if (!path || !path[0]) return false;
  return PLT_ResolvePath(BGM_AnsiFromWide(path).c_str(), host);
}

bool BGM_PathExists(const char16_t* path) {
  std::string host;
  return BGM_HostPath(path, &host);
}

FILE* BGM_OpenRead(const char16_t* path) {
  std::string host;
  if (!BGM_HostPath(path, &host)) return nullptr;
  FILE* f = fopen(host.c_str(), "rbe");
  if (!f) return nullptr;
  struct stat st;
  // On Linux fopen can open a folder for reading, so the opened file itself is checked and a
  // folder is closed and refused.
  if (fstat(fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
    fclose(f);
    return nullptr;
  }
  return f;
}

static char16_t bgm_FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? (char16_t)(c + 32) : c; }

bool BGM_WideEqualNoCase(const char16_t* a, const char16_t* b) {
  // Null equals only null, not an empty text.
  if (!a || !b) return a == b;
  for (;; ++a, ++b) {
    if (bgm_FoldAscii(*a) != bgm_FoldAscii(*b)) return false;
    // The two units have just compared equal, so b ends here as well.
    if (!*a) return true;
  }
}

size_t BGM_WideLength(const char16_t* s) {
  // Counts UTF-16 units, so a surrogate pair adds 2; null gives 0.
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}
