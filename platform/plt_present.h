// Bitmaps and the present. A bitmap is a top-down picture in memory that
// the game draws into; the present copies a bitmap into the window through
// the blit entry, which another module (the music library's subtitle
// overlay) may replace by its own and chain to the previous one.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

struct PltBitmapRec;
typedef PltBitmapRec* PltBitmap;

struct PltBitmapInfo {
  uint8_t* bits;   // top-down rows, pitch bytes apart
  int width;
  int height;
  int bitsPerPixel;  // 24: B, G, R per pixel
  int pitch;
};

// A zero-filled bitmap; rows are padded to 4 bytes. Null on failure.
PltBitmap PLT_CreateBitmap(int width, int height, int bitsPerPixel);
void PLT_DeleteBitmap(PltBitmap bitmap);
int PLT_GetBitmapInfo(PltBitmap bitmap, PltBitmapInfo* info);

// Copies the w x h area of the bitmap at (sx, sy) to (x, y) of the client
// area and shows it. Returns non-zero on success.
typedef int (*PltBlitFn)(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy);

// The back end's own blit.
int PLT_DefaultBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy);
// Replaces the blit entry; returns the previous one (to chain to).
PltBlitFn PLT_SetBlitEntry(PltBlitFn entry);
// Blits through the current entry.
int PLT_Blit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy);
