// The ".ani" writer and the mkani tool: every field of a description
// arrives in its record field through the loader, and the tool writes the
// shared writer's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "game/display/ani.h"
#include "tests/display/ani_fixture.h"

namespace {

using AniToolTest = AniTest;

// The numbers within a group differ (tone 11 12 13, blend 14 15), so two fields swapped on the way
// to the record fail the test. A part line belongs to the sequence line above it, so the order of
// lines matters. EveryFieldReachesItsRecord repeats these values one by one; a change here needs
// the same change there.
const char* const kFull =
    "# every field set to a value of its own\n"
    "rate 45\n"
    "state ticks 7 pc 2 time -30 depth 2 counters 9 8\n"
    "picture first.bmp\n"
    "picture second.bmp\n"
    "sequence tone 11 12 13 blend 14 15 flags 0x30 scale 160\n"
    "part 1 21 22 23 24 at -25 26 key 0x00ABCDEF tone 27 28 29 blend 30 31 flags 0x10 scale 70\n"
    "part 0 1 2 3 4 off\n"
    "sequence off\n"
    "show 1 5 6\n"
    "loop 3\n"
    "next\n"
    "word 2 0 0 0\n";

TEST_F(AniToolTest, EveryFieldReachesItsRecord) {
  AniTest_WriteBmp("first.bmp", 8, 2, 2);
  AniTest_WriteBmp("second.bmp", 32, 2, 2);
  ASSERT_EQ(AniTest_Load(9, "full.ani", kFull), 1);
  const AniSlot& a = g_AniSlots[9];
  EXPECT_EQ(a.inUse, 1);
  EXPECT_EQ(a.rate, 45);
  EXPECT_EQ(a.ticks, 7);
  EXPECT_EQ(a.pc, 2);
  EXPECT_EQ(a.time, -30);
  EXPECT_EQ(a.loopDepth, 2);
  EXPECT_EQ(a.loopCounters[0], 9);
  EXPECT_EQ(a.loopCounters[1], 8);
  EXPECT_EQ(a.sequenceCount, 2u);
  // The show, loop, next and word lines give one script record apiece, hence four.
  EXPECT_EQ(a.scriptLength, 4u);
  EXPECT_EQ(a.imageCount, 2u);
  EXPECT_EQ(a.playing, 0);
  EXPECT_EQ(a.imageIndex[0], 0);
  EXPECT_EQ(a.imageIndex[1], 1);
  EXPECT_EQ(a.imageIndex[2], -1);
  const AniSequence& s = a.sequences[0];
  EXPECT_EQ(s.enabled, 1);
  EXPECT_EQ(s.toneR, 11);
  EXPECT_EQ(s.toneG, 12);
  EXPECT_EQ(s.toneB, 13);
  EXPECT_EQ(s.mode, 14);
  EXPECT_EQ(s.amount, 15);
  EXPECT_EQ(s.flags, 0x30u);
  // The one statement "scale 160" fills two fields, the switch and the value.
  EXPECT_EQ(s.scaleOn, 1);
  EXPECT_EQ(s.scale, 160);
  EXPECT_EQ(s.partCount, 2u);
  const AniPart& p = s.parts[0];
  EXPECT_EQ(p.enabled, 1);
  EXPECT_EQ(p.picture, 1);
  EXPECT_EQ(p.sx, 21);
  EXPECT_EQ(p.sy, 22);
  EXPECT_EQ(p.sw, 23);
  EXPECT_EQ(p.sh, 24);
  EXPECT_EQ(p.dx, -25);
  EXPECT_EQ(p.dy, 26);
  EXPECT_EQ(p.key, 0x00ABCDEF);
  EXPECT_EQ(p.toneR, 27);
  EXPECT_EQ(p.toneG, 28);
  EXPECT_EQ(p.toneB, 29);
  EXPECT_EQ(p.mode, 30);
  EXPECT_EQ(p.amount, 31);
  EXPECT_EQ(p.flags, 0x10u);
  EXPECT_EQ(p.scaleOn, 1);
  EXPECT_EQ(p.scale, 70);
  // A part marked off still takes its place in partCount and keeps its rectangle, so sh is 4
  // although enabled is 0.
  EXPECT_EQ(s.parts[1].enabled, 0);
  EXPECT_EQ(s.parts[1].sh, 4);
  EXPECT_EQ(a.sequences[1].enabled, 0);
  EXPECT_EQ(a.sequences[1].partCount, 0u);
  // The first three records are show 1 5 6, loop 3 and next, with missing operands as 0. The
  // fourth comes from "word", which stores its four numbers unchanged as op, a, b and c. The fifth
  // lies past scriptLength 4 and must be all zero.
  const AniOp want[] = {{1, 1, 5, 6}, {2, 3, 0, 0}, {3, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(a.script[i].op, want[i].op) << i;
    EXPECT_EQ(a.script[i].a, want[i].a) << i;
    EXPECT_EQ(a.script[i].b, want[i].b) << i;
    EXPECT_EQ(a.script[i].c, want[i].c) << i;
  }
}

TEST_F(AniToolTest, DescriptionErrorsNameTheirLine) {
  MkAni a;
  std::string error;
  EXPECT_FALSE(MKANI_Parse("rate 30\npart 0 0 0 1 1\n", &a, &error));
  EXPECT_EQ(error, "line 2: part before any sequence");
  EXPECT_FALSE(MKANI_Parse("show 1\n", &a, &error));
  EXPECT_EQ(error, "line 1: bad or missing number");
  EXPECT_FALSE(MKANI_Parse("show 1 2 3 4\n", &a, &error));
  EXPECT_EQ(error, "line 1: too many values");
  EXPECT_FALSE(MKANI_Parse("\n\nspin 3\n", &a, &error));
  EXPECT_EQ(error, "line 3: unknown statement spin");
}

TEST_F(AniToolTest, ToolWritesTheWritersBytes) {
  const std::string tool = std::string(TEST_BINARY_DIR) + "/mkani";
  // The tool is a separate program, so a build without it skips this test instead of failing.
  if (access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "mkani is not built";
  FilTest_Write("full.txt", kFull);
  ASSERT_EQ(std::system((tool + " full.txt out.ani").c_str()), 0);
  // The same text goes through the parser and writer linked into the test. The comparison is byte
  // for byte, zero bytes included, because both strings carry their length.
  const std::vector<uint8_t> want = MKANI_Write(AniTest_Describe(kFull));
  EXPECT_EQ(FilTest_Read("out.ani"), std::string(want.begin(), want.end()));
  // The first line is good and the second is not. The tool must answer with a nonzero exit status
  // and leave no output file behind, not even one holding the part already read.
  FilTest_Write("bad.txt", "rate 30\nsequence bogus\n");
  EXPECT_NE(std::system((tool + " bad.txt bad.ani 2>/dev/null").c_str()), 0);
  EXPECT_FALSE(FilTest_Exists("bad.ani"));
}

}  // namespace

namespace {

TEST_F(AniToolTest, ExampleDescriptionLoadsAndLoops) {
  const std::string text = FilTest_Read(std::string(TEST_SOURCE_DIR) + "/tools/mkani/example.txt");
  ASSERT_FALSE(text.empty());
  AniTest_WriteBmp("spark.bmp", 24, 96, 32);
  ASSERT_EQ(AniTest_Load(0, "spark.ani", text), 1);
  EXPECT_TRUE(AniTest_Boxes().empty());
  ANI_Play(0, 1, 0, 0, 0);
  int events = 0;
  // The events are added up over all steps, so one event per pass gives 2 at the end.
  // ANI_IsPlaying must still be 1 then, which shows that the script went round rather than
  // stopped.
  for (int i = 0; i < 28; i++) {  // two passes of 14 steps
    ANI_StepAll(60);
    events += ANI_TakeEvent(0);
  }
  EXPECT_EQ(events, 2);
  EXPECT_EQ(ANI_IsPlaying(0), 1);
}

}  // namespace
