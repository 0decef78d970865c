// The CG gallery through the title's extras button on the demo's data:
// the filtered table and the pages, the screen's frame, browsing with the
// mouse and the keys, the page turn and the viewing of a chosen picture.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/shell/sys_pacer.h"
#include "tests/adv/extras_support.h"
#include "tests/support/ref_blend.h"

namespace {

// Drives the gallery through real title input and compares its globals, sprites, slots and sounds
// with values worked out here. OpenGallery gives the screen tests a browsing gallery with an empty
// call log, and page turns then go through TurnWith, picture choices through ChooseCell.
// g_Gallery.state follows the whole screen, while g_Gallery.sub follows what happens inside it: 0
// browsing, 1 and 2 turning, 3 zooming in, 7 viewing, 5 changing variation, 6 scrolling, 4 zooming
// out. Thumbnails live in two sets of twelve slots, and g_Gallery.toggle tells which set belongs
// to the current page, so SetBase has to be asked again after a turn.
int SetBase() { return kS + (g_Gallery.toggle ? 17 : 5); }

// A page key pressed, and the turn waited for.
void TurnWith(AdvHarness& h, int key) {
  h.press(key);
  h.step(1);
  // Waits for sub 0 together with a nonzero subCounter, so browsing itself must have counted on.
  // The helper does not check which page was reached; tests that depend on it assert
  // g_Gallery.page afterwards.
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 200, "the turn ends");
}

// The gallery open and browsing.
void OpenGallery(AdvHarness& h, const SysSav& sys) {
  Extras_Start(h, sys);
  Extras_Open(h, 4);
  Extras_UntilRunning(h, g_Gallery.state);
  // Cleared last, so that the sound checks in the tests see only what was played after the
  // opening.
  h.clearCalls();
}

// ---- content ------------------------------------------------------------------

TEST(ExtrasGallery, FilterKeepsTheSeenCodesInTableOrder) {
  AdvHarness h;
  h.start(false);
  // Page 1 cell 2 is {1010, 1041}; page 2 cell 1 is {2000, 2001, 2002}.
  SAV_SetCgSeen(0, 1041);
  // 2002 is marked before 2000, yet 2000 is expected first: the filter follows the table and not
  // the order of marking.
  SAV_SetCgSeen(0, 2002);
  SAV_SetCgSeen(0, 2000);
  SAV_SetCgSeen(1, 2060);  // 12060, page 1 cell 6
  MNU_FilterSeenCgs();
  // Seen codes are packed to the front and the rest of the cell is zero, so unseen 1010 leaves no
  // gap before 1041.
  EXPECT_EQ(std::vector<int16_t>(g_GallerySeen[0][2], g_GallerySeen[0][2] + 3), (std::vector<int16_t>{1041, 0, 0}));
  EXPECT_EQ(std::vector<int16_t>(g_GallerySeen[1][1], g_GallerySeen[1][1] + 3), (std::vector<int16_t>{2000, 2002, 0}));
  EXPECT_EQ(g_GallerySeen[0][6][0], 12060);
  EXPECT_EQ(g_GallerySeen[0][1][0], 0) << "1000 not seen";
  SAV_SetCgSeen(0, 1010);
  // The filter works from the table again: 1010 takes the first place and pushes 1041 to the
  // second, where appending would have given 1041, 1010.
  MNU_FilterSeenCgs();
  EXPECT_EQ(std::vector<int16_t>(g_GallerySeen[0][2], g_GallerySeen[0][2] + 3), (std::vector<int16_t>{1010, 1041, 0}));
}

TEST(ExtrasGallery, TheTableHasItsShapeAndFirstCodes) {
  int codes = 0, cells = 0;
  for (int p = 0; p < MNU_GALLERY_PAGES; ++p)
    for (int c = 0; c < MNU_CELLS; ++c) {
      cells += g_GalleryTable[p][c][0] > 0;
      // A code of zero ends a cell's list, so counting stops there and a code behind a gap would
      // not be counted.
      for (int k = 0; k < MNU_CELL_CODES && g_GalleryTable[p][c][k] > 0; ++k) ++codes;
    }
  EXPECT_EQ(codes, 92);
  // Six full pages and four cells on the last one make 76 of the 84 cells; the check on [6][4]
  // below confirms that the empty ones begin at cell 4.
  EXPECT_EQ(cells, 6 * 12 + 4);
  EXPECT_EQ(g_GalleryTable[0][0][0], 6000);
  EXPECT_EQ(g_GalleryTable[0][1][0], 1000);
  EXPECT_EQ((std::vector<int16_t>{g_GalleryTable[0][2][0], g_GalleryTable[0][2][1], g_GalleryTable[0][2][2]}),
            (std::vector<int16_t>{1010, 1041, 0}));
  EXPECT_EQ(g_GalleryTable[0][3][0], 1040);
  EXPECT_EQ(g_GalleryTable[6][4][0], 0);
}

// One code with its expected file names and seen flag. The flag is addressed by a group and a bit:
// codes from 10000 up are group 1 with 10000 taken off, so 12000 becomes group 1, bit 2000.
struct NameCase {
  int code;
  const char *full, *small;
  int group, bit;
};

class GalleryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(GalleryNames, CodeToPictureAndBit) {
  const NameCase c = GetParam();
  char full[32], small[32];
  // The second argument selects the picture: 0 gives the full one, 1 the small one with an "s"
  // before the extension.
  MNU_GalleryPictureName(c.code, 0, full, sizeof full);
  MNU_GalleryPictureName(c.code, 1, small, sizeof small);
  EXPECT_STREQ(full, c.full);
  EXPECT_STREQ(small, c.small);
  EXPECT_EQ(MNU_GalleryCodeGroup(c.code), c.group);
  EXPECT_EQ(MNU_GalleryCodeBit(c.code), c.bit);
}

// The cases lie on both sides of 10000, where the letter changes from v to h. The four digits left
// after the group is removed get a 0 appended: 1041 gives v10410, 19000 gives h90000. Test names
// are built from the code, so a code may appear only once in the list.
INSTANTIATE_TEST_SUITE_P(ExtrasGallery, GalleryNames,
                         ::testing::Values(NameCase{1000, "v10000.bmp", "v10000s.bmp", 0, 1000},
                                           NameCase{12000, "h20000.bmp", "h20000s.bmp", 1, 2000},
                                           NameCase{1041, "v10410.bmp", "v10410s.bmp", 0, 1041},
                                           NameCase{19000, "h90000.bmp", "h90000s.bmp", 1, 9000}),
                         [](const ::testing::TestParamInfo<NameCase>& i) { return "Code" + std::to_string(i.param.code); });

TEST(ExtrasGallery, CountSeenOnEachPage) {
  AdvHarness h;
  h.start(false);
  // Splits a code into group and bit: 12000 >= 10000 passes 1 as the group, and 12000 % 10000
  // passes bit 2000.
  for (int c : {6000, 1010, 1041, 12000, 2100, 7030}) SAV_SetCgSeen(c >= 10000, c % 10000);
  MNU_FilterSeenCgs();
  std::vector<int> counts;
  for (int p = 0; p < MNU_GALLERY_PAGES; ++p) counts.push_back(MNU_CountSeenOnPage(p));
  // Six codes give five cells, because 1010 and 1041 share cell 2 of the first page; counting
  // codes would give 4 there instead of 3.
  EXPECT_EQ(counts, (std::vector<int>{3, 1, 0, 0, 0, 0, 1})) << "a cell counts once however many it has seen";
}

// The page build: (table entry, bits) -> the cell's thumbnail and strip.
TEST(ExtrasGallery, PageBuildByTableEntryAndBits) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  // Must come before the gallery opens, since the first page is built from the table during the
  // opening. A zero first code marks a cell without a picture, which is not the same as a picture
  // not yet seen.
  g_GalleryTable[0][3][0] = 0;  // page 1 cell 3: no picture
  OpenGallery(h, SysSav().extras().code(6000).code(1010).code(1041));
  const int base = SetBase();
  // No picture: the cell's rectangle of t1002.
  ASSERT_TRUE(DSP_IsSlotUsed(base + 3));
  // The placeholder is cut from the sheet at the cell's own screen position: cell 3 is in column 3
  // of row 0, so x is 36 + 146 * 3 = 474 and y is 77.
  EXPECT_EQ(Extras_Pixels(base + 3, 0, 0, 130, 98), Extras_Pixels(kS + 43, 36 + 146 * 3, 77, 130, 98));
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 29 + 3));
  // None seen: nothing, no strip.
  EXPECT_FALSE(DSP_IsSlotUsed(base + 1));
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 29 + 1));
  EXPECT_EQ(g_Gallery.counts[1], 0);
  // Seen: the first seen small picture under t1010 in hard light; a strip of n x 98 rows.
  ASSERT_TRUE(DSP_IsSlotUsed(base + 2));
  DSP_LoadBmp(200, IMG_FMT_F, "v10100s.bmp", nullptr, 256);
  DSP_LoadBmp(201, IMG_FMT_F, "v10410s.bmp", nullptr, 256);
  // The expected thumbnail is computed here from the small picture and the overlay in slot kS +
  // 41, independently of the page build.
  std::vector<uint8_t> want = Extras_Pixels(200, 0, 0, 130, 98), over = Extras_Pixels(kS + 41, 0, 0, 130, 98);
  const int tone[3] = {128, 128, 128};
  // Three bytes make a pixel, hence the step of 3. The result is written back into want, which
  // from here on is the blended thumbnail and no longer the plain picture.
  for (size_t i = 0; i < want.size(); i += 3) ref::PixelPlain(DRW_MODE_HARDLIGHT, 0, &over[i], tone, &want[i]);
  EXPECT_EQ(Extras_Pixels(base + 2, 0, 0, 130, 98), want);
  int w = 0, hh = 0;
  DSP_GetSlotSize(kS + 29 + 2, &w, &hh);
  EXPECT_EQ(w, 130);
  // Two seen codes at 98 rows each.
  EXPECT_EQ(hh, 196);
  // Compared with slot 200 and not with want: the hover strip holds the plain pictures, and only
  // the resting thumbnail has the overlay baked in.
  EXPECT_EQ(Extras_Pixels(kS + 29 + 2, 0, 0, 130, 98), Extras_Pixels(200, 0, 0, 130, 98));
  EXPECT_EQ(Extras_Pixels(kS + 29 + 2, 0, 98, 130, 98), Extras_Pixels(201, 0, 0, 130, 98));
  EXPECT_EQ(g_Gallery.counts[2], 2);
  // The composed page holds the baked thumbnail at its cell.
  EXPECT_EQ(Extras_Pixels(kS + 2, 36 + 146 * 2, 77, 130, 98), Extras_Pixels(base + 2, 0, 0, 130, 98));
  // The unseen cell cannot be chosen.
  Extras_Click(h, 1);
  h.step(1);
  EXPECT_EQ(g_Gallery.sub, 0);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{});
}

// ---- the frame --------------------------------------------------------------------

TEST(ExtrasGallery, AreasOfTheCellsAndButtons) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras());
  EXPECT_EQ(INP_GetAreaGroup(), kGroup);
  for (int i = 0; i < 12; ++i) {
    int x = 0, y = 0, w = 0, hh = 0;
    EXPECT_EQ(INP_GetArea(kGroup, i, &x, &y, &w, &hh), 1) << i;
    // Four columns 146 apart and three rows 110 apart: cell 9 is column 1, row 2, at (182, 297).
    // Nothing has been seen here and the areas are still enabled, so refusing an unseen cell is
    // not done by disabling its area.
    EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({36 + 146 * (i % 4), 77 + 110 * (i / 4), 130, 98}));
  }
  struct Want {
    int area, x, y, w, h, enabled;
  };
  for (const Want& c : {Want{12, 52, 418, 112, 33, 0}, Want{13, 267, 419, 106, 35, 1}, Want{14, 474, 418, 112, 33, 1}}) {
    int x = 0, y = 0, w = 0, hh = 0;
    // INP_GetArea returns the enabled flag and still fills in the rectangle of a disabled area,
    // which is how area 12, off on the first page, can be measured.
    EXPECT_EQ(INP_GetArea(kGroup, c.area, &x, &y, &w, &hh), c.enabled) << c.area;
    EXPECT_EQ(std::vector<int>({x, y, w, hh}), std::vector<int>({c.x, c.y, c.w, c.h})) << c.area;
  }
}

// Set-up, wipe in, running, wipe out, release: the states with the steps
// they keep, the mask amounts, the music, and what the title gets back.
TEST(ExtrasGallery, StatesWipesAndRelease) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  Extras_Start(h, SysSav().extras().code(6000));
  // The opening is spelled out instead of calling OpenGallery, because the recording below has to
  // begin at the set-up state and not once the gallery is running.
  TitleHover(h, 4);
  h.step(2);
  h.click(0);
  TitleRun(h, 15, 10);
  h.cursor(2, 2);
  struct Seen {
    int state, steps;
  };
  std::vector<Seen> path;
  std::vector<int> amountsIn, amountsOut;
  bool left = false;
  for (int i = 0; i < 400 && TitleStep() == 15; ++i) {
    // Read before the step, as the step works with these values and then advances them; reading
    // afterwards would pair each mask amount with the wrong counter.
    const int state = g_Gallery.state, counter = g_Gallery.counter;
    if (state == 4 && counter == 5 && !left) {
      h.click(1);  // cancel
      left = true;
    }
    h.step(1);
    // A new entry is opened only when the state changes, so path holds the order of the states and
    // the steps spent in each.
    if (path.empty() || path.back().state != state) path.push_back({state, 0});
    ++path.back().steps;
    if (state == 0) {
      EXPECT_EQ(g_CurrentBgm, 10) << "BGM 10 at the set-up";
    }
    // Each wipe takes 61 steps, but only counters 0 to 59 are compared with the formula. The wipe
    // in uses sprite kP, the wipe out kP + 1.
    if (state == 2 && counter < 60) amountsIn.push_back(Extras_Amount(kP));
    if (state == 3 && counter < 60) amountsOut.push_back(Extras_Amount(kP + 1));
  }
  // An assertion and not an expectation, because path[3] and path[4] are indexed below.
  ASSERT_GE(path.size(), 5u);
  std::vector<int> states;
  for (const Seen& s : path) states.push_back(s.state);
  // The order of running is not the numeric order: release is state 1 and comes last.
  EXPECT_EQ(states, (std::vector<int>{0, 2, 4, 3, 1}));
  EXPECT_EQ(path[0].steps, 1);
  EXPECT_EQ(path[1].steps, 61) << "counters 0 to 60";
  EXPECT_EQ(path[3].steps, 61);
  EXPECT_EQ(path[4].steps, 1);
  ASSERT_EQ(amountsIn.size(), 60u);
  ASSERT_EQ(amountsOut.size(), 60u);
  for (int c = 0; c < 60; ++c) {
    // Integer division decides the exact amounts: counter 30 gives 255 - 127 = 128 and counter 59
    // gives 255 - 250 = 5. Both wipes run downwards through the same values.
    EXPECT_EQ(amountsIn[c], 255 - c * 255 / 60) << c;
    EXPECT_EQ(amountsOut[c], 255 - c * 255 / 60) << c;
  }
  // Released: slots S .. S + 61, sprites P .. P + 35, group 1, the title music.
  for (int s = kS; s <= kS + 61; ++s) EXPECT_FALSE(DSP_IsSlotUsed(s)) << s;
  for (int s = kP; s <= kP + 35; ++s) EXPECT_FALSE(DSP_IsSpriteUsed(s)) << s;
  for (int a = 0; a < 64; ++a) EXPECT_FALSE(INP_IsAreaEnabled(kGroup, a)) << a;
  EXPECT_EQ(g_CurrentBgm, 4);
  EXPECT_EQ(TitleStep(), 12);
  EXPECT_EQ(INP_GetAreaGroup(), 0);
  h.step(1);
  EXPECT_TRUE(DSP_GetSpriteVisible(0)) << "the menu shows again";
  EXPECT_EQ(h.boxes(), std::vector<std::string>{});
}

TEST(ExtrasGallery, PageDigitAndTotal) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras());
  auto rect = [](int s) {
    const SpriteEntry& e = g_Sprites[s];
    return std::vector<int>({e.point[0].x, e.point[0].y, e.src[0].x, e.src[0].y, e.w, e.h});
  };
  EXPECT_EQ(rect(kP + 15), (std::vector<int>{504, 24, 400, 32, 24, 32}));
  // The total uses the same digit layout as the page number, moved 24 to the right: for 7 that is
  // 7 / 5 * 48 + 400 + 24 = 472 and 7 % 5 * 32 = 64.
  EXPECT_EQ(rect(kP + 16), (std::vector<int>{528, 24, 472, 64, 24, 32}));
  for (int page = 1; page < 7; ++page) {
    TurnWith(h, INP_KEY_PAGEDOWN);
    const int d = page + 1;
    // Digits stand five to a column, columns 48 apart and rows 32 apart: digit 4 is at (400, 128)
    // and digit 5 starts the next column at (448, 0).
    EXPECT_EQ(rect(kP + 15), (std::vector<int>{504, 24, d / 5 * 48 + 400, d % 5 * 32, 24, 32})) << page;
  }
}

// ---- browsing ---------------------------------------------------------------------

struct KeyCase {
  int hovered, key, page, warp;  // warp -1: the cursor stays
};

std::string GalleryKeyName(const ::testing::TestParamInfo<KeyCase>& i) {
  // The page has to be in the name: area 11 with the right key is listed for two pages, and test
  // names within a suite must differ.
  return Extras_KeyCaseName(i.param.hovered, i.param.key) + "OnPage" + std::to_string(i.param.page);
}

class GalleryKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(GalleryKeys, WarpTheCursor) {
  TITLE_NEED_DEMO();
  const KeyCase c = GetParam();
  AdvHarness h;
  OpenGallery(h, SysSav().extras());
  // Set directly, without a turn, since only the cursor's rule for this page is under test.
  g_Gallery.page = c.page;
  Extras_CheckKeyWarp(h, c.hovered, c.key, c.warp);
}

// Area 11 with the right key shows why the page matters: it leads to the previous button, area 12,
// on page 1, but nowhere on page 0, where that button is disabled. With nothing hovered, down goes
// to cell 3 while left and right go to cell 0.
INSTANTIATE_TEST_SUITE_P(ExtrasGallery, GalleryKeys,
                         ::testing::Values(KeyCase{-1, INP_KEY_LEFT, 0, 0}, KeyCase{-1, INP_KEY_RIGHT, 0, 0},
                                           KeyCase{-1, INP_KEY_DOWN, 0, 3}, KeyCase{-1, INP_KEY_UP, 0, -1},
                                           KeyCase{0, INP_KEY_UP, 0, -1}, KeyCase{8, INP_KEY_DOWN, 0, -1},
                                           KeyCase{5, INP_KEY_LEFT, 0, 4}, KeyCase{5, INP_KEY_DOWN, 0, 9},
                                           KeyCase{5, INP_KEY_UP, 0, 1}, KeyCase{11, INP_KEY_RIGHT, 1, 12},
                                           KeyCase{11, INP_KEY_RIGHT, 0, -1}, KeyCase{13, INP_KEY_UP, 0, 9}),
                         GalleryKeyName);

// The hover strip cycles the variations every 20 ticks.
TEST(ExtrasGallery, HoverStripCyclesTheVariations) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras().code(1010).code(1041));
  Extras_Hover(h, 2);
  h.step(1);
  for (int i = 0; i < 90; ++i) {
    const int tick = g_Tick60;  // as the step reads it
    h.step(1);
    ASSERT_TRUE(DSP_IsSpriteUsed(kP + 3));
    EXPECT_EQ(g_Sprites[kP + 3].slot, kS + 29 + 2);
    // Each variation is 98 rows of the strip, chosen by the global tick and not by the time since
    // the hover began: ticks 40 to 59 show row 0, ticks 60 to 79 row 98.
    EXPECT_EQ(g_Sprites[kP + 3].src[0].y, 98 * ((tick / 20) % 2)) << tick;
    EXPECT_EQ(g_Sprites[kP + 3].point[0].x, 36 + 146 * 2);
  }
  h.cursor(2, 2);
  h.step(2);
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 3));
}

// The page buttons' faces, and the keys that turn like them with 997.
TEST(ExtrasGallery, PageButtonsAndKeys) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras());
  h.step(1);
  // The button faces are stacked 56 rows apart: 0 normal, 56 disabled, 112 hovered, 168 pressed.
  EXPECT_EQ(g_Sprites[kP + 17].src[0].y, 56) << "previous disabled on page 0";
  EXPECT_EQ(g_Sprites[kP + 19].src[0].y, 0);
  h.press(INP_KEY_PAGEUP);
  h.step(3);
  EXPECT_EQ(g_Gallery.page, 0) << "no page before the first";
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{});
  Extras_Hover(h, 14);
  h.step(2);
  EXPECT_EQ(g_Sprites[kP + 19].src[0].y, 112) << "hovered";
  h.click(0);
  h.step(1);
  // The page number changes in the step of the click, before the turn has been drawn, so during a
  // turn g_Gallery.page already names the page coming in.
  EXPECT_EQ(g_Gallery.page, 1);
  EXPECT_EQ(g_Gallery.direction, 1);
  EXPECT_EQ(g_Sprites[kP + 19].src[0].y, 168) << "pressed";
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{997});
  h.cursor(2, 2);
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 200, "the turn ends");
  EXPECT_EQ(INP_IsAreaEnabled(kGroup, 12), 1);
  for (int p = 2; p <= 6; ++p) TurnWith(h, INP_KEY_PAGEDOWN);
  EXPECT_EQ(g_Gallery.page, 6);
  EXPECT_EQ(g_Sprites[kP + 19].src[0].y, 56) << "next disabled on the last page";
  EXPECT_EQ(INP_IsAreaEnabled(kGroup, 14), 0);
  // Drops the 997s of the turns so far; the next check expects silence from a key that has no page
  // to go to.
  h.clearCalls();
  h.press(INP_KEY_PAGEDOWN);
  h.step(3);
  EXPECT_EQ(g_Gallery.page, 6);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{});
  h.press(INP_KEY_PAGEUP);
  h.step(1);
  EXPECT_EQ(g_Gallery.page, 5);
  EXPECT_EQ(g_Gallery.direction, -1);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{997});
}

// ---- turning ------------------------------------------------------------------------

TEST(ExtrasGallery, NothingSeenOnBothPagesTurnsInOneStep) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras().code(3000));  // page 3 only
  h.press(INP_KEY_PAGEDOWN);
  h.step(1);
  ASSERT_EQ(g_Gallery.sub, 1);
  h.step(1);
  // The step after sub 1 decides: with nothing seen on the old or the new page it returns straight
  // to browsing. The same two steps end in sub 2 further down, where one of the pages has
  // something to show.
  EXPECT_EQ(g_Gallery.sub, 0) << "pages 1 and 2 have nothing seen";
  EXPECT_EQ(g_Gallery.page, 1);
  h.press(INP_KEY_PAGEDOWN);
  h.step(2);
  EXPECT_EQ(g_Gallery.sub, 2) << "page 3 has a seen cell: the turn animates";
  EXPECT_EQ(g_Gallery.turnSteps, 60);
}

// Alpha and scale of the thumbnails by the turn's c = progress * 512 / 1088.
TEST(ExtrasGallery, TurnAlphaAndScale) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  // Both codes sit in cell 0 of their pages, so the one sprite kP + 3 can be followed from the old
  // picture to the new.
  OpenGallery(h, SysSav().extras().code(6000).code(16000));
  h.press(INP_KEY_PAGEDOWN);
  h.step(2);
  ASSERT_EQ(g_Gallery.sub, 2);
  struct Row {
    int c, alpha, zoom, slotSet;  // slotSet 0 old, 1 new
  };
  // The old page fades out up to c = 256 and the new one fades in after it, so alpha is the
  // distance of c from 256. The zoom is (256 - alpha) squared / 1024: alpha 128 gives 16, alpha 0
  // gives 64. The sets change over at c = 256, where nothing is visible.
  for (const Row& r : {Row{0, 256, 0, 0}, Row{128, 128, 16, 0}, Row{256, 0, 64, 1}, Row{384, 128, 16, 1},
                       Row{512, 256, 0, 1}}) {
    // Called directly to reach exact points of the turn. The progress is c converted back: 128 *
    // 1088 / 512 = 272, and 272 * 512 / 1088 is 128 again without rounding.
    MNU_TurnPage(g_Gallery.toggle, r.c * 1088 / 512, g_Gallery.page, 1);
    const int s = kP + 3;  // cell 0: 6000 on page 1, 16000 on page 2
    ASSERT_TRUE(DSP_IsSpriteUsed(s)) << r.c;
    EXPECT_EQ(Extras_Alpha(s), r.alpha) << r.c;
    EXPECT_EQ(g_Sprites[s].zoom, r.zoom) << r.c;
    // The new page is in the set that toggle selects, as in SetBase; the old page is in the other
    // one, hence the flip when slotSet is 0.
    const int set = kS + ((g_Gallery.toggle ^ (r.slotSet ? 0 : 1)) ? 17 : 5);
    EXPECT_EQ(g_Sprites[s].slot, set) << r.c;
    if (r.zoom) {
      // The zoom is centred on the cell: half of 130 and half of 98 are added to its corner.
      EXPECT_EQ(g_Sprites[s].zoomX, 36 + 65);
      EXPECT_EQ(g_Sprites[s].zoomY, 77 + 49);
    }
  }
  EXPECT_EQ((64 + 256) * 100 / 256, 125) << "1.25 times as large when invisible";
}

// A cell without a picture keeps its size on the page that comes in going
// forward and on the page that goes going back.
TEST(ExtrasGallery, EmptyCellsAreNotZoomedOnOnePage) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras().code(7000).code(6010));
  // Placed on the sixth page so that a single key turns to the last, the only one with cells that
  // have no picture.
  g_Gallery.page = 5;
  h.press(INP_KEY_PAGEDOWN);
  h.step(2);
  ASSERT_EQ(g_Gallery.page, 6);
  ASSERT_EQ(g_Gallery.sub, 2);
  const int empty = kP + 3 + 8;  // page 7 cell 8: no picture
  // c = 384 lies in the second half, when the incoming page is drawn; a cell with a picture has
  // zoom 16 there.
  MNU_TurnPage(g_Gallery.toggle, 384 * 1088 / 512, 6, 1);
  ASSERT_TRUE(DSP_IsSpriteUsed(empty));
  EXPECT_EQ(g_Sprites[empty].zoom, 0) << "forward: the new page's empty cell";
  EXPECT_EQ(g_Sprites[kP + 3].zoom, 16) << "a cell with a picture is zoomed";
  h.runUntil([] { return g_Gallery.sub == 0 && g_Gallery.subCounter > 0; }, 200, "the turn ends");
  h.press(INP_KEY_PAGEUP);
  h.step(2);
  ASSERT_EQ(g_Gallery.sub, 2);
  ASSERT_EQ(g_Gallery.page, 5);
  // Going back, the last page is the outgoing one, so its empty cell is checked in the first half,
  // at c = 128.
  MNU_TurnPage(g_Gallery.toggle, 128 * 1088 / 512, 5, -1);
  EXPECT_EQ(g_Sprites[empty].zoom, 0) << "back: the old page's empty cell";
  MNU_TurnPage(g_Gallery.toggle, 384 * 1088 / 512, 5, -1);
  EXPECT_EQ(g_Sprites[kP + 3].zoom, 16);
}

// ---- viewing -------------------------------------------------------------------------

void ChooseCell(AdvHarness& h, int cell) {
  Extras_Click(h, cell);
  // Moves the cursor off the cells. Later clicks in the viewing tests are made from here and still
  // step the picture, so they need not hit a cell.
  h.cursor(2, 2);
}

TEST(ExtrasGallery, ZoomInRectangleAndAlpha) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras().code(1040));
  // Hover, click and steps are written out instead of using ChooseCell, so that the loop below
  // begins exactly at counter 0.
  Extras_Hover(h, 3);
  h.step(1);
  h.click(0);
  h.step(1);
  ASSERT_EQ(g_Gallery.sub, 3);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{999});
  const int x = 36 + 146 * 3, y = 77;
  for (int counter = 0; counter <= 15; ++counter) {
    h.step(1);
    const SpriteEntry& e = g_Sprites[kP + 25];
    if (counter == 0) {
      EXPECT_EQ(g_Sprites[kP + 25].layer, 11);
    }
    if (counter == 0 || counter == 7) {
      // g is the weight of the cell's rectangle against the full screen, falling with the square
      // of the steps left. At counter 0 it is 15 and the picture fills the cell at (474, 77); at
      // counter 7 it is 64 / 15 = 4, which gives (126, 20) and a size of 504 x 378.
      const int g = (15 - counter) * (15 - counter) / 15;
      EXPECT_EQ(std::vector<int>({e.point[0].x, e.point[0].y, e.w, e.h}),
                std::vector<int>({g * x / 15, g * y / 15, ((15 - g) * 640 + g * 130) / 15, (g * 98 + (15 - g) * 480) / 15}))
          << counter;
      EXPECT_EQ(Extras_Alpha(kP + 25), 64 + counter * 192 / 15) << counter;
      // The source is the whole full-size picture from the first step; the thumbnail is not what
      // is enlarged.
      EXPECT_EQ(std::vector<int>({e.src[0].x, e.src[0].y, e.srcW, e.srcH}), std::vector<int>({0, 0, 640, 480}));
    }
    if (counter == 15) {
      EXPECT_EQ(std::vector<int>({e.point[0].x, e.point[0].y, e.w, e.h}), std::vector<int>({0, 0, 640, 480}));
      EXPECT_EQ(e.blend, 0u);
      EXPECT_EQ(g_Gallery.sub, 7);
    }
  }
}

TEST(ExtrasGallery, ThreeVariationsStepByClicksThenZoomOut) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras().code(2000).code(2001).code(2002));
  TurnWith(h, INP_KEY_PAGEDOWN);
  ASSERT_EQ(g_Gallery.page, 1);
  ASSERT_EQ(g_Gallery.counts[1], 3);
  h.clearCalls();
  ChooseCell(h, 1);
  h.runUntil([] { return g_Gallery.sub == 7; }, 40, "viewing");
  DSP_LoadBmp(200, IMG_FMT_F, "v20010.bmp", nullptr, 256);
  DSP_LoadBmp(201, IMG_FMT_F, "v20020.bmp", nullptr, 256);
  // Starts at 1 because the zoom in has already shown variation 0.
  for (int v = 1; v <= 2; ++v) {
    h.click(0);
    h.step(1);
    ASSERT_EQ(g_Gallery.sub, 5) << v;
    EXPECT_EQ(g_Sprites[kP + 26].layer, 12);
    std::vector<int> amounts;
    for (int c = 0; c < 15; ++c) {
      h.step(1);
      amounts.push_back(Extras_Amount(kP + 26));
      EXPECT_EQ(g_Sprites[kP + 26].secondSlot, kS + 53);
    }
    // The last blended amount is 14 * 256 / 15 = 238. Full strength is not drawn as a blend; the
    // step after it finishes the change.
    for (int c = 0; c < 15; ++c) EXPECT_EQ(amounts[c], c * 256 / 15) << c;
    h.step(1);
    EXPECT_EQ(g_Gallery.sub, 7);
    EXPECT_EQ(g_Gallery.shown, v);
    EXPECT_FALSE(DSP_IsSpriteUsed(kP + 26));
    EXPECT_FALSE(DSP_IsSlotUsed(kS + 52));
    // The finished change leaves the new picture in slot kS + 51 and frees kS + 52, so the next
    // change finds the same arrangement. Slot 200 + v - 1 holds the reference for variation v.
    EXPECT_EQ(Extras_Pixels(kS + 51, 0, 0, 640, 4), Extras_Pixels(200 + v - 1, 0, 0, 640, 4)) << v;
  }
  h.click(0);
  h.step(1);
  EXPECT_EQ(g_Gallery.sub, 4) << "after the last variation: zoom out";
  h.runUntil([] { return g_Gallery.sub == 0; }, 40, "browsing again");
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 51));
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 52));
  EXPECT_FALSE(DSP_IsSpriteUsed(kP + 25));
  // One 999 for choosing the cell, two for the changes of variation and one for the click that
  // zooms out.
  EXPECT_EQ(Extras_Sounds(h), (std::vector<int>{999, 999, 999, 999}));
}

TEST(ExtrasGallery, TallPictureScrollsThenZoomsOutFromItsLowerHalf) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  OpenGallery(h, SysSav().extras().code(2100));
  TurnWith(h, INP_KEY_PAGEDOWN);
  ChooseCell(h, 4);
  h.runUntil([] { return g_Gallery.sub == 7; }, 40, "viewing");
  h.click(0);
  h.step(1);
  ASSERT_EQ(g_Gallery.sub, 6);
  std::vector<int> ys;
  for (int c = 0; c <= 15; ++c) {
    h.step(1);
    ys.push_back(g_Sprites[kP + 25].src[0].y);
  }
  // The source moves down 32 rows a step, from 0 to 448; the sixteenth step sets 480 and returns
  // to viewing.
  for (int c = 0; c < 15; ++c) EXPECT_EQ(ys[c], c * 480 / 15) << c;
  EXPECT_EQ(ys[15], 480);
  EXPECT_EQ(g_Gallery.sub, 7);
  h.click(0);
  h.step(1);
  ASSERT_EQ(g_Gallery.sub, 4);
  // Stops in the middle of the zoom out, while the sprite still exists. A source reset to 0 would
  // make the picture jump back to its upper half as it shrinks.
  h.step(8);
  EXPECT_EQ(g_Sprites[kP + 25].src[0].y, 480) << "zooming out from the lower half";
  EXPECT_EQ(g_Sprites[kP + 25].srcH, 480);
  h.runUntil([] { return g_Gallery.sub == 0; }, 40, "browsing again");
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 51));
}

TEST(ExtrasGallery, CancelPlays999AndZoomsOut) {
  TITLE_NEED_DEMO();
  AdvHarness h;
  // Two variations are seen, so a plain click would go on to the second; cancel has to skip it and
  // zoom out at once.
  OpenGallery(h, SysSav().extras().code(1010).code(1041));
  ChooseCell(h, 2);
  h.runUntil([] { return g_Gallery.sub == 7; }, 40, "viewing");
  h.clearCalls();
  h.click(1);
  h.step(1);
  EXPECT_EQ(g_Gallery.sub, 4);
  EXPECT_EQ(Extras_Sounds(h), std::vector<int>{999});
  std::vector<int> alphas;
  for (int c = 0; c < 15; ++c) {
    h.step(1);
    alphas.push_back(Extras_Alpha(kP + 25));
  }
  // The zoom in's alpha run backwards: 256 at the first step and 64 + 192 / 15 = 76 at the last.
  // One more step returns to browsing and frees the picture's slots.
  for (int c = 0; c < 15; ++c) EXPECT_EQ(alphas[c], 64 + (15 - c) * 192 / 15) << c;
  h.step(1);
  EXPECT_EQ(g_Gallery.sub, 0);
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 51));
  EXPECT_FALSE(DSP_IsSlotUsed(kS + 52));
  // While viewing, cancel closes only the picture; the same button pressed while browsing starts
  // the wipe out.
  EXPECT_EQ(TitleStep(), 15) << "still in the gallery";
}

}  // namespace
