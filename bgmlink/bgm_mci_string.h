// MCI command strings for the emulated CD device: a string such as
// "play cdaudio from 3 to 4 notify" is split into keywords, turned into the
// parameter block of the device's handler and answered as text. Strings
// for other devices go on to the system library with the caller's own
// arguments.
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"

enum : uint32_t {
  kMciStringChars = 512,       // the command buffer (a longer one is cut to 511)
  kMciStringTextChars = 128,   // info and sysinfo replies
  kMciStringAnsiChars = 1024,  // the ANSI entry point's command and reply
  kMciStringMaxTokens = kMciStringChars / 2,
};

// The next token at *cursor, cut out in place: white space is skipped, a
// token runs to the next white space outside double quotes (each quote
// toggles), and a token that begins and ends with a quote loses both (a
// lone quote becomes an empty token). The character after the token is
// overwritten by a terminator and the cursor moves past it. Null at the end
// of the string (the cursor stays there).
WCHAR* GetNextToken(WCHAR** cursor);

// A decimal number (the platform's 32-bit long: clamped, returned as u32,
// leading white space skipped; true only when the whole text is read, and
// an empty text is 0), or colon-separated parts of 0..255 packed from the
// low byte up (at most four, each with a digit; a trailing colon allowed).
// False for a null text.
bool ParseMciInteger(const WCHAR* text, uint32_t* value);

// A time in a format (2 MSF "mm:ss:ff", 10 TMSF "tt:mm:ss:ff", else
// milliseconds "%u") into reply, cut to length - 1 characters and
// terminated; nothing for a null reply or a length of 0.
void FormatTimeString(uint32_t format, uint32_t value, WCHAR* reply, uint32_t length);

// Sets *error to 0 first. True when the library dealt with the string and
// *error is its result; false when the caller must send it to the system
// library.
bool mciStringHub(const WCHAR* command, WCHAR* reply, uint32_t length, void* window, MCIERROR* error);

MCIERROR mciSendStringWBridge(const WCHAR* command, WCHAR* reply, uint32_t length, void* window);
MCIERROR mciSendStringABridge(const char* command, char* reply, uint32_t length, void* window);

// The text reply of a command into a caller's buffer: at most length - 1
// characters and a terminator; nothing for a length of 0.
void BGM_CopyReply(WCHAR* reply, uint32_t length, const WCHAR* text);
void BGM_CopyReplyA(WCHAR* reply, uint32_t length, const char* text);
