// The renderer's chief header: the four image records and their pixel
// format codes, the clip rectangle, the draw context with its mode numbers
// and keys, the lookup tables every drawing loop reads, and the operations
// that load, tone, clip and describe pictures.
//
// Every drawing family includes this header; the names and layouts here are
// shared by all of them and stay fixed.
#pragma once
#include <cstddef>
#include <cstdint>

// ---- pixel formats --------------------------------------------------------

// Pixel format codes; bits per pixel = 8 * (code + 1).
constexpr int IMG_FMT_B = 0;  // 8-bit indices + palette (+ optional alpha plane)
constexpr int IMG_FMT_H = 1;  // 16-bit X1R5G5B5 (+ optional alpha plane)
constexpr int IMG_FMT_F = 2;  // 24-bit B, G, R
constexpr int IMG_FMT_T = 3;  // 32-bit B, G, R, A, colour premultiplied by A
inline int IMG_FormatBits(int code) { return 8 * (code + 1); }
inline int IMG_FormatFromBits(int bits) { return bits / 8 - 1; }

// ---- image records --------------------------------------------------------
// Rows are packed (stride = width * bytes per pixel), row 0 is the top row.
// An empty record has null pointers and width = height = 0. Buffers are
// calloc'd by the allocate operations and released only by the free ones.

// 32-bit: bytes B, G, R, A per pixel; as a word 0xAARRGGBB.
struct ImageT {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
};

// 24-bit: bytes B, G, R per pixel. Same layout as ImageT, so IMG_Free_T
// serves both.
struct ImageF {
  uint8_t* pixels;
  int32_t width;
  int32_t height;
};

// 16-bit: X1R5G5B5 words; optional one-byte-per-pixel alpha plane.
struct ImageH {
  uint16_t* pixels;
  uint8_t* alpha;
  int32_t width;
  int32_t height;
};

// 8-bit: palette indices; optional alpha plane; a 256-entry palette of
// 4-byte entries B, G, R, unused (as words 0x00RRGGBB), always allocated
// with the record.
struct ImageB {
  uint8_t* indices;
  uint8_t* alpha;
  uint32_t* palette;
  int32_t width;
  int32_t height;
};

void IMG_Alloc_T(ImageT* img, int width, int height);
void IMG_Alloc_F(ImageF* img, int width, int height);
void IMG_Alloc_H(ImageH* img, int width, int height, int withAlpha);
void IMG_Alloc_B(ImageB* img, int width, int height, int withAlpha);
void IMG_Free_T(ImageT* img);
void IMG_Free_T(ImageF* img);
void IMG_Free_H(ImageH* img);
void IMG_Free_B(ImageB* img);
void IMG_Copy_T(ImageT* dst, const ImageT* src);
void IMG_Copy_F(ImageF* dst, const ImageF* src);
void IMG_Copy_H(ImageH* dst, const ImageH* src);
void IMG_Copy_B(ImageB* dst, const ImageB* src);

// ---- BMP pictures ----------------------------------------------------------

// The folder and archive stem of every picture ("grp"); not copied.
extern const char* g_ImageDir;
void IMG_SetImageDir(const char* dir);
const char* IMG_GetImageDir();

int IMG_LoadBmp_T(const char* name, ImageT* img, int* hasAlpha);
int IMG_LoadBmp_F(const char* name, ImageF* img);
int IMG_LoadBmp_H(const char* name, ImageH* img, int* hasAlpha);
int IMG_LoadBmp_B(const char* name, ImageB* img, int* hasAlpha);
int IMG_GetBmpBitCount(const char* name);

// The loaders on a file already in memory (the loaders above read the
// file and call these): same results, messages name `name`.
int IMG_DecodeBmp_T(const uint8_t* file, size_t size, const char* name, ImageT* img, int* hasAlpha);
int IMG_DecodeBmp_F(const uint8_t* file, size_t size, const char* name, ImageF* img);
int IMG_DecodeBmp_H(const uint8_t* file, size_t size, const char* name, ImageH* img, int* hasAlpha);
int IMG_DecodeBmp_B(const uint8_t* file, size_t size, const char* name, ImageB* img, int* hasAlpha);

// Conversions of the pixel data (from byte 54 of the file, `avail` bytes
// available there) into a record whose size and pixel block are set. The
// 8-bit ones also take the alpha-plane flag and the colour-table length.
// Each returns 1.
int IMG_ConvBmp32_T(ImageT* img, const uint8_t* data, size_t avail, int bottomUp);
int IMG_ConvBmp24_T(ImageT* img, const uint8_t* data, size_t avail, int bottomUp);
int IMG_ConvBmp8_T(ImageT* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen);
int IMG_ConvBmp24_F(ImageF* img, const uint8_t* data, size_t avail, int bottomUp);
int IMG_ConvBmp8_F(ImageF* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen);
int IMG_ConvBmp32_H(ImageH* img, const uint8_t* data, size_t avail, int bottomUp);
int IMG_ConvBmp24_H(ImageH* img, const uint8_t* data, size_t avail, int bottomUp);
int IMG_ConvBmp8_H(ImageH* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen);
int IMG_ConvBmp8_B(ImageB* img, const uint8_t* data, size_t avail, int bottomUp, int alphaFlag, int tableLen);

// Largest width or height a picture may have; larger ones are refused.
constexpr int IMG_MAX_SIDE = 16384;
// Most pixels a loaded picture may have (64 MiB as a 32-bit record); the
// game's largest pictures (640 x 960 backgrounds, the 200 x 768 title
// strip) are far below it.
constexpr int64_t IMG_MAX_PIXELS = 4096 * 4096;

// ---- tone curves ------------------------------------------------------------

extern uint8_t* g_ToneCurve;
extern uint32_t g_ToneCurveSize;
int IMG_LoadToneCurve(const char* name);
void IMG_FreeToneCurve();
int IMG_ApplyToneCurve_T(ImageT* img, const char* name, int intensity);
int IMG_ApplyToneCurve_F(ImageF* img, const char* name, int intensity);
int IMG_ApplyToneCurve_H(ImageH* img, const char* name, int intensity);
int IMG_ApplyToneCurve_B(ImageB* img, const char* name, int intensity);
// The same on a curve already in memory (size 256, 768 or 1280).
void IMG_ToneCurveOn_T(ImageT* img, const uint8_t* curve, uint32_t size, int intensity);
void IMG_ToneCurveOn_F(ImageF* img, const uint8_t* curve, uint32_t size, int intensity);
void IMG_ToneCurveOn_H(ImageH* img, const uint8_t* curve, uint32_t size, int intensity);
void IMG_ToneCurveOn_B(ImageB* img, const uint8_t* curve, uint32_t size, int intensity);

// ---- clipping ---------------------------------------------------------------

// left, top, right, bottom; right and bottom exclusive.
struct ClipArea {
  int32_t left, top, right, bottom;
};
// The whole 640x480 picture; stands for a null clip pointer.
extern const ClipArea g_DefaultClip;
// The clip pointer value meaning "no clipping at all".
#define DRW_NO_CLIP ((const ClipArea*)(intptr_t)-1)

int ClipRect(int* dx, int* dy, int targetW, int targetH, int* sx, int* sy, int sourceW, int sourceH, int* w,
             int* h, const ClipArea* clip);
int ClipRectS2(int* dx, int* dy, int targetW, int targetH, int* s1x, int* s1y, int source1W, int source1H,
               int* w1, int* h1, int* s2x, int* s2y, int source2W, int source2H, int* w2, int* h2,
               const ClipArea* clip);
int ClipRectZ(int* sx, int* sy, int* sw, int* sh, int* dx, int* dy, int* dw, int* dh, int* remX, int* remY,
              int targetW, int targetH, int sourceW, int sourceH, const ClipArea* clip);
int ClipRect2(int* x, int* y, int* w, int* h, int targetW, int targetH, const ClipArea* clip);
int PRM_ClipLine(int* x0, int* y0, int* x1, int* y1, int targetW, int targetH, const ClipArea* clip);
int PRM_ClipLineG(int* x0, int* y0, int* a0, int* b0, int* c0, int* x1, int* y1, int* a1, int* b1, int* c1,
                  int targetW, int targetH, const ClipArea* clip);

// Span-table entries of the polygon fillers, one per target row.
struct SpanG {
  int32_t x;
  uint8_t c, b, a;  // the three colour values, third first (R, G, B lie as B, G, R)
  uint8_t pad;
};
struct SpanUV {
  int32_t x, u, v;
};
// Walk one edge from the start toward the end (the end itself is not
// stored); rows outside clip top..bottom-1 are walked but not stored.
void PRM_ScanEdgeF(int xEnd, int yEnd, int xStart, int yStart, const ClipArea* clip, int32_t* minTable,
                   int32_t* maxTable);
void PRM_ScanEdgeG(int xEnd, int yEnd, int aEnd, int bEnd, int cEnd, int xStart, int yStart, int aStart,
                   int bStart, int cStart, const ClipArea* clip, SpanG* leftTable, SpanG* rightTable);
void DRW_ScanEdgeUV(int xEnd, int yEnd, int uEnd, int vEnd, int xStart, int yStart, int uStart, int vStart,
                    const ClipArea* clip, SpanUV* leftTable, SpanUV* rightTable);

// ---- draw context -----------------------------------------------------------

// Blend modes (low half of a mode word); any other number draws as Copy.
constexpr int DRW_MODE_COPY = 0;
constexpr int DRW_MODE_ADD = 1;
constexpr int DRW_MODE_DODGE = 2;
constexpr int DRW_MODE_SUB = 3;
constexpr int DRW_MODE_HARDLIGHT = 4;
constexpr int DRW_MODE_OVERLAY = 5;
constexpr int DRW_MODE_LIGHTEN = 6;
constexpr int DRW_MODE_DARKEN = 7;
constexpr int DRW_MODE_NEGA = 8;
constexpr int DRW_MODE_ALPHA = 10;
constexpr int DRW_MODE_MONO = 11;
constexpr int DRW_MODE_DITHER = 12;
constexpr int DRW_MODE_DISSOLVE = 13;
constexpr int DRW_MODE_SCATTER = 15;
constexpr int DRW_MODE_BLUR = 16;
constexpr int DRW_MODE_WARP = 17;
constexpr int DRW_MODE_WARPGHOST = 18;
constexpr int DRW_MODE_VWAVE = 19;
constexpr int DRW_MODE_VWAVEALPHA = 20;
constexpr int DRW_MODE_HWAVE = 21;
constexpr int DRW_MODE_HWAVEALPHA = 22;
constexpr int DRW_MODE_SOFTWIPE = 23;  // 23..28, the number selects the direction
constexpr int DRW_MODE_SOFTWIPE_LAST = 28;
constexpr int DRW_MODE_BLIND = 29;  // 29..34
constexpr int DRW_MODE_BLIND_LAST = 34;
constexpr int DRW_MODE_DIAMOND = 35;  // 35..40
constexpr int DRW_MODE_DIAMOND_LAST = 40;
constexpr int DRW_MODE_REMAP = 256;  // 8-bit targets only

// A mode word: mode in the low 16 bits, level in the high 16 bits.
inline uint32_t DRW_ModeWord(unsigned mode, unsigned level) {
  return (uint32_t)(mode & 0xFFFF) | ((uint32_t)(level & 0xFFFF) << 16);
}

// Key values; any other value is a transparent colour.
constexpr int DRW_KEY_OPAQUE = -1;  // every source pixel drawn
constexpr int DRW_KEY_ALPHA = -2;   // per-pixel alpha (byte 3 of T, alpha plane of H and B)
constexpr int DRW_KEY_SMOOTH = -3;  // smoothed exact doubling in scaled draws, else opaque
constexpr int DRW_KEY_HALF = -4;    // 8-bit source with alpha plane: drawn where alpha > 128

// Flags.
constexpr int DRW_FLAG_MIRROR = 0x10;
constexpr int DRW_FLAG_FLIP = 0x20;

// One bitmap draw, built by DRW_SetParam and passed by value.
struct DrawContext {
  int32_t dstFmt;
  void* dst;
  int32_t x, y;  // target of the block's top-left pixel; quad corner P0
  int32_t p1x, p1y, p2x, p2y, p3x, p3y;
  int32_t w, h;
  int32_t srcFmt;
  void* src;
  int32_t sx, sy;  // source block position; quad texture corner T0 (u, v)
  int32_t t1u, t1v, t2u, t2v, t3u, t3v;
  int32_t sw, sh;
  int32_t src2Fmt;
  void* src2;
  int32_t s2x, s2y;
  int32_t s2w, s2h;
  int32_t toneR, toneG, toneB;
  int32_t key;
  const ClipArea* clip;
  uint16_t mode, level;
  uint16_t mode2, level2;
  int32_t flags;
};

DrawContext* DRW_SetParam(DrawContext* out, int dstFmt, void* dst, int x, int y, int w, int h, int srcFmt,
                          void* src, int sx, int sy, int sw, int sh, int src2Fmt, void* src2, int s2x, int s2y,
                          int s2w, int s2h, int toneR, int toneG, int toneB, int key, const ClipArea* clip,
                          uint32_t modeWord, uint32_t mode2Word, int flags);
void DRW_SetParamQuad(DrawContext* ctx, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int u0,
                      int v0, int u1, int v1, int u2, int v2, int u3, int v3);
int DRW_SrcStart(const DrawContext* ctx);
int DRW_SrcStartAt(const DrawContext* ctx, int ox, int oy);
int DRW_Src2Start(const DrawContext* ctx);
void DRW_SplitParam2(DrawContext* ctx, DrawContext* edge1, DrawContext* edge2);

// Width and height of a record by its format code (0, 0 for a null record
// or an unknown code); its pixel block (indices for B).
int DRW_ImageWidth(int fmt, const void* img);
int DRW_ImageHeight(int fmt, const void* img);
const void* DRW_ImagePixels(int fmt, const void* img);

// ---- 16-bit pixel format ----------------------------------------------------

struct HighColorFormat {
  uint8_t maxR, maxG, maxB;
  uint8_t lossR, lossG, lossB;
  uint8_t shiftR, shiftG, shiftB;
  uint8_t spare;
  uint16_t maskR, maskG, maskB;
  uint32_t maskR2, maskG2, maskB2;
  uint32_t maskRB;
  uint32_t pairMaskA;  // red-and-blue of the upper pixel, green of the lower
  uint32_t pairMaskB;  // green of the upper pixel, red-and-blue of the lower
};
extern HighColorFormat g_HighColorFormat;
int DRW_SetHighColor555();

// ---- lookup tables (zero until DRW_InitTables) ------------------------------

extern uint8_t g_ToneTable[256][256];          // [level][value], 128 = identity
extern uint16_t g_ToneTableShl8[256][256];     // g_ToneTable << 8
extern uint32_t g_ToneTableShl16[256][256];    // g_ToneTable << 16
extern uint8_t g_AlphaMulTable[257][257];      // [a][v] = min(255, v * a >> 8)
extern uint8_t g_UnpremulTable[257][257];      // [a][v] = min(255, v * 256 / (a + 1))
extern uint8_t g_SatAddTable[512];             // [k] = min(k, 255)
extern uint8_t g_ClampLowStore[512];           // storage of g_ClampLowTable
// Indexed -255..256: 0 for k <= 0, k for 1..255, 0 for 256.
inline uint8_t* const g_ClampLowTable = g_ClampLowStore + 255;
extern uint8_t g_ClampTable[768];              // [k + 256] = clamp(k, 0, 255), k = -256..511
extern uint8_t g_DodgeTable[256][256];         // [dst][src] = min(255, d * 256 / (256 - s))
extern uint8_t g_DissolveMasks[64][64][64];    // [level / 4][row][column]: 1 = drawn
extern int16_t g_ScatterTable[256][256];       // [spread][column]: offset
extern uint32_t g_HighToTrueTable[65536];      // RGB555 -> 0x00RRGGBB
extern uint16_t g_PackR16[256], g_PackG16[256], g_PackB16[256];
extern uint16_t g_ToneTableHR[256][32];        // toned 5-bit red, in place (<< 10)
extern uint16_t g_ToneTableHG[256][64];        // toned 5-bit green (<< 5); 32..63 zero
extern uint16_t g_ToneTableHB[256][32];        // toned 5-bit blue
extern uint16_t g_ToneCache16[65536];
extern int g_ToneCache16Key[3];                // R, G, B of g_ToneCache16; -1 at first

// Static tables.
extern const uint16_t g_DitherMasks[17];       // 4x4 patterns for level / 16
extern const uint32_t g_NibbleBytes[16];       // nibble -> four 0/1 bytes
extern const int16_t g_SineTable[256];         // 4096 * sin(2 pi i / 256)
// Constants of the vertical-wave rules.
extern const double g_WaveDecay;               // -0.1
extern const double g_WaveStep;                // 1 / 128
extern const double g_WavePi;                  // 3.1416

void DRW_InitTables();
void DRW_InitHighToTrueTable();
void DRW_InitPackTables();
void DRW_InitToneTables_H();
void DRW_InitBlendTables();
void DRW_InitDissolveMasks();
void DRW_InitScatterTable();

// ---- colour helpers ---------------------------------------------------------
// Colours are 0xAARRGGBB; palettes 256 such words (or 256 RGB555 words).

void DRW_NegatePalette_T(uint32_t* palette);
uint32_t DRW_DesaturateColor_T(uint32_t colour, int amount);
void DRW_DesaturatePalette_T(uint32_t* palette, int amount);
uint32_t DRW_ToneColor_T(uint32_t colour, int r, int g, int b);
void DRW_TonePalette_T(uint32_t* palette, int r, int g, int b);
void DRW_NegatePalette_H(uint16_t* palette);
uint16_t DRW_ToneColor_H(uint16_t word, int r, int g, int b);
void DRW_TonePalette_H(uint16_t* palette, int r, int g, int b);
uint16_t DRW_ToneColorT2H(uint32_t colour, int r, int g, int b);
void DRW_PaletteT2H_Tone(uint16_t* out, const uint32_t* palette, int r, int g, int b);
void DRW_PaletteT2H(uint16_t* out, const uint32_t* palette);
uint16_t* DRW_GetToneTable_H(int r, int g, int b);
void DRW_BuildToneTable_H(int r, int g, int b, uint16_t* out);
