// The record behind a bitmap handle (platform code only). Plain bitmaps
// use info alone; sections of plt_bitmap.h add their colour table, masks
// and row order.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/plt_present.h"

struct PltBitmapRec {
  PltBitmapInfo info;
  uint32_t colors[256];  // 8-bit sections: B, G, R, 0 words
  int colorCount;
  uint32_t masks[3];     // 16-bit sections: red, green, blue; 0 = X1R5G5B5
  bool bottomUp;         // rows stored bottom row first
};

// The whole bitmap as packed top-down B, G, R rows in `out`; info
// describes that copy (24 bits). 0 for a null bitmap.
int plt_BitmapToBgr(PltBitmap bitmap, std::vector<uint8_t>* out, PltBitmapInfo* info);
// Row y (counted from the top) of a bitmap's pixels.
const uint8_t* plt_BitmapRow(PltBitmap bitmap, int y);
// Pixels x0 .. x0 + count - 1 of row y as packed B, G, R bytes.
void plt_RowToBgr(PltBitmap bitmap, int y, int x0, int count, uint8_t* out);
