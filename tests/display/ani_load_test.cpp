// Loading animations and the image cache: one-frame picture animations,
// refused files and their message, shared pictures and their counts,
// preloading, a full cache, missing pictures, and files whose counts or
// offsets overrun their own length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/display/ani.h"
#include "tests/display/ani_fixture.h"
#include "tests/display/dsp_recorder.h"

namespace {

using AniLoadTest = AniTest;

// The first two end in an open bracket: a test adds the file name and "]". kTooMany is the
// complete message.
const char* const kBadFormat = "未知のフォーマットです。[";
const char* const kPictureFailed = "スプライトファイルの読み込みに失敗しました[";
const char* const kTooMany = "スプライトが多過ぎます";

// Compares every byte of the slot, so a single leftover pointer, counter or flag makes it false.
// Clearing inUse alone would not pass.
bool SlotEmpty(int slot) {
  const uint8_t* p = (const uint8_t*)&g_AniSlots[slot];
  for (size_t i = 0; i < sizeof(AniSlot); i++)
    if (p[i]) return false;
  return true;
}

TEST_F(AniLoadTest, BmpNameInAnyCaseBecomesAOneFrameAnimation) {
  AniTest_WriteBmp("chip.bmp", 24, 12, 7);
  // Both rounds load into slot 4, so the second replaces the first animation and drops its
  // reference. That is why the counts of entries 0 and 1 add up to 1 after either round.
  for (const char* name : {"chip.bmp", "chip.BMP"}) {
    ASSERT_EQ(DSP_LoadAni(4, name, nullptr, 256, -2), 1) << name;
    const AniSlot& a = g_AniSlots[4];
    EXPECT_EQ(a.inUse, 1);
    EXPECT_EQ(a.rate, 30);
    EXPECT_EQ(a.sequenceCount, 1u);
    EXPECT_EQ(a.scriptLength, 1u);
    EXPECT_EQ(a.imageCount, 1u);
    EXPECT_EQ(a.playing, 0);
    const AniPart& p = a.sequences[0].parts[0];
    EXPECT_EQ(a.sequences[0].toneR, 128);
    // The key is the last argument of DSP_LoadAni handed through; the part's size below comes from
    // the 12 by 7 picture.
    EXPECT_EQ(p.key, -2);
    EXPECT_EQ(p.sw, 12);
    EXPECT_EQ(p.sh, 7);
    EXPECT_EQ(a.script[0].op, ANI_OP_SHOW);
    EXPECT_EQ(a.script[0].b, 1);
    // scriptLength leaves out the closing end word: with a length of 1, words 0 and 1 both exist.
    EXPECT_EQ(a.script[1].op, ANI_OP_END);
    EXPECT_EQ(g_AniImages[a.imageIndex[0]].image.format, (uint32_t)IMG_FMT_F);
  }
  // One picture, shared by the name it was asked for (case counts).
  EXPECT_EQ(g_AniImages[0].count + g_AniImages[1].count, 1);
  EXPECT_TRUE(AniTest_Boxes().empty());
}

TEST_F(AniLoadTest, AniNameOrNoExtensionLoadsAsAnimationFile) {
  // The two files differ only in their rate, which tells which one was opened. If ".ani" were
  // added to the bare name, the second load would give 12 instead of 13.
  AniTest_WriteAniText("walk.ani", "rate 12\nsequence\nshow 0 1\n");
  AniTest_WriteAniText("walk", "rate 13\nsequence\nshow 0 1\n");
  ASSERT_EQ(DSP_LoadAni(0, "walk.ani", nullptr, 256, -1), 1);
  EXPECT_EQ(g_AniSlots[0].rate, 12);
  ASSERT_EQ(DSP_LoadAni(0, "walk", nullptr, 256, -1), 1);
  EXPECT_EQ(g_AniSlots[0].rate, 13);
  EXPECT_EQ(g_AniSlots[0].inUse, 1);
}

TEST_F(AniLoadTest, WrongMagicIsRefusedWithItsMessageAndLeavesTheSlotEmpty) {
  AniTest_WriteBmp("a.bmp", 8, 4, 4);
  ASSERT_EQ(AniTest_Load(1, "good.ani", "picture a.bmp\nsequence\npart 0 0 0 4 4\nshow 0 1\n"), 1);
  const int pic = g_AniSlots[1].imageIndex[0];
  ASSERT_EQ(g_AniImages[pic].count, 1);
  // bad.ani names the same picture as good.ani. The count of 0 below therefore shows two things:
  // the old animation gave its reference back, and the refused file took none.
  EXPECT_EQ(AniTest_Load(1, "bad.ani", "magic MIMA\npicture a.bmp\nsequence\nshow 0 1\n"), 0);
  EXPECT_TRUE(SlotEmpty(1));
  EXPECT_EQ(g_AniImages[pic].count, 0);  // the old animation was freed first
  ASSERT_EQ(AniTest_Boxes().size(), 1u);
  EXPECT_EQ(AniTest_Boxes()[0], std::string(kBadFormat) + "bad.ani]");
  // Preloading makes the same format check and shows its own box, the second since the test began.
  EXPECT_EQ(DSP_PreloadAni("bad.ani", nullptr, 256), 0);
  EXPECT_EQ(AniTest_Boxes().size(), 2u);
}

TEST_F(AniLoadTest, MissingFileGivesTheFileLayersMessageAndEmptiesTheSlot) {
  ASSERT_EQ(AniTest_Load(2, "a.ani", "show 0 1\n"), 1);
  // The slot held a good animation until now. A failed load does not bring it back, so a caller
  // must not go on using the slot after a 0.
  EXPECT_EQ(ANI_LoadFile(2, "none.ani", nullptr, 256), 0);
  EXPECT_TRUE(SlotEmpty(2));
  ASSERT_EQ(AniTest_Boxes().size(), 1u);
  EXPECT_EQ(AniTest_Boxes()[0], "ファイルが開けません[grp,none.ani]");
}

TEST_F(AniLoadTest, SharedPictureSurvivesFreeingOneOfItsAnimations) {
  AniTest_WriteBmp("shared.bmp", 32, 6, 6, true);
  AniTest_WriteBmp("own.bmp", 24, 3, 3);
  // The first animation lists two pictures but draws only the first. A reference is taken for each
  // listed picture, used by a part or not.
  const char* kA = "picture shared.bmp\npicture own.bmp\nsequence\npart 0 0 0 6 6\nshow 0 1\n";
  const char* kB = "picture shared.bmp\nsequence\npart 0 0 0 6 6\nshow 0 1\n";
  ASSERT_EQ(AniTest_Load(0, "a.ani", kA), 1);
  ASSERT_EQ(AniTest_Load(1, "b.ani", kB), 1);
  const int shared = g_AniSlots[0].imageIndex[0];
  const int own = g_AniSlots[0].imageIndex[1];
  EXPECT_EQ(g_AniSlots[1].imageIndex[0], shared);
  EXPECT_EQ(g_AniImages[shared].count, 2);
  EXPECT_EQ(g_AniImages[shared].image.hasAlpha, 1u);
  EXPECT_EQ(ANI_FreeSlot(0), 1);
  EXPECT_TRUE(SlotEmpty(0));
  EXPECT_EQ(g_AniImages[shared].count, 1);
  EXPECT_NE(g_AniImages[shared].image.image32.pixels, nullptr);
  // The other animation still draws its picture.
  static uint8_t pixels[64 * 64 * 3];
  ImageF target = {pixels, 64, 64};
  ANI_Play(1, 1, 0, 0, 0);
  // Drops whatever was recorded up to here, so the size check below counts this one draw alone.
  g_DspCalls.clear();
  ANI_Draw(&target, 24, 1, 10, 10, 128, 128, 128, nullptr, 0, 0, 0);
  ASSERT_EQ(g_DspCalls.size(), 1u);
  // The recorded source is the cache entry's own image, so the entry must outlive each animation
  // that draws from it.
  EXPECT_EQ(g_DspCalls[0].ctx.src, &g_AniImages[shared].image.image32);
  // A count that falls to 0 keeps the picture until its entry is needed.
  EXPECT_EQ(g_AniImages[own].count, 0);
  EXPECT_NE(g_AniImages[own].image.image24.pixels, nullptr);
  ANI_FreeSlot(1);
  EXPECT_EQ(g_AniImages[shared].count, 0);
  EXPECT_NE(g_AniImages[shared].image.image32.pixels, nullptr);
  // A released entry no longer matches by name: the next load takes the
  // first free entry and replaces its picture.
  AniTest_WriteBmp("next.bmp", 8, 2, 2);
  const int next = ANI_GetImage("next.bmp", nullptr, 256);
  // Both entries are at 0, so the lower index wins. With shared at 0 and own at 1, next.bmp takes
  // 0, and shared.bmp, whose picture was just replaced, is loaded again into 1.
  EXPECT_EQ(next, std::min(shared, own));
  EXPECT_EQ(g_AniImages[next].image.format, (uint32_t)IMG_FMT_B);
  EXPECT_EQ(ANI_GetImage("shared.bmp", nullptr, 256), std::max(shared, own));
}

TEST_F(AniLoadTest, PreloadAddsAReferenceThatOnlyEmptyingTheCacheRemoves) {
  AniTest_WriteBmp("p.bmp", 24, 4, 4);
  AniTest_WriteBmp("q.bmp", 8, 4, 4);
  AniTest_WriteAniText("pre.ani", "picture p.bmp\npicture q.bmp\nsequence\npart 0 0 0 4 4\nshow 0 1\n");
  ASSERT_EQ(DSP_PreloadAni("pre.ani", nullptr, 256), 1);
  EXPECT_EQ(g_AniImages[0].count, 1);
  EXPECT_EQ(g_AniImages[1].count, 1);
  // The load finds the preloaded entries by name and raises them from 1 to 2. Freeing the slot
  // takes back only its own reference, which leaves the preload's 1.
  ASSERT_EQ(ANI_LoadFile(3, "pre.ani", nullptr, 256), 1);
  EXPECT_EQ(g_AniSlots[3].imageIndex[0], 0);
  EXPECT_EQ(g_AniSlots[3].imageIndex[1], 1);
  EXPECT_EQ(g_AniImages[0].count, 2);
  ANI_FreeSlot(3);
  EXPECT_EQ(g_AniImages[0].count, 1);
  EXPECT_EQ(g_AniImages[1].count, 1);
  // The header cache stays empty: every load parses its file.
  EXPECT_EQ(ANI_FindCached("pre.ani"), -1);
  DSP_FreeAniCache();
  ANI_FreeAllImages();
  // The preload's references were still open here. Emptying the cache does not wait for counts to
  // reach 0: it clears count, name and pixels together.
  for (const AniImage& e : g_AniImages) {
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.name, nullptr);
    EXPECT_EQ(e.image.image24.pixels, nullptr);
  }
}

TEST_F(AniLoadTest, FullCacheGivesItsMessageAndThatPictureDrawsNothing) {
  for (int i = 0; i < ANI_IMAGES + 1; i++) AniTest_WriteBmp("c" + std::to_string(i) + ".bmp", 8, 1, 1);
  // Nothing is released in this loop, so each entry keeps a count of 1 and cannot be reused.
  // Entries fill in order from 0.
  for (int i = 0; i < ANI_IMAGES; i++) ASSERT_EQ(ANI_GetImage(("c" + std::to_string(i) + ".bmp").c_str(), nullptr, 256), i);
  EXPECT_TRUE(AniTest_Boxes().empty());
  // The name c256.bmp is written out, so the test needs ANI_IMAGES to be 256: c0 to c255 fill the
  // cache and c256 is the first without an entry. The part uses picture 1, the one that fails.
  AniTest_WriteAniText("full.ani", "picture c0.bmp\npicture c256.bmp\nsequence\npart 1 0 0 1 1\nshow 0 1\n");
  ASSERT_EQ(ANI_LoadFile(0, "full.ani", nullptr, 256), 1);
  EXPECT_EQ(g_AniSlots[0].imageIndex[0], 0);
  // A picture that gets no entry is marked -1 and the load still returns 1. Drawing has to skip
  // parts with this index, or it would read before the start of g_AniImages.
  EXPECT_EQ(g_AniSlots[0].imageIndex[1], -1);
  ASSERT_EQ(AniTest_Boxes().size(), 1u);
  EXPECT_EQ(AniTest_Boxes()[0], kTooMany);
  static uint8_t pixels[16 * 16 * 3];
  ImageF target = {pixels, 16, 16};
  ANI_Play(0, 1, 0, 0, 0);
  g_DspCalls.clear();
  ANI_Draw(&target, 24, 0, 0, 0, 128, 128, 128, nullptr, 0, 0, 0);
  EXPECT_TRUE(g_DspCalls.empty());
}

// A missing picture: the file layer's box, then the cache's; the load goes
// on and the other pictures draw.
TEST_F(AniLoadTest, MissingPictureGivesTheFileBoxThenTheSpriteFileBox) {
  AniTest_WriteBmp("here.bmp", 24, 5, 5);
  ASSERT_EQ(AniTest_Load(0, "m.ani",
                         "picture here.bmp\npicture gone.bmp\nsequence\npart 0 0 0 5 5\npart 1 0 0 5 5\nshow 0 1\n"),
            1);
  const std::vector<std::string> boxes = AniTest_Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "ファイルが開けません[grp,gone.bmp]");
  EXPECT_EQ(boxes[1], std::string(kPictureFailed) + "gone.bmp]");
  EXPECT_GE(g_AniSlots[0].imageIndex[0], 0);
  EXPECT_EQ(g_AniSlots[0].imageIndex[1], -1);
  // The failed entry stays free.
  EXPECT_EQ(g_AniImages[1].count, 0);
  EXPECT_EQ(g_AniImages[1].name, nullptr);
  static uint8_t pixels[16 * 16 * 3];
  ImageF target = {pixels, 16, 16};
  ANI_Play(0, 1, 0, 0, 0);
  g_DspCalls.clear();
  ANI_Draw(&target, 24, 0, 0, 0, 128, 128, 128, nullptr, 0, 0, 0);
  // Two parts but one call: the part on gone.bmp has index -1 and is passed over without ending
  // the draw.
  EXPECT_EQ(DspTest_Names(), std::vector<std::string>{"DRW_DrawBMP_FF"});
  // A picture the BMP loader refuses gives its own box before the cache's.
  AniTest_WriteBmp("broken.bmp", 24, 5, 5);
  // A BMP file header takes 14 bytes, so a file of 20 bytes ends inside the info header that
  // follows it.
  FilTest_Write("grp/broken.bmp", FilTest_Read("grp/broken.bmp").substr(0, 20));
  EXPECT_EQ(ANI_GetImage("broken.bmp", nullptr, 256), -1);
  EXPECT_EQ(AniTest_Boxes().back(), std::string(kPictureFailed) + "broken.bmp]");
  // Here the picture is the whole animation, so its loss fails the load. An animation file with a
  // missing picture returned 1 above.
  EXPECT_EQ(DSP_LoadAni(5, "gone.BMP", nullptr, 256, -1), 0);
  EXPECT_TRUE(SlotEmpty(5));
}

TEST_F(AniLoadTest, PinnedCountNeverWrapsAndKeepsThePictureUntilTheCacheEmpties) {
  AniTest_WriteBmp("pin.bmp", 24, 2, 2);
  int idx = -1;
  // No request is paired with a release, and 300 is more than the 255 a byte can count. The count
  // has to stop at ANI_COUNT_PINNED instead of wrapping to a small number.
  for (int i = 0; i < 300; i++) idx = ANI_GetImage("pin.bmp", nullptr, 256);
  ASSERT_EQ(idx, 0);
  EXPECT_EQ(g_AniImages[0].count, ANI_COUNT_PINNED);
  ASSERT_EQ(AniTest_Load(0, "pin.ani", "picture pin.bmp\nsequence\npart 0 0 0 2 2\nshow 0 1\n"), 1);
  EXPECT_EQ(g_AniSlots[0].imageIndex[0], 0);
  ANI_FreeSlot(0);
  // Once counting has stopped, the number of holders is lost. If a release lowered the count, it
  // could reach 0 while an animation still uses the picture.
  EXPECT_EQ(g_AniImages[0].count, ANI_COUNT_PINNED);
  EXPECT_EQ(ANI_GetImage("pin.bmp", nullptr, 256), 0);
  ANI_FreeAllImages();
  EXPECT_EQ(g_AniImages[0].count, 0);
}

// Files that overrun their own length or the records are refused with the
// format message; references that name nothing load and draw nothing.
struct BrokenCase {
  // Also becomes the test's name once other characters are turned into '_', so two names must
  // still differ after that change.
  const char* name;
  // Lines added after kBase; an empty text leaves the file as kBase describes it.
  const char* description;
  bool loads;
};

// One picture, one sequence of two parts and one show word. The truncate lengths and counts in
// kBroken fit this layout, so a line added here moves what each case cuts or overruns.
const char* const kBase = "picture a.bmp\nsequence\npart 0 0 0 4 4\npart 0 0 0 4 4\nshow 0 1\n";

// With one sequence and one picture in the file, a count of 2 is already one too many. The script
// has words 0 and 1 (show and end), so pc 2 and pc -1 miss it on either side. The huge counts
// catch 32-bit sums that wrap: 0xFFFFFFFF + 1 is 0.
const BrokenCase kBroken[] = {
    {"intact", "", true},
    {"header cut", "truncate 40\n", false},
    {"cut inside the parts", "truncate 100\n", false},
    {"cut inside the script", "truncate 160\n", false},
    {"name cut before its end", "truncate 167\n", false},
    {"more sequences than the file holds", "count sequences 2\n", false},
    {"huge sequence count", "count sequences 0xFFFFFFFF\n", false},
    {"more script words than the file holds", "count script 30\n", false},
    {"huge script length", "count script 0xFFFFFFFF\n", false},
    {"more names than the file holds", "count pictures 2\n", false},
    {"33 pictures", "count pictures 33\n", false},
    {"unterminated name", "unterminated-name\n", false},
    {"no closing end word", "no-closing-end\n", false},
    {"current word past the script", "state pc 2\n", false},
    {"negative current word", "state pc -1\n", false},
    {"fewer script words than announced, names read as words", "count script 0\n", false},
};

// Each case runs with its own setup and teardown, so no count or box carries over from the case
// before.
class AniBrokenTest : public AniTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(AniBrokenTest, RefusedOrLoaded) {
  const BrokenCase& c = GetParam();
  AniTest_WriteBmp("a.bmp", 24, 4, 4);
  AniTest_WriteAniText("x.ani", std::string(kBase) + c.description);
  EXPECT_EQ(ANI_LoadFile(7, "x.ani", nullptr, 256), c.loads ? 1 : 0);
  // The intact case is the control: it proves that kBase alone loads, so a refusal comes from the
  // added line.
  if (c.loads) {
    EXPECT_TRUE(AniTest_Boxes().empty());
    return;
  }
  EXPECT_TRUE(SlotEmpty(7));
  ASSERT_EQ(AniTest_Boxes().size(), 1u);
  EXPECT_EQ(AniTest_Boxes()[0], std::string(kBadFormat) + "x.ani]");
  // Nothing was taken from the cache.
  for (const AniImage& e : g_AniImages) EXPECT_EQ(e.count, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, AniBrokenTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<BrokenCase>& i) {
                           std::string n = i.param.name;
                           // The test framework accepts only letters, digits and underscores in
                           // these names. The cast matters because isalnum is undefined for a
                           // negative char.
                           for (char& ch : n)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return n;
                         });

TEST_F(AniLoadTest, InflatedPartCountIsRefused) {
  MkAni a = AniTest_Describe(kBase);
  // Only the written count changes; the sequence still has its two parts. 3 is the smallest
  // overrun, while 0x7FFFFFFF is the largest positive 32-bit value and overflows when multiplied
  // by a record size.
  a.sequences[0].forcePartCount = 3;
  AniTest_WriteAni("x.ani", a);
  EXPECT_EQ(ANI_LoadFile(0, "x.ani", nullptr, 256), 0);
  a.sequences[0].forcePartCount = 0x7FFFFFFF;
  AniTest_WriteAni("x.ani", a);
  EXPECT_EQ(ANI_LoadFile(0, "x.ani", nullptr, 256), 0);
  EXPECT_EQ(AniTest_Boxes().size(), 2u);
}

// References past the records load and draw nothing.
TEST_F(AniLoadTest, SequencePastTheCountAndPictureNamesPastTheListDrawNothing) {
  AniTest_WriteBmp("a.bmp", 24, 4, 4);
  ASSERT_EQ(AniTest_Load(0, "r.ani",
                         "picture a.bmp\nsequence\npart 1 0 0 4 4\npart 31 0 0 4 4\npart 200 0 0 4 4\n"
                         "part 0 0 0 4 4\nshow 0 1\nshow 9 1\n"),
            1);
  EXPECT_TRUE(AniTest_Boxes().empty());
  static uint8_t pixels[16 * 16 * 3];
  ImageF target = {pixels, 16, 16};
  ANI_Play(0, 1, 0, 0, 0);
  // Without a rate line a step at 60 is one tick, so this step shows frame 0 and the next one
  // reaches the word for frame 9.
  ANI_StepAll(60);
  g_DspCalls.clear();
  ANI_Draw(&target, 24, 0, 0, 0, 128, 128, 128, nullptr, 0, 0, 0);
  ASSERT_EQ(g_DspCalls.size(), 1u);  // only the part naming picture 0
  ANI_StepAll(60);                   // frame 9 of 1
  g_DspCalls.clear();
  ANI_Draw(&target, 24, 0, 0, 0, 128, 128, 128, nullptr, 0, 0, 0);
  // The only sequence is number 0, so frame 9 has no parts to draw, not even the valid one seen
  // before.
  EXPECT_TRUE(g_DspCalls.empty());
}

TEST_F(AniLoadTest, ToneCurveAppliesWhenThePictureIsFirstLoaded) {
  AniTest_WriteBmp("t.bmp", 24, 2, 1);
  std::string curve(256, '\0');  // every value to 0
  FilTest_Write("grp/dark.amp", curve);
  const int plain = ANI_GetImage("t.bmp", nullptr, 256);
  ASSERT_GE(plain, 0);
  auto sum = [](int e) {
    int s = 0;
    // Two pixels of three bytes make 6, which stops short of any padding at the end of the row.
    for (int i = 0; i < 6; i++) s += g_AniImages[e].image.image24.pixels[i];
    return s;
  };
  const int first = sum(plain);
  // Guards the last check: if the pattern were black from the start, a sum of 0 with the curve
  // would prove nothing.
  ASSERT_NE(first, 0);
  // The second request with a curve finds the picture as first loaded.
  EXPECT_EQ(ANI_GetImage("t.bmp", "dark.amp", 256), plain);
  EXPECT_EQ(sum(plain), first);
  // Entries are matched by name without regard to the curve, so the cache must be emptied before
  // dark.amp can take effect on this picture.
  ANI_FreeAllImages();
  const int dark = ANI_GetImage("t.bmp", "dark.amp", 256);
  ASSERT_GE(dark, 0);
  EXPECT_EQ(sum(dark), 0);
}

}  // namespace

namespace {

TEST_F(AniLoadTest, ClearingTheDisplayListEmptiesSlotsAndCache) {
  AniTest_WriteBmp("a.bmp", 24, 4, 4);
  AniTest_WriteBmp("b.bmp", 8, 4, 4);
  ASSERT_EQ(AniTest_Load(0, "a.ani", "picture a.bmp\nsequence\npart 0 0 0 4 4\nshow 0 1\n"), 1);
  ASSERT_EQ(DSP_LoadAni(200, "b.bmp", nullptr, 256, -1), 1);
  // Has no sequence and no show word; a preload needs only the picture list. Each picture now has
  // two references, one from a slot and one from this file.
  AniTest_WriteAniText("p.ani", "picture a.bmp\npicture b.bmp\n");
  ASSERT_EQ(DSP_PreloadAni("p.ani", nullptr, 256), 1);
  ANI_Play(0, 1, 0, 0, 0);
  // Called with an animation playing and preload references open; neither keeps its slot or entry
  // alive.
  DSP_ClearAll();
  for (int s = 0; s < ANI_SLOTS; s++) EXPECT_TRUE(SlotEmpty(s)) << s;
  for (const AniImage& e : g_AniImages) {
    EXPECT_EQ(e.count, 0);
    EXPECT_EQ(e.name, nullptr);
    EXPECT_EQ(e.image.image24.pixels, nullptr);
  }
  // The same names load again afterwards, each into a fresh entry.
  ASSERT_EQ(AniTest_Load(0, "a.ani", "picture a.bmp\nsequence\npart 0 0 0 4 4\nshow 0 1\n"), 1);
  // Index 0 with a count of 1 means the cache starts over. A surviving reference would show as a
  // higher count or a later entry.
  EXPECT_EQ(g_AniSlots[0].imageIndex[0], 0);
  EXPECT_EQ(g_AniImages[0].count, 1);
}

}  // namespace
