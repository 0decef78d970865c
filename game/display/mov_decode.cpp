// Decoding one movie frame into a target image: raw frames are mapped
// through their palette over the target from its first pixel; LZSS frames
// are decoded with the shared ring straight into the target, centred
// vertically, optionally doubled, index 255 transparent in overlay movies.
#include <cstring>

#include "game/display/mov.h"
#include "game/render/render.h"
#include "game/shell/fil.h"

namespace {

int mov_Level(int tone) { return tone < 0 ? 0 : tone > 255 ? 255 : tone; }

// The frame palette as words 0xXXRRGGBB (entries B, G, R, x in the file).
void mov_ReadPalette(const uint8_t* src, uint32_t* out) {
  for (int i = 0; i < 256; i++, src += 4)
    out[i] = (uint32_t)src[0] | ((uint32_t)src[1] << 8) | ((uint32_t)src[2] << 16) | ((uint32_t)src[3] << 24);
}

// The palette toned through the tone table, when the tone is not neutral.
void mov_TonePalette(const BmpAnimeHandle* h, uint32_t* pal) {
  if (h->toneR == 128 && h->toneG == 128 && h->toneB == 128) return;
  const uint8_t* tr = g_ToneTable[mov_Level(h->toneR)];
  const uint8_t* tg = g_ToneTable[mov_Level(h->toneG)];
  const uint8_t* tb = g_ToneTable[mov_Level(h->toneB)];
  for (int i = 0; i < 256; i++) {
    uint32_t c = pal[i];
    pal[i] = (c & 0xFF000000u) | ((uint32_t)tr[(c >> 16) & 255] << 16) | ((uint32_t)tg[(c >> 8) & 255] << 8) |
             tb[c & 255];
  }
}

// Where the decoded indices go: a linear run from the first pixel of row
// y0 or, doubled, 2 x 2 blocks of a movie-width grid. Output outside the
// target is dropped. Put(offset, index) writes one target pixel.
template <typename Put>
struct Sink {
  Put put;
  int64_t targetPixels;
  int64_t targetW;
  int64_t pos;        // next target pixel (plain)
  int64_t col, row;   // next movie column and row (doubled)
  int64_t movieW;
  int64_t y0;
  bool doubled;
  bool overlay;

  void Emit(uint8_t index) {
    if (overlay && index == 255) {
      Advance();
      return;
    }
    if (!doubled) {
      if (pos >= 0 && pos < targetPixels) put(pos, index);
    } else {
      int64_t x = 2 * col, y = y0 + 2 * row;
      for (int dy = 0; dy < 2; dy++) {
        int64_t yy = y + dy;
        if (yy < 0 || yy * targetW >= targetPixels) continue;
        for (int dx = 0; dx < 2; dx++)
          if (x + dx < targetW) put(yy * targetW + x + dx, index);
      }
    }
    Advance();
  }
  void Advance() {
    if (!doubled) {
      pos++;
    } else if (++col >= movieW) {
      col = 0;
      row++;
    }
  }
};

// The LZSS stream of a frame, with the ring re-initialised as the archive
// reader does it (the last 18 bytes keep what the last decode left).
template <typename Put>
void mov_DecodeLzss(const BmpAnimeHandle* h, const uint8_t* src, uint32_t srcLength, int64_t targetW,
                    int64_t targetH, int doubled, Put put) {
  const int k = doubled ? 2 : 1;
  Sink<Put> sink{put, targetW * targetH, targetW, 0, 0, 0, (int64_t)h->width, 0, doubled != 0, h->overlay != 0};
  sink.y0 = (targetH - (int64_t)h->height * k) / 2;
  sink.pos = sink.y0 * targetW;
  memset(g_LzssRing, 0x20, 4078);
  uint32_t r = 4078;
  uint32_t flags = 0;
  uint32_t i = 0;
  for (;;) {
    if ((flags & 0x100) == 0) {
      if (i >= srcLength) break;
      flags = src[i++] | 0xFF00u;
    }
    if (flags & 1) {
      if (i >= srcLength) break;
      uint8_t b = src[i++];
      g_LzssRing[r] = b;
      r = (r + 1) & 4095;
      sink.Emit(b);
    } else {
      if (srcLength - i < 2) break;
      uint32_t b0 = src[i], b1 = src[i + 1];
      i += 2;
      uint32_t p = b0 | ((b1 & 0xF0u) << 4);
      uint32_t length = (b1 & 0x0Fu) + 3;
      for (uint32_t j = 0; j < length; j++) {
        uint8_t b = g_LzssRing[(p + j) & 4095];
        g_LzssRing[r] = b;
        r = (r + 1) & 4095;
        sink.Emit(b);
      }
    }
    flags >>= 1;
  }
}

BmpAnimeHandle* mov_Handle(int handle) {
  if (handle < 0 || handle >= MOV_HANDLES || !g_BmpAnimeHandles[handle].open) return nullptr;
  return &g_BmpAnimeHandles[handle];
}

}  // namespace

void MOV_DecodeLzssFrame_B(int handle, void* target, uint32_t length) {
  BmpAnimeHandle* h = mov_Handle(handle);
  ImageB* img = (ImageB*)target;
  if (!h || !img || !img->indices || length < MOV_PALETTE_SIZE) return;
  if (img->palette) mov_ReadPalette(h->frame, img->palette);
  uint8_t* px = img->indices;
  mov_DecodeLzss(h, h->frame + MOV_PALETTE_SIZE, length - MOV_PALETTE_SIZE, img->width, img->height, 0,
                 [px](int64_t o, uint8_t v) { px[o] = v; });
}

void MOV_DecodeLzssFrame_H(int handle, void* target, int doubled, uint32_t length) {
  BmpAnimeHandle* h = mov_Handle(handle);
  ImageH* img = (ImageH*)target;
  if (!h || !img || !img->pixels || length < MOV_PALETTE_SIZE) return;
  uint32_t pal[256];
  uint16_t pal16[256];
  mov_ReadPalette(h->frame, pal);
  DRW_PaletteT2H_Tone(pal16, pal, h->toneR, h->toneG, h->toneB);
  uint16_t* px = img->pixels;
  mov_DecodeLzss(h, h->frame + MOV_PALETTE_SIZE, length - MOV_PALETTE_SIZE, img->width, img->height, doubled,
                 [px, &pal16](int64_t o, uint8_t v) { px[o] = pal16[v]; });
}

void MOV_DecodeLzssFrame_F(int handle, void* target, int doubled, uint32_t length) {
  BmpAnimeHandle* h = mov_Handle(handle);
  ImageF* img = (ImageF*)target;
  if (!h || !img || !img->pixels || length < MOV_PALETTE_SIZE) return;
  uint32_t pal[256];
  mov_ReadPalette(h->frame, pal);
  mov_TonePalette(h, pal);
  uint8_t* px = img->pixels;
  mov_DecodeLzss(h, h->frame + MOV_PALETTE_SIZE, length - MOV_PALETTE_SIZE, img->width, img->height, doubled,
                 [px, &pal](int64_t o, uint8_t v) {
                   uint8_t* d = px + o * 3;
                   uint32_t c = pal[v];
                   d[0] = (uint8_t)c;
                   d[1] = (uint8_t)(c >> 8);
                   d[2] = (uint8_t)(c >> 16);
                 });
}

void MOV_DecodeLzssFrame_T(int handle, void* target, int doubled, uint32_t length) {
  BmpAnimeHandle* h = mov_Handle(handle);
  ImageT* img = (ImageT*)target;
  if (!h || !img || !img->pixels || length < MOV_PALETTE_SIZE) return;
  uint32_t pal[256];
  mov_ReadPalette(h->frame, pal);
  mov_TonePalette(h, pal);
  uint8_t* px = img->pixels;
  mov_DecodeLzss(h, h->frame + MOV_PALETTE_SIZE, length - MOV_PALETTE_SIZE, img->width, img->height, doubled,
                 [px, &pal](int64_t o, uint8_t v) { memcpy(px + o * 4, &pal[v], 4); });
}

// A raw frame fills the target from its first pixel, as far as both reach,
// without centring, tone, doubling or transparency.
static void mov_DecodeRaw(BmpAnimeHandle* h, void* target, int bpp) {
  const uint8_t* idx = h->frame + MOV_PALETTE_SIZE;
  const int64_t frameCount = (int64_t)h->width * h->height;
  uint32_t pal[256];
  mov_ReadPalette(h->frame, pal);
  switch (bpp) {
    case 8: {
      ImageB* img = (ImageB*)target;
      if (!img->indices) return;
      if (img->palette) memcpy(img->palette, pal, sizeof pal);
      int64_t n = (int64_t)img->width * img->height;
      memcpy(img->indices, idx, (size_t)(n < frameCount ? n : frameCount));
      return;
    }
    case 16: {
      ImageH* img = (ImageH*)target;
      if (!img->pixels) return;
      uint16_t pal16[256];
      DRW_PaletteT2H(pal16, pal);
      int64_t n = (int64_t)img->width * img->height;
      if (n > frameCount) n = frameCount;
      for (int64_t i = 0; i < n; i++) img->pixels[i] = pal16[idx[i]];
      return;
    }
    case 24: {
      ImageF* img = (ImageF*)target;
      if (!img->pixels) return;
      int64_t n = (int64_t)img->width * img->height;
      if (n > frameCount) n = frameCount;
      uint8_t* d = img->pixels;
      for (int64_t i = 0; i < n; i++, d += 3) {
        const uint8_t* e = h->frame + 4 * idx[i];
        d[0] = e[0];
        d[1] = e[1];
        d[2] = e[2];
      }
      return;
    }
    case 32: {
      ImageT* img = (ImageT*)target;
      if (!img->pixels) return;
      int64_t n = (int64_t)img->width * img->height;
      if (n > frameCount) n = frameCount;
      for (int64_t i = 0; i < n; i++) memcpy(img->pixels + 4 * i, h->frame + 4 * idx[i], 4);
      return;
    }
  }
}

void MOV_DecodeBmpAnimeFrame(int handle, void* target, int bpp, int doubled, uint32_t length) {
  BmpAnimeHandle* h = mov_Handle(handle);
  if (!h || !target || length < MOV_PALETTE_SIZE || length > h->frameCapacity) return;
  if ((uint64_t)length == (uint64_t)h->width * h->height + MOV_PALETTE_SIZE) {
    mov_DecodeRaw(h, target, bpp);
    return;
  }
  switch (bpp) {
    case 8: MOV_DecodeLzssFrame_B(handle, target, length); break;
    case 16: MOV_DecodeLzssFrame_H(handle, target, doubled, length); break;
    case 24: MOV_DecodeLzssFrame_F(handle, target, doubled, length); break;
    case 32: MOV_DecodeLzssFrame_T(handle, target, doubled, length); break;
  }
}
