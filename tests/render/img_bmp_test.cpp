// BMP loading: every bit depth, row order, odd width and alpha-plane flag
// into every loader, from fixtures the writer makes, checked against what
// the picture holds by the loading rules; the padded-row conversion; the
// refusals and what they leave; broken files.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/ref_model.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

enum Loader { kT, kF, kH, kB };
const char* kLoaderName[] = {"T", "F", "H", "B"};

// What a loader gives: record contents in a common form.
struct Loaded {
  int result = 0;
  int hasAlpha = -1;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;   // T: 4 bytes, F: 3, H: 2 (little-endian), B: indices
  std::vector<uint8_t> alpha;    // H and B planes; empty when null
  std::vector<uint8_t> palette;  // B: 1024 bytes
  bool pixelsNull = true;
};

Loaded Load(Loader l, const char* name) {
  Loaded out;
  switch (l) {
    case kT: {
      ImageT img = {};
      out.result = IMG_LoadBmp_T(name, &img, &out.hasAlpha);
      out.width = img.width, out.height = img.height, out.pixelsNull = !img.pixels;
      if (img.pixels) out.pixels.assign(img.pixels, img.pixels + (size_t)img.width * img.height * 4);
      IMG_Free_T(&img);
      break;
    }
    case kF: {
      ImageF img = {};
      out.result = IMG_LoadBmp_F(name, &img);
      out.width = img.width, out.height = img.height, out.pixelsNull = !img.pixels;
      if (img.pixels) out.pixels.assign(img.pixels, img.pixels + (size_t)img.width * img.height * 3);
      IMG_Free_T(&img);
      break;
    }
    case kH: {
      ImageH img = {};
      out.result = IMG_LoadBmp_H(name, &img, &out.hasAlpha);
      out.width = img.width, out.height = img.height, out.pixelsNull = !img.pixels;
      size_t n = (size_t)img.width * img.height;
      if (img.pixels) {
        out.pixels.resize(n * 2);
        memcpy(out.pixels.data(), img.pixels, n * 2);
      }
      if (img.alpha) out.alpha.assign(img.alpha, img.alpha + n);
      IMG_Free_H(&img);
      break;
    }
    case kB: {
      ImageB img = {};
      out.result = IMG_LoadBmp_B(name, &img, &out.hasAlpha);
      out.width = img.width, out.height = img.height, out.pixelsNull = !img.indices;
      size_t n = (size_t)img.width * img.height;
      if (img.indices) out.pixels.assign(img.indices, img.indices + n);
      if (img.alpha) out.alpha.assign(img.alpha, img.alpha + n);
      if (img.palette) {
        out.palette.resize(1024);
        memcpy(out.palette.data(), img.palette, 1024);
      }
      IMG_Free_B(&img);
      break;
    }
  }
  return out;
}

// The loading rules applied to the picture the writer was given.
Loaded Expect(Loader l, const MkBmpPicture& p) {
  Loaded e;
  e.width = p.width;
  e.height = p.height;
  e.pixelsNull = false;
  size_t n = (size_t)p.width * p.height;
  bool flag = p.reserved1 != 0;
  bool refused = (l == kF && p.bits == 32) || (l == kB && p.bits != 8);
  e.result = refused ? 0 : 1;
  e.hasAlpha = l == kF ? -1 : (p.bits == 32 && !refused) ? 1 : p.reserved1;
  if (refused) {
    e.pixels.assign(n * (l == kT ? 4 : l == kF ? 3 : l == kH ? 2 : 1), 0);
    if (l == kB) e.palette.assign(1024, 0);
    return e;
  }
  int entries = std::min<int>((int)p.table.size() / 4, 256);
  auto colour = [&](size_t i, int k) -> uint8_t {  // byte k (B, G, R, A) of pixel i, straight from the picture
    if (p.bits == 24) return k < 3 ? p.pixels[i * 3 + k] : 0;
    if (p.bits == 32) return p.pixels[i * 4 + k];
    int idx = p.pixels[i];
    return idx < entries ? p.table[idx * 4 + k] : 0;
  };
  for (size_t i = 0; i < n; i++) {
    switch (l) {
      case kT:
        for (int k = 0; k < 3; k++) e.pixels.push_back(colour(i, k));
        e.pixels.push_back(p.bits == 8 && flag ? p.alpha[i] : colour(i, 3));
        break;
      case kF:
        for (int k = 0; k < 3; k++) e.pixels.push_back(colour(i, k));
        break;
      case kH: {
        uint16_t w = ref::Pack555(colour(i, 2), colour(i, 1), colour(i, 0));
        e.pixels.push_back((uint8_t)w);
        e.pixels.push_back((uint8_t)(w >> 8));
        if (p.bits == 32) e.alpha.push_back(p.pixels[i * 4 + 3]);
        if (p.bits == 8 && flag) e.alpha.push_back(p.alpha[i]);
        break;
      }
      case kB:
        e.pixels.push_back(p.pixels[i]);
        if (flag) e.alpha.push_back(p.alpha[i]);
        break;
    }
  }
  if (l == kB) {
    e.palette.assign(1024, 0);
    memcpy(e.palette.data(), p.table.data(), std::min<size_t>(p.table.size(), 1024));
  }
  return e;
}

void ExpectSame(const Loaded& got, const Loaded& want) {
  EXPECT_EQ(got.result, want.result);
  EXPECT_EQ(got.hasAlpha, want.hasAlpha);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.pixelsNull, want.pixelsNull);
  EXPECT_EQ(got.pixels, want.pixels);
  EXPECT_EQ(got.alpha, want.alpha);
  EXPECT_EQ(got.palette, want.palette);
}

std::string BitsBox(const std::string& name, int bits) {
  return "BMPデータのBIT数が異常です[" + name + "](" + std::to_string(bits) + "BIT?)";
}

class BmpTest : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    DRW_SetHighColor555();
    DRW_InitTables();
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    FilTest_Write("grp/" + name, std::string(bytes.begin(), bytes.end()));
  }
  size_t boxes_ = FakeBoxes().size();
  std::vector<std::string> NewBoxes() {
    std::vector<std::string> t;
    for (size_t i = boxes_; i < FakeBoxes().size(); i++) t.push_back(FakeBoxes()[i].text);
    boxes_ = FakeBoxes().size();
    return t;
  }
};

struct MatrixCase {
  int bits;
  bool topDown;
  int width;
  bool alphaFlag;
  Loader loader;
};

class BmpMatrix : public BmpTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(BmpMatrix, LoadsAsTheRulesSay) {
  const MatrixCase& c = GetParam();
  MkBmpPicture p = MKBMP_Pattern(c.bits, c.width, 3, (uint32_t)(c.width * 7 + c.bits), 256, c.alphaFlag && c.bits == 8);
  p.topDown = c.topDown;
  if (c.alphaFlag) p.reserved1 = 1;
  // Only a bottom-up picture without plane read as 8-bit keeps padded rows.
  p.padIndexRows = c.bits == 8 && c.loader == kB && !c.topDown && !c.alphaFlag;
  Put("pic.bmp", MKBMP_Write(p));
  Loaded got = Load(c.loader, "pic.bmp");
  ExpectSame(got, Expect(c.loader, p));
  std::vector<std::string> boxes = NewBoxes();
  if (got.result == 0) {
    EXPECT_EQ(boxes, std::vector<std::string>{BitsBox("pic.bmp", c.bits)});
  } else {
    EXPECT_TRUE(boxes.empty());
  }
}

std::vector<MatrixCase> AllCases() {
  std::vector<MatrixCase> v;
  for (int bits : {8, 24, 32})
    for (bool td : {false, true})
      for (int w : {1, 5, 6, 8})
        for (bool a : {false, true})
          for (Loader l : {kT, kF, kH, kB}) v.push_back({bits, td, w, a, l});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpMatrix, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& i) {
                           const MatrixCase& c = i.param;
                           return std::to_string(c.bits) + (c.topDown ? "TopDown" : "BottomUp") + "W" +
                                  std::to_string(c.width) + (c.alphaFlag ? "Flag" : "NoFlag") +
                                  kLoaderName[c.loader];
                         });

TEST_F(BmpTest, TopDownAndBottomUpGiveTheSameRecord) {
  for (int bits : {8, 24, 32}) {
    MkBmpPicture p = MKBMP_Pattern(bits, 5, 4, 99, 256, bits == 8);
    Put("up.bmp", MKBMP_Write(p));
    p.topDown = true;
    Put("down.bmp", MKBMP_Write(p));
    for (Loader l : {kT, kF, kH, kB}) {
      Loaded a = Load(l, "up.bmp"), b = Load(l, "down.bmp");
      EXPECT_EQ(a.pixels, b.pixels) << bits << kLoaderName[l];
      EXPECT_EQ(a.alpha, b.alpha);
    }
  }
}

// An 8-bit picture of width 6 without plane: read as 8-bit bottom-up, its
// index rows are 8 bytes apart; every other conversion (and top-down)
// reads rows of 6.
TEST_F(BmpTest, Width6StrideAndTheOnlyConversionThatSkipsPadding) {
  MkBmpPicture p = MKBMP_Pattern(8, 6, 3, 5, 256);
  p.padIndexRows = true;  // the file really has padded rows
  std::vector<uint8_t> file = MKBMP_Write(p);
  Put("w6.bmp", file);
  Loaded b = Load(kB, "w6.bmp");
  EXPECT_EQ(b.pixels, p.pixels);  // rows of stride 8, padding skipped

  // T reads the same bytes as unpadded rows of 6: file row r at 54 + 1024 + 6r.
  Loaded t = Load(kT, "w6.bmp");
  const uint8_t* idx = file.data() + 54 + 1024;
  for (int r = 0; r < 3; r++)
    for (int x = 0; x < 6; x++) {
      int i = idx[r * 6 + x];
      int dst = (2 - r) * 6 + x;
      for (int k = 0; k < 4; k++) ASSERT_EQ(t.pixels[dst * 4 + k], p.table[i * 4 + k]) << r << "," << x;
    }
  EXPECT_NE(t.pixels, Expect(kT, p).pixels);  // so the padded file does not load the picture there

  // Top-down, the 8-bit conversion reads rows of 6 too.
  p.topDown = true;
  Put("w6td.bmp", MKBMP_Write(p));
  Loaded btd = Load(kB, "w6td.bmp");
  std::vector<uint8_t> want;
  const std::vector<uint8_t> tdFile = MKBMP_Write(p);
  want.assign(tdFile.begin() + 54 + 1024, tdFile.begin() + 54 + 1024 + 18);
  EXPECT_EQ(btd.pixels, want);
}

TEST_F(BmpTest, ShortColourTableGivesBlackBeyondIt) {
  MkBmpPicture p = MKBMP_Pattern(8, 8, 4, 3, 16);  // bfOffBits = 118
  for (size_t i = 0; i < p.pixels.size(); i++) p.pixels[i] = (uint8_t)(i * 9);
  std::vector<uint8_t> file = MKBMP_Write(p);
  ASSERT_EQ(file[10], 118);
  Put("t16.bmp", file);
  for (Loader l : {kT, kF, kH, kB}) ExpectSame(Load(l, "t16.bmp"), Expect(l, p));
  Loaded b = Load(kB, "t16.bmp");
  for (int i = 64; i < 1024; i++) ASSERT_EQ(b.palette[i], 0);
  Loaded t = Load(kT, "t16.bmp");
  int beyond = 0;
  for (size_t i = 0; i < p.pixels.size(); i++) {
    if (p.pixels[i] < 16) continue;
    beyond++;
    EXPECT_EQ(t.pixels[i * 4 + 0] | t.pixels[i * 4 + 1] | t.pixels[i * 4 + 2] | t.pixels[i * 4 + 3], 0);
  }
  EXPECT_GT(beyond, 10);
}

TEST_F(BmpTest, LongColourTableUsesOnlyItsFirst256Entries) {
  MkBmpPicture p = MKBMP_Pattern(8, 4, 2, 8, 300);
  Put("t300.bmp", MKBMP_Write(p));
  for (Loader l : {kT, kF, kH, kB}) ExpectSame(Load(l, "t300.bmp"), Expect(l, p));
}

TEST_F(BmpTest, RefusedBitCountsShowTheBoxAndKeepTheZeroedRecord) {
  struct R {
    int bits;
    Loader l;
  };
  for (R r : {R{32, kF}, R{32, kB}, R{24, kB}, R{16, kT}, R{16, kH}, R{4, kF}, R{1, kB}}) {
    MkBmpPicture p = MKBMP_Pattern(r.bits == 32 ? 32 : 24, 5, 3, 1);
    if (r.bits != 32 && r.bits != 24) p.forceBits = r.bits;
    Put("bad.bmp", MKBMP_Write(p));
    Loaded got = Load(r.l, "bad.bmp");
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.height, 3);
    EXPECT_FALSE(got.pixelsNull);
    for (uint8_t b : got.pixels) ASSERT_EQ(b, 0);
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{BitsBox("bad.bmp", r.bits)}) << r.bits << kLoaderName[r.l];
  }
}

TEST_F(BmpTest, ThirtyTwoBitsHaveAlphaWhateverTheFlag) {
  MkBmpPicture p = MKBMP_Pattern(32, 3, 2, 4);
  p.reserved1 = 0;
  Put("p32.bmp", MKBMP_Write(p));
  EXPECT_EQ(Load(kT, "p32.bmp").hasAlpha, 1);
  Loaded h = Load(kH, "p32.bmp");
  EXPECT_EQ(h.hasAlpha, 1);
  EXPECT_EQ(h.alpha.size(), 6u);
}

TEST_F(BmpTest, MissingFileShowsTheFileBoxAndLeavesTheRecordEmpty) {
  ImageT t = {};
  IMG_Alloc_T(&t, 4, 4);
  int hasAlpha = -7;
  EXPECT_EQ(IMG_LoadBmp_T("nothere.bmp", &t, &hasAlpha), 0);
  EXPECT_EQ(t.pixels, nullptr);
  EXPECT_EQ(t.width, 0);
  EXPECT_EQ(hasAlpha, -7);
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"ファイルが開けません[grp,nothere.bmp]"});
  EXPECT_EQ(IMG_GetBmpBitCount("nothere.bmp"), 0);
}

TEST_F(BmpTest, BitCountOfAPicture) {
  for (int bits : {8, 24, 32}) {
    Put("c.bmp", MKBMP_Write(MKBMP_Pattern(bits, 2, 2, 1)));
    EXPECT_EQ(IMG_GetBmpBitCount("c.bmp"), bits);
  }
}

TEST_F(BmpTest, ImageDirectoryIsThePointerGiven) {
  EXPECT_STREQ(IMG_GetImageDir(), "grp");
  static const char other[] = "alt";
  IMG_SetImageDir(other);
  EXPECT_EQ(IMG_GetImageDir(), other);
  FilTest_Write("alt/a.bmp", [] {
    auto v = MKBMP_Write(MKBMP_Pattern(24, 1, 1, 1));
    return std::string(v.begin(), v.end());
  }());
  ImageF f = {};
  EXPECT_EQ(IMG_LoadBmp_F("A.BMP", &f), 1);  // names are looked up case-insensitively
  IMG_Free_T(&f);
  IMG_SetImageDir("grp");
}

// ---- broken files: the changes from the loading rules -------------------------

// A file too short for its pixel data would be read past its end: it is
// refused before anything is allocated, the record left empty.
TEST_F(BmpTest, ShortFilesAreRefusedBeforeAllocation) {
  MkBmpPicture p = MKBMP_Pattern(24, 5, 4, 12);
  std::vector<uint8_t> full = MKBMP_Write(p);
  p.truncateTo = 54 + 16 + 5;  // one padded row of 16 bytes and five more
  Put("short.bmp", MKBMP_Write(p));
  for (Loader l : {kT, kF, kH}) {
    size_t logs = FakeLogLines().size();
    Loaded got = Load(l, "short.bmp");
    EXPECT_EQ(got.result, 0) << kLoaderName[l];
    EXPECT_TRUE(got.pixelsNull);
    EXPECT_EQ(got.width, 0);
    EXPECT_EQ(got.height, 0);
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{BitsBox("short.bmp", 24)});
    ASSERT_EQ(FakeLogLines().size(), logs + 1);
    EXPECT_NE(FakeLogLines().back().find("[short.bmp](5 x 4, 24BIT"), std::string::npos) << FakeLogLines().back();
  }

  // Only the last row's padding missing: nothing past the pixels is read.
  p.truncateTo = (int64_t)full.size() - 1;
  Put("nopad.bmp", MKBMP_Write(p));
  for (Loader l : {kT, kF, kH}) ExpectSame(Load(l, "nopad.bmp"), Expect(l, p));
  EXPECT_TRUE(NewBoxes().empty());

  // A file cut inside its header reads the missing fields as 0.
  p.truncateTo = 20;
  Put("tiny.bmp", MKBMP_Write(p));
  Loaded t = Load(kT, "tiny.bmp");
  EXPECT_EQ(t.result, 0);
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{BitsBox("tiny.bmp", 0)});
}

TEST_F(BmpTest, AbsurdSizesAreRefusedBeforeAllocation) {
  struct S {
    int32_t w, h;
  };
  for (S s : {S{16385, 1}, S{1, 16385}, S{1, -16385}, S{-1, 5}, S{100000, 100000}, S{1, INT32_MIN},
              S{INT32_MAX, INT32_MAX}}) {
    MkBmpPicture p = MKBMP_Pattern(24, 1, 1, 1);
    p.forceSize = true;
    p.forcedWidth = s.w;
    p.forcedHeight = s.h;
    Put("huge.bmp", MKBMP_Write(p));
    for (Loader l : {kT, kF, kH, kB}) {
      Loaded got = Load(l, "huge.bmp");
      EXPECT_EQ(got.result, 0);
      EXPECT_TRUE(got.pixelsNull);
      EXPECT_EQ(got.width, 0);
      EXPECT_EQ(got.height, 0);
      EXPECT_EQ(NewBoxes(), std::vector<std::string>{BitsBox("huge.bmp", 24)}) << s.w << "x" << s.h;
    }
  }
  // The limit itself loads.
  MkBmpPicture p = MKBMP_Pattern(8, 16384, 1, 1);
  p.padIndexRows = true;
  Put("edge.bmp", MKBMP_Write(p));
  Loaded got = Load(kB, "edge.bmp");
  EXPECT_EQ(got.result, 1);
  EXPECT_EQ(got.width, 16384);
}

// Most memory this process has held (the high-water mark of its resident
// set), in bytes.
long PeakResident() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss * 1024L;
}

// Headers that claim a picture far larger than their file (a 2.4 KB file
// of 16384 x 16384), pictures past the pixel bound, and pixel data past
// the end are refused quickly, allocating nothing large; the game's own
// largest sizes and the bound itself load as before.
TEST_F(BmpTest, PictureSizesAgainstThePixelBoundAndTheFile) {
  const struct {
    const char* what;
    int bits;
    int64_t w, h;  // in the header
  } refused[] = {
      {"16384 x 16384", 24, 16384, 16384},
      {"one column past the bound", 24, 4097, 4096},
      {"one row past the bound", 8, 4096, 4097},
      {"the bound with its data missing", 8, 4096, 4096},
      {"width x height past 32 bits", 24, 65536, 65537},
      {"640 x 960 with its data missing", 24, 640, 960},
      {"16384 x 16384 top-down", 32, 16384, -16384},
  };
  const long before = PeakResident();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    MkBmpPicture p = MKBMP_Pattern(c.bits, 20, 20, 3);  // a 1.2 to 2.4 KB file
    p.forceSize = true;
    p.forcedWidth = (int32_t)c.w;
    p.forcedHeight = (int32_t)c.h;
    Put("claim.bmp", MKBMP_Write(p));
    for (Loader l : {kT, kF, kH, kB}) {
      if ((l == kB && c.bits != 8) || (l == kF && c.bits == 32)) continue;  // the bit-count refusals
      size_t logs = FakeLogLines().size();
      auto start = std::chrono::steady_clock::now();
      Loaded got = Load(l, "claim.bmp");
      auto took = std::chrono::steady_clock::now() - start;
      EXPECT_LT(took, std::chrono::milliseconds(100)) << kLoaderName[l];
      EXPECT_EQ(got.result, 0) << kLoaderName[l];
      EXPECT_TRUE(got.pixelsNull) << kLoaderName[l];
      EXPECT_EQ(NewBoxes(), std::vector<std::string>{BitsBox("claim.bmp", c.bits)}) << kLoaderName[l];
      ASSERT_EQ(FakeLogLines().size(), logs + 1) << kLoaderName[l];
      std::string size = std::to_string(c.w) + " x " + std::to_string(c.h);
      EXPECT_NE(FakeLogLines().back().find(size), std::string::npos) << FakeLogLines().back();
    }
  }
  // Nothing near the size of any claimed picture was ever held.
  EXPECT_LT(PeakResident() - before, 32L << 20);

  const struct {
    const char* what;
    int bits;
    int w, h;
    std::vector<Loader> loaders;
  } loaded[] = {
      {"640 x 960", 24, 640, 960, {kT, kF, kH}},
      {"the 200 x 768 strip", 32, 200, 768, {kT, kH}},
      {"the bound", 8, 4096, 4096, {kB}},
  };
  for (const auto& c : loaded) {
    SCOPED_TRACE(c.what);
    MkBmpPicture p = MKBMP_Pattern(c.bits, c.w, c.h, 7);
    Put("big.bmp", MKBMP_Write(p));
    for (Loader l : c.loaders) {
      Loaded got = Load(l, "big.bmp");
      EXPECT_EQ(got.result, 1) << kLoaderName[l];
      EXPECT_EQ(got.width, c.w);
      EXPECT_EQ(got.height, c.h);
      if (c.w * c.h <= 640 * 960) {
        ExpectSame(got, Expect(l, p));
      } else {
        EXPECT_TRUE(got.pixels == p.pixels) << "the bound's indices";
      }
    }
    EXPECT_TRUE(NewBoxes().empty());
  }
}

TEST_F(BmpTest, OddPixelOffsetsReadNothingOutsideTheFile) {
  MkBmpPicture p = MKBMP_Pattern(8, 4, 4, 2, 256, true);
  for (int64_t off : {0LL, 53LL, 54LL + 1021}) {
    p.forceOffBits = off;
    Put("off.bmp", MKBMP_Write(p));
    for (Loader l : {kT, kF, kH, kB}) {
      Loaded got = Load(l, "off.bmp");
      EXPECT_EQ(got.result, 1) << off;
    }
  }
  // Offsets that put the indices past the end of the file are refused.
  for (int64_t off : {0xFFFFFFFFLL, 0x80000000LL, 54LL + 1024 + 32 + 1}) {
    p.forceOffBits = off;
    Put("off.bmp", MKBMP_Write(p));
    for (Loader l : {kT, kF, kH, kB}) {
      Loaded got = Load(l, "off.bmp");
      EXPECT_EQ(got.result, 0) << off;
      EXPECT_TRUE(got.pixelsNull) << off;
      EXPECT_EQ(NewBoxes(), std::vector<std::string>{BitsBox("off.bmp", 8)}) << off;
    }
  }
  // A pixel offset below 54 gives an empty colour table: every pixel black.
  p.forceOffBits = 20;
  Put("off.bmp", MKBMP_Write(p));
  Loaded f = Load(kF, "off.bmp");
  for (uint8_t b : f.pixels) ASSERT_EQ(b, 0);
}

}  // namespace

namespace {

// The fixture tool writes what the shared writer writes.
TEST(MkBmpTool, WritesTheWritersBytes) {
  std::string tool = std::string(TEST_BINARY_DIR) + "/mkbmp";
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "mkbmp is not built";
  char dir[] = "/tmp/mkbmp_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string out = std::string(dir) + "/t.bmp";
  std::string cmd = tool + " " + out + " --bits 8 --width 5 --height 3 --top-down --alpha --table 16 --seed 4";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  MkBmpPicture p = MKBMP_Pattern(8, 5, 3, 4, 16, true);
  p.topDown = true;
  std::vector<uint8_t> want = MKBMP_Write(p);
  FILE* f = fopen(out.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> got(want.size() + 16);
  got.resize(fread(got.data(), 1, got.size(), f));
  fclose(f);
  EXPECT_EQ(got, want);
  EXPECT_NE(std::system((tool + " " + out + " --bits 12").c_str()), 0);  // refused options
  remove(out.c_str());
  rmdir(dir);
}

}  // namespace
