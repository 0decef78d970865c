// Fast paths of the hot drawing loops: row kernels in vector code, compiled
// for every instruction set the build knows and chosen at run time for the
// processor (drw_fast.cpp). The plain table loops of each family stay the
// definition of every result: a kernel computes exactly their bytes, from
// the closed forms of the tables (products and shifts), and handles whole
// vectors only; the family's own loop draws whatever a kernel leaves (the
// tail of a row, a group of pixels the kernel declines).
//
// The loops take the fast paths when DRW_FastPaths() is true: the processor
// probe turns them on with g_MmxAvailable unless GAME_SCALAR=1 is set.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// ---- the switch -----------------------------------------------------------------

extern int32_t g_DrawFast;  // 1: the drawing loops take their fast paths

inline bool DRW_FastPaths() { return g_DrawFast != 0; }

// Called by the processor probe: the fast paths follow `mmx` unless the
// environment has GAME_SCALAR=1. Returns whether they are on.
bool DRW_SelectFastPaths(bool mmx);
// Turns the fast paths on or off directly (tests, benchmarks).
void DRW_SetFastPaths(bool on);

// The instruction sets this build has kernels for and the processor runs,
// best first (Highway target bits), and the name of one.
std::vector<int64_t> DRW_FastTargets();
const char* DRW_FastTargetName(int64_t target);
// Limits the kernels to one instruction set of DRW_FastTargets() (0: the
// best the processor has again). The name of the set in use.
void DRW_ForceFastTarget(int64_t target);
const char* DRW_FastTargetInUse();

// GAME_DRAW_TARGET=<name> (a name of DRW_FastTargetName) at program start
// turns the fast paths on, limited to that set: the test programs run
// their suites once per set this way.

// Whether two pixel blocks share no byte. The kernels read a whole vector
// before they write it, so a draw of a picture onto itself keeps the plain
// loops' pixel order by staying with them.
inline bool DRW_Apart(const void* a, size_t aBytes, const void* b, size_t bBytes) {
  const uintptr_t x = (uintptr_t)a, y = (uintptr_t)b;
  return x + aBytes <= y || y + bBytes <= x;
}

// ---- row kernels ----------------------------------------------------------------
// Each works on the first whole vectors of a row and returns how many
// pixels (bytes for the byte kernels) it has drawn; the caller draws the
// rest with its plain loop. None reads or writes past n.

// Bytes: d = min(255, d + s); d = max(0, d - s); Alpha at level 1..255:
// d = (s * level >> 8) + (d * (256 - level) >> 8).
size_t DRW_VecAddBytes(uint8_t* d, const uint8_t* s, size_t n);
size_t DRW_VecSubBytes(uint8_t* d, const uint8_t* s, size_t n);
size_t DRW_VecAlphaBytes(uint8_t* d, const uint8_t* s, size_t n, int level);

// The tone of one channel: level 0..255 by the closed form of g_ToneTable.
struct DrwVecTone {
  int level[3];  // bytes 0, 1, 2 (blue, green, red)
  bool toned;    // some level other than 128
};

// 24-bit pixels copied (toned), skipping those whose low 24 bits equal
// `key` (key < 0: none skipped).
size_t DRW_VecCopy3(uint8_t* d, const uint8_t* s, size_t w, int key, const DrwVecTone& tone);

// 32-bit premultiplied pixels onto 24-bit pixels.
enum {
  DRW_VEC_FT_COPY = 0,   // key -1: the (toned) stored colour
  DRW_VEC_FT_COPY_A,     // key -2, untoned: s + A[255 - a][d]; alpha 0 skipped
  DRW_VEC_FT_ALPHA,      // key -1: A[L][s'] + A[256 - L][d]
  DRW_VEC_FT_ALPHA_A,    // key -2, untoned: A[L][s] + A[255 - A[L][a]][d] (alpha 255: 256 - L)
  DRW_VEC_FT_ADD,        // key -1: min(255, s' + d)
  DRW_VEC_FT_ADD_A,      // key -2, untoned: min(255, s + d); alpha 0 skipped
  // Key -2 toned, with v = T[tone][P[a][s]] at partial alpha (alpha 255:
  // the rules of key -1; alpha 0 skipped):
  DRW_VEC_FT_COPY_AT,    // A[a][v] + A[255 - a][d]
  DRW_VEC_FT_ALPHA_AT,   // t = A[L][a]: A[t][v] + A[255 - t][d]
  DRW_VEC_FT_ADD_AT,     // min(255, d + A[a][v])
};
size_t DRW_VecFtRow(uint8_t* d, const uint8_t* s, size_t w, int op, int level, const DrwVecTone& tone);

// The opaque cross-fade of two 32-bit pictures onto 24-bit pixels:
// d = A[p1][s1] + A[p2][s2] (+ A[256 - p1 - p2][d] when p1 + p2 < 256).
// With alphaKey, pixels where both alphas are 255 get the saturated sum
// and those where both are 0 are skipped; the kernel stops before the
// first vector holding any other pixel.
size_t DRW_VecCrossRow(uint8_t* d, const uint8_t* s1, const uint8_t* s2, size_t w, int p1, int p2, bool alphaKey);

// Rectangle rows of Bpp 3 or 4 (byte 3 kept): Alpha, d = col[c] + A[inv][d]
// (col the colour terms A[L][C], inv = 256 - L in 1..255); Add, d = min(255,
// d + col[c]).
size_t DRW_VecRectAlpha(uint8_t* d, size_t w, int bpp, const uint8_t col[3], int inv);
size_t DRW_VecRectAdd(uint8_t* d, size_t w, int bpp, const uint8_t col[3]);

// One glyph row of 4-bit coverage (two pixels a byte, low nibble first)
// onto Bpp 3 or 4 (byte 3 kept): a pixel of coverage n > 0 becomes
// (uint8_t)(A[keep[n]][d] + term[c][n]). `pixels` is even; the whole row is
// drawn.
size_t DRW_VecGlyphRow(uint8_t* d, int bpp, const uint8_t* glyph, size_t pixels, const uint8_t keep[16],
                       const uint8_t term[3][16]);

// Pixels per vector of the kernels (the widest of the set in use).
size_t DRW_VecPixels();
