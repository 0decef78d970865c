// The title on the harness with the demo's data: lane 1's path as (step,
// frame count when it left), and the way to the menu.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <functional>
#include <string>
#include <vector>

#include "game/adv/mnu.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "tests/support/adv_harness.h"

inline const std::string& TitleDemoData() {
  static const std::string d = std::string(TEST_BINARY_DIR) + "/demo/data";
  return d;
}

inline bool TitleHaveDemo() {
  struct stat st;
  return stat((TitleDemoData() + "/mov/Fenn.apc").c_str(), &st) == 0;
}

#define TITLE_NEED_DEMO() \
  if (!TitleHaveDemo()) GTEST_SKIP() << "no demo data (build the `demo` target)"

struct TitleLeave {
  int step, frames;
  bool operator==(const TitleLeave& o) const { return step == o.step && frames == o.frames; }
};
inline std::ostream& operator<<(std::ostream& o, const TitleLeave& l) { return o << l.step << " (" << l.frames << ")"; }

// Links the demo's data, starts in the title at rate 60, frames not kept.
inline void TitleStart(AdvHarness& h) {
  h.linkData(TitleDemoData());
  FakeRecordFrames(false);
  h.start(false);
  g_FrameRate = 60;
  h.cursor(620, 20);  // away from every button
}

inline int TitleStep() { return g_TitleSteps[1].step; }
inline int TitleFrames() { return g_TitleSteps[1].frames; }

// Steps until lane 1 is in step `until` (-1: until the game starts; or the bound), recording every
// step lane 1 left with the frame count of the call that left it. before
// runs ahead of each step with the coming call's step and count.
inline std::vector<TitleLeave> TitleRun(AdvHarness& h, int until, int bound,
                                        const std::function<void(int step, int frames)>& before = nullptr,
                                        const std::function<void(int step, int frames)>& after = nullptr) {
  std::vector<TitleLeave> path;
  for (int i = 0; i < bound; ++i) {
    if (until < 0 && g_MainMode != 1) return path;
    if (g_MainMode == 1 && g_TitleSteps[0].step == 2 && TitleStep() == until && i > 0) return path;
    int s = TitleStep(), f = TitleFrames();
    bool running = g_MainMode == 1 && g_TitleSteps[0].step == 2;
    if (before) before(s, f);
    h.step(1);
    if (after && running) after(s, f);
    if (running && (TitleStep() != s || g_TitleSteps[0].step != 2)) path.push_back({s, f});
  }
  ADD_FAILURE() << "step " << until << " not reached within " << bound << " steps; now in " << TitleStep();
  return path;
}

// To the menu (step 12) the quick way: a click during the logo, another
// during the intro.
inline void TitleToMenu(AdvHarness& h) {
  bool clickedLogo = false, clickedIntro = false;
  TitleRun(h, 12, 600, [&](int s, int f) {
    if (s == 1 && f >= 2 && !clickedLogo) {
      h.click(0);
      clickedLogo = true;
    }
    if (s == 10 && !clickedIntro) {
      h.click(0);
      clickedIntro = true;
    }
  });
}

// The centre of a button area.
inline void TitleHover(AdvHarness& h, int area) {
  int x = 0, y = 0;
  MNU_TitleButtonPos(area, &x, &y);
  h.cursor(x + 100, y + 12);
}
