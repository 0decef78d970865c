// The formatter of the diagnostics: printf-style directives into a buffer
// of 1024 bytes at most, the terminator included; a longer text is cut.
#pragma once
#include <cstdarg>
#include <cstddef>

enum { SYS_FORMAT_BUFFER = 1024 };

// Formats into out (capacity bytes, at most SYS_FORMAT_BUFFER are used);
// returns the length written, without the terminator.
int SYS_FormatV(char* out, size_t capacity, const char* format, va_list args);
int SYS_Format(char* out, size_t capacity, const char* format, ...);
