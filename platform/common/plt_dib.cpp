// Bitmap sections from headers in the original layout, their colour
// tables, and the copy of any bitmap as 24-bit rows for the present.
#include <cstdlib>
#include <cstring>
#include "platform/common/plt_bitmap_rec.h"
#include "platform/plt_bitmap.h"

// Builds a bitmap from a packed header, keeps the colour table or channel masks that follow it,
// and turns pixels of any supported depth into B, G, R bytes. The caller draws through the
// returned bits pointer, which stays owned by the record. Stored row order is hidden by
// plt_BitmapRow, through which plt_RowToBgr reads; plt_BitmapToBgr repeats that for the whole
// height. Colour table changes show up at the next conversion, because 8-bit pixels stay indices
// until then.
PltBitmap PLT_CreateDIBSection(PltWindow, const void* info, unsigned, void** bits) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  PltBitmapInfoHeader h;
  memcpy(&h, info, sizeof h);
  if (h.size < sizeof h || h.planes != 1) return nullptr;
  int bpp = h.bitCount;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  if (h.compression != PLT_BI_RGB && !(h.compression == PLT_BI_BITFIELDS && (bpp == 16 || bpp == 32)))
    return nullptr;
  int width = h.width;
  int height = h.height < 0 ? -h.height : h.height;
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  int pitch = width * (bpp / 8);
  uint8_t* mem = static_cast<uint8_t*>(calloc((size_t)pitch * (size_t)height, 1));
  if (!mem) return nullptr;
  PltBitmapRec* rec = new PltBitmapRec{};
  rec->info = PltBitmapInfo{mem, width, height, bpp, pitch};
  rec->bottomUp = h.height > 0;
  // Found by the header's own size field, so longer headers work as well; the caller's block must
  // really hold the table or masks there.
  const uint8_t* after = static_cast<const uint8_t*>(info) + h.size;
  if (bpp == 8) {
    // A count of 0 stands for the full table. With fewer colours the remaining entries stay 0,
    // which is black.
    int n = h.clrUsed == 0 || h.clrUsed > 256 ? 256 : (int)h.clrUsed;
    memcpy(rec->colors, after, (size_t)n * 4);
    rec->colorCount = 256;
  } else if (h.compression == PLT_BI_BITFIELDS) {
    memcpy(rec->masks, after, sizeof rec->masks);
  }
  if (bits) *bits = mem;
  return rec;
}

int PLT_SetDIBColorTable(PltBitmap bitmap, int first, int count, const uint32_t* colors) {
  if (!bitmap || !colors || bitmap->info.bitsPerPixel != 8 || first < 0 || first >= 256 || count <= 0) return 0;
  // Cut at the end of the table, and the cut count is returned: first = 250 with count = 10 sets 6
  // entries.
  if (count > 256 - first) count = 256 - first;
  memcpy(bitmap->colors + first, colors, (size_t)count * 4);
  return count;
}

int PLT_GetDIBColorTable(PltBitmap bitmap, int first, int count, uint32_t* colors) {
  if (!bitmap || !colors || bitmap->info.bitsPerPixel != 8 || first < 0 || first >= 256 || count <= 0) return 0;
  if (count > 256 - first) count = 256 - first;
  memcpy(colors, bitmap->colors + first, (size_t)count * 4);
  return count;
}

// A channel of a masked 16-bit word widened to 8 bits.
static uint8_t plt_MaskChannel(uint32_t word, uint32_t mask) {
  // An absent channel reads as 0; this also keeps the shift search below from running without a
  // set bit to find.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  // The channel's largest value, scaled to 255: mask 0x7C00 gives shift 10 and max 31, so a
  // channel value of 16 becomes 16 * 255 / 31 = 131.
  uint32_t max = mask >> shift;
  return (uint8_t)(((word & mask) >> shift) * 255u / max);
}

const uint8_t* plt_BitmapRow(PltBitmap bitmap, int y) {
  const PltBitmapInfo& bi = bitmap->info;
  // In a bottom-up bitmap of height 4, row 0 is the stored row 3. y is not checked here.
  return bi.bits + (size_t)(bitmap->bottomUp ? bi.height - 1 - y : y) * (size_t)bi.pitch;
}

void plt_RowToBgr(PltBitmap bitmap, int y, int x0, int count, uint8_t* d) {
  // Nothing is clipped here: the caller keeps x0 and count within the row and gives room for count
  // * 3 bytes.
  const PltBitmapInfo& bi = bitmap->info;
  uint32_t masks[3] = {bitmap->masks[0], bitmap->masks[1], bitmap->masks[2]};
  if (!masks[0] && !masks[1] && !masks[2]) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  const uint8_t* s = plt_BitmapRow(bitmap, y);
  for (int x = x0; x < x0 + count; ++x, d += 3) {
    switch (bi.bitsPerPixel) {
      case 8: {
        uint32_t c = bitmap->colors[s[x]];
        d[0] = (uint8_t)c;
        d[1] = (uint8_t)(c >> 8);
        d[2] = (uint8_t)(c >> 16);
        break;
      }
      case 16: {
        uint32_t w = (uint32_t)s[x * 2] | ((uint32_t)s[x * 2 + 1] << 8);
        d[0] = plt_MaskChannel(w, masks[2]);
        d[1] = plt_MaskChannel(w, masks[1]);
        d[2] = plt_MaskChannel(w, masks[0]);
        break;
      }
      case 24: memcpy(d, s + x * 3, 3); break;
      default: memcpy(d, s + x * 4, 3); break;
    }
  }
}

int plt_BitmapToBgr(PltBitmap bitmap, std::vector<uint8_t>* out, PltBitmapInfo* info) {
  if (!bitmap || !out || !info) return 0;
  const PltBitmapInfo& bi = bitmap->info;
  out->assign((size_t)bi.width * (size_t)bi.height * 3, 0);
  for (int y = 0; y < bi.height; ++y) plt_RowToBgr(bitmap, y, 0, bi.width, out->data() + (size_t)y * bi.width * 3);
  *info = PltBitmapInfo{out->data(), bi.width, bi.height, 24, bi.width * 3};
  return 1;
}
