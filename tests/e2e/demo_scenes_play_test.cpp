// The demo's scenes played through the real game from the title, each by
// the quickest path a player has (a new game, Ctrl held where the check is
// not about time, the choices that lead there): the chip theatre of
// chapter 1 (its quarter-rate moment by the clock, the footsteps of its two
// walkers by their notes), each scene effect while it runs (the rain, the
// wave, the flare, the free picture and the burst: what the frame shows
// beside the plain scene, the effect's state live and then torn down), the
// waits of command 207 by the fake clock, and in CD mode the subtitles of
// track 24 over ending C's credits (kind 11).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "game/sound/cda.h"
#include "platform/fake/fake_control.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/e2e/demo_play.h"

namespace {

using demoplay::Player;

bool InScript(const char* name) { return std::string(g_ScriptName) == name; }

const char* ChapterOf(int first) { return first == 0 ? "memo0101.sdt" : "memo0102.sdt"; }

// A new game from the title: Ctrl held through chapter 0 (nothing checked
// there), item `first` of its choice taken by the mouse; steps until the
// chosen chapter runs. With skipChapter, Ctrl stays held up to the
// chapter's own choice, where item `second` is typed.
bool NewGameTo(Player& p, int first, int second = -1, bool skipChapter = false) {
  p.Begin({});
  p.ToMenu(true);
  p.h.step(2);
  p.StartNewGame();
  play::HoldCtrl(p.h, true);
  if (!p.ReadToChoice()) return false;
  if (!skipChapter) play::HoldCtrl(p.h, false);
  if (!play::ClickArea(p.h, 0, 16 + first)) return false;
  if (p.Read([&] { return InScript(ChapterOf(first)); }, 2000, ChapterOf(first)) < 0) return false;
  if (second < 0) return true;
  if (!p.ReadToChoice()) return false;
  play::HoldCtrl(p.h, false);
  play::TypeDigit(p.h, second + 1);
  return true;
}

// Pixels of rows 0 to rows-1 of the frame that differ from the picture
// (offset dx, dy), and of those the ones darker in sum.
struct Diff {
  int differ = 0, darker = 0;
};
Diff CompareRows(const play::Picture& pic, int rows, int dx = 0, int dy = 0) {
  Diff d;
  const uint8_t* f = play::Frame();
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < 640; ++x) {
      const int px = x + dx, py = y + dy;
      const uint8_t* a = f + ((size_t)y * 640 + x) * 3;
      if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) {
        ++d.differ;
        continue;
      }
      const uint8_t* b = &pic.bgr[((size_t)py * pic.width + px) * 3];
      if (memcmp(a, b, 3) == 0) continue;
      ++d.differ;
      d.darker += a[0] + a[1] + a[2] < b[0] + b[1] + b[2];
    }
  return d;
}

// The frame last composed as a picture.
play::Picture FramePicture() {
  play::Picture p;
  p.width = 640;
  p.height = 480;
  p.bgr.assign(play::Frame(), play::Frame() + 640 * 480 * 3);
  return p;
}

play::Picture BlackPicture() {
  play::Picture p;
  p.width = 640;
  p.height = 480;
  p.bgr.assign(640 * 480 * 3, 0);
  return p;
}

// A hash of rows 0 to 359 of the frame (the message window below aside).
uint64_t UpperRowsHash() {
  uint64_t hash = 1469598103934665603ull;
  const uint8_t* f = play::Frame();
  for (size_t i = 0; i < (size_t)640 * 360 * 3; ++i) hash = (hash ^ f[i]) * 1099511628211ull;
  return hash;
}

int SpritesUsed(int first, int last) {
  int n = 0;
  for (int s = first; s <= last; ++s) n += DSP_IsSpriteUsed(s) != 0;
  return n;
}

// ---- the chip theatre ----------------------------------------------------------------

// Chapter 1 after its second message: the stage between black bars, its
// chips and the two walkers; the keeper's steps (walk event 1, se_001 by
// his table) and the traveller's (event 2, se_002 by default) heard while
// it runs and neither before it in the chapter; the moment at a quarter of
// the rate (command 122, 20 frames at 15 per second by the clock) and the
// 60 steps a second before and after it; the stage torn down by the next
// background.
TEST(DemoScenesPlay, ChipTheatreSlowsToAQuarterRateForItsMomentAndSoundsBothWalkers) {
  DEMOPLAY_NEED_DEMO();
  // The manifest's files of the stage are read in chapter 1's script.
  std::vector<std::string> stageFiles;
  for (const demo::Entry& e : demo::Manifest())
    if (e.feature.rfind("chip theatre", 0) == 0) {
      stageFiles.push_back(demoplay::ManifestForm(e.path));
      EXPECT_EQ(e.run, "memo0101") << e.path;
    }
  ASSERT_GE(stageFiles.size(), 8u);
  const int se001 = demoplay::ManifestPitch("pak/ueb.pak:se_001.wav");
  const int se002 = demoplay::ManifestPitch("pak/ueb.pak:se_002.wav");
  ASSERT_GT(se001, 0);
  ASSERT_GT(se002, 0);

  Player p;
  ASSERT_TRUE(NewGameTo(p, 0));
  const uint32_t chapterAt = FakeTime();
  ASSERT_GE(p.Read([] { return g_ChipMode != 0; }, 3000, "the chip theatre"), 0);
  const uint32_t stageAt = FakeTime();
  EXPECT_EQ(p.HeardSince(chapterAt, {se001, se002}), std::vector<int>{})
      << "no footsteps in the chapter before the stage";
  EXPECT_EQ(g_ChipStage.stage, 1);

  // Stepped to the stage's end: the clock of every step, the rate mode.
  struct StepSeen {
    uint32_t at;
    int rateMode;
  };
  std::vector<StepSeen> seen;
  int charsSeen = 0, barsChecked = 0;
  for (int i = 0; i < 3000 && g_ChipMode != 0; ++i) {
    seen.push_back({FakeTime(), g_ChipRateMode});
    EXPECT_EQ(g_FrameRate, 60) << "the setting stays";
    if (AVG_ChipChar(1) && AVG_ChipChar(2)) ++charsSeen;
    if (g_ChipRateMode == 1 && barsChecked++ == 0) {
      // What the player sees in the moment: the bars black, the stage drawn.
      const play::Picture black = BlackPicture();
      EXPECT_EQ(play::RegionDiff(black, {0, 0, 640, AVG_CHIP_TOP}), 0) << "the upper bar";
      EXPECT_EQ(play::RegionDiff(black, {0, AVG_CHIP_TOP + AVG_CHIP_H, 640, 480 - AVG_CHIP_TOP - AVG_CHIP_H}), 0)
          << "the lower bar";
      EXPECT_GT(play::RegionDiff(black, {0, AVG_CHIP_TOP, 640, AVG_CHIP_H}), 640 * AVG_CHIP_H * 9 / 10)
          << "the stage";
      for (int c = 0; c < 3; ++c) EXPECT_TRUE(g_ChipRecords[c].used) << "chip " << c;
    }
    p.h.step(1);
  }
  ASSERT_EQ(g_ChipMode, 0) << "the stage ended\n" << p.h.state();
  const uint32_t stageEnd = FakeTime();
  EXPECT_GT(charsSeen, 100) << "both walkers on the stage";
  EXPECT_GT(barsChecked, 0) << "a moment at rate mode 1";

  // The moment: one run of steps at rate mode 1, 20 frames by the script,
  // each a fifteenth of a second; 60 a second on each side of it.
  size_t first = seen.size(), last = 0;
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i].rateMode == 1) {
      first = std::min(first, i);
      last = i;
    }
  ASSERT_LT(first, seen.size());
  for (size_t i = first; i <= last; ++i) EXPECT_EQ(seen[i].rateMode, 1) << "one moment";
  EXPECT_NEAR((double)(last - first + 1), 20, 1) << "waitframes 20 in the moment";
  ASSERT_LT(last + 1, seen.size());
  ASSERT_GE(first, 30u);
  ASSERT_GE(seen.size() - last, 33u);
  const uint32_t momentMs = seen[last + 1].at - seen[first].at;
  EXPECT_NEAR(momentMs, 20 * 1000 / 15, 70) << "20 frames at a quarter of 60";
  EXPECT_NEAR(seen[first].at - seen[first - 30].at, 30 * 1000 / 60, 20) << "60 a second before";
  // (The step that set mode 0 was paced at the quarter rate still.)
  EXPECT_NEAR(seen[last + 32].at - seen[last + 2].at, 30 * 1000 / 60, 20) << "and after";
  EXPECT_EQ(g_ChipRateMode, 0);

  // Both walkers' steps were heard on the stage.
  EXPECT_EQ(p.HeardSince(stageAt, {se001, se002}), (std::vector<int>{se001, se002}))
      << "se_001 and se_002 by their notes, " << stageAt << " to " << stageEnd << " ms";

  // The next background tore the stage down: no chip, no walker, no bar.
  for (int c = 0; c < AVG_CHIPS; ++c) EXPECT_FALSE(g_ChipRecords[c].used) << c;
  EXPECT_EQ(AVG_ChipChar(1), nullptr);
  EXPECT_EQ(SpritesUsed(AVG_CHIP_CHAR_SPRITE, AVG_CHIP_CHAR_SPRITE + AVG_CHIP_CHARS - 1), 0);
  EXPECT_EQ(SpritesUsed(93, 94), 0) << "the bars";
  p.h.step(2);
  p.ExpectNoStrayBoxOrMissingFile();
  std::set<std::string> opened = p.ExpectOpenedFilesInManifest();
  for (const std::string& f : stageFiles) EXPECT_EQ(opened.count(f), 1u) << f << " read for the stage";
}

// ---- the scene effects --------------------------------------------------------------

// What the frame would show without the effect.
enum Plain {
  kPicture,      // a data picture, at the scene's view
  kFrameBefore,  // the frame of the step before the effect began
  kBlack,
};

// What is seen in a step in which the frame is compared.
struct Sample {
  int tag = 0;  // the case's own: the burst's state, a flare step with its discs shown
  Diff diff;
  uint64_t hash = 0;
};

struct EffectCase {
  const char* name;
  int first, second;  // the items of the choices on the way (-1: not taken)
  bool (*live)();      // its state says it runs
  bool (*tornDown)();  // its state is cleared and what it drew with is freed
  Plain plain;
  const char* picture;  // kPicture's
  // A step whose frame is compared with the plain one (the scene holds
  // still apart from the effect): the sample's tag, or -1.
  int (*sample)();
  // The samples taken while the effect ran; the difference of the frame
  // from the plain one at the last sample before it began (-1 none) and
  // at the first after it ended (-1 none).
  void (*expect)(const std::vector<Sample>& during, int before, int after);
};

bool MessageShown(int n) { return g_PendingText == n && g_Msg.state == AVG_MSG_SHOWN && g_Msg.windowState == AVG_WIN_OPEN; }

const EffectCase kEffects[] = {
    // The storm's rain over the lantern room at night: light lines only,
    // falling from step to step; thinned out to none before the flashback.
    // (Sampled while no character stands there: the keeper comes back by
    // the lamp after the lightning, message 22 still shown.)
    {"Rain", 0, -1, [] { return g_Rain.on != 0 && g_Rain.count > 0; },
     [] { return g_Rain.on == 0 && SpritesUsed(AVG_SPR_FX_FIRST, AVG_SPR_FX_LAST) == 0; }, kPicture, "b02200.bmp",
     [] {
       if (g_Scene.bgNumber != 200 || g_Scene.tone != 0 || g_Scene.moveActive || g_Tint.active || g_Scene.transActive ||
           g_Scene.quakeActive ||
           std::any_of(std::begin(g_CharSlots), std::end(g_CharSlots), [](const CharSlot& c) { return c.used != 0; }))
         return -1;
       if (g_Rain.on && g_Rain.count > 0)
         return MessageShown(13) || MessageShown(22) ? (int)(SpritesUsed(AVG_SPR_FX_FIRST, AVG_SPR_FX_LAST) == g_Rain.count) : -1;
       return g_Msg.windowState == AVG_WIN_CLOSED && g_Scene.fadeActive == 0 ? 0 : -1;
     },
     [](const std::vector<Sample>& during, int, int) {
       ASSERT_GE(during.size(), 20u);
       std::set<uint64_t> frames;
       for (const Sample& s : during) {
         EXPECT_EQ(s.tag, 1) << "a line sprite per drop";
         EXPECT_GT(s.diff.differ, 1000) << "the lines drawn";
         EXPECT_LT(s.diff.differ, 640 * 360 / 10) << "thin lines";
         EXPECT_EQ(s.diff.darker, 0) << "added light: no pixel darker";
         frames.insert(s.hash);
       }
       EXPECT_GT(frames.size(), during.size() / 2) << "the lines fall";
     }},
    // The flashback's wave over the sepia shore: every frame at its full
    // height warped away from the plain picture, the warp moving; the
    // background's plain copy back after it.
    {"Wave", 0, -1, [] { return g_BgWave.on != 0; },
     [] { return g_BgWave.on == 0 && g_Sprites[1].blend == 0; }, kFrameBefore, nullptr,
     [] {
       if (!g_BgWave.on) return g_Scene.transActive || g_Scene.fadeActive ? -1 : 0;
       // At full height (command 205 waits for it): the warp on sprite 1.
       return g_BgWave.amplitude == 24 && g_BgWave.counter >= 30 ? (int)(g_Sprites[1].blend & 0xFFFF) : -1;
     },
     [](const std::vector<Sample>& during, int, int) {
       ASSERT_GE(during.size(), 60u);
       std::set<uint64_t> frames;
       for (const Sample& s : during) {
         EXPECT_EQ(s.tag, g_Settings.level ? 18 : 17) << "the warp of the effects level";
         EXPECT_GT(s.diff.differ, 640 * 360 / 20) << "warped";
         frames.insert(s.hash);
       }
       EXPECT_GT(frames.size(), during.size() / 2) << "the wave moves";
     }},
    // Ending A's flare over the dawn CG: the discs blink two steps on, two
    // off; off, the frame is the CG; on (once they are in view), light is
    // added; after its 120 steps its bitmaps and sprites are gone and the
    // frame above the message window is the CG again.
    {"Flare", 0, 0, [] { return g_Flare.on != 0; },
     [] {
       for (int s = 0; s < 3; ++s)
         if (DSP_IsSlotUsed(AVG_SLOT_FLARE + s)) return false;
       return g_Flare.on == 0 && SpritesUsed(AVG_SPR_FX_FIRST, AVG_SPR_FX_FIRST + 5) == 0;
     },
     kPicture, "v10100.bmp",
     [] {
       if (g_Flare.on) {
         if (g_Msg.windowState != AVG_WIN_CLOSED) return -1;
         for (int s = 0; s < 3; ++s)
           if (!DSP_IsSlotUsed(AVG_SLOT_FLARE + s)) return 9;  // its discs' pictures missing
         return (g_Flare.blink - 1) % 4 < 2 ? 1 : 0;            // the last update drew them, or hid them
       }
       return g_Msg.windowState == AVG_WIN_OPEN && g_Msg.state == AVG_MSG_SHOWN ? 0 : -1;
     },
     [](const std::vector<Sample>& during, int, int after) {
       ASSERT_GE(during.size(), 80u) << "its first 90 steps, before the window opens";
       int shown = 0, most = 0;
       for (const Sample& s : during) {
         ASSERT_NE(s.tag, 9) << "the flare's bitmaps loaded";
         if (s.tag == 0) {
           EXPECT_EQ(s.diff.differ, 0) << "discs hidden: the CG";
         }
         if (s.tag == 1) {
           ++shown;
           most = std::max(most, s.diff.differ);
           EXPECT_EQ(s.diff.darker, 0) << "the discs add light";
         }
       }
       EXPECT_GE(shown, 40);
       EXPECT_GT(most, 50000) << "the discs in view";
       EXPECT_EQ(after, 0) << "the CG again above the window";
     }},
    // Chapter 2's free picture (the beam over the sea): drawn over the
    // night sea for its 60-step wait and the same in each step, the sea
    // its picture before and after; its bitmap and sprite freed.
    {"FreePicture", 1, -1, [] { return InScript("memo0102.sdt") && DSP_IsSpriteUsed(AVG_OVERLAY_SPRITE) != 0; },
     [] { return !DSP_IsSpriteUsed(AVG_OVERLAY_SPRITE) && !DSP_IsSlotUsed(AVG_OVERLAY_BITMAP); }, kPicture,
     "b09200.bmp",
     [] {
       if (g_Scene.bgNumber != 900 || g_Scene.transActive || g_Tint.active) return -1;
       if (DSP_IsSpriteUsed(AVG_OVERLAY_SPRITE))
         return (int)(DSP_IsSlotUsed(AVG_OVERLAY_BITMAP) && g_Sprites[AVG_OVERLAY_SPRITE].visible);
       return 0;
     },
     [](const std::vector<Sample>& during, int before, int after) {
       EXPECT_EQ(before, 0) << "the sea alone";
       ASSERT_GE(during.size(), 55u);
       for (const Sample& s : during) {
         EXPECT_EQ(s.tag, 1) << "its bitmap and visible sprite";
         EXPECT_GT(s.diff.differ, 10000) << "the beam drawn";
         EXPECT_LT(s.diff.differ, 640 * 360 / 2);
         EXPECT_EQ(s.hash, during[0].hash) << "a still picture";
       }
       EXPECT_EQ(after, 0) << "the sea alone again";
     }},
    // Ending D's burst: a black screen, then the sparks over it, then
    // every spark freed before the credits.
    {"Burst", 1, 1, [] { return g_Burst.state != 0; },
     [] { return g_Burst.state == 0 && SpritesUsed(AVG_SPR_FX_FIRST, AVG_SPR_FX_FIRST + AVG_BURST_SLOTS - 1) == 0; },
     kBlack, nullptr, [] { return g_Burst.state != 0 ? (int)g_Burst.state : -1; },
     [](const std::vector<Sample>& during, int, int) {
       ASSERT_GE(during.size(), 80u);
       int sparks = 0, most = 0;
       for (const Sample& s : during) {
         if (s.tag == 1) {
           EXPECT_EQ(s.diff.differ, 0) << "the black frame";
         }
         if (s.tag == 2 && s.diff.differ > 0) ++sparks;
         most = std::max(most, s.diff.differ);
       }
       EXPECT_EQ(during.front().tag, 1);
       EXPECT_GT(sparks, 60) << "sparks in most steps";
       EXPECT_GT(most, 2000);
       EXPECT_LT(most, 640 * 360 / 4) << "over black";
     }},
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class DemoEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(DemoEffects, DrawnWhileItRunsThenTornDown) {
  DEMOPLAY_NEED_DEMO();
  const EffectCase& c = GetParam();
  Player p;
  ASSERT_TRUE(NewGameTo(p, c.first, c.second, c.second >= 0));
  play::Picture picture = c.plain == kBlack ? BlackPicture() : c.picture ? play::LoadPicture(c.picture) : play::Picture{};
  auto compare = [&] {
    return c.plain == kPicture ? CompareRows(picture, 360, g_Scene.viewX, g_Scene.viewY) : CompareRows(picture, 360);
  };
  std::vector<Sample> during;
  int before = -1, after = -1, phase = 0;  // 0 before it, 1 while it runs, 2 after
  int liveSteps = 0, stepsAfter = 0;
  bool tornDown = false;
  p.Read(
      [&] {
        if (phase == 0 && !c.live()) {
          // The last still frame before it: the plain one, or compared with it.
          if (c.sample() == 0) {
            if (c.plain == kFrameBefore)
              picture = FramePicture();
            else
              before = compare().differ;
          }
          return false;
        }
        if (phase == 0) phase = 1;
        if (phase == 1 && c.live()) {
          ++liveSteps;
          int tag = c.sample();
          if (tag >= 0) during.push_back({tag, compare(), UpperRowsHash()});
          return false;
        }
        if (phase == 1) {
          phase = 2;
          tornDown = c.tornDown();
        }
        if (c.sample() == 0) {
          after = compare().differ;
          return true;
        }
        // Not every scene holds still after its effect.
        return ++stepsAfter > 300 || g_CreditsState.active;
      },
      8000, std::string(c.name) + " and its end");
  ASSERT_EQ(phase, 2) << c.name << " never ran or never ended (" << liveSteps << " steps)\n" << p.h.state();
  EXPECT_TRUE(tornDown) << "its state and what it drew with are gone";
  c.expect(during, before, after);
  p.ExpectNoStrayBoxOrMissingFile();
}

INSTANTIATE_TEST_SUITE_P(TheStorysEffects, DemoEffects, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

// ---- the waits of command 207 -------------------------------------------------------

struct WaitSeen {
  std::string script;
  int ticks, steps;
  uint32_t ms;
  bool pcHeld;
};

struct WaitsCase {
  const char* name;
  int first, second;
  // The demo's 207 waits on the path, in order: the script and the ticks
  // (chapter block 1's "Wait r1" among them, by its CallBlock).
  std::vector<std::pair<std::string, int>> waits;
};

const WaitsCase kWaitPaths[] = {
    {"EndingA", 0, 0,
     {{"memo9999.sdt", 20}, {"memo0101.sdt", 20}, {"memo0101.sdt", 30}, {"memo0101.sdt", 90}}},
    {"EndingC", 1, 0, {{"memo9999.sdt", 20}, {"memo0102.sdt", 60}, {"memo0102.sdt", 20}}},
};

void PrintTo(const WaitsCase& c, std::ostream* os) { *os << c.name; }

class DemoWaits : public ::testing::TestWithParam<WaitsCase> {};

// Played without Ctrl (which would skip them): each wait holds the script
// on its command for its length, ticks of a sixtieth of a second by the
// fake clock (one logic step each at 60 a second), then the script goes on.
TEST_P(DemoWaits, EachHoldsTheScriptForItsLengthByTheClock) {
  DEMOPLAY_NEED_DEMO();
  const WaitsCase& c = GetParam();
  Player p;
  p.Begin({});
  p.ToMenu(true);
  p.h.step(2);
  p.StartNewGame();
  std::vector<WaitSeen> seen;
  bool waiting = false, closing = false;
  int32_t pc = 0;
  uint32_t from = 0;
  int steps = 0;
  auto watch = [&] {
    if (closing) {  // the first step after the wait: its length ends here
      seen.back().ms = FakeTime() - from;
      closing = false;
    }
    const bool now = g_WaitTimer.active != 0 && g_WaitTimer.kind == -1;
    if (now && !waiting) {
      seen.push_back({g_ScriptName, g_WaitTimer.ticks, 0, 0, true});
      pc = g_SystemScript.pc;
      from = FakeTime();
      steps = 0;
    }
    if (now) {
      ++steps;
      seen.back().pcHeld = seen.back().pcHeld && g_SystemScript.pc == pc;
    }
    if (!now && waiting) {
      seen.back().steps = steps + 1;  // the step it ended in
      EXPECT_NE(g_SystemScript.pc, pc) << "the script went on";
      closing = true;
    }
    waiting = now;
  };
  ASSERT_GE(p.Read([&] { watch(); return AVG_IsChoiceOpen() && AVG_IsChoiceIdle() && INP_IsAreaEnabled(0, 16); },
                   12000, "the first choice"),
            0);
  ASSERT_TRUE(play::ClickArea(p.h, 0, 16 + c.first));
  ASSERT_GE(p.Read(
                [&] {
                  watch();
                  return !InScript("memo9999.sdt") && AVG_IsChoiceOpen() && AVG_IsChoiceIdle() && INP_IsAreaEnabled(0, 16);
                },
                12000, "the chapter's choice"),
            0);
  play::TypeDigit(p.h, c.second + 1);
  ASSERT_GE(p.Read([&] { watch(); return g_CreditsState.active != 0 && !closing; }, 12000, "the credits"), 0);
  ASSERT_EQ(seen.size(), c.waits.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    const WaitSeen& w = seen[i];
    SCOPED_TRACE(w.script + " wait " + std::to_string(i) + " of " + std::to_string(w.ticks));
    EXPECT_EQ(w.script, c.waits[i].first);
    EXPECT_EQ(w.ticks, c.waits[i].second);
    EXPECT_TRUE(w.pcHeld) << "the script stood on the wait";
    EXPECT_EQ(w.steps, w.ticks) << "a step a tick at 60 a second";
    const double length = w.ticks * 1000.0 / 60;
    EXPECT_NEAR((double)w.ms, length, length / 20 + 17) << "by the clock";
  }
}

INSTANTIATE_TEST_SUITE_P(TheStorysWaits, DemoWaits, ::testing::ValuesIn(kWaitPaths),
                         [](const ::testing::TestParamInfo<WaitsCase>& i) { return std::string(i.param.name); });

// ---- the subtitles over ending 11 ---------------------------------------------------

// The folder of the demo build's subtitles (the manifest's path of the tsv
// is relative to the data folder: beside the music library).
std::string SubtitleFolder() {
  for (const demo::Entry& e : demo::Manifest())
    if (e.kind == "tsv") {
      std::string path = demo::DataDir() + "/" + e.path;
      char resolved[PATH_MAX];
      if (!realpath(path.c_str(), resolved)) return "";
      std::string r = resolved;
      return r.substr(0, r.rfind('/'));
    }
  return "";
}

// One presented frame and the back buffer of the same step.
struct Presented {
  std::vector<uint8_t> shown, game;
};

Presented PresentOneStep(Player& p) {
  FakeRecordFrames(true);
  p.h.step(1);
  FakeRecordFrames(false);
  Presented out;
  if (!FakeFrames().empty() && FakeFrames().back().width == 640 && FakeFrames().back().height == 480)
    out.shown = FakeFrames().back().bgr;
  out.game.assign(play::Frame(), play::Frame() + 640 * 480 * 3);
  return out;
}

// Ending C in CD mode (`sound` 0: the music through the music library),
// the library's folder the demo build's: while its credits (kind 11) run
// over track 24, the presented frame shows the cue of the track's position
// from track24_subs.tsv in a darkened box at the bottom, white text in it,
// a new text for each cue, and nothing before the first cue's start; the
// game's own frame (the same moment without subtitles) keeps its pixels.
TEST(DemoScenesPlay, EndingElevenShowsTheTrack24CuesOverItsCreditsInCdMode) {
  DEMOPLAY_NEED_DEMO();
  const std::string folder = SubtitleFolder();
  ASSERT_FALSE(folder.empty()) << "the demo build's track24_subs.tsv";
  const std::string cues = demo::ReadFile(folder + "/track24_subs.tsv");
  ASSERT_NE(cues.find("500\t3500\t"), std::string::npos) << "the first cue, 0.5 s to 3.5 s";
  FakeSetLibraryFolder(folder);
  Player p;
  ASSERT_TRUE(NewGameTo(p, 1, 0, true));
  EXPECT_EQ(g_Settings.sound, 0);
  uint32_t trackAt = 0;
  ASSERT_GE(p.Read(
                [&] {
                  if (!trackAt && g_CdAudio && g_CdAudio->current == 24 && g_CdAudio->state == CDA_PLAYING) trackAt = FakeTime();
                  return trackAt && g_CreditsState.active != 0;
                },
                6000, "track 24 and the credits"),
            0);
  EXPECT_EQ(g_CreditsState.kind, 11);
  // Samples: before the first cue, then in the middle of each of the three.
  const int at[4] = {200, 2000, 5000, 8150};
  std::vector<std::set<int>> texts;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("at " + std::to_string(at[i]) + " ms of track 24");
    while ((int)(FakeTime() - trackAt) < at[i] - 16) p.h.step(1);
    ASSERT_TRUE(g_CreditsState.active && g_CreditsState.kind == 11);
    ASSERT_EQ(g_CdAudio->current, 24);
    Presented f = PresentOneStep(p);
    ASSERT_EQ(f.shown.size(), f.game.size());
    if (i == 0) {
      EXPECT_TRUE(f.shown == f.game) << "no cue yet: the game's frame as it is";
      continue;
    }
    EXPECT_EQ(memcmp(f.shown.data(), f.game.data(), (size_t)388 * 640 * 3), 0) << "above the subtitle strip";
    int darkened = 0, box = 0;
    std::set<int> white;
    for (int y = 392; y < 472; ++y)
      for (int x = 24; x < 616; ++x) {
        const size_t o = ((size_t)y * 640 + x) * 3;
        ++box;
        const uint8_t* s = &f.shown[o];
        const uint8_t* g = &f.game[o];
        if (s[0] == 255 && s[1] == 255 && s[2] == 255) {
          white.insert(y * 640 + x);
          continue;
        }
        darkened += s[0] <= g[0] && s[1] <= g[1] && s[2] <= g[2];
      }
    EXPECT_GT(white.size(), 100u) << "the cue's text";
    EXPECT_GT(darkened, box - (int)white.size() - box / 10) << "the box darkens the credits behind it";
    EXPECT_FALSE(f.shown == f.game) << "the same moment without subtitles differs";
    texts.push_back(white);
  }
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0], texts[1]) << "a new cue, a new text";
  EXPECT_NE(texts[1], texts[2]);
  p.ExpectNoStrayBoxOrMissingFile();
  FakeSetLibraryFolder("");
}

}  // namespace
