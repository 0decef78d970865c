// Whole-picture format changes: every conversion against a per-pixel model
// of its rule over several sizes (1-pixel-wide pictures included), with
// guard bytes after the destination; the alpha choice; white and black into
// 8 bits; the empty-record messages.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>
#include "game/render/drw_change.h"
#include "game/shell/img_palette.h"
#include "platform/fake/fake_control.h"

namespace {

// A cube whose every entry differs from its neighbours' so that a wrong
// index shows.
std::vector<uint8_t> g_TestCube;

// Each test here calls this first, because some overwrite cube entries or clear g_PalCube; it
// restores both. The vector keeps its size on later calls, so the pointer into it stays valid.
void SetUpTables() {
  DRW_SetHighColor555();
  DRW_InitHighToTrueTable();
  DRW_InitPackTables();
  g_TestCube.resize(32768);
  // From entry 0, which holds 0, one step of blue gives 7, one of green (entry 32) gives 224 and
  // one of red (entry 1024) gives 4, so swapped channels show too.
  for (int i = 0; i < 32768; ++i) g_TestCube[i] = (uint8_t)((i * 7) ^ (i >> 8));
  g_PalCube = g_TestCube.data();
}

// The rules, written from the pixel formats.
uint8_t Widen5(int c5) { return (uint8_t)((c5 << 3) | (c5 >> 2)); }
// Keeps the top five bits of each channel, blue lowest and red in bits 10 to 14: white gives
// 0x7FFF, pure green 0x03E0.
uint16_t Pack(uint8_t b, uint8_t g, uint8_t r) { return (uint16_t)(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); }
// The index equals the packed 15-bit word of the same colour, so a 16-bit pixel and its widened
// form reach the same entry.
uint8_t CubeOf(uint8_t b, uint8_t g, uint8_t r) { return g_TestCube[(r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3)]; }

enum Fmt { B = 0, H = 1, F = 2, T = 3 };
// Pictures carry no row padding in these tests: pixel i starts at byte i * Bytes(f), across row
// ends as well.
int Bytes(Fmt f) { return f == B ? 1 : f == H ? 2 : f == F ? 3 : 4; }

struct Case {
  const char* name;
  Fmt src, dst;
  // Reaches only the H2T and T2H calls. The other conversions have no such argument, and their
  // rows keep it 0.
  int copyAlpha;
};

const Case kCases[] = {
    {"DRW_ChangeBMP_H2B", H, B, 0}, {"DRW_ChangeBMP_H2F", H, F, 0}, {"DRW_ChangeBMP_H2T", H, T, 0},
    {"DRW_ChangeBMP_H2T", H, T, 1}, {"DRW_ChangeBMP_F2B", F, B, 0}, {"DRW_ChangeBMP_F2H", F, H, 0},
    {"DRW_ChangeBMP_F2T", F, T, 0}, {"DRW_ChangeBMP_T2B", T, B, 0}, {"DRW_ChangeBMP_T2H", T, H, 0},
    {"DRW_ChangeBMP_T2H", T, H, 1}, {"DRW_ChangeBMP_T2F", T, F, 0},
};

// Runs one conversion on raw blocks; the records get the given pointers.
int Convert(const Case& c, uint8_t* dst, uint8_t* dstAlpha, uint8_t* src, uint8_t* srcAlpha, int w, int h) {
  // Records of all formats are laid over the same two blocks, and the branch that matches the name
  // picks the pair it needs.
  ImageB b = {dst, nullptr, nullptr, w, h};
  ImageH hd = {reinterpret_cast<uint16_t*>(dst), dstAlpha, w, h};
  ImageF fd = {dst, w, h};
  ImageT td = {dst, w, h};
  ImageH hs = {reinterpret_cast<uint16_t*>(src), srcAlpha, w, h};
  ImageF fs = {src, w, h};
  ImageT ts = {src, w, h};
  // The case is selected by name because the same string is the one expected inside the log
  // message.
  std::string n = c.name;
  if (n == "DRW_ChangeBMP_H2B") return DRW_ChangeBMP_H2B(&b, &hs);
  if (n == "DRW_ChangeBMP_H2F") return DRW_ChangeBMP_H2F(&fd, &hs);
  if (n == "DRW_ChangeBMP_H2T") return DRW_ChangeBMP_H2T(&td, &hs, c.copyAlpha);
  if (n == "DRW_ChangeBMP_F2B") return DRW_ChangeBMP_F2B(&b, &fs);
  if (n == "DRW_ChangeBMP_F2H") return DRW_ChangeBMP_F2H(&hd, &fs);
  if (n == "DRW_ChangeBMP_F2T") return DRW_ChangeBMP_F2T(&td, &fs);
  if (n == "DRW_ChangeBMP_T2B") return DRW_ChangeBMP_T2B(&b, &ts);
  if (n == "DRW_ChangeBMP_T2H") return DRW_ChangeBMP_T2H(&hd, &ts, c.copyAlpha);
  // T2F is also where an unmatched name ends up, so a new row in kCases needs its own branch
  // above.
  return DRW_ChangeBMP_T2F(&fd, &ts);
}

// The expected destination pixel (bytes) and alpha byte of source pixel i.
void Expect(const Case& c, const uint8_t* src, const uint8_t* srcAlpha, size_t i, uint8_t* out, int* alphaOut) {
  uint8_t bb = 0, gg = 0, rr = 0, aa = 0;
  uint16_t word = 0;
  if (c.src == H) {
    // The word is stored low byte first. Its five-bit channels are widened by repeating their top
    // bits, so 31 becomes 255 and 16 becomes 132.
    word = (uint16_t)(src[i * 2] | src[i * 2 + 1] << 8);
    bb = Widen5(word & 31);
    gg = Widen5((word >> 5) & 31);
    rr = Widen5((word >> 10) & 31);
    aa = srcAlpha[i];
  } else {
    const uint8_t* p = src + i * Bytes(c.src);
    bb = p[0];
    gg = p[1];
    rr = p[2];
    aa = c.src == T ? p[3] : 0;
  }
  *alphaOut = -1;
  switch (c.dst) {
    // A 16-bit source indexes the cube with its own word; the wider formats are first cut to five
    // bits per channel.
    case B: out[0] = c.src == H ? g_TestCube[word & 0x7FFF] : CubeOf(bb, gg, rr); break;
    case H: {
      uint16_t w = Pack(bb, gg, rr);
      out[0] = (uint8_t)w;
      out[1] = (uint8_t)(w >> 8);
      // Without copying, alphaOut stays -1, which tells the caller that the alpha plane must be
      // left as it was.
      if (c.copyAlpha) *alphaOut = aa;
      break;
    }
    case F: out[0] = bb, out[1] = gg, out[2] = rr; break;
    case T: out[0] = bb, out[1] = gg, out[2] = rr, out[3] = c.copyAlpha ? aa : 0; break;
  }
}

TEST(FormatChange, EveryConversionFollowsItsRuleAndStaysInsideItsPicture) {
  SetUpTables();
  std::mt19937 rng(5);
  // Odd widths matter for the three-byte format: a row of 17 pixels is 51 bytes, so rounding rows
  // up to four bytes would shift each later row.
  const int sizes[][2] = {{1, 1}, {1, 7}, {3, 2}, {17, 5}, {640, 3}};
  for (const Case& c : kCases) {
    for (const auto& s : sizes) {
      const int w = s[0], h = s[1];
      const size_t n = (size_t)w * h;
      std::vector<uint8_t> src(n * Bytes(c.src)), srcAlpha(n);
      for (auto& v : src) v = (uint8_t)rng();
      for (auto& v : srcAlpha) v = (uint8_t)rng();
      if (c.src == H)
        for (size_t i = 0; i < n; ++i) src[i * 2 + 1] &= 0x7F;  // X1R5G5B5: the top bit clear
      const size_t guard = 16;
      // The 0xEE filling serves twice: behind the picture it shows writes past the end, and in the
      // alpha plane it shows writes that were not asked for.
      std::vector<uint8_t> dst(n * Bytes(c.dst) + guard, 0xEE), dstAlpha(n + guard, 0xEE);
      ASSERT_EQ(Convert(c, dst.data(), dstAlpha.data(), src.data(), srcAlpha.data(), w, h), 1) << c.name;
      for (size_t i = 0; i < n; ++i) {
        uint8_t want[4];
        int wantAlpha;
        Expect(c, src.data(), srcAlpha.data(), i, want, &wantAlpha);
        ASSERT_EQ(0, memcmp(&dst[i * Bytes(c.dst)], want, (size_t)Bytes(c.dst)))
            << c.name << " copyAlpha " << c.copyAlpha << " " << w << "x" << h << " pixel " << i;
        if (wantAlpha >= 0) ASSERT_EQ(dstAlpha[i], wantAlpha) << c.name << " pixel " << i;
        else ASSERT_EQ(dstAlpha[i], 0xEE) << c.name << " touched the alpha plane";
      }
      for (size_t k = 0; k < guard; ++k) {
        ASSERT_EQ(dst[n * Bytes(c.dst) + k], 0xEE) << c.name << " wrote past the picture, " << w << "x" << h;
        ASSERT_EQ(dstAlpha[n + k], 0xEE) << c.name;
      }
    }
  }
}

TEST(FormatChange, WhiteAndBlackInto8BitsUseTheCubeCorners) {
  SetUpTables();
  // White is 31 * 1024 + 31 * 32 + 31 = 32767, the last entry. The marks go in after SetUpTables,
  // which would otherwise overwrite them.
  g_TestCube[32767] = 201;
  g_TestCube[0] = 5;
  uint8_t white[3] = {255, 255, 255}, black[3] = {0, 0, 0};
  uint8_t out = 0;
  ImageB b = {&out, nullptr, nullptr, 1, 1};
  ImageF f = {white, 1, 1};
  ASSERT_EQ(DRW_ChangeBMP_F2B(&b, &f), 1);
  EXPECT_EQ(out, 201);
  f.pixels = black;
  ASSERT_EQ(DRW_ChangeBMP_F2B(&b, &f), 1);
  EXPECT_EQ(out, 5);
}

TEST(FormatChange, SixteenToThirtyTwoWithoutCopyingGivesAlphaZeroEverywhere) {
  SetUpTables();
  uint16_t words[4] = {0x7FFF, 0x0000, 0x1234, 0x03E0};
  uint8_t plane[4] = {255, 128, 7, 1};
  uint8_t out[16];
  // The buffer starts out non-zero, so the zero alphas below can only come from the conversion
  // itself.
  memset(out, 0xAB, sizeof out);
  ImageT t = {out, 2, 2};
  ImageH hs = {words, plane, 2, 2};
  ASSERT_EQ(DRW_ChangeBMP_H2T(&t, &hs, 0), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i * 4 + 3], 0) << i;
  // The second run reuses the same target, so the copied alphas must replace the zeros just
  // written.
  ASSERT_EQ(DRW_ChangeBMP_H2T(&t, &hs, 1), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i * 4 + 3], plane[i]) << i;
}

TEST(FormatChange, EmptyRecordsAreReportedByNameAndNothingIsWritten) {
  SetUpTables();
  uint8_t pixel[4] = {1, 2, 3, 4};
  uint8_t keep[4] = {9, 9, 9, 9};
  for (const Case& c : kCases) {
    // Round 0 has an empty target record, round 1 an empty source record. Each has its own
    // message.
    for (int which = 0; which < 2; ++which) {
      // The log keeps growing through the test, so the count taken here proves that exactly one
      // line was added.
      size_t before = FakeLogLines().size();
      memcpy(keep, "\x09\x09\x09\x09", 4);
      int r = which == 0 ? Convert(c, nullptr, nullptr, pixel, pixel, 1, 1) : Convert(c, keep, keep, nullptr, nullptr, 1, 1);
      EXPECT_EQ(r, 0) << c.name;
      ASSERT_EQ(FakeLogLines().size(), before + 1) << c.name;
      std::string want = std::string(which == 0 ? "描画領域がありません[" : "画像領域がありません[") + c.name + "]\n";
      EXPECT_EQ(FakeLogLines().back(), want);
      EXPECT_EQ(0, memcmp(keep, "\x09\x09\x09\x09", 4)) << c.name;
    }
  }
}

TEST(FormatChange, Into8BitsWithoutACubeDrawsNothing) {
  SetUpTables();
  // The 8-bit target needs the cube for its colours. Without one the call must return 0 and leave
  // the 77 in place.
  g_PalCube = nullptr;
  uint8_t src[4] = {1, 2, 3, 4}, out = 77;
  uint16_t word = 0x1234;
  ImageB b = {&out, nullptr, nullptr, 1, 1};
  ImageF f = {src, 1, 1};
  ImageT t = {src, 1, 1};
  ImageH hs = {&word, nullptr, 1, 1};
  EXPECT_EQ(DRW_ChangeBMP_F2B(&b, &f), 0);
  EXPECT_EQ(DRW_ChangeBMP_T2B(&b, &t), 0);
  EXPECT_EQ(DRW_ChangeBMP_H2B(&b, &hs), 0);
  EXPECT_EQ(out, 77);
}

}  // namespace
