// The menu screens on the headless harness: an idle game at rate 60 and
// wait 1, a screen opened with an owner's bases and stepped through the
// menu step of its game state, and reads of sprites, texts and sounds.
#pragma once
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_menu.h"
#include "game/adv/mnu.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "platform/plt_text.h"
#include "tests/support/adv_harness.h"
#include "tests/support/scr_fixture.h"

struct ScreenBases {
  int S, P, T, dim, F;
};
const ScreenBases kTitleBases = {10, 20, 10, 1, 0};
const ScreenBases kMenuBases = {31, 113, 34, 73, 14};

inline const char* ScreenTest_Idle() { return "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n"; }

// An idle game in play, the cursor on nothing.
inline void ScreenTest_Start(AdvHarness& h) {
  h.writeGameScript(ScreenTest_Idle());
  h.start();
  g_Settings.wait = 1;
  g_SkipRead = 0;
  g_AutoMode = 0;
  h.cursor(2, 2);
  h.step(2);
  h.clearCalls();
}

inline int ScreenTest_Alpha(int s) { return (int)(g_Sprites[s].blend >> 16); }
inline int ScreenTest_Grey(int s) { return g_Sprites[s].colour[0].r; }
inline std::string ScreenTest_Text(int t) { return g_TextObjects[t].text ? g_TextObjects[t].text : ""; }
inline std::string ScreenTest_Utf8(int t) { return PLT_Utf8FromCp932(ScreenTest_Text(t).c_str()); }

// Interface sounds since the last clearCalls, by number (all at volume 255).
inline std::vector<int> ScreenTest_Sounds(const AdvHarness& h) {
  std::vector<int> out;
  for (const std::string& c : h.callsOf("AVG_PlaySE(")) {
    int n = 0, v = 0;
    if (sscanf(c.c_str(), "AVG_PlaySE(%d, %d)", &n, &v) == 2) out.push_back(v == 255 ? n : -n);
  }
  return out;
}

// The cursor on the middle of an area of a group.
inline void ScreenTest_Hover(AdvHarness& h, int group, int index) {
  const HitArea& a = g_HitAreas[group][index];
  h.cursor(a.x + a.width / 2, a.y + a.height / 2);
}

// A click on the area: the cursor on it for a step, then a click.
inline void ScreenTest_Click(AdvHarness& h, int group, int index) {
  ScreenTest_Hover(h, group, index);
  h.step(1);
  h.click(0);
  h.step(1);
}

// Fonts of every face: the harness's fonts of face 0 copied to faces 1 to 3.
inline void ScreenTest_FontFaces(AdvHarness& h) {
  h.provideFonts();
  for (int size : {8, 20, 24}) {
    char name[32];
    snprintf(name, sizeof name, "fnt/font%02d.fd0", size);
    std::ifstream f(h.path(name), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (int face = 1; face <= 3; ++face) {
      snprintf(name, sizeof name, "fnt/font%02d.fd%d", size, face);
      h.writeFile(name, bytes);
    }
  }
}
