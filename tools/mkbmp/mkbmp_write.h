// BMP writer of the game's variant, for fixtures and broken variants:
// 8-, 24- and 32-bit pictures, either row order, the alpha-plane flag at
// offset 6 with its plane after the indices, colour tables of any length,
// and header fields or lengths forced to odd values. Header-only so that
// the tests and the mkbmp tool share it.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

struct MkBmpPicture {
  int bits = 24;         // 8, 24 or 32 (any value may be forced with forceBits)
  int width = 0;
  int height = 0;
  bool topDown = false;  // negative biHeight
  uint16_t reserved1 = 0;        // the alpha-plane flag at offset 6
  std::vector<uint8_t> table;    // 8-bit colour table bytes, any length
  // Pixels, top row first: 8-bit indices (w*h), 24-bit B,G,R (w*h*3),
  // 32-bit B,G,R,A (w*h*4).
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> alpha;    // 8-bit alpha plane (w*h, top row first); written when not empty
  bool padIndexRows = false;     // 8-bit: pad index rows to 4 bytes (the standard layout)
  // Broken variants.
  int64_t forceOffBits = -1;     // bfOffBits in place of 54 + table length
  int forceBits = -1;            // biBitCount in place of bits
  bool forceSize = false;        // write forcedWidth / forcedHeight as biWidth / biHeight
  int32_t forcedWidth = 0, forcedHeight = 0;
  int64_t truncateTo = -1;       // cut the file to this many bytes
};

inline void mkbmp_Put(std::vector<uint8_t>& f, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) f[at + i] = (uint8_t)(v >> (8 * i));
}

inline std::vector<uint8_t> MKBMP_Write(const MkBmpPicture& p) {
  const int w = p.width, h = p.height;
  std::vector<uint8_t> data;
  auto srcRow = [&](int fileRow) { return p.topDown ? fileRow : h - 1 - fileRow; };
  if (p.bits == 8) {
    data.insert(data.end(), p.table.begin(), p.table.end());
    int stride = p.padIndexRows ? (w + 3) & ~3 : w;
    for (int r = 0; r < h; r++) {
      const uint8_t* s = p.pixels.data() + (size_t)srcRow(r) * w;
      data.insert(data.end(), s, s + w);
      data.insert(data.end(), (size_t)(stride - w), 0);
    }
    if (!p.alpha.empty())
      for (int r = 0; r < h; r++) {
        const uint8_t* s = p.alpha.data() + (size_t)srcRow(r) * w;
        data.insert(data.end(), s, s + w);
      }
  } else if (p.bits == 24) {
    int pad = w & 3;
    for (int r = 0; r < h; r++) {
      const uint8_t* s = p.pixels.data() + (size_t)srcRow(r) * w * 3;
      data.insert(data.end(), s, s + (size_t)w * 3);
      data.insert(data.end(), (size_t)pad, 0);
    }
  } else {
    for (int r = 0; r < h; r++) {
      const uint8_t* s = p.pixels.data() + (size_t)srcRow(r) * w * 4;
      data.insert(data.end(), s, s + (size_t)w * 4);
    }
  }
  std::vector<uint8_t> f(54, 0);
  f[0] = 'B';
  f[1] = 'M';
  mkbmp_Put(f, 2, (uint32_t)(54 + data.size()), 4);
  mkbmp_Put(f, 6, p.reserved1, 2);
  int64_t off = p.forceOffBits >= 0 ? p.forceOffBits : 54 + (int64_t)(p.bits == 8 ? p.table.size() : 0);
  mkbmp_Put(f, 10, (uint32_t)off, 4);
  mkbmp_Put(f, 14, 40, 4);
  mkbmp_Put(f, 18, (uint32_t)(p.forceSize ? p.forcedWidth : w), 4);
  mkbmp_Put(f, 22, (uint32_t)(p.forceSize ? p.forcedHeight : (p.topDown ? -h : h)), 4);
  mkbmp_Put(f, 26, 1, 2);
  mkbmp_Put(f, 28, (uint32_t)(p.forceBits >= 0 ? p.forceBits : p.bits), 2);
  mkbmp_Put(f, 34, (uint32_t)data.size(), 4);
  mkbmp_Put(f, 38, 2835, 4);
  mkbmp_Put(f, 42, 2835, 4);
  mkbmp_Put(f, 46, (uint32_t)(p.bits == 8 ? p.table.size() / 4 : 0), 4);
  f.resize(54 + data.size());
  if (!data.empty()) std::copy(data.begin(), data.end(), f.begin() + 54);
  if (p.truncateTo >= 0 && (size_t)p.truncateTo < f.size()) f.resize((size_t)p.truncateTo);
  return f;
}

// Premultiplies 32-bit B,G,R,A pixels in place (colour * alpha / 255).
inline void MKBMP_Premultiply(std::vector<uint8_t>& bgra) {
  for (size_t i = 0; i + 3 < bgra.size(); i += 4)
    for (int k = 0; k < 3; k++) bgra[i + k] = (uint8_t)((bgra[i + k] * bgra[i + 3] + 127) / 255);
}

// A deterministic test picture: pixels (and for 8 bits a colour table of
// tableEntries entries, indices over 0..255 and an alpha plane when asked).
inline MkBmpPicture MKBMP_Pattern(int bits, int width, int height, uint32_t seed, int tableEntries = 256,
                                  bool withAlpha = false) {
  MkBmpPicture p;
  p.bits = bits;
  p.width = width;
  p.height = height;
  uint32_t s = seed * 2654435761u + 12345u;
  auto next = [&]() {
    s = s * 1103515245u + 12345u;
    return (uint8_t)(s >> 16);
  };
  int bpp = bits == 8 ? 1 : bits / 8;
  p.pixels.resize((size_t)width * height * bpp);
  for (auto& b : p.pixels) b = next();
  if (bits == 8) {
    p.table.resize((size_t)tableEntries * 4);
    for (auto& b : p.table) b = next();
    if (withAlpha) {
      p.reserved1 = 1;
      p.alpha.resize((size_t)width * height);
      for (auto& b : p.alpha) b = next();
    }
  }
  if (bits == 32) MKBMP_Premultiply(p.pixels);
  return p;
}

// A picture of the game's variant from raw R,G,B,A bytes (top row first,
// as ImageMagick writes "rgba:"): 24 bits drop A; 32 bits premultiply the
// colour by A; 8 bits take the picture's colours as the colour table, index
// 0 the key colour (every pixel of alpha 0 takes it too) and the others in
// ascending RGB order, rows unpadded, so the width must be a multiple of 4;
// with alphaPlane the plane is A and bfReserved1 is 1. Returns false with a
// message for a wrong input size, width or more than 256 colours.
inline bool MKBMP_FromRgba(const std::vector<uint8_t>& rgba, int width, int height, int bits, bool alphaPlane,
                           uint32_t keyRgb, MkBmpPicture* out, std::string* error) {
  const size_t n = (size_t)width * height;
  if (width <= 0 || height <= 0 || rgba.size() != n * 4) {
    *error = "the input holds " + std::to_string(rgba.size()) + " bytes, not " + std::to_string(n * 4);
    return false;
  }
  if (alphaPlane && bits != 8) {
    *error = "an alpha plane belongs to 8-bit pictures";
    return false;
  }
  MkBmpPicture p;
  p.bits = bits;
  p.width = width;
  p.height = height;
  if (bits == 24) {
    p.pixels.resize(n * 3);
    for (size_t i = 0; i < n; i++)
      for (int k = 0; k < 3; k++) p.pixels[i * 3 + k] = rgba[i * 4 + 2 - k];
  } else if (bits == 32) {
    p.pixels.resize(n * 4);
    for (size_t i = 0; i < n; i++) {
      for (int k = 0; k < 3; k++) p.pixels[i * 4 + k] = rgba[i * 4 + 2 - k];
      p.pixels[i * 4 + 3] = rgba[i * 4 + 3];
    }
    MKBMP_Premultiply(p.pixels);
  } else if (bits == 8) {
    if (width % 4 != 0) {
      *error = "8-bit pictures need a width that is a multiple of 4, not " + std::to_string(width);
      return false;
    }
    auto colour = [&](size_t i) -> uint32_t {
      if (rgba[i * 4 + 3] == 0) return keyRgb;
      return (uint32_t)rgba[i * 4] << 16 | (uint32_t)rgba[i * 4 + 1] << 8 | rgba[i * 4 + 2];
    };
    std::vector<uint32_t> colours;
    colours.reserve(n);
    for (size_t i = 0; i < n; i++) colours.push_back(colour(i));
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    colours.erase(std::remove(colours.begin(), colours.end(), keyRgb), colours.end());
    colours.insert(colours.begin(), keyRgb);
    if (colours.size() > 256) {
      *error = "the picture has " + std::to_string(colours.size()) + " colours (with the key), more than 256";
      return false;
    }
    p.table.assign(colours.size() * 4, 0);
    for (size_t c = 0; c < colours.size(); c++) {
      p.table[c * 4 + 0] = (uint8_t)colours[c];
      p.table[c * 4 + 1] = (uint8_t)(colours[c] >> 8);
      p.table[c * 4 + 2] = (uint8_t)(colours[c] >> 16);
    }
    p.pixels.resize(n);
    for (size_t i = 0; i < n; i++) {
      uint32_t c = colour(i);
      size_t at = c == keyRgb ? 0 : (size_t)(std::lower_bound(colours.begin() + 1, colours.end(), c) - colours.begin());
      p.pixels[i] = (uint8_t)at;
    }
    if (alphaPlane) {
      p.reserved1 = 1;
      p.alpha.resize(n);
      for (size_t i = 0; i < n; i++) p.alpha[i] = rgba[i * 4 + 3];
    }
  } else {
    *error = "bits must be 8, 24 or 32";
    return false;
  }
  *out = p;
  return true;
}

inline bool MKBMP_Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}
