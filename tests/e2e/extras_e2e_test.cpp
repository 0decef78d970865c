// The extras screens end to end on the demo's data with a prepared
// "Sys.sav" (four extras, some pictures seen, scene 0 unlocked): from the
// title into the gallery (page 2 and back, a cell of three variations, the
// tall picture), the replay of scene 0 and back to the replay screen, and
// the music room with the music switched off (track 2 from its start,
// sequence wrapping from the last track). The path runs once with its
// checks, and twice in child processes whose presented frames must match.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_window.h"
#include "tests/e2e/demo_audio.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/e2e/extras_screens.h"
#include "tests/e2e/frame_hashes.h"
#include "tests/support/adv_harness.h"

namespace {

bool HaveDemoData() { return demo::IsDir(demo::DataDir() + "/sdt") && demo::IsDir(demo::DataDir() + "/fnt"); }

// "Sys.sav": extras 4; seen 6000, 1000, the three variations of 2000 and
// the tall 2100; scene 0 (flag 4) unlocked.
std::string SysFile() {
  std::string b(SAV_FILE_BYTES, '\0');
  for (int code : {6000, 1000, 2000, 2001, 2002, 2100}) b[SAV_OFFSET_CG + code / 8] |= (char)(1 << (code % 8));
  b[SAV_OFFSET_SCENE + 4] = 1;
  for (int v = 0; v < 4; ++v) b[SAV_OFFSET_VARS + 4 * v] = 1;
  return b;
}

using extras::BackToMenu;
using extras::Click;
using extras::ClickAway;
using extras::Hover;
using extras::OpenFromTitle;
using extras::TitleStep;

void ToMenu(AdvHarness& h) {
  h.runUntil([] { return TitleStep() == 12 && g_MainMode == 1; }, 1200, "the title's menu");
  h.step(2);
}

// The pitch of what the output played between from and to seconds since
// its capture was cleared (0 when nothing 16-bit was captured).
double CapturedPitch(double from, double to) {
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  if (cap.empty() || cap.back().bits != 16) return 0;
  const FakeSoundSegment& s = cap.back();
  demo::Decoded d;
  d.ok = true;
  d.rate = (int)s.rate;
  for (size_t i = 0; i + 2 * s.channels <= s.bytes.size(); i += 2 * s.channels) {
    float sum = 0;
    for (int ch = 0; ch < s.channels; ++ch) {
      int16_t v;
      memcpy(&v, &s.bytes[i + 2 * ch], 2);
      sum += v / 32768.0f;
    }
    d.mono.push_back(sum / s.channels);
  }
  return demo::PitchBetween(d, from, to);
}

struct PathChecks {
  bool check;
  double pitch = 0;
};

// The whole path; with checks, each stage is verified as it goes.
void ExtrasPath(AdvHarness& h, PathChecks* c) {
  h.linkData(demo::DataDir());
  h.writeFile("Sys.sav", SysFile());
  h.start(false);
  g_FrameRate = 60;
  g_Settings.wait = 1;
  h.cursor(620, 20);
  // A click during the logo and one during the intro.
  h.runUntil([] { return TitleStep() == 1 && g_TitleSteps[1].frames >= 2; }, 400, "the logo");
  h.click(0);
  h.runUntil([] { return TitleStep() == 10; }, 400, "the intro");
  h.click(0);
  ToMenu(h);

  // The gallery: page 2 by its button and back, the three variations, the tall picture.
  OpenFromTitle(h, 4, g_Gallery.state);
  Click(h, 1, 14);
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.page == 1 && g_Gallery.subCounter > 0; }, 200, "page 2");
  Click(h, 1, 12);
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.page == 0 && g_Gallery.subCounter > 0; }, 200, "page 1");
  if (c->check) {
    EXPECT_EQ(g_Gallery.counts[0], 1);
  }
  Click(h, 1, 14);
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.page == 1 && g_Gallery.subCounter > 0; }, 200, "page 2");
  if (c->check) {
    EXPECT_EQ(g_Gallery.counts[1], 3);
  }
  Click(h, 1, 1);
  for (int v = 0; v < 3; ++v) {
    h.runUntil([] { return g_Gallery.sub == 7; }, 60, "viewing");
    if (c->check) {
    EXPECT_EQ(g_Gallery.shown, v);
  }
    ClickAway(h);
  }
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 60, "browsing");
  Click(h, 1, 4);
  h.runUntil([] { return g_Gallery.sub == 7; }, 60, "viewing the tall picture");
  ClickAway(h);
  h.runUntil([] { return g_Gallery.sub == 7 && g_Gallery.scrolled; }, 60, "scrolled");
  if (c->check) {
    EXPECT_EQ(g_Sprites[20 + 25].src[0].y, 480);
  }
  ClickAway(h);
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 60, "browsing");
  Click(h, 1, 13);
  h.runUntil([] { return TitleStep() == 12; }, 300, "back in the menu");
  h.step(2);

  // The replay of scene 0, and the replay screen again.
  OpenFromTitle(h, 5, g_Replay.state);
  Click(h, 1, 0);
  h.runUntil([] { return g_MainMode == 3; }, 300, "the replay");
  if (c->check) {
    EXPECT_STREQ(g_ScriptName, "memo9000.sdt");
    EXPECT_EQ(g_SceneReplayMode, 1);
  }
  h.cursor(320, 240);
  for (int i = 0; i < 3000 && g_MainMode == 3; ++i) {
    if (i % 20 == 10) h.click(0);
    h.step(1);
  }
  h.runUntil([] { return TitleStep() == 16 && g_Replay.state == 4; }, 400, "the replay screen again");
  if (c->check) {
    EXPECT_EQ(g_Replay.capture, 0);
    EXPECT_EQ(g_TitleLogoMovie, -1);
  }
  BackToMenu(h);

  // The music room, streamed, with the music off.
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40031, 0);  // the streamed waves
  AVG_SetBgmEnabled(0);
  AVG_SetSEEnabled(0);  // the piece alone in the output, for its pitch
  FakeSoundFollowClock(true);
  OpenFromTitle(h, 7, g_MusicRoom.state);
  Hover(h, 1, 2);
  h.step(2);
  FakeSoundClearCapture();
  h.click(0);
  h.step(40);
  if (c->check) {
    EXPECT_EQ(g_MusicRoom.current, 2);
    EXPECT_EQ(g_BgmChannels[g_MainBgmChannel].number, 4);
    c->pitch = CapturedPitch(0.2, 0.6);
  }
  Click(h, 1, 25);  // sequence
  Click(h, 1, 21);
  h.cursor(2, 2);
  h.runUntil([] { return g_MusicRoom.current == 0; }, 1500, "the sequence wraps");
  BackToMenu(h);
}

TEST(ExtrasEndToEnd, TheGalleryTheReplayAndTheMusicRoom) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  FakeRecordFrames(false);
  PathChecks c{true};
  ExtrasPath(h, &c);
  EXPECT_NEAR(c.pitch, 240.0, 3.0) << "track 2 is bgm_004 from its start";
  EXPECT_EQ(h.boxes(), std::vector<std::string>{}) << "no box on the whole path";
  EXPECT_EQ(g_CurrentBgm, 4);
  EXPECT_EQ(TitleStep(), 12);
}

// CD mode with the music off: track 2 is Track04 from its start.
TEST(ExtrasEndToEnd, TheMusicRoomPlaysTrack2FromTheCd) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  AdvHarness h;
  FakeRecordFrames(false);
  h.linkData(demo::DataDir());
  h.writeFile("Sys.sav", SysFile());
  h.start(false);
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.sound = 0;
  FakeSoundFollowClock(true);
  h.cursor(620, 20);
  h.runUntil([] { return TitleStep() == 1 && g_TitleSteps[1].frames >= 2; }, 400, "the logo");
  h.click(0);
  h.runUntil([] { return TitleStep() == 10; }, 400, "the intro");
  h.click(0);
  ToMenu(h);
  AVG_SetBgmEnabled(0);
  AVG_SetSEEnabled(0);
  h.step(60);  // the title's track fades out
  OpenFromTitle(h, 7, g_MusicRoom.state);
  Hover(h, 1, 2);
  h.step(2);
  FakeSoundClearCapture();
  h.clearCalls();
  h.click(0);
  h.step(70);
  EXPECT_EQ(g_MusicRoom.current, 2);
  EXPECT_EQ(h.callsOf("CDA_Play("), std::vector<std::string>{"CDA_Play(4, 1, 0)"});
  EXPECT_NEAR(CapturedPitch(0.3, 0.9), 490.0, 4.0) << "Track04's note";
  BackToMenu(h);
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

// ---- two runs, the same frames ------------------------------------------------------

// The path without its checks in a child: 0 when it ran without a failure.
int RunPath() {
  {
    AdvHarness h;
    FakeRecordFrames(false);
    e2e::HashFrames();
    PathChecks c{false};
    ExtrasPath(h, &c);
  }
  return ::testing::Test::HasFailure() ? 6 : 0;
}

std::vector<uint64_t> RunInChild(int* code) { return e2e::FrameHashesOfChild(RunPath, code); }

TEST(ExtrasEndToEnd, TwoRunsPresentTheSameFrames) {
  if (!HaveDemoData()) GTEST_SKIP() << "no demo data (build the `demo` target)";
  int first = -1, second = -1;
  const std::vector<uint64_t> a = RunInChild(&first);
  const std::vector<uint64_t> b = RunInChild(&second);
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 0);
  ASSERT_GT(a.size(), 500u);
  ASSERT_EQ(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i << " of " << a.size();
}

}  // namespace
