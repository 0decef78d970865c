// The extras screens on the harness with the demo's data: a "Sys.sav"
// written byte by byte, the title's menu reached, a screen opened from its
// extras button, and reads of the screens' sprites, slots and areas.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "tests/adv/title_support.h"

// The bases the title passes.
constexpr int kS = 10, kP = 20, kGroup = 1;

// "Sys.sav" at its offsets: read bits, CG bits (two groups of 1250
// bytes), 16 scene bytes, 256 variables.
struct SysSav {
  std::string bytes = std::string(SAV_FILE_BYTES, '\0');
  SysSav& cg(int group, int bit) {
    bytes[SAV_OFFSET_CG + group * SAV_CG_BYTES + bit / 8] |= (char)(1 << (bit % 8));
    return *this;
  }
  // A gallery code's bit.
  SysSav& code(int c) { return cg(c >= 10000 ? 1 : 0, c % 10000); }
  SysSav& scene(int i) {
    bytes[SAV_OFFSET_SCENE + i] = 1;
    return *this;
  }
  SysSav& var(int i, int32_t v) {
    memcpy(&bytes[SAV_OFFSET_VARS + 4 * i], &v, 4);
    return *this;
  }
  // The four extras buttons.
  SysSav& extras() { return var(0, 1).var(1, 1).var(2, 1).var(3, 1); }
};

// The demo's data with this "Sys.sav", rate 60 and wait 1, in the menu;
// prepare changes the data folder before the game starts.
inline void Extras_Start(AdvHarness& h, const SysSav& sys, bool toMenu = true,
                         const std::function<void()>& prepare = nullptr) {
  h.linkData(TitleDemoData());
  if (prepare) prepare();
  h.writeFile("Sys.sav", sys.bytes);
  FakeRecordFrames(false);
  h.start(false);
  g_FrameRate = 60;
  g_Settings.wait = 1;
  h.cursor(620, 20);
  if (toMenu) TitleToMenu(h);
}

// Title button 4 gallery, 5 replay, 7 music room: chosen, and the screen's
// step reached (the first call is the set-up).
inline void Extras_Open(AdvHarness& h, int button) {
  TitleHover(h, button);
  h.step(2);
  h.click(0);
  const int lane = button == 4 ? 15 : button == 5 ? 16 : 17;
  TitleRun(h, lane, 10);
  h.cursor(2, 2);
}

// Until the screen's state is 4 (running), with a bound.
inline void Extras_UntilRunning(AdvHarness& h, const int32_t& state) {
  h.runUntil([&] { return state == 4; }, 400, "the screen runs");
}

// The cursor on the middle of an area of the screen's group.
inline void Extras_Hover(AdvHarness& h, int area) {
  const HitArea& a = g_HitAreas[kGroup][area];
  h.cursor(a.x + a.width / 2, a.y + a.height / 2);
}

// The cursor on the area for a step, then a click read in the step after.
inline void Extras_Click(AdvHarness& h, int area) {
  Extras_Hover(h, area);
  h.step(1);
  h.click(0);
  h.step(1);
}

// From the hovered area (-1: the cursor on nothing), the key pressed moves
// the cursor onto area warp's spot (x, y + height - 1), or leaves it (-1).
inline void Extras_CheckKeyWarp(AdvHarness& h, int hovered, int key, int warp) {
  if (hovered >= 0) Extras_Hover(h, hovered);
  else h.cursor(2, 2);
  h.step(2);
  ASSERT_EQ(INP_GetClickedAreaOfGroup(-1, kGroup), hovered);
  int x0 = 0, y0 = 0;
  INP_GetCursorPos(&x0, &y0);
  h.press(key);
  h.step(2);
  int x = 0, y = 0;
  INP_GetCursorPos(&x, &y);
  if (warp < 0) {
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({x0, y0}));
  } else {
    const HitArea& a = g_HitAreas[kGroup][warp];
    EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({a.x, a.y + a.height - 1}));
  }
}

// "FromNoneLeft", "From5Down", ...
inline std::string Extras_KeyCaseName(int hovered, int key) {
  static const char* const kKeys[] = {"Up", "Down", "Left", "Right"};
  return "From" + (hovered < 0 ? std::string("None") : std::to_string(hovered)) + kKeys[key];
}

inline int Extras_Amount(int s) { return g_Sprites[s].hasSecond ? (int)(g_Sprites[s].secondBlend >> 16) : -1; }
inline int Extras_Alpha(int s) { return (int)(g_Sprites[s].blend >> 16); }

// The bytes of a 24-bit slot's rectangle, row by row.
inline std::vector<uint8_t> Extras_Pixels(int slot, int x, int y, int w, int h) {
  std::vector<uint8_t> out;
  const ImageF& im = g_BitmapSlots[slot].image24;
  if (!g_BitmapSlots[slot].inUse || !im.pixels) return out;
  for (int r = y; r < y + h && r < im.height; ++r)
    out.insert(out.end(), im.pixels + ((size_t)r * im.width + x) * 3, im.pixels + ((size_t)r * im.width + x + w) * 3);
  return out;
}

// The interface sounds since the last clearCalls.
inline std::vector<int> Extras_Sounds(const AdvHarness& h) {
  std::vector<int> out;
  for (const std::string& c : h.callsOf("AVG_PlaySE(")) {
    int n = 0, v = 0;
    if (sscanf(c.c_str(), "AVG_PlaySE(%d, %d)", &n, &v) == 2) out.push_back(v == 255 ? n : -n);
  }
  return out;
}
