// A plain reference model of the renderer, written straight from the
// rules' prose: per-value and per-pixel functions with no lookup tables.
// It uses the renderer's types and constants only, never one of its
// functions or tables (a test of the suite checks the sources for that).
// The renderer's tables, clippers, edge walkers and loaders must agree
// with it exactly. Other parts of the model live in their own ref_*.h.
#pragma once
#include <cstdint>
#include <vector>

#include "game/render/render.h"

namespace ref {

// ---- table entries ----------------------------------------------------------
int ToneEntry(int level, int v);      // g_ToneTable[level][v]
int AlphaMulEntry(int a, int v);      // g_AlphaMulTable[a][v]
int UnpremulEntry(int a, int v);      // g_UnpremulTable[a][v]
int SatAddEntry(int k);               // g_SatAddTable[k]
int ClampLowEntry(int k);             // g_ClampLowTable[k], k = -255..256
int ClampEntry(int k);                // g_ClampTable[k + 256], k = -256..511
int DodgeEntry(int d, int s);         // g_DodgeTable[d][s]
uint32_t HighToTrue(uint16_t word);   // g_HighToTrueTable[word]
uint16_t Pack555(int r, int g, int b);
int Tone5(int level, int c);          // a 5-bit field toned by a level

// ---- fixed tables, as the rules write them out ---------------------------------
uint16_t DitherMask(int k);           // g_DitherMasks[k], k = level / 16 = 0..16
int SineEntry(int i);                 // g_SineTable[i], i = 0..255

// ---- colour helpers ---------------------------------------------------------
uint32_t ToneColorT(uint32_t colour, int r, int g, int b);
uint32_t DesaturateColorT(uint32_t colour, int amount);
uint16_t ToneColorT2H(uint32_t colour, int r, int g, int b);
uint16_t ToneColorH(uint16_t word, int r, int g, int b);

// ---- the runtime generator and the random tables ------------------------------
struct Lcg {
  uint32_t state = 1;
  int Next() {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7FFF);
  }
};
// Both random tables, drawn from a fresh generator in the builder's order
// (masks first, then the scatter offsets); the generator's state after.
struct RandomTables {
  std::vector<uint8_t> masks;     // [level][row][col], 64 * 64 * 64
  std::vector<int16_t> scatter;   // [level][col], 256 * 256
  uint32_t stateAfter;
};
RandomTables BuildRandomTables();

// ---- tone curves --------------------------------------------------------------
// One pixel (B, G, R, A; colour premultiplied for T) through a curve of
// 256, 768 or 1280 bytes at intensity a; `premul` selects the T rule of
// un-premultiplying around a 1280-byte curve at full intensity.
void AmpPixel(const uint8_t* curve, int size, int a, bool premul, uint8_t bgra[4]);

// ---- clipping -----------------------------------------------------------------
// The clip rectangle limited to the target (null = the whole picture).
ClipArea Limit(const ClipArea* clip, int targetW, int targetH);

// A one-to-one block by brute force: the block pixels whose target lies
// in the limited clip and whose source lies in the source picture; the
// result is their bounding rectangle (dx, dy, sx, sy, w, h) or empty.
struct Block {
  bool any;
  int dx, dy, sx, sy, w, h;
};
Block ClipBlock(int dx, int dy, int targetW, int targetH, int sx, int sy, int sourceW, int sourceH, int w, int h,
                const ClipArea* clip);
// A rectangle fill by brute force.
Block ClipFill(int x, int y, int w, int h, int targetW, int targetH, const ClipArea* clip);
// The two-picture clip, step by step as the rules say (ClipRectS2's
// arguments and results; the values are written back only on success).
int ClipTwo(int* dx, int* dy, int targetW, int targetH, int* s1x, int* s1y, int source1W, int source1H, int* w1,
            int* h1, int* s2x, int* s2y, int source2W, int source2H, int* w2, int* h2, const ClipArea* clip);
// The scaled clip, step by step as the rules say (ClipRectZ's arguments
// and results; the values are written back only on success). A size that
// ends empty or negative leaves nothing to draw: 0.
int ClipZoom(int* sx, int* sy, int* sw, int* sh, int* dx, int* dy, int* dw, int* dh, int* remX, int* remY,
             int targetW, int targetH, int sourceW, int sourceH, const ClipArea* clip);

// ---- edge walkers -------------------------------------------------------------
struct EdgePoint {
  int x, y;
};
// The points one edge walk stores, in order, before any row test: a walk
// from the start toward the end, one point per step, the end excluded.
std::vector<EdgePoint> EdgePoints(int xEnd, int yEnd, int xStart, int yStart);

}  // namespace ref
