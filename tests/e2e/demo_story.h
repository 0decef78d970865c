// The demo's story played on the harness: its data under the harness's
// fresh folder, a chapter started straight from its script, and a reader
// that clicks through the messages and takes a given item of every choice
// until the title is requested.
#pragma once
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_sound.h"
#include "tests/e2e/demo_manifest.h"
#include "tests/support/adv_harness.h"

namespace demo {

inline bool HaveStoryData() { return IsDir(DataDir() + "/sdt") && IsDir(DataDir() + "/fnt"); }

// The demo's data under a fresh folder of the harness, with a log folder
// of its own (so that the build's data folder is never written).
inline void UseStoryData(AdvHarness& h) {
  ASSERT_EQ(mkdir(h.path("err").c_str(), 0755), 0);
  h.linkData(DataDir());
}

// Starts the game in chapter `block` ("memo0101.sdt" for 101), as the
// chain from chapter 0 enters it.
inline void StartChapter(AdvHarness& h, int block) {
  h.start(false);
  SCR_SetSystemScriptOn(1);
  char name[32];
  snprintf(name, sizeof name, "memo%04d.sdt", block);
  ASSERT_EQ(SCR_LoadScript(name, &g_SystemScript), 1);
  SCR_StartBlock(&g_SystemScript, 0);
  SAV_SetTextBlock(block);
  g_MainMode = 3;
}

// Steps until the title is requested, noting every script that ran; every
// other step the reader clicks in the middle of the picture and presses
// the digit of `item` (1 the first). `each` runs after every step. The
// frames are counted, not kept (the credits alone present thousands), and
// the fake sound follows the fake clock (the title movie runs while its
// music plays).
inline std::vector<std::string> RunToTheTitle(AdvHarness& h, int item = 1,
                                              const std::function<void()>& each = nullptr, int bound = 40000) {
  std::vector<std::string> scripts;
  int turn = 0;
  h.cursor(320, 200);
  FakeRecordFrames(false);
  FakeSoundFollowClock(true);
  h.runUntil(
      [&] {
        if (each) each();
        if (scripts.empty() || scripts.back() != g_ScriptName) scripts.push_back(g_ScriptName);
        if (g_AvgSubState[AVG_SUB_TITLE] != 0) return true;
        if (++turn % 2 == 0) {  // a press needs the key up in the step before
          h.click(0);
          h.press(INP_KEY_0 + item);
        }
        return false;
      },
      bound, "the title requested");
  FakeRecordFrames(true);
  FakeSoundFollowClock(false);
  return scripts;
}

}  // namespace demo
