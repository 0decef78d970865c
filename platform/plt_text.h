// Text encodings at the edges. The game keeps its text in CP932 (Shift-JIS),
// like its data; conversion to UTF-8 happens only where text leaves the
// program (window title, boxes, log file, stderr).
#pragma once
#include <cstddef>
#include <string>

// CP932 bytes of a UTF-8 text; characters without a CP932 form become "?".
std::string PLT_Cp932FromUtf8(const char* utf8);
// UTF-8 of a CP932 text (length bytes, or up to the terminator when
// length is SIZE_MAX); undecodable bytes become U+FFFD.
std::string PLT_Utf8FromCp932(const char* cp932, size_t length = (size_t)-1);

// SJ("…"): the CP932 form of a UTF-8 string literal, converted once at its
// first use and kept for the life of the program. The game's own texts are
// written with it so that the sources stay readable.
#define SJ(lit) ([]() -> const char* { static const std::string s_ = PLT_Cp932FromUtf8(lit); return s_.c_str(); }())
