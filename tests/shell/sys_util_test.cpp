// The small helpers: one table of edge cases per helper.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "game/shell/sys_util.h"

namespace {

// One stray character makes the whole text 0, so "12a" gives 0 and not 12. Values wrap modulo
// 2^32: 4294967297 is 2^32 + 1 and gives 1.
TEST(SysParseInt, Cases) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {nullptr, 0}, {"", 0},     {"0", 0},      {"7", 7},          {"007", 7},         {"-0", 0},
      {"-12", -12}, {"12a", 0},  {"a12", 0},    {"-", 0},          {"--1", 0},         {"+1", 0},
      {" 1", 0},    {"1 ", 0},   {"2147483647", 2147483647},       {"-2147483648", INT32_MIN},
      {"4294967297", 1},  // 32-bit arithmetic, no overflow test
  };
  for (const auto& c : cases) EXPECT_EQ(SYS_ParseInt(c.text), c.value) << (c.text ? c.text : "(null)");
}

// The number of digits has no limit and the last 32 bits stay: "123456789" loses its leading 1,
// while "00000000a" is still 10.
TEST(SysParseHex, Cases) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {nullptr, 0}, {"", 0}, {"1F", 31}, {"1f", 31}, {"ff00", 65280}, {"0x1f", 0}, {"g", 0}, {"-1", 0},
      {"FFFFFFFF", -1}, {"123456789", 0x23456789}, {"00000000a", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(SYS_ParseHex(c.text), c.value) << (c.text ? c.text : "(null)");
}

// The second argument is the value; the first and third are the bounds, in either order. The
// result is thus the middle one of the three numbers.
TEST(SysClamp, Cases) {
  const struct {
    int32_t a, b, c, result;
  } cases[] = {
      {0, 300, 255, 255}, {0, -5, 255, 0}, {255, 300, 0, 255}, {0, 100, 255, 100},
      {255, 100, 0, 100}, {5, 5, 5, 5},    {1, 2, 3, 2},       {3, 2, 1, 2},
      {2, 1, 3, 2},       {INT32_MIN, INT32_MAX, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SYS_Clamp(c.a, c.b, c.c), c.result) << c.a << "," << c.b << "," << c.c;
}

// t is reduced by the period 2n and folded at n: t = 4 with n = 3 gives 6 - 4 = 2. The remainder
// keeps the sign of t, so -7 gives -1.
TEST(SysPingPong, Cases) {
  const int32_t wave[] = {0, 1, 2, 3, 2, 1, 0, 1, 2};
  for (int t = 0; t < 9; ++t) EXPECT_EQ(SYS_PingPong(t, 3), wave[t]) << t;
  const struct {
    int32_t t, n, result;
  } cases[] = {
      {-1, 3, -1}, {-6, 3, 0}, {-7, 3, -1}, {6, 3, 0}, {1, 1, 1}, {2, 1, 0}, {5, 0, 0}, {5, -2, 0},
      {INT32_MAX, 1073741824, 1},  // the period 2n does not fit 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(SYS_PingPong(c.t, c.n), c.result) << c.t << "," << c.n;
}

// The index counts entries of the given width, lowest bits first. The steps share one array, so
// 0x81 below is the earlier 0x01 with 2 << 6 added.
TEST(SysPackedBits, Cases) {
  uint8_t bits[4] = {};
  EXPECT_EQ(SYS_SetPackedBits(bits, 1, 0, 1), 1);
  EXPECT_EQ(SYS_SetPackedBits(bits, 1, 8, 3), 1);  // only the low bit is kept
  EXPECT_EQ(bits[0], 0x01);
  EXPECT_EQ(bits[1], 0x01);
  EXPECT_EQ(SYS_SetPackedBits(bits, 2, 3, 2), 1);  // bits 6..7 of byte 0
  EXPECT_EQ(bits[0], 0x81);
  EXPECT_EQ(SYS_SetPackedBits(bits, 4, 5, 0x1A), 1);  // high nibble of byte 2
  EXPECT_EQ(bits[2], 0xA0);
  // Without the clearing, the old 0xA and the new 0x3 would merge to 0xB.
  EXPECT_EQ(SYS_SetPackedBits(bits, 4, 5, 0x3), 1);  // clears before it sets
  EXPECT_EQ(bits[2], 0x30);
  uint8_t before[4];
  memcpy(before, bits, 4);
  EXPECT_EQ(SYS_SetPackedBits(bits, 3, 0, 7), 0);
  EXPECT_EQ(SYS_SetPackedBits(bits, 8, 0, 7), 0);
  EXPECT_EQ(memcmp(before, bits, 4), 0) << "other widths change nothing";
  // The bytes are now 81 01 30 00, and the widths 3 and 0 read as 0.
  const struct {
    int width, index;
    uint32_t value;
  } reads[] = {{1, 0, 1}, {1, 1, 0}, {1, 7, 1}, {1, 8, 1}, {2, 3, 2}, {2, 0, 1}, {4, 5, 3}, {4, 4, 0}, {3, 0, 0}, {0, 0, 0}};
  for (const auto& r : reads) EXPECT_EQ(SYS_GetPackedBits(bits, r.width, r.index), r.value) << r.width << "/" << r.index;
}

// Lowering a second byte 0x41 to 0x61 would turn one character into another, so the byte after a
// lead byte is copied as it is.
TEST(SysToLowerCopy, AsciiOnlyAndShiftJisTrailBytesKept) {
  const struct {
    const char* src;
    const char* dst;
  } cases[] = {
      {"ABC.ANI", "abc.ani"},
      {"", ""},
      {"a1_Z", "a1_z"},
      // "ア" is 83 41 and "ソ" is 83 5C: their second bytes are no letters.
      {"\x83\x41X.ANI", "\x83\x41x.ani"},
      {"\x83\x5C\x41", "\x83\x5C" "a"},
      {"\x83", "\x83"},  // a lone lead byte at the end
  };
  for (const auto& c : cases) {
    char out[64];
    // A copy without its terminator would run on into these bytes and fail the comparison.
    memset(out, 0x7F, sizeof out);
    SYS_ToLowerCopy(out, c.src);
    EXPECT_STREQ(out, c.dst) << c.src;
  }
}

TEST(MathTables, SquaresAndRoots) {
  PRM_InitMathTables();
  // From the centre, negative differences index the table directly. The entry for -256 is 0, as
  // 65536 does not fit in uint16_t.
  const uint16_t* sq = g_SquareTable + kSquareTableCentre;
  const struct {
    int d;
    uint16_t square;
  } squares[] = {{0, 0}, {1, 1}, {-1, 1}, {255, 65025}, {-255, 65025}, {-256, 0}, {16, 256}, {-100, 10000}};
  for (const auto& s : squares) EXPECT_EQ(sq[s.d], s.square) << s.d;
  const struct {
    int i;
    uint8_t root;
  } roots[] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {15, 3}, {16, 4}, {65024, 254}, {65025, 255}, {65535, 255}};
  for (const auto& r : roots) EXPECT_EQ(g_SqrtTable[r.i], r.root) << r.i;
  // Proves for each index that the root is rounded down.
  for (int i = 0; i < 65536; ++i) {
    int r = g_SqrtTable[i];
    ASSERT_TRUE(r * r <= i && (r + 1) * (r + 1) > i) << i;
  }
}

TEST(SysNop, TakesAnything) {
  SYS_Nop();
  SYS_Nop(1, "two", 3.0);
}

}  // namespace
