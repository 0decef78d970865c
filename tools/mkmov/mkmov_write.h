// Writing palette-and-index movies for fixtures, fuzz seeds and the demo:
// a 16-byte header, then one chunk per frame, each followed by the size and
// flags of the next (the last chunk without them). LZSS frames use the
// archive encoder, whose matches never reach ring bytes the frame itself
// has not written, so each frame decodes the same whatever the ring held.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/shell/fil_pak_build.h"

struct MkMovFrame {
  std::vector<uint8_t> palette;  // 1024 bytes: B, G, R, x per entry
  std::vector<uint8_t> indices;  // width x height, top row first
  uint32_t flags = 0;            // non-zero: the frame may not be skipped
  bool lzss = true;
};

struct MkMovMovie {
  uint32_t width = 0, height = 0;
  uint8_t rate = 15;
  uint8_t overlay = 0;
  std::vector<MkMovFrame> frames;
};

inline void MKMOV_Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back((uint8_t)(v >> (8 * i)));
}

// The frame data of one frame: its palette and its indices, packed or raw.
inline std::vector<uint8_t> MKMOV_FrameData(const MkMovFrame& f) {
  std::vector<uint8_t> data(f.palette);
  data.resize(1024);
  if (!f.lzss) {
    data.insert(data.end(), f.indices.begin(), f.indices.end());
    return data;
  }
  std::vector<uint8_t> packed((size_t)FIL_LZSS_BOUND(f.indices.size()));
  uint32_t n = FIL_EncodeLzss(f.indices.data(), (uint32_t)f.indices.size(), packed.data());
  data.insert(data.end(), packed.begin(), packed.begin() + n);
  return data;
}

// The whole file. A chunk holds at most width x height + 1032 bytes and a
// frame of exactly the raw length is taken for raw, so a frame that does
// not pack smaller than raw is written raw.
inline std::vector<uint8_t> MKMOV_Build(const MkMovMovie& m) {
  std::vector<uint8_t> out = {'B', 'M', 'A', 'N', 'I', m.rate, m.overlay, 0};
  MKMOV_Put32(out, m.width);
  MKMOV_Put32(out, m.height);
  std::vector<std::vector<uint8_t>> data;
  for (const MkMovFrame& f : m.frames) {
    std::vector<uint8_t> d = MKMOV_FrameData(f);
    if (f.lzss && d.size() >= (size_t)m.width * m.height + 1024) {
      MkMovFrame raw = f;
      raw.lzss = false;
      d = MKMOV_FrameData(raw);
    }
    data.push_back(std::move(d));
  }
  for (size_t k = 0; k < data.size(); k++) {
    MKMOV_Put32(out, (uint32_t)data[k].size() + 8);
    MKMOV_Put32(out, m.frames[k].flags);
    out.insert(out.end(), data[k].begin(), data[k].end());
  }
  if (data.empty()) {
    MKMOV_Put32(out, 0);
    MKMOV_Put32(out, 0);
  }
  return out;
}

// A deterministic test picture: frame k of a w x h movie. Palette entry i
// is (i, 255 - i, i * 7) as R, G, B; the indices run diagonally, moved by
// k, so every frame differs from the one before.
inline MkMovFrame MKMOV_Pattern(uint32_t w, uint32_t h, uint32_t k, bool lzss, uint32_t seed = 0) {
  MkMovFrame f;
  f.lzss = lzss;
  f.palette.resize(1024);
  for (int i = 0; i < 256; i++) {
    f.palette[4 * i + 0] = (uint8_t)(i * 7 + seed);
    f.palette[4 * i + 1] = (uint8_t)(255 - i);
    f.palette[4 * i + 2] = (uint8_t)i;
    f.palette[4 * i + 3] = 0;
  }
  f.indices.resize((size_t)w * h);
  for (uint32_t y = 0; y < h; y++)
    for (uint32_t x = 0; x < w; x++) f.indices[(size_t)y * w + x] = (uint8_t)((x / 4 + y / 4 + k * 3 + seed) % 251);
  return f;
}
