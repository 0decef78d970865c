// Paths of the music library. The library keeps its strings in UTF-16, as
// its callers hand them over; a path reaches the host through the
// platform's lookup (ANSI code page, "\" a separator, letters in any case).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// UTF-8 of a UTF-16 text (unpaired surrogates become U+FFFD).
std::string BGM_Utf8FromWide(const char16_t* wide);
// UTF-16 of a UTF-8 text (broken sequences become U+FFFD).
std::u16string BGM_WideFromUtf8(const char* utf8);
// The ANSI (CP932) form of a UTF-16 text; characters without one become "?".
std::string BGM_AnsiFromWide(const char16_t* wide);
// UTF-16 of an ANSI (CP932) text.
std::u16string BGM_WideFromAnsi(const char* ansi);

// The host path of an existing file or folder named by a library path.
bool BGM_HostPath(const char16_t* path, std::string* host);
// Whether a file or folder of that name exists.
bool BGM_PathExists(const char16_t* path);
// Opens an existing regular file for reading; null when it does not exist.
FILE* BGM_OpenRead(const char16_t* path);

// ASCII-only case-insensitive comparison of two UTF-16 texts.
bool BGM_WideEqualNoCase(const char16_t* a, const char16_t* b);
size_t BGM_WideLength(const char16_t* s);
