// Endings B and D of the demo played through on the real game: a chapter
// from its script, the second item of its choice, the ending's scene, its
// credits on the fake clock over the ending's music (B the staff credits,
// kind 3; D the burst, then the default timeline, kind 2), and the
// credits' own teardown back to the title. A watch samples presented
// frames in each phase, listens to the output and notes the phases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bgmlink/bgm_time.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/adv/avg_sound.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "tests/e2e/demo_story.h"

namespace {

// One presented frame: how many colours it has, its share of black pixels
// and its hash.
struct FrameLook {
  int phase = -1;
  size_t colours = 0;
  double black = 0;
  uint64_t hash = 0;
};

FrameLook LookAt(const FakeFrame& f, int phase) {
  FrameLook l;
  l.phase = phase;
  std::set<uint32_t> colours;
  size_t black = 0, n = f.bgr.size() / 3;
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = &f.bgr[i * 3];
    if (colours.size() < 4096) colours.insert((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16);
    black += (p[0] | p[1] | p[2]) == 0;
    for (int c = 0; c < 3; ++c) hash = (hash ^ p[c]) * 1099511628211ull;
  }
  l.colours = colours.size();
  l.black = n ? (double)black / (double)n : 0;
  l.hash = hash;
  return l;
}

// The root mean square of the 16-bit output captured since the last clear
// (0 when nothing was rendered).
double CapturedLevel() {
  double sum = 0;
  size_t n = 0;
  for (const FakeSoundSegment& s : FakeSoundCapture()) {
    if (s.bits != 16) continue;
    for (size_t i = 0; i + 1 < s.bytes.size(); i += 2) {
      int16_t v;
      memcpy(&v, &s.bytes[i], 2);
      sum += (double)v * v;
      ++n;
    }
  }
  return n ? std::sqrt(sum / (double)n) : 0;
}

// Follows the credits step by step: their start (kind, t0 from the
// script's register 6, the music), the phases in order, frames sampled at
// the given times after t0, the output's level in the first three seconds
// and from listenLate after t0 to the end, and the step at which they end.
class CreditsWatch {
 public:
  CreditsWatch(std::vector<int32_t> sampleAt, int32_t listenLate)
      : sampleAt_(std::move(sampleAt)), listenLate_(listenLate) {}

  void operator()() {
    if (recording_) {  // the step after a sample was asked for presented it
      if (!FakeFrames().empty()) samples.push_back(LookAt(FakeFrames().back(), g_CreditsState.phase));
      FakeRecordFrames(false);
      recording_ = false;
    }
    if (!started && g_CreditsActive) Start();
    if (!started || ended) return;
    if (!g_CreditsActive) {
      End();
      return;
    }
    ++steps;
    if (!DSP_IsSpriteUsed(AVG_SPR_CREDITS)) ++stepsWithoutRoll;
    if (phases.empty() || phases.back() != g_CreditsState.phase) phases.push_back(g_CreditsState.phase);
    if (g_CurrentBgm != bgm) ++stepsWithOtherMusic;
    const int32_t e = (int32_t)(timeGetTime() - (uint32_t)t0);
    if (next_ < sampleAt_.size() && e >= sampleAt_[next_]) {
      ++next_;
      FakeRecordFrames(true);
      recording_ = true;
    }
    if (!heardEarly_ && e >= startE + 3000) {
      levelEarly = CapturedLevel();
      heardEarly_ = true;
    }
    if (heardEarly_ && e < listenLate_) FakeSoundClearCapture();  // what is between is not kept
  }

  bool started = false, ended = false;
  int kind = 0, seenBefore = -1, bgm = -1;
  int32_t t0 = 0, startE = 0, endE = 0;
  int steps = 0, stepsWithoutRoll = 0, stepsWithOtherMusic = 0, frames = 0;
  std::vector<int> phases;
  std::vector<FrameLook> samples;
  double levelEarly = 0, levelLate = 0;

 private:
  void Start() {
    started = true;
    kind = g_CreditsKind;
    seenBefore = g_CreditsState.seenBefore;
    t0 = g_SystemScript.regs[6];
    startE = (int32_t)(timeGetTime() - (uint32_t)t0);
    bgm = g_CurrentBgm;
    frames = -FakeFrameCount();
    FakeSoundClearCapture();
  }
  void End() {
    ended = true;
    endE = (int32_t)(timeGetTime() - (uint32_t)t0);
    frames += FakeFrameCount();
    levelLate = CapturedLevel();
    FakeSoundClearCapture();
    for (int s = AVG_SPR_CREDITS; s <= AVG_SPR_CREDITS + 3; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
    for (int slot = AVG_SLOT_CREDITS; slot <= AVG_SLOT_CREDITS_LAST; ++slot)
      EXPECT_FALSE(DSP_IsSlotUsed(slot)) << slot;
  }

  std::vector<int32_t> sampleAt_;
  int32_t listenLate_;
  size_t next_ = 0;
  bool recording_ = false, heardEarly_ = false;
};

// What every ending's credits show: a start in the step of 217 with t0
// just taken, each phase in turn, a frame per step, the sampled frames
// full pictures that differ, the ending's music on under them from the
// first seconds to the end, and the teardown within a step of the
// timeline's end.
void ExpectCredits(const CreditsWatch& w, int kind, const std::vector<int>& phases, int32_t endsAt) {
  ASSERT_TRUE(w.started);
  ASSERT_TRUE(w.ended);
  EXPECT_EQ(w.kind, kind);
  EXPECT_EQ(w.seenBefore, 0) << "a first viewing";
  EXPECT_GE(w.startE, 0);
  EXPECT_LE(w.startE, 17) << "t0 taken in the step of the start";
  EXPECT_EQ(w.phases, phases);
  EXPECT_GE(w.endE, endsAt);
  EXPECT_LE(w.endE, endsAt + 17) << "the teardown in the step the last phase ends";
  EXPECT_EQ(w.stepsWithoutRoll, 0) << "sprite 513 shows the roll or the animation throughout";
  EXPECT_GE(w.steps, endsAt / 17);
  EXPECT_GE(w.frames, w.steps - 2) << "a frame presented every step";
  EXPECT_EQ(w.bgm, 7) << "the ending's music";
  EXPECT_EQ(w.stepsWithOtherMusic, 0);
  EXPECT_GT(w.levelEarly, 300) << "the music heard in the first seconds";
  EXPECT_GT(w.levelLate, 300) << "and on to the end";
  std::set<uint64_t> hashes;
  for (const FrameLook& l : w.samples) {
    EXPECT_GT(l.colours, 16u) << "phase " << l.phase << ": a picture, not a plain screen";
    hashes.insert(l.hash);
  }
  EXPECT_EQ(hashes.size(), w.samples.size()) << "each sample shows something else";
}

TEST(DemoEndings, BRollsTheStaffCreditsOverItsMusicAndReturnsToTheTitle) {
  if (!demo::HaveStoryData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  demo::UseStoryData(h);
  demo::StartChapter(h, 101);
  g_Settings.sound = 1;  // the music on the sound stream, mixed into the fake output
  // Mid-way through the staff pictures, the closing roll, its fade and the
  // last picture.
  CreditsWatch w({60000, 150000, 300000, 382000, 392000}, 385000);
  std::vector<std::string> scripts = demo::RunToTheTitle(h, 2, std::ref(w), 60000);
  EXPECT_EQ(scripts, std::vector<std::string>{"memo0101.sdt"});
  ExpectCredits(w, 3, {1, 2, 3, 4}, 397110);
  ASSERT_EQ(w.samples.size(), 5u);
  const int phaseOf[5] = {1, 1, 2, 3, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(w.samples[i].phase, phaseOf[i]) << i;
  // Ending B: persistent variable 1, replay cell 1 (flag 5), kind 3's own
  // variable and the last picture's CG.
  EXPECT_EQ(SAV_GetSysVar(1), 1);
  EXPECT_EQ(SAV_GetSysVar(3), 1) << "set by 217 (kind 3)";
  for (int v : {0, 2, 4, 10, 11}) EXPECT_EQ(SAV_GetSysVar(v), 0) << v;
  EXPECT_NE(SAV_GetSceneFlag(5), 0);
  EXPECT_NE(SAV_IsCgSeen(0, 1210), 0);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_TITLE], 1) << "through the title sequence";
  ASSERT_GE(h.runUntil([&h] { return h.mode() == 1; }, 200, "the title"), 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// The burst before ending D's credits: its states in order, the sparks it
// spawns, a sampled frame of them over black, and everything freed after.
struct BurstWatch {
  void operator()() {
    if (recording) {
      if (!FakeFrames().empty()) look = LookAt(FakeFrames().back(), g_Burst.state);
      FakeRecordFrames(false);
      recording = false;
    }
    if (states.empty() ? g_Burst.state != 0 : states.back() != g_Burst.state) states.push_back(g_Burst.state);
    if (g_Burst.state == 2) {
      int sparks = 0;
      for (int s = AVG_SPR_FX_FIRST; s < AVG_SPR_FX_FIRST + AVG_BURST_SLOTS; ++s) sparks += DSP_IsSpriteUsed(s);
      if (sparks > mostSparks) mostSparks = sparks;
      if (++stepsSpawning == 60) {
        FakeRecordFrames(true);
        recording = true;
      }
    }
    if (!states.empty() && g_CreditsActive && !checkedAfter) {
      checkedAfter = true;
      for (int s = AVG_SPR_FX_FIRST; s < AVG_SPR_FX_FIRST + AVG_BURST_SLOTS; ++s) freeAfter += !DSP_IsSpriteUsed(s);
      sceneShown = g_SceneHidden == 0;
    }
  }
  std::vector<int> states;
  int mostSparks = 0, stepsSpawning = 0, freeAfter = 0;
  bool recording = false, checkedAfter = false, sceneShown = false;
  FrameLook look;
};

TEST(DemoEndings, DBurstsThenRollsTheDefaultCreditsAndReturnsToTheTitle) {
  if (!demo::HaveStoryData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  demo::UseStoryData(h);
  demo::StartChapter(h, 102);
  g_Settings.sound = 1;  // the music on the sound stream, mixed into the fake output
  // Three of the right half's pictures (the first, in its cross-fade, the
  // sixth), then the closing fade.
  CreditsWatch w({15000, 40000, 220000, 382000}, 375000);
  BurstWatch b;
  std::vector<std::string> scripts = demo::RunToTheTitle(
      h, 2,
      [&] {
        b();
        w();
      },
      60000);
  EXPECT_EQ(scripts, std::vector<std::string>{"memo0102.sdt"});
  // The burst: the black frame, the sparks over 90 steps, the end.
  EXPECT_EQ(b.states, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_GE(b.stepsSpawning, 85);
  EXPECT_LE(b.stepsSpawning, 90);
  EXPECT_GT(b.mostSparks, 3);
  EXPECT_EQ(b.look.phase, 2) << "a frame sampled while it spawns";
  EXPECT_GT(b.look.black, 0.5) << "over black";
  EXPECT_LT(b.look.black, 1.0) << "with sparks";
  EXPECT_EQ(b.freeAfter, AVG_BURST_SLOTS) << "its sprites freed before the credits";
  EXPECT_TRUE(b.sceneShown);
  ExpectCredits(w, 2, {1, 2}, 387110);
  ASSERT_EQ(w.samples.size(), 4u);
  const int phaseOf[4] = {1, 1, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.samples[i].phase, phaseOf[i]) << i;
  // Ending D: persistent variable 4, replay cell 3 (flag 1); 217 of kind 2
  // sets variable 2 as well.
  EXPECT_EQ(SAV_GetSysVar(4), 1);
  EXPECT_EQ(SAV_GetSysVar(2), 1);
  EXPECT_NE(SAV_GetSceneFlag(1), 0);
  EXPECT_EQ(g_AvgSubState[AVG_SUB_TITLE], 1) << "through the title sequence";
  ASSERT_GE(h.runUntil([&h] { return h.mode() == 1; }, 200, "the title"), 0);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

}  // namespace
