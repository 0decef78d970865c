// LZSS decoding: fixed vectors, the shared ring's leftovers, the capacity
// rule, and encoder round trips.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/shell/fil.h"
#include "game/shell/fil_pak_build.h"
#include "tests/support/fil_tempdir.h"

namespace {

std::string Decode(const std::vector<uint8_t>& stream, uint32_t capacity = 4096, uint32_t* count = nullptr) {
  std::vector<uint8_t> out(capacity + 1, 0xCC);
  uint32_t n = FIL_DecodeLzss(out.data(), capacity, stream.data(), (uint32_t)stream.size());
  if (count) *count = n;
  EXPECT_EQ(out[capacity], 0xCC) << "wrote past the capacity";
  return std::string(reinterpret_cast<char*>(out.data()), n < capacity ? n : capacity);
}

struct Vector {
  const char* what;
  std::vector<uint8_t> stream;
  std::string expected;
};

TEST(LzssDecode, Vectors) {
  const Vector cases[] = {
      {"three literals", {0xFF, 'a', 'b', 'c'}, "abc"},
      {"empty stream", {}, ""},
      {"flag byte alone", {0xFF}, ""},
      // 'a' at 4078 (0xFEE), then a copy of 5 from 4078 that overlaps itself.
      {"overlapping copy of one byte", {0x01, 'a', 0xEE, 0xF2}, "aaaaaa"},
      {"overlapping copy of two bytes", {0x03, 'a', 'b', 0xEE, 0xF3}, "abababab"},
      // Matches into the spaces that fill 0..4077 before anything is written.
      {"copy from position 0", {0x00, 0x00, 0x00}, "   "},
      {"copy of 18 from 4077 runs into fresh bytes", {0x00, 0xED, 0xFF}, std::string(18, ' ')},
      {"longest copy after a literal", {0x01, 'x', 0xEE, 0xFF}, std::string(19, 'x')},
      // A literal and a match cut: the partial item is dropped.
      {"cut inside a literal run", {0xFF, 'a', 'b'}, "ab"},
      {"cut between the two match bytes", {0x01, 'a', 0xEE}, "a"},
      {"cut right after a flag byte", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xFF}, "abcdefgh"},
      // The ninth item takes a new flag byte.
      {"second flag byte", {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'}, "123456789"},
      // 20 literals fill 4078..4095 and then 0 and 1; a copy from 4094 reads
      // 4094, 4095, 0, 1.
      {"position wraps round the ring",
       {0xFF, '0', '1', '2', '3', '4', '5', '6', '7', 0xFF, '8', '9', 'A', 'B', 'C', 'D', 'E', 'F', 0x0F, 'G',
        'H', 'i', 'j', 0xFE, 0xF1},
       "0123456789ABCDEFGHijGHij"},
  };
  for (const Vector& v : cases) {
    uint32_t count;
    EXPECT_EQ(Decode(v.stream, 4096, &count), v.expected) << v.what;
    EXPECT_EQ(count, v.expected.size()) << v.what;
  }
}

TEST(LzssDecode, OutputPastCapacityIsCountedButNotStored) {
  uint32_t count;
  EXPECT_EQ(Decode({0xFF, 'a', 'b', 'c'}, 2, &count), "ab");
  EXPECT_EQ(count, 3u);
  // A copy that crosses the capacity, and a null destination.
  EXPECT_EQ(Decode({0x01, 'a', 0xEE, 0xFF}, 5, &count), "aaaaa");
  EXPECT_EQ(count, 19u);
  const uint8_t s[] = {0xFF, 'a', 'b', 'c'};
  EXPECT_EQ(FIL_DecodeLzss(nullptr, 0, s, sizeof s), 3u);
}

// The last 18 ring bytes (4078..4095) are not reset between decodes: a copy
// from there before the stream has written it reads what the previous
// decode left.
TEST(LzssDecode, LastEighteenRingBytesSurviveFromThePreviousDecode) {
  std::vector<uint8_t> first = {0xFF, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0xFF, 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
                                0x03, 'Q', 'R'};
  EXPECT_EQ(Decode(first), "ABCDEFGHIJKLMNOPQR");
  // Copy 3 from 4079 (0xFEF) at once: 4079..4081 still hold B, C and D
  // from the first decode.
  EXPECT_EQ(Decode({0x00, 0xEF, 0xF0}), "BCD");
  for (int i = 0; i < 4078; ++i) ASSERT_EQ(g_LzssRing[i], ' ') << i;
}

// A plain model of the decoder that also marks which ring positions the
// stream itself has written, to show that the encoder never copies from a
// byte it did not write.
std::string ModelDecode(const std::vector<uint8_t>& s, bool* readUnwritten) {
  std::vector<uint8_t> ring(4096, ' ');
  std::vector<bool> written(4096, false);
  std::string out;
  size_t i = 0;
  uint32_t r = 4078;
  *readUnwritten = false;
  while (i < s.size()) {
    uint8_t flags = s[i++];
    for (int bit = 0; bit < 8; ++bit) {
      if (flags & (1 << bit)) {
        if (i >= s.size()) return out;
        ring[r] = s[i++];
        written[r] = true;
        out += (char)ring[r];
        r = (r + 1) % 4096;
      } else {
        if (i + 1 >= s.size()) return out;
        uint32_t p = s[i] | ((s[i + 1] & 0xF0u) << 4);
        uint32_t len = (s[i + 1] & 0x0Fu) + 3;
        i += 2;
        for (uint32_t k = 0; k < len; ++k) {
          uint32_t from = (p + k) % 4096;
          if (!written[from]) *readUnwritten = true;
          ring[r] = ring[from];
          written[r] = true;
          out += (char)ring[r];
          r = (r + 1) % 4096;
        }
      }
    }
  }
  return out;
}

TEST(LzssRoundTrip, TextRandomAndRuns) {
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"short text", "abcabcabcabc"},
      {"text 100000", FilTest_Text(100000, 1)},
      {"random 20000", FilTest_Random(20000, 2)},
      {"zeros 70000", std::string(70000, '\0')},
      {"spaces 5000", std::string(5000, ' ')},
      {"period 4077", [] {
         std::string p = FilTest_Random(4077, 3);
         return p + p + p;
       }()},
      {"period 4079 (too far back to copy)", [] {
         std::string p = FilTest_Random(4079, 4);
         return p + p;
       }()},
  };
  for (const auto& c : cases) {
    const uint8_t* src = reinterpret_cast<const uint8_t*>(c.data.data());
    std::vector<uint8_t> stream(FIL_LZSS_BOUND(c.data.size()));
    uint32_t n = FIL_EncodeLzss(src, (uint32_t)c.data.size(), stream.data());
    ASSERT_LE(n, stream.size()) << c.what;
    stream.resize(n);
    // Leave rubbish in the ring's unreset tail first: the stream must not
    // depend on it.
    memset(g_LzssRing, 0xA5, sizeof g_LzssRing);
    std::vector<uint8_t> out(c.data.size() + 1);
    uint32_t count = FIL_DecodeLzss(out.data(), (uint32_t)c.data.size(), stream.data(), n);
    EXPECT_EQ(count, c.data.size()) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data()), c.data.size()), c.data) << c.what;
    bool unwritten;
    EXPECT_EQ(ModelDecode(stream, &unwritten), c.data) << c.what;
    EXPECT_FALSE(unwritten) << c.what << ": the stream copies from bytes it never wrote";
  }
  // Text compresses, random data grows by at most one flag byte per eight.
  std::string text = FilTest_Text(100000, 9);
  std::vector<uint8_t> stream(FIL_LZSS_BOUND(text.size()));
  EXPECT_LT(FIL_EncodeLzss(reinterpret_cast<const uint8_t*>(text.data()), (uint32_t)text.size(), stream.data()),
            text.size() / 2);
}

}  // namespace
