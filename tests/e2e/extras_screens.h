// The title's extras screens (the gallery, the scene replay, the music
// room) driven on the harness as a player's hand does: the cursor over an
// area, a click, a click off every area, the right button back to the
// title's menu.
#pragma once
#include <cstdint>

#include "game/adv/mnu.h"
#include "game/shell/inp.h"
#include "tests/support/adv_harness.h"
#include "tests/support/adv_play.h"

namespace extras {

// The step of the title's lane 1: 12 the menu, 15 the gallery, 16 the
// replay screen, 17 the music room, 18-21 the opening movie.
inline int TitleStep() { return g_TitleSteps[1].step; }

// The cursor on the centre of an area of a group.
inline void Hover(AdvHarness& h, int group, int area) {
  int x = 0, y = 0;
  play::AreaCentre(group, area, &x, &y);
  h.cursor(x, y);
}

// Over the area for two steps, then a left click.
inline void Click(AdvHarness& h, int group, int area) {
  Hover(h, group, area);
  h.step(2);
  h.click(0);
  h.step(1);
}

// The cursor off every area, then a click anywhere.
inline void ClickAway(AdvHarness& h) {
  h.cursor(2, 2);
  h.step(1);
  h.click(0);
  h.step(1);
}

// A title button that opens a screen; steps until the screen runs (its
// state 4).
inline void OpenFromTitle(AdvHarness& h, int button, const int32_t& state) {
  Click(h, 0, button);
  h.runUntil([&] { return state == 4; }, 200, "the screen runs");
}

// The right button: steps until the title's menu takes input again.
inline void BackToMenu(AdvHarness& h) {
  h.cursor(2, 2);
  h.step(1);
  h.click(1);
  h.runUntil([] { return TitleStep() == 12; }, 300, "back in the menu");
  h.step(2);
}

}  // namespace extras
