// Bitmap slots: the conversion matrix (every source format into every
// target format, with and without alpha, failed loads, freed and bound
// slots) as one table checked pixel by pixel against the reference model;
// loading, toned loading, copying, binding, freeing and the clearing loops.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/display/dsp.h"
#include "game/render/render.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/ref_model.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// Works on whole lines. The default start counts the entire log, so tests that repeat an action
// pass the size saved just before it.
int CountLog(const std::string& text, size_t from = 0) {
  int n = 0;
  for (size_t i = from; i < FakeLogLines().size(); i++)
    if (FakeLogLines()[i].find(text) != std::string::npos) n++;
  return n;
}

// Gives each test a temporary directory with four small pictures, and empties the global slots
// afterwards so that nothing carries over into the next test.
class SlotTest : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    // The reference model packs 16-bit pixels with Pack555, so the game has to use the 555 layout
    // too; otherwise the expected words would differ from the converted ones.
    DRW_SetHighColor555();
    DRW_InitTables();
    // Put writes below the same "grp" directory, which is why the tests load pictures by bare file
    // name.
    IMG_SetImageDir("grp");
    Put("p32.bmp", MKBMP_Pattern(32, 5, 3, 11));
    Put("p24.bmp", MKBMP_Pattern(24, 5, 3, 12));
    Put("p8.bmp", MKBMP_Pattern(8, 5, 3, 13));
    Put("p8a.bmp", MKBMP_Pattern(8, 5, 3, 14, 256, true));
  }
  void TearDown() override {
    // The slots are globals that outlive the fixture, so they are emptied here before the base
    // class finishes its own teardown.
    DSP_ClearAll();
    FilTempDirTest::TearDown();
  }
  static void Put(const std::string& name, const MkBmpPicture& p) {
    // The string is built from iterators, so zero bytes inside the bitmap are kept and do not end
    // it early.
    std::vector<uint8_t> f = MKBMP_Write(p);
    FilTest_Write("grp/" + name, std::string(f.begin(), f.end()));
  }
};

// ---- the conversion matrix ------------------------------------------------------

enum Setup {
  // SetupName indexes its table by these values, so a new setup needs its name at the same
  // position there.
  kT_Alpha,   // 32-bit picture as T: alpha
  kT,         // 24-bit picture as T: no alpha
  kF,         // 24-bit picture as F
  kH_Alpha,   // 8-bit picture with alpha plane as H
  kH,         // 24-bit picture as H
  kB,         // 8-bit picture as B
  kB_Alpha,   // 8-bit picture with alpha plane as B
  kMissingT,  // a failed load: in use, no pixels
  kMissingF,
  kMissingH,
  kFreed,     // never used / freed
  kBoundF,    // bound to outside 24-bit pixels
  kBoundT,
  kBoundH,
};

// One starting state and one request. The format afterwards may differ from the target even when
// the result is 1: a 32-bit slot with alpha asked for format 2 answers 1 and stays format 3.
struct MatrixRow {
  Setup setup;
  int target;
  int result;      // DSP_ConvertSlot's answer
  int format;      // the slot's format after
  bool converted;  // the pixels were converted (else they are as before)
};

// Formats are 0 = B, 1 = H, 2 = F, 3 = T. F cannot carry alpha, so a slot with alpha asked for F
// ends as T. B slots accept targets 1 to 3 but keep their indices. A slot without pixels succeeds
// only when it already has the target format.
const MatrixRow kMatrix[] = {
    {kT_Alpha, 1, 1, 1, true},  {kT_Alpha, 2, 1, 3, false}, {kT_Alpha, 3, 1, 3, false},
    {kT, 1, 1, 1, true},        {kT, 2, 1, 2, true},        {kT, 3, 1, 3, false},
    {kF, 1, 1, 1, true},        {kF, 2, 1, 2, false},       {kF, 3, 1, 3, true},
    {kH_Alpha, 1, 1, 1, false}, {kH_Alpha, 2, 1, 3, true},  {kH_Alpha, 3, 1, 3, true},
    {kH, 1, 1, 1, false},       {kH, 2, 1, 2, true},        {kH, 3, 1, 3, true},
    {kB, 1, 1, 0, false},       {kB, 2, 1, 0, false},       {kB, 3, 1, 0, false},
    {kB_Alpha, 2, 1, 0, false}, {kB_Alpha, 3, 1, 0, false},
    // refused target formats
    {kF, 0, 0, 2, false},       {kF, 4, 0, 2, false},       {kT_Alpha, -1, 0, 3, false},
    // failed loads keep their empty record and report the failure
    {kMissingT, 2, 0, 3, false}, {kMissingF, 3, 0, 2, false}, {kMissingH, 2, 0, 1, false},
    {kMissingF, 2, 1, 2, false},
    // a free slot is refused
    {kFreed, 2, 0, 0, false},   {kFreed, 3, 0, 0, false},
    // bound slots get a converted picture of their own; the frame stays
    {kBoundF, 3, 1, 3, true},   {kBoundF, 2, 1, 2, false},  {kBoundT, 2, 1, 2, true},
    {kBoundH, 2, 1, 2, true},
};

const char* SetupName(Setup s) {
  static const char* n[] = {"TAlpha", "T", "F", "HAlpha", "H", "B", "BAlpha",
                            "MissingT", "MissingF", "MissingH", "Freed", "BoundF", "BoundT", "BoundH"};
  return n[s];
}

// A snapshot of a live record as B, G, R(, A) bytes per pixel plus the H
// words and alpha plane.
struct Snapshot {
  int format = -1;
  int w = 0, h = 0;
  std::vector<uint8_t> bytes;   // T: 4 per pixel, F: 3
  std::vector<uint16_t> words;  // H
  std::vector<uint8_t> alpha;   // H alpha plane (empty: none)
  std::vector<uint8_t> indices;  // B
};

// Copies the pixels out instead of keeping pointers, because a conversion may replace the buffers.
// Only the record named by the slot's format is read, and null pixels, as after a failed load,
// give empty vectors.
Snapshot Take(int slot) {
  Snapshot s;
  ImageSlot& r = g_BitmapSlots[slot];
  s.format = (int)r.format;
  switch (r.format) {
    case IMG_FMT_T:
      s.w = r.image32.width, s.h = r.image32.height;
      if (r.image32.pixels) s.bytes.assign(r.image32.pixels, r.image32.pixels + (size_t)s.w * s.h * 4);
      break;
    case IMG_FMT_F:
      s.w = r.image24.width, s.h = r.image24.height;
      if (r.image24.pixels) s.bytes.assign(r.image24.pixels, r.image24.pixels + (size_t)s.w * s.h * 3);
      break;
    case IMG_FMT_H:
      s.w = r.image16.width, s.h = r.image16.height;
      if (r.image16.pixels) s.words.assign(r.image16.pixels, r.image16.pixels + (size_t)s.w * s.h);
      if (r.image16.alpha) s.alpha.assign(r.image16.alpha, r.image16.alpha + (size_t)s.w * s.h);
      break;
    case IMG_FMT_B:
      s.w = r.image8.width, s.h = r.image8.height;
      if (r.image8.indices) s.indices.assign(r.image8.indices, r.image8.indices + (size_t)s.w * s.h);
      break;
  }
  return s;
}

// The conversion of a snapshot into a format by the model's formulas.
Snapshot Convert(const Snapshot& from, int to, bool alpha) {
  // Computes the expected pixels independently of the slot code. The source must be H, F or T; no
  // row marked as converted starts from B, whose indices would need a palette.
  Snapshot out;
  out.format = to;
  out.w = from.w, out.h = from.h;
  const size_t n = (size_t)from.w * from.h;
  for (size_t i = 0; i < n; i++) {
    int b, g, r, a = 0;
    if (from.format == IMG_FMT_H) {
      // The model returns one word with blue in the low byte, then green, then red, which matches
      // the byte order of F and T pixels.
      uint32_t c = ref::HighToTrue(from.words[i]);
      b = c & 0xFF, g = (c >> 8) & 0xFF, r = (c >> 16) & 0xFF;
      a = from.alpha.empty() ? 0 : from.alpha[i];
    } else {
      int bpp = from.format == IMG_FMT_T ? 4 : 3;
      b = from.bytes[i * bpp], g = from.bytes[i * bpp + 1], r = from.bytes[i * bpp + 2];
      if (bpp == 4) a = from.bytes[i * 4 + 3];
    }
    if (to == IMG_FMT_H) {
      out.words.push_back(ref::Pack555(r, g, b));
      // Without alpha the plane stays empty, just as Take leaves it empty for a null alpha
      // pointer, so the two vectors compare equal.
      if (alpha) out.alpha.push_back((uint8_t)a);
    } else {
      out.bytes.push_back((uint8_t)b);
      out.bytes.push_back((uint8_t)g);
      out.bytes.push_back((uint8_t)r);
      // T always has a fourth byte. It is 0 when the slot has no alpha, so a 24-bit picture
      // converted to T is expected with zeros there and not 255.
      if (to == IMG_FMT_T) out.bytes.push_back((uint8_t)(alpha ? a : 0));
    }
  }
  return out;
}

class SlotMatrix : public SlotTest, public ::testing::WithParamInterface<MatrixRow> {};

// Brings one slot into the row's state, takes a snapshot, converts, and compares the result either
// with the model or with the snapshot, depending on whether the row expects new pixels.
TEST_P(SlotMatrix, ConvertsAsTheTableSays) {
  const MatrixRow& row = GetParam();
  const int slot = 17;
  // Outside frames for the bound rows (stack memory: freeing it would be
  // caught at once).
  uint8_t frame24[5 * 3 * 3], frame32[5 * 3 * 4];
  uint16_t frame16[5 * 3];
  for (size_t i = 0; i < sizeof frame24; i++) frame24[i] = (uint8_t)(i * 37 + 5);
  for (size_t i = 0; i < sizeof frame32; i++) frame32[i] = (uint8_t)(i * 53 + 1);
  // The largest value is 14 * 2311 = 32354, below 0x7FFF = 32767, so each word is a valid 15-bit
  // colour with the top bit clear.
  for (size_t i = 0; i < 15; i++) frame16[i] = (uint16_t)(i * 2311 & 0x7FFF);
  uint8_t keep24[sizeof frame24], keep32[sizeof frame32];
  memcpy(keep24, frame24, sizeof frame24);
  memcpy(keep32, frame32, sizeof frame32);
  // Starts at 1 so that the setups that bind or free a slot, and load nothing, pass the check
  // after the switch.
  int loaded = 1;
  switch (row.setup) {
    case kT_Alpha: loaded = DSP_LoadBmp(slot, IMG_FMT_T, "p32.bmp", nullptr, 256); break;
    case kT: loaded = DSP_LoadBmp(slot, IMG_FMT_T, "p24.bmp", nullptr, 256); break;
    case kF: loaded = DSP_LoadBmp(slot, IMG_FMT_F, "p24.bmp", nullptr, 256); break;
    case kH_Alpha: loaded = DSP_LoadBmp(slot, IMG_FMT_H, "p8a.bmp", nullptr, 256); break;
    case kH: loaded = DSP_LoadBmp(slot, IMG_FMT_H, "p24.bmp", nullptr, 256); break;
    case kB: loaded = DSP_LoadBmp(slot, IMG_FMT_B, "p8.bmp", nullptr, 256); break;
    case kB_Alpha: loaded = DSP_LoadBmp(slot, IMG_FMT_B, "p8a.bmp", nullptr, 256); break;
    case kMissingT: loaded = DSP_LoadBmp(slot, IMG_FMT_T, "none.bmp", nullptr, 256); break;
    case kMissingF: loaded = DSP_LoadBmp(slot, IMG_FMT_F, "none.bmp", nullptr, 256); break;
    case kMissingH: loaded = DSP_LoadBmp(slot, IMG_FMT_H, "none.bmp", nullptr, 256); break;
    case kFreed:
      DSP_CreateSlot(slot, IMG_FMT_F, 5, 3);
      DSP_FreeSlot(slot);
      break;
    case kBoundF: DSP_BindSlotToMemory(slot, frame24, 5, 3, 24, nullptr); break;
    case kBoundT: DSP_BindSlotToMemory(slot, frame32, 5, 3, 32, nullptr); break;
    case kBoundH: DSP_BindSlotToMemory(slot, frame16, 5, 3, 16, nullptr); break;
  }
  const bool missing = row.setup == kMissingT || row.setup == kMissingF || row.setup == kMissingH;
  EXPECT_EQ(loaded, missing ? 0 : 1);
  if (missing) {
    // A failed load still marks the slot as used and keeps the requested format, so a conversion
    // has to cope with a live record that has no pixels.
    EXPECT_EQ(g_BitmapSlots[slot].inUse, 1u);
    EXPECT_EQ(DRW_ImagePixels((int)g_BitmapSlots[slot].format, DSP_GetSlotImage(slot)), nullptr);
  }
  // The flag and the pixels must be read before the conversion. The flag decides what the model
  // expects and has to be unchanged afterwards in every row, refused ones included.
  const uint32_t alphaBefore = g_BitmapSlots[slot].hasAlpha;
  const Snapshot before = Take(slot);

  EXPECT_EQ(DSP_ConvertSlot(slot, row.target), row.result);
  EXPECT_EQ((int)g_BitmapSlots[slot].format, row.format);
  EXPECT_EQ(g_BitmapSlots[slot].hasAlpha, alphaBefore);
  const Snapshot after = Take(slot);
  if (row.converted) {
    // Uses the resulting format, not the requested one: H with alpha asked for 2 ends as 3, and
    // the expected pixels have to be T.
    Snapshot want = Convert(before, row.format, alphaBefore != 0);
    EXPECT_EQ(after.bytes, want.bytes);
    EXPECT_EQ(after.words, want.words);
    EXPECT_EQ(after.alpha, want.alpha);
    EXPECT_EQ(after.w, 5);
    EXPECT_EQ(after.h, 3);
    // Only the live record remains among H, F and T.
    ImageSlot& s = g_BitmapSlots[slot];
    // Adds up the non-null pixel pointers. More than 1 would mean that the old format's record was
    // left behind next to the new one.
    int live = (s.image32.pixels != nullptr) + (s.image24.pixels != nullptr) + (s.image16.pixels != nullptr);
    EXPECT_EQ(live, 1);
  } else {
    // Covers slots already in the target format, B slots, refusals and failed loads. In all of
    // these the pixels must equal the snapshot.
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.words, before.words);
    EXPECT_EQ(after.indices, before.indices);
  }
  // The binder's frames are never changed; freeing the slot must not free
  // them (the fixture clears the whole list afterwards).
  EXPECT_EQ(memcmp(frame24, keep24, sizeof frame24), 0);
  EXPECT_EQ(memcmp(frame32, keep32, sizeof frame32), 0);
  // A bound slot that was not converted still points into this function's stack, so it is released
  // before those arrays go out of scope.
  DSP_FreeSlot(slot);
}

// Test names may hold only letters, digits and underscores, so the target -1 is spelled "m1".
// Setup and target together must stay unique across the table.
std::string MatrixName(const ::testing::TestParamInfo<MatrixRow>& i) {
  std::string t = i.param.target < 0 ? "m1" : std::to_string(i.param.target);
  return std::string(SetupName(i.param.setup)) + "_to" + t;
}

INSTANTIATE_TEST_SUITE_P(Table, SlotMatrix, ::testing::ValuesIn(kMatrix), MatrixName);

TEST_F(SlotTest, ConvertAllLogsEachFailureAndTheSuccess) {
  ASSERT_EQ(DSP_LoadBmp(1, IMG_FMT_T, "p32.bmp", nullptr, 256), 1);
  ASSERT_EQ(DSP_LoadBmp(2, IMG_FMT_T, "p24.bmp", nullptr, 256), 1);
  ASSERT_EQ(DSP_LoadBmp(3, IMG_FMT_H, "p8a.bmp", nullptr, 256), 1);
  // The log size is taken after the loads, so only lines written by the conversion pass are
  // counted.
  size_t from = FakeLogLines().size();
  EXPECT_EQ(DSP_ConvertAllSlots(IMG_FMT_F), 1);
  EXPECT_EQ(CountLog("24BITに変換成功", from), 1);
  EXPECT_EQ(g_BitmapSlots[1].format, (uint32_t)IMG_FMT_T);  // alpha keeps it 32-bit
  EXPECT_EQ(g_BitmapSlots[2].format, (uint32_t)IMG_FMT_F);
  EXPECT_EQ(g_BitmapSlots[3].format, (uint32_t)IMG_FMT_T);  // 16-bit with alpha becomes 32-bit

  EXPECT_EQ(DSP_LoadBmp(5, IMG_FMT_F, "none.bmp", nullptr, 256), 0);
  EXPECT_EQ(DSP_LoadBmp(9, IMG_FMT_H, "none.bmp", nullptr, 256), 0);
  from = FakeLogLines().size();
  // One failure makes the whole pass return 0 and suppresses the success line, but the pass
  // continues: the failure of slot 9 is logged after that of slot 5.
  EXPECT_EQ(DSP_ConvertAllSlots(IMG_FMT_T), 0);
  EXPECT_EQ(CountLog("変換失敗[5]", from), 1);
  EXPECT_EQ(CountLog("変換失敗[9]", from), 1);
  EXPECT_EQ(CountLog("変換成功", from), 0);
  EXPECT_EQ(g_BitmapSlots[2].format, (uint32_t)IMG_FMT_T);  // the pass went on
}

// ---- loading -------------------------------------------------------------------

TEST_F(SlotTest, LoadSetsFormatAlphaAndSize) {
  // The alpha flag depends on the picture, not on the format alone: T gives 1 for the 32-bit file
  // and 0 for the 24-bit one, and the 8-bit file with a plane gives 1 as both H and B.
  struct L {
    const char* file;
    int format;
    uint32_t alpha;
  } loads[] = {{"p32.bmp", 3, 1}, {"p24.bmp", 3, 0}, {"p24.bmp", 2, 0}, {"p8a.bmp", 1, 1},
               {"p8.bmp", 1, 0},  {"p8a.bmp", 0, 1}, {"p8.bmp", 0, 0}};
  for (const L& l : loads) {
    // Slot 4 is reused without being freed, so each load also has to replace the previous picture
    // and its flag.
    ASSERT_EQ(DSP_LoadBmp(4, l.format, l.file, nullptr, 256), 1) << l.file;
    EXPECT_EQ(g_BitmapSlots[4].format, (uint32_t)l.format);
    EXPECT_EQ(g_BitmapSlots[4].hasAlpha, l.alpha) << l.file << " " << l.format;
    // Starting at -1 tells a size that was written from one that was not, which the last check in
    // this test relies on.
    int w = -1, h = -1;
    DSP_GetSlotSize(4, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_NE(DSP_GetSlotImage(4), nullptr);
  }
  EXPECT_EQ(DSP_LoadBmp(4, 7, "p24.bmp", nullptr, 256), 0);
  EXPECT_EQ(DSP_GetSlotImage(4), nullptr);
  int w = -1, h = -1;
  DSP_GetSlotSize(4, &w, &h);
  EXPECT_EQ(w, -1);  // left untouched for a format outside 0..3
}

TEST_F(SlotTest, CreateFreeAndCopy) {
  DSP_CreateSlot(8, IMG_FMT_H, 7, 2);
  EXPECT_EQ(DSP_IsSlotUsed(8), 1);
  EXPECT_NE(g_BitmapSlots[8].image16.pixels, nullptr);
  EXPECT_EQ(g_BitmapSlots[8].image16.alpha, nullptr);
  EXPECT_EQ(DSP_FreeSlot(8), 0);
  ImageSlot zero = {};
  // Freeing clears the whole record to zero bytes, not just the in-use flag, so no old size,
  // format or pointer remains.
  EXPECT_EQ(memcmp(&g_BitmapSlots[8], &zero, sizeof zero), 0);

  // Copying onto itself changes nothing.
  ASSERT_EQ(DSP_LoadBmp(1, IMG_FMT_F, "p24.bmp", nullptr, 256), 1);
  uint8_t* px = g_BitmapSlots[1].image24.pixels;
  DSP_CopySlot(1, 1);
  // If the target were released before the source is read, a copy onto itself would lose its
  // pixels; the unchanged pointer shows that this does not happen.
  EXPECT_EQ(g_BitmapSlots[1].image24.pixels, px);

  DSP_CopySlot(2, 1);
  EXPECT_EQ(g_BitmapSlots[2].format, (uint32_t)IMG_FMT_F);
  // The copy has a buffer of its own with the same 5 * 3 * 3 = 45 bytes, so either slot can be
  // freed without affecting the other.
  EXPECT_NE(g_BitmapSlots[2].image24.pixels, px);
  EXPECT_EQ(memcmp(g_BitmapSlots[2].image24.pixels, px, 5 * 3 * 3), 0);

  // The screen before the first render: an in-use 8-bit slot, empty image.
  DSP_CopySlot(3, -1);
  EXPECT_EQ(g_BitmapSlots[3].inUse, 1u);
  EXPECT_EQ(g_BitmapSlots[3].format, 0u);
  EXPECT_EQ(g_BitmapSlots[3].image8.width, 0);
  EXPECT_EQ(g_BitmapSlots[3].image8.height, 0);
}

TEST_F(SlotTest, BoundMemoryIsNeverFreedByFreeLoadCreateCopyOrRebind) {
  // Stack frames: any free of them is caught by the sanitizer or the
  // allocator at once.
  uint8_t frame[640 * 4 * 3] = {};
  // Large enough for both uses: 80 x 4 pixels at 32 bits take exactly 1280 bytes, and at 16 bits
  // 640.
  uint8_t other[320 * 4] = {};
  DSP_BindSlotToMemory(6, frame, 640, 4, 24, nullptr);
  EXPECT_EQ(g_BitmapSlots[6].bound, 1u);
  EXPECT_EQ(g_BitmapSlots[6].image24.pixels, frame);
  DSP_BindSlotToMemory(6, other, 80, 4, 32, nullptr);  // rebind
  EXPECT_EQ(g_BitmapSlots[6].format, (uint32_t)IMG_FMT_T);
  EXPECT_EQ(g_BitmapSlots[6].image32.pixels, other);
  DSP_CreateSlot(6, IMG_FMT_F, 2, 2);  // create over it
  // Once created, loaded or copied over, the slot owns its pixels, so the bound flag has to drop
  // to 0; left at 1, it would mark the slot's own buffer as outside memory.
  EXPECT_EQ(g_BitmapSlots[6].bound, 0u);
  DSP_BindSlotToMemory(6, frame, 640, 4, 24, nullptr);
  EXPECT_EQ(DSP_LoadBmp(6, IMG_FMT_F, "p24.bmp", nullptr, 256), 1);  // load over it
  EXPECT_EQ(g_BitmapSlots[6].bound, 0u);
  DSP_BindSlotToMemory(6, frame, 640, 4, 24, nullptr);
  ASSERT_EQ(DSP_LoadBmp(1, IMG_FMT_F, "p24.bmp", nullptr, 256), 1);
  DSP_CopySlot(6, 1);  // copy over it
  EXPECT_EQ(g_BitmapSlots[6].bound, 0u);
  EXPECT_NE(g_BitmapSlots[6].image24.pixels, frame);
  DSP_BindSlotToMemory(6, frame, 640, 4, 24, nullptr);
  DSP_BindSlotToMemory(7, other, 80, 4, 16, nullptr);
  DSP_ClearAll();  // free
  EXPECT_EQ(g_BitmapSlots[6].inUse, 0u);
  EXPECT_EQ(g_BitmapSlots[7].inUse, 0u);
}

TEST_F(SlotTest, EightBitBindingHoldsIndicesOnlyWithAPalette) {
  uint8_t idx[16] = {};
  uint32_t pal[256] = {};
  // Without a palette the indices mean nothing, so the slot becomes an 8-bit one with no index
  // pointer. With a palette, both pointers are kept as given and nothing is copied.
  DSP_BindSlotToMemory(2, idx, 4, 4, 8, nullptr);
  EXPECT_EQ(g_BitmapSlots[2].format, 0u);
  EXPECT_EQ(g_BitmapSlots[2].image8.indices, nullptr);
  EXPECT_EQ(g_BitmapSlots[2].image16.pixels, nullptr);
  DSP_BindSlotToMemory(2, idx, 4, 4, 8, pal);
  EXPECT_EQ(g_BitmapSlots[2].image8.indices, idx);
  EXPECT_EQ(g_BitmapSlots[2].image8.palette, pal);
  DSP_FreeSlot(2);
}

TEST_F(SlotTest, FreeingTheScreenSlotTouchesNothing) {
  std::vector<uint8_t> px(640 * 480 * 3);
  ImageF screen = {px.data(), 640, 480};
  DSP_Render(&screen, 24);
  // After a render the screen slot refers to the caller's pixels directly, so freeing them through
  // slot -1 would release memory that belongs to the vector.
  ASSERT_EQ(g_ScreenSlot.image24.pixels, px.data());
  ImageSlot before = g_ScreenSlot;
  // Slot 0 is made live so that a free of -1 that landed on it would change its record. Indexes
  // outside the slots, such as 256 and -2, also answer 0.
  DSP_CreateSlot(0, IMG_FMT_F, 1, 1);
  ImageSlot slot0 = g_BitmapSlots[0];
  EXPECT_EQ(DSP_FreeSlot(-1), 0);
  EXPECT_EQ(memcmp(&g_ScreenSlot, &before, sizeof before), 0);
  EXPECT_EQ(memcmp(&g_BitmapSlots[0], &slot0, sizeof slot0), 0);
  EXPECT_EQ(g_RenderTarget, -1);
  EXPECT_EQ(DSP_FreeSlot(256), 0);
  EXPECT_EQ(DSP_FreeSlot(-2), 0);
}

// ---- toned loading -------------------------------------------------------------

TEST_F(SlotTest, TonedThirtyTwoBitPictureKeepsItsAlphaAtEveryLevel) {
  // One picture with every alpha class: 0, 255 and partial.
  MkBmpPicture p = MKBMP_Pattern(32, 16, 16, 21);
  // The 16 x 16 picture has 256 pixels, one for each alpha value. Colours are stored
  // premultiplied, so none exceeds its alpha: for i = 128 and k = 0 the value is 128 * 128 / 255 =
  // 64.
  for (int i = 0; i < 256; i++) {
    uint8_t a = (uint8_t)i;
    for (int k = 0; k < 3; k++) p.pixels[i * 4 + k] = (uint8_t)(((i * 7 + k * 50) & 255) * a / 255);
    p.pixels[i * 4 + 3] = a;
  }
  Put("alpha.bmp", p);
  ASSERT_EQ(DSP_LoadBmp(1, IMG_FMT_T, "alpha.bmp", nullptr, 256), 1);
  // The reference is the untoned load, not the generated picture, so both sides have the pixel
  // order of a loaded slot.
  const std::vector<uint8_t> src(g_BitmapSlots[1].image32.pixels, g_BitmapSlots[1].image32.pixels + 256 * 4);
  struct Tone {
    int r, g, b;
  } tones[] = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {200, 64, 0}, {255, 0, 128}};
  for (const Tone& t : tones) {
    ASSERT_EQ(DSP_LoadBmpToned(2, IMG_FMT_T, "alpha.bmp", nullptr, 256, t.r, t.g, t.b, 0), 1);
    EXPECT_EQ(g_BitmapSlots[2].hasAlpha, 1u);
    const uint8_t* d = g_BitmapSlots[2].image32.pixels;
    // Pixels are stored blue first while the loader takes red first. The tone (200, 64, 0)
    // therefore becomes the levels 0, 64, 200.
    const int level[3] = {t.b, t.g, t.r};
    for (int i = 0; i < 256; i++) {
      int a = src[i * 4 + 3];
      ASSERT_EQ(d[i * 4 + 3], a) << i;
      for (int k = 0; k < 3; k++) {
        // The tone applies to the full colour, so the model divides the alpha out, tones the value
        // and multiplies the alpha back in. Toning the premultiplied value directly would give
        // wrong results at partial alpha.
        int want = ref::AlphaMulEntry(a, ref::ToneEntry(level[k], ref::UnpremulEntry(a, src[i * 4 + k])));
        ASSERT_EQ(d[i * 4 + k], want) << "pixel " << i << " channel " << k << " tone " << t.r;
      }
    }
  }
}

TEST_F(SlotTest, TonedTwentyFourBitPictureGoesThroughTheSameFormatFamily) {
  ASSERT_EQ(DSP_LoadBmp(1, IMG_FMT_F, "p24.bmp", nullptr, 256), 1);
  ASSERT_EQ(DSP_LoadBmpToned(2, IMG_FMT_F, "p24.bmp", nullptr, 256, 128, 128, 128, 0), 1);
  // Level 128 in all three channels is neutral: the toned load has to match the plain one byte for
  // byte.
  EXPECT_EQ(memcmp(g_BitmapSlots[1].image24.pixels, g_BitmapSlots[2].image24.pixels, 5 * 3 * 3), 0);
  // Grey: mode 11 at level 0.
  ASSERT_EQ(DSP_LoadBmpToned(2, IMG_FMT_F, "p24.bmp", nullptr, 256, 128, 128, 128, DRW_ModeWord(11, 0)), 1);
  const uint8_t* s = g_BitmapSlots[1].image24.pixels;
  const uint8_t* d = g_BitmapSlots[2].image24.pixels;
  for (int i = 0; i < 15; i++) {
    // Green counts twice and the sum is divided by 4: blue 10, green 20 and red 30 give (10 + 40 +
    // 30) >> 2 = 20, written to all three channels.
    int y = (s[i * 3] + 2 * s[i * 3 + 1] + s[i * 3 + 2]) >> 2;
    EXPECT_EQ(d[i * 3], y);
    EXPECT_EQ(d[i * 3 + 1], y);
    EXPECT_EQ(d[i * 3 + 2], y);
  }
}

TEST_F(SlotTest, FailedTonedLoadLeavesTheSlotUntouched) {
  ASSERT_EQ(DSP_LoadBmp(3, IMG_FMT_F, "p24.bmp", nullptr, 256), 1);
  uint8_t* px = g_BitmapSlots[3].image24.pixels;
  // Unlike a failed DSP_LoadBmp, which leaves a used slot without pixels, a failed toned load
  // keeps the previous picture, down to the same buffer.
  EXPECT_EQ(DSP_LoadBmpToned(3, IMG_FMT_F, "none.bmp", nullptr, 256, 10, 10, 10, 0), 0);
  EXPECT_EQ(g_BitmapSlots[3].image24.pixels, px);
  EXPECT_EQ(g_BitmapSlots[3].format, (uint32_t)IMG_FMT_F);
}

TEST_F(SlotTest, TonedThirtyTwoBitSlotStaysThirtyTwoBitThroughADepthChange) {
  ASSERT_EQ(DSP_LoadBmpToned(1, IMG_FMT_T, "p32.bmp", nullptr, 256, 100, 100, 100, 0), 1);
  // The pass reports success although the slot stays T, because keeping a slot with alpha at 32
  // bits counts as converted.
  EXPECT_EQ(DSP_ConvertAllSlots(IMG_FMT_F), 1);
  EXPECT_EQ(g_BitmapSlots[1].format, (uint32_t)IMG_FMT_T);
}

// ---- clearing -------------------------------------------------------------------

TEST_F(SlotTest, ClearAllEmptiesSlotsSpritesAndTexts) {
  ASSERT_EQ(DSP_LoadBmp(1, IMG_FMT_F, "p24.bmp", nullptr, 256), 1);
  // Low and high indexes are filled in the slots and the sprites, so a clearing loop that stops
  // early would leave one of them in use.
  DSP_CreateSlot(255, IMG_FMT_T, 3, 3);
  DSP_SetBmpSprite(767, 1, 63, 1, -1);
  DSP_SetPrimSprite(0, 4, 0, 0, 1);
  DSP_SetTextObject(127, 1, 20, 1, "abc");
  DSP_ReleaseAll();
  EXPECT_EQ(DSP_IsSlotUsed(1), 0);
  EXPECT_EQ(DSP_IsSlotUsed(255), 0);
  EXPECT_EQ(DSP_IsSpriteUsed(767), 0);
  EXPECT_EQ(DSP_IsSpriteUsed(0), 0);
  EXPECT_EQ(DSP_GetTextBuffer(127), nullptr);
  EXPECT_EQ(g_TextObjects[127].inUse, 0);
}

}  // namespace
