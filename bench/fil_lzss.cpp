// LZSS decoding throughput beside zlib's inflate of the same text, in the
// same run. After the run a table gives each figure as a multiple of the
// inflate time.
#include "bench/bench_ratio.h"
#include <cstdio>
#include <string>
#include <vector>
#include "game/shell/fil.h"
#include "game/shell/fil_pak_build.h"
#ifdef HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

// About 1 MB of text-like data: words and numbers in varying lines, the
// kind of content scripts and settings files hold.
const std::string& Text() {
  static const std::string* t = [] {
    static const char* const words[] = {"snow", "forest", "the", "lantern", "quiet", "path", "night", "window",
                                        "light", "message", "choice", "scene", "return", "wait", "bgm"};
    std::string* s = new std::string;
    // A fixed seed gives the same text in every run, so ratios from different runs compare the
    // same work.
    uint32_t x = 12345;
    while (s->size() < (1u << 20)) {
      // One step of a linear congruential generator, wrapping at 32 bits; different bits of x then
      // choose the word, the separator and whether a number follows. The first step gives
      // 87628868: word 342300 % 15 = 0, "snow", then a space as 83 % 7 is 6, and no number as
      // 21393 % 11 is 9.
      x = x * 1664525u + 1013904223u;
      *s += words[(x >> 8) % 15];
      *s += (x >> 20) % 7 == 0 ? "\n" : " ";
      if ((x >> 12) % 11 == 0) *s += std::to_string((x >> 4) % 1000) + ", ";
    }
    // The last word or number can run past the limit; this cuts the text to exactly 1048576 bytes.
    s->resize(1u << 20);
    return s;
  }();
  return *t;
}

const std::vector<uint8_t>& LzssStream() {
  static const std::vector<uint8_t>* v = [] {
    const std::string& t = Text();
    // The encoder is given no capacity, so the buffer starts at the bound and is then cut to the
    // length returned.
    auto* s = new std::vector<uint8_t>(FIL_LZSS_BOUND(t.size()));
    s->resize(FIL_EncodeLzss(reinterpret_cast<const uint8_t*>(t.data()), (uint32_t)t.size(), s->data()));
    return s;
  }();
  return *v;
}

void BM_LzssDecode(benchmark::State& state) {
  const std::vector<uint8_t>& s = LzssStream();
  std::vector<uint8_t> out(Text().size());
  for (auto _ : state) {
    uint32_t n = FIL_DecodeLzss(out.data(), (uint32_t)out.size(), s.data(), (uint32_t)s.size());
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  // Counts decoded bytes, not compressed ones, so the figure compares directly with inflate.
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)out.size());
  state.counters["ratio"] = (double)Text().size() / (double)s.size();
}
BENCHMARK(BM_LzssDecode);

#ifdef HAVE_ZLIB
const std::vector<uint8_t>& ZlibStream() {
  static const std::vector<uint8_t>* v = [] {
    const std::string& t = Text();
    // Holds the capacity going in and the compressed length coming out.
    uLongf n = compressBound(t.size());
    auto* s = new std::vector<uint8_t>(n);
    compress2(s->data(), &n, reinterpret_cast<const Bytef*>(t.data()), t.size(), Z_DEFAULT_COMPRESSION);
    s->resize(n);
    return s;
  }();
  return *v;
}

void BM_ZlibInflate(benchmark::State& state) {
  const std::vector<uint8_t>& s = ZlibStream();
  std::vector<uint8_t> out(Text().size());
  for (auto _ : state) {
    // uncompress overwrites n with the length it wrote, so the capacity is set again for each
    // pass.
    uLongf n = out.size();
    int r = uncompress(out.data(), &n, s.data(), s.size());
    benchmark::DoNotOptimize(r);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)out.size());
  state.counters["ratio"] = (double)Text().size() / (double)s.size();
}
BENCHMARK(BM_ZlibInflate);
#endif

// Encoding is a tool-side cost; shown for scale.
void BM_LzssEncode(benchmark::State& state) {
  const std::string& t = Text();
  std::vector<uint8_t> out(FIL_LZSS_BOUND(t.size()));
  for (auto _ : state) {
    uint32_t n = FIL_EncodeLzss(reinterpret_cast<const uint8_t*>(t.data()), (uint32_t)t.size(), out.data());
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)t.size());
}
BENCHMARK(BM_LzssEncode);

}  // namespace

// The empty match takes every run, the encoder's too, and inflate itself shows 1.00. Without
// HAVE_ZLIB the baseline never runs, its time is taken as 0 and the table has a heading but no
// rows.
int main(int argc, char** argv) { return BENCH_Main(argc, argv, "x inflate time", {{"", "BM_ZlibInflate"}}); }
