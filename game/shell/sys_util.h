// Small shared helpers: packed bit fields, number parsing, a lower-casing
// copy, a three-way clamp, a triangle wave, and the square and square-root
// tables of the blur mode and the shadow primitives.
#pragma once
#include <cstdint>

// The index-th field of width bits (width 1, 2 or 4; any other width gives 0).
// Fields lie least significant bits first and never straddle bytes.
uint32_t SYS_GetPackedBits(const uint8_t* array, int width, int index);
// Stores the low width bits of value in the index-th field and returns 1;
// any other width changes nothing and returns 0.
int SYS_SetPackedBits(uint8_t* array, int width, int index, uint32_t value);

// Optional '-' then decimal digits; 0 for null, empty or any other character.
int32_t SYS_ParseInt(const char* text);
// Hexadecimal digits only (no "0x"), either case; 0 for null, empty or any
// other character.
int32_t SYS_ParseHex(const char* text);
// Copies the text with its terminator, 'A'..'Z' turned into 'a'..'z'; the
// second byte of a two-byte Shift-JIS character is copied unchanged.
void SYS_ToLowerCopy(char* dst, const char* src);
// The median of the three; called as (low, value, high) it clamps value.
int32_t SYS_Clamp(int32_t a, int32_t b, int32_t c);
// Triangle wave of period 2n: r = t mod 2n (sign of t); r when r < n, else
// 2n - r. n <= 0 gives 0.
int32_t SYS_PingPong(int32_t t, int32_t n);
// An empty routine.
void SYS_Nop(...);

// Squares of d = -256..255 at g_SquareTable[kSquareTableCentre + d], truncated
// to 16 bits (the entry of -256 holds 0).
constexpr int kSquareTableCentre = 256;
extern uint16_t g_SquareTable[512];
// g_SqrtTable[i] = floor(sqrt(i)).
extern uint8_t g_SqrtTable[65536];
// Builds both tables; start-up calls it once.
void PRM_InitMathTables();
