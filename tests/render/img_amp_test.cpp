// Tone curves: the worked examples, every curve size and format against
// the reference model, and the refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game/render/render.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/ref_model.h"

namespace {

// Checks the tone-curve calls on all four picture formats (T, F, H and B) by writing curve files,
// applying them and comparing the pixels. A curve file holds 256, 768 or 1280 bytes, and intensity
// runs from 0 to 256. Expected results come from hand-worked numbers, from a copy taken before the
// call, or from ref::AmpPixel run on the same input. Message boxes accumulate in FakeBoxes(), so
// the fixture remembers how many it has already seen. After an apply call, successful or refused,
// g_ToneCurve is expected to be null, while a direct load keeps it set until it is freed.
class AmpTest : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    DRW_SetHighColor555();
    DRW_InitTables();
  }
  void PutCurve(const std::string& name, const std::vector<uint8_t>& c) {
    FilTest_Write("grp/" + name, std::string(c.begin(), c.end()));
  }
  // Counted when the fixture is constructed, so boxes left by earlier tests are never reported as
  // new.
  size_t boxes_ = FakeBoxes().size();
  // Returns the texts added since the last call and moves the mark forward, so a second call with
  // no new box gives an empty list.
  std::vector<std::string> NewBoxes() {
    std::vector<std::string> t;
    for (size_t i = boxes_; i < FakeBoxes().size(); i++) t.push_back(FakeBoxes()[i].text);
    boxes_ = FakeBoxes().size();
    return t;
  }
};

std::vector<uint8_t> Identity(size_t size) {
  std::vector<uint8_t> c(size);
  // The index wraps every 256 bytes, so the 768 and 1280 sizes hold three and five identity curves
  // in a row.
  for (size_t i = 0; i < size; i++) c[i] = (uint8_t)(i & 255);
  return c;
}

// The fixed seed gives the same curve on every run, so a failure can be repeated.
std::vector<uint8_t> RandomCurve(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> c(size);
  for (auto& b : c) b = (uint8_t)rng();
  return c;
}

// A premultiplied 32-bit picture with every alpha class: 0, 255, between.
void FillT(ImageT* t, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int i = 0; i < t->width * t->height; i++) {
    int a = i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : (int)(rng() % 256);
    uint8_t* p = t->pixels + i * 4;
    p[3] = (uint8_t)a;
    // The remainder by a + 1 keeps each colour byte at or below its alpha, as premultiplied data
    // requires; alpha 0 forces the colour to 0.
    for (int k = 0; k < 3; k++) p[k] = (uint8_t)(a ? rng() % (a + 1) : 0);
  }
}

TEST_F(AmpTest, IdentityCurveAtFullIntensityChangesNothing) {
  for (size_t size : {256u, 768u, 1280u}) {
    PutCurve("id.amp", Identity(size));
    ImageT t = {};
    IMG_Alloc_T(&t, 7, 5);
    FillT(&t, 1);
    std::vector<uint8_t> before(t.pixels, t.pixels + 7 * 5 * 4);
    // An example of the loss at size 1280: value 1 under alpha 128 becomes 1 * 255 / 128 = 1, then
    // 1 * 128 / 255 = 0.
    EXPECT_EQ(IMG_ApplyToneCurve_T(&t, "id.amp", 256), 1);
    // The master curve's round trip through straight colour truncates, so
    // only the other two sizes are exact on premultiplied pictures.
    if (size != 1280) { EXPECT_EQ(std::vector<uint8_t>(t.pixels, t.pixels + 7 * 5 * 4), before) << size; }
    ImageH h = {};
    IMG_Alloc_H(&h, 4, 4, 0);
    // The largest value is 15 * 2047 = 30705, so bit 15 stays clear; the call clears that bit, and
    // a set one would break the comparison.
    for (int i = 0; i < 16; i++) h.pixels[i] = (uint16_t)(i * 2047 % 32768);
    std::vector<uint16_t> hb(h.pixels, h.pixels + 16);
    EXPECT_EQ(IMG_ApplyToneCurve_H(&h, "id.amp", 256), 1);
    EXPECT_EQ(std::vector<uint16_t>(h.pixels, h.pixels + 16), hb);
    ImageB b = {};
    IMG_Alloc_B(&b, 1, 1, 0);
    // The top byte must survive the call. At i = 255 the product is 0x010100FD, but the bit it
    // carries into the top byte is already set in 0xAB.
    for (int i = 0; i < 256; i++) b.palette[i] = 0xAB000000u | (uint32_t)(i * 0x010203);
    std::vector<uint32_t> pb(b.palette, b.palette + 256);
    EXPECT_EQ(IMG_ApplyToneCurve_B(&b, "id.amp", 256), 1);
    EXPECT_EQ(std::vector<uint32_t>(b.palette, b.palette + 256), pb);
    IMG_Free_T(&t);
    IMG_Free_H(&h);
    IMG_Free_B(&b);
    EXPECT_EQ(g_ToneCurve, nullptr);
  }
}

TEST_F(AmpTest, IdentityAtZeroIntensityGivesGrey) {
  PutCurve("id.amp", Identity(256));
  ImageF f = {};
  IMG_Alloc_F(&f, 16, 1);
  std::mt19937 rng(5);
  for (int i = 0; i < 48; i++) f.pixels[i] = (uint8_t)rng();
  std::vector<uint8_t> before(f.pixels, f.pixels + 48);
  ASSERT_EQ(IMG_ApplyToneCurve_F(&f, "id.amp", 0), 1);
  for (int i = 0; i < 16; i++) {
    // The weights add up to 256, so the shift by 8 keeps the range: three bytes of 255 give
    // exactly 255.
    int grey = (151 * before[i * 3] + 28 * before[i * 3 + 1] + 77 * before[i * 3 + 2]) >> 8;
    for (int k = 0; k < 3; k++) EXPECT_EQ(f.pixels[i * 3 + k], grey) << i;
  }
  IMG_Free_T(&f);
}

TEST_F(AmpTest, MasterCurveUnpremultipliesAroundTheMapping) {
  std::vector<uint8_t> c = Identity(1280);
  // Only the first 256 bytes are negated. The other curves stay identity, so any change in the
  // pixels comes from the master curve.
  for (int v = 0; v < 256; v++) c[v] = (uint8_t)(255 - v);  // master: negate
  PutCurve("m.amp", c);
  ImageT t = {};
  IMG_Alloc_T(&t, 3, 1);
  // Bytes run blue, green, red, alpha. The first pixel has colour under alpha 0, which shows that
  // such pixels are skipped rather than zeroed.
  uint8_t px[12] = {10, 20, 30, 0, 0, 0, 64, 128, 1, 2, 3, 255};
  memcpy(t.pixels, px, 12);
  ASSERT_EQ(IMG_ApplyToneCurve_T(&t, "m.amp", 256), 1);
  // Alpha 0: unchanged.
  EXPECT_EQ(memcmp(t.pixels, px, 4), 0);
  // Alpha 128, red 64: straight 127, mapped 128, back (128 * 128) / 255 = 64.
  EXPECT_EQ(t.pixels[4 + 2], (255 - std::min(255, 64 * 255 / 128)) * 128 / 255);
  EXPECT_EQ(t.pixels[4 + 2], 64);
  // Blue 0 maps to 255, and scaling by alpha 128 gives 128, the highest value that alpha allows.
  EXPECT_EQ(t.pixels[4 + 0], (255 - 0) * 128 / 255);
  EXPECT_EQ(t.pixels[4 + 3], 128);
  // Alpha 255: mapped directly.
  EXPECT_EQ(t.pixels[8 + 0], 254);
  EXPECT_EQ(t.pixels[8 + 2], 252);
  IMG_Free_T(&t);
}

TEST_F(AmpTest, TheFifthCurveHasNoEffect) {
  std::vector<uint8_t> a = RandomCurve(1280, 9), b = a;
  // Inverting every bit makes all 256 bytes of the fifth curve differ, so any use of it would be
  // likely to show.
  for (int i = 1024; i < 1280; i++) b[i] = (uint8_t)~a[i];
  PutCurve("a.amp", a);
  PutCurve("b.amp", b);
  ImageF x = {}, y = {};
  IMG_Alloc_F(&x, 8, 8);
  for (int i = 0; i < 192; i++) x.pixels[i] = (uint8_t)(i * 37);
  IMG_Copy_F(&y, &x);
  IMG_ApplyToneCurve_F(&x, "a.amp", 200);
  IMG_ApplyToneCurve_F(&y, "b.amp", 200);
  EXPECT_EQ(memcmp(x.pixels, y.pixels, 192), 0);
  IMG_Free_T(&x);
  IMG_Free_T(&y);
}

TEST_F(AmpTest, SixteenBitFieldsAreWidenedWithoutLowBits) {
  // A curve that shows its input: c[248] = 1, everything else 0.
  std::vector<uint8_t> c(256, 0);
  // Packing drops the low three bits, so 8 is the smallest output that still appears in a field.
  // Widening 31 to 255 instead of 248 would miss this entry and give 0.
  c[248] = 8;
  PutCurve("h.amp", c);
  ImageH h = {};
  IMG_Alloc_H(&h, 2, 1, 0);
  h.pixels[0] = 0x7FFF;  // all fields 31 -> 248 -> 8 -> 1
  h.pixels[1] = 0x8000;  // bit 15 set, fields 0 -> 0; bit 15 cleared
  ASSERT_EQ(IMG_ApplyToneCurve_H(&h, "h.amp", 256), 1);
  EXPECT_EQ(h.pixels[0], (1 << 10) | (1 << 5) | 1);
  EXPECT_EQ(h.pixels[1], 0);
  IMG_Free_H(&h);
}

TEST_F(AmpTest, EveryFormatAndSizeAgreesWithTheModel) {
  for (size_t size : {256u, 768u, 1280u})
    for (int a : {0, 1, 100, 255, 256}) {
      // The sum is different for each pair of size and intensity, so no two rounds share a seed.
      std::vector<uint8_t> c = RandomCurve(size, (uint32_t)(size + a));
      PutCurve("r.amp", c);
      ImageT t = {};
      IMG_Alloc_T(&t, 9, 7);
      FillT(&t, (uint32_t)a);
      std::vector<uint8_t> want(t.pixels, t.pixels + 9 * 7 * 4);
      // The flag is true only for T, whose pixels are premultiplied; the other formats pass false.
      for (int i = 0; i < 63; i++) ref::AmpPixel(c.data(), (int)size, a, true, &want[i * 4]);
      ASSERT_EQ(IMG_ApplyToneCurve_T(&t, "r.amp", a), 1);
      EXPECT_EQ(std::vector<uint8_t>(t.pixels, t.pixels + 63 * 4), want) << size << " " << a;

      ImageF f = {};
      IMG_Alloc_F(&f, 9, 7);
      for (int i = 0; i < 63 * 3; i++) f.pixels[i] = (uint8_t)(i * 53 + a);
      std::vector<uint8_t> wf;
      for (int i = 0; i < 63; i++) {
        uint8_t px[4] = {f.pixels[i * 3], f.pixels[i * 3 + 1], f.pixels[i * 3 + 2], 0};
        ref::AmpPixel(c.data(), (int)size, a, false, px);
        wf.insert(wf.end(), px, px + 3);
      }
      IMG_ApplyToneCurve_F(&f, "r.amp", a);
      EXPECT_EQ(std::vector<uint8_t>(f.pixels, f.pixels + 63 * 3), wf) << size << " " << a;

      ImageH h = {};
      IMG_Alloc_H(&h, 64, 1, 0);
      std::vector<uint16_t> wh;
      for (int i = 0; i < 64; i++) {
        // From 32768 upwards bit 15 is set, for example at i = 32, so the comparison also covers
        // its clearing. Sums past 65535 wrap in the cast.
        uint16_t w = (uint16_t)(i * 1031 + a * 7);
        h.pixels[i] = w;
        uint8_t px[4] = {(uint8_t)((w & 31) << 3), (uint8_t)(((w >> 5) & 31) << 3), (uint8_t)(((w >> 10) & 31) << 3),
                         0};
        ref::AmpPixel(c.data(), (int)size, a, false, px);
        wh.push_back(ref::Pack555(px[2], px[1], px[0]));
      }
      IMG_ApplyToneCurve_H(&h, "r.amp", a);
      EXPECT_EQ(std::vector<uint16_t>(h.pixels, h.pixels + 64), wh) << size << " " << a;

      ImageB b = {};
      IMG_Alloc_B(&b, 1, 1, 0);
      std::vector<uint32_t> wb;
      for (int i = 0; i < 256; i++) {
        // Unsigned wrap-around spreads the entries over all four bytes, so the top byte is usually
        // nonzero and its handling is compared too.
        b.palette[i] = (uint32_t)i * 0x9E3779B9u;
        uint8_t px[4];
        memcpy(px, &b.palette[i], 4);
        ref::AmpPixel(c.data(), (int)size, a, false, px);
        uint32_t v;
        memcpy(&v, px, 4);
        wb.push_back(v);
      }
      IMG_ApplyToneCurve_B(&b, "r.amp", a);
      EXPECT_EQ(std::vector<uint32_t>(b.palette, b.palette + 256), wb) << size << " " << a;
      IMG_Free_T(&t);
      IMG_Free_T(&f);
      IMG_Free_H(&h);
      IMG_Free_B(&b);
    }
}

TEST_F(AmpTest, WrongSizeIsRefusedAndThePictureStays) {
  PutCurve("bad.amp", std::vector<uint8_t>(1000, 7));
  ImageF f = {};
  IMG_Alloc_F(&f, 2, 2);
  memset(f.pixels, 99, 12);
  EXPECT_EQ(IMG_ApplyToneCurve_F(&f, "bad.amp", 256), 0);
  for (int i = 0; i < 12; i++) EXPECT_EQ(f.pixels[i], 99);
  // Exactly one box is expected, since the file itself opens and only its size is wrong.
  EXPECT_EQ(NewBoxes(), std::vector<std::string>{"サイズが違います。本当にトーンカーブファイルかチェックしてください[bad.amp]"});
  EXPECT_EQ(g_ToneCurve, nullptr);
  EXPECT_EQ(IMG_LoadToneCurve("bad.amp"), 0);
  IMG_Free_T(&f);
}

TEST_F(AmpTest, MissingCurveShowsTwoBoxes) {
  ImageB b = {};
  IMG_Alloc_B(&b, 1, 1, 0);
  b.palette[3] = 0x123456;
  EXPECT_EQ(IMG_ApplyToneCurve_B(&b, "none.amp", 256), 0);
  EXPECT_EQ(b.palette[3], 0x123456u);
  // Order matters here: the box for the failed open comes first, then the one for the missing
  // curve.
  EXPECT_EQ(NewBoxes(),
            (std::vector<std::string>{"ファイルが開けません[grp,none.amp]", "トーンカーブファイル[none.amp]がありません"}));
  EXPECT_EQ(g_ToneCurve, nullptr);
  IMG_Free_B(&b);
}

TEST_F(AmpTest, LoadReturnsTheSizeAndFreeClears) {
  for (size_t size : {256u, 768u, 1280u}) {
    PutCurve("s.amp", Identity(size));
    EXPECT_EQ(IMG_LoadToneCurve("s.amp"), (int)size);
    EXPECT_NE(g_ToneCurve, nullptr);
    // A direct load leaves the curve in g_ToneCurve, so the caller has to free it.
    IMG_FreeToneCurve();
    EXPECT_EQ(g_ToneCurve, nullptr);
  }
}

TEST_F(AmpTest, IntensityOutsideItsRangeIsHeldToIt) {
  PutCurve("c.amp", RandomCurve(256, 4));
  ImageF a = {}, b = {};
  IMG_Alloc_F(&a, 4, 4);
  for (int i = 0; i < 48; i++) a.pixels[i] = (uint8_t)(255 - i);
  IMG_Copy_F(&b, &a);
  IMG_ApplyToneCurve_F(&a, "c.amp", -300);
  IMG_ApplyToneCurve_F(&b, "c.amp", 0);
  EXPECT_EQ(memcmp(a.pixels, b.pixels, 48), 0);
  // Both pictures must start equal again before the upper limit is tried, where 5000 has to act as
  // 256.
  IMG_Copy_F(&b, &a);
  IMG_ApplyToneCurve_F(&a, "c.amp", 5000);
  IMG_ApplyToneCurve_F(&b, "c.amp", 256);
  EXPECT_EQ(memcmp(a.pixels, b.pixels, 48), 0);
  IMG_Free_T(&a);
  IMG_Free_T(&b);
}

}  // namespace
