// Characters: their pictures and tone curves, placement, fades, slides,
// moves, pose cross-fades, brightness and translucency, the letterbox bars
// they switch, the drawing of idle characters into the background and the
// slots' bookkeeping.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav_snapshot.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "tests/support/adv_harness.h"
#include "tests/support/ref_model.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// The script waits in a loop, so the scene changes a test sees come from its own AVG_ calls and
// the steps it runs.
const char* kIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// One grey fills all three channels, so a test may compare whichever byte of a pixel it likes. The
// default 90 differs from the character greys used here, which lets one byte tell background from
// character.
void WriteBg(AdvHarness& h, const std::string& name, uint8_t grey = 90) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = 640;
  p.height = 480;
  p.pixels.assign((size_t)640 * 480 * 3, grey);
  std::vector<uint8_t> bmp = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(bmp.begin(), bmp.end()));
}

// A 32-bit character picture of one colour, opaque in rows top..bottom
// (inclusive) and clear elsewhere; its width tells which file was loaded.
void WriteChar(AdvHarness& h, const std::string& name, int width = 640, int top = 100, int bottom = 400,
               uint8_t grey = 100) {
  // Both edge rows are opaque: with the defaults that is rows 100 to 400, 301 rows. Elsewhere
  // colour and alpha are both 0, so a clear pixel that got copied by mistake would show up as
  // black.
  MkBmpPicture p;
  p.bits = 32;
  p.width = width;
  p.height = 480;
  p.pixels.resize((size_t)width * 480 * 4);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < width; x++) {
      uint8_t* px = &p.pixels[((size_t)y * width + x) * 4];
      const bool on = y >= top && y <= bottom;
      px[0] = px[1] = px[2] = on ? grey : 0;
      px[3] = on ? 255 : 0;
    }
  std::vector<uint8_t> bmp = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(bmp.begin(), bmp.end()));
}

// A raw 256-byte tone curve mapping every value to v.
void WriteCurve(AdvHarness& h, const std::string& name, uint8_t v) { h.writeFile("grp/" + name, std::string(256, (char)v)); }

// The settings are written after start, so they hold whatever start left there. A test that wants
// another level or ami must set it after this call, as the fade test does. Level 1 gives plain
// alpha fades, mode 10; at level 0 full-alpha fades turn into mode 12 or 29, depending on ami.
void StartAtRate60(AdvHarness& h) {
  h.start();
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  g_Settings.ami = 0;
  h.step(1);
}

// The mode sits in the low 16 bits and the level in the high 16, with 256 as full level. Blend(10,
// 256) is 10 + 256 * 65536 = 16777226, so one comparison checks both parts.
uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

// The width identifies the picture file, because the tests give files different widths where it
// matters. It starts at 0, so a size call that writes nothing reads as width 0.
int SlotWidth(int slot) {
  int w = 0, hh = 0;
  DSP_GetSlotSize(slot, &w, &hh);
  return w;
}

// The first pixel (B, G, R, A) of a 32-bit slot.
std::vector<int> FirstPixelT(int slot, int x, int y) {
  // Rows follow each other without padding, so the pixel lies at (y * width + x) * 4. The caller
  // must pick a slot that holds a 32-bit picture.
  const ImageT& img = g_BitmapSlots[slot].image32;
  const uint8_t* p = (const uint8_t*)img.pixels + ((size_t)y * img.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The 24-bit counterpart, 3 bytes a pixel and no row padding. The pointer leads into the slot's
// own pixels, so read it at once and fetch it again after a step or a background load.
const uint8_t* PixelF(int slot, int x, int y) {
  const ImageF& img = g_BitmapSlots[slot].image24;
  return (const uint8_t*)img.pixels + ((size_t)y * img.width + x) * 3;
}

// What a list gained since it had n entries (the fake back end keeps boxes
// and log lines for the whole run).
std::vector<std::string> Since(const std::vector<std::string>& v, size_t n) {
  // The min keeps the start inside the list: if it is shorter than n, the result is empty instead
  // of an iterator past the end.
  return std::vector<std::string>(v.begin() + (long)std::min(n, v.size()), v.end());
}

// Lines must match whole, including the newline that ends a log line.
int Count(const std::vector<std::string>& v, const std::string& s) { return (int)std::count(v.begin(), v.end(), s); }

// The file name is "c", two digits of id and four of pose, so id 3 with pose 15 reads c030015.bmp.
// Three widths, 30 to 32, show which file reached each slot. Character slot s keeps its first
// bitmap at 17 + 2 * s, hence 17, 19 and 21.
TEST(SceneChar, PictureFileByIdAndPose) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteChar(h, "c030015.bmp", 31);
  WriteChar(h, "c000015.bmp", 30);
  WriteChar(h, "c000107.bmp", 32);
  StartAtRate60(h);
  const size_t boxes = h.boxes().size();
  AVG_ShowChar(3, 15, 1, -1, 128, 256, -1);
  AVG_ShowChar(120, 15, 1, -1, 128, 256, -1);
  AVG_ShowChar(-4, 107, 1, -1, 128, 256, -1);
  EXPECT_EQ(SlotWidth(17), 31) << "id 3, pose 15";
  EXPECT_EQ(SlotWidth(19), 30) << "id 120 reads character 0";
  EXPECT_EQ(SlotWidth(21), 32) << "id -4 reads character 0";
  EXPECT_EQ(g_CharSlots[1].id, 120) << "the slot keeps the id asked for";
  // No new box means that each picture was found, also for the two ids that fall back to character
  // 0.
  EXPECT_EQ(h.boxes().size(), boxes);
}

// The rows fix an order of choice: an override other than -1 decides alone, even if it names no
// curve; next comes the background's own curve, unless the kind is 3; last the time of day.
TEST(SceneChar, ToneCurveByOverrideTimeBackgroundCurveAndKind) {
  struct Row {
    const char* what;
    int override_, time;
    bool bgCurve;
    int kind;
    const char* curve;  // null: none
    // The strength follows the time of day, not the curve: override 1 at time 4 uses the evening
    // curve at 0, while override 4 at time 0 uses sepia at 256.
    int intensity;
  };
  const Row rows[] = {
      {"override 4 at time 0", 4, 0, false, -1, "sepia.amp", 256},
      {"override 1 at time 4", 1, 4, false, -1, "evening.amp", 0},
      {"override 1 beats the background curve", 1, 0, true, -1, "evening.amp", 256},
      {"the background curve", -1, 2, true, -1, "b01200.amp", 256},
      {"kind 3 passes over the background curve", -1, 2, true, 3, "night.amp", 256},
      {"time 1 without a background curve", -1, 1, false, -1, "evening.amp", 256},
      {"time 4", -1, 4, false, -1, "sepia.amp", 0},
      {"time 3 has none", -1, 3, false, -1, nullptr, 256},
      {"an override outside 0..5 has none", 7, 0, false, -1, nullptr, 256},
      {"an override below 0 has none", -5, 0, false, -1, nullptr, 256},
      {"a time outside 0..5 has none", -1, 9, false, -1, nullptr, 256},
  };
  // Indexed by the time or override number that selects the curve: 1 evening, 2 night, 4 sepia.
  // The values differ from each other and from the background curve's 150, so a wrong curve gives
  // a different constant.
  const uint8_t kCurveValue[] = {0, 40, 70, 0, 200};
  for (const Row& r : rows) {
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    // The time of day is the third digit of the background's name: number 100 at time 2 loads
    // b01200.bmp. Time 9 needs a file too, since its row still loads a background.
    for (int t : {0, 1, 2, 3, 4, 9}) WriteBg(h, "b01" + std::to_string(t) + "00.bmp");
    // Opaque in all 480 rows, because the pixel read below is at row 3, which the default rows
    // would leave clear.
    WriteChar(h, "c050000.bmp", 8, 0, 479, 100);
    WriteCurve(h, "evening.amp", kCurveValue[1]);
    WriteCurve(h, "night.amp", kCurveValue[2]);
    WriteCurve(h, "sepia.amp", kCurveValue[4]);
    if (r.bgCurve) WriteCurve(h, "b01" + std::to_string(r.time) + "00.amp", 150);
    StartAtRate60(h);
    // The time must be set before the background loads, as it picks the file and its curve. Both
    // must precede the character, whose bitmap is read with no step in between and so has to be
    // toned by the show itself.
    AVG_SetTimeOfDay(r.time);
    AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
    AVG_SetCharTone(r.override_);
    AVG_ShowChar(5, 0, 1, r.kind, 128, 256, -1);
    uint8_t want[4] = {100, 100, 100, 255};
    if (r.curve) {
      std::string c = std::string(r.curve) == "b01200.amp" ? std::string(256, (char)150)
                      : std::string(r.curve) == "evening.amp" ? std::string(256, (char)kCurveValue[1])
                      : std::string(r.curve) == "night.amp"   ? std::string(256, (char)kCurveValue[2])
                                                              : std::string(256, (char)kCurveValue[4]);
      // The reference model turns the untoned grey 100 into the expected pixel. Rows without a
      // curve skip this and expect the picture unchanged.
      ref::AmpPixel((const uint8_t*)c.data(), 256, r.intensity, true, want);
    }
    EXPECT_EQ(FirstPixelT(17, 3, 3), (std::vector<int>{want[0], want[1], want[2], want[3]})) << r.what;
  }
}

// Character slot s owns sprite 59 + s. Its sprite layer is 15 plus the character's layer, and its
// x is (position - 1) * 160, so positions 0, 1 and 2 stand at -160, 0 and 160.
TEST(SceneChar, PlacementByPositionAndLayer) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  for (int id = 1; id <= 4; id++) WriteChar(h, "c0" + std::to_string(id) + "0000.bmp", 8);
  StartAtRate60(h);
  const size_t boxes = h.boxes().size(), logs = h.logLines().size();
  const int positions[] = {0, 1, 2, 7};
  for (int i = 0; i < 4; i++) AVG_ShowChar(i + 1, 0, positions[i], -1, 128, 256, -1);
  const int xs[] = {-160, 0, 160, 160};
  for (int s = 0; s < 4; s++) {
    const SpriteEntry& e = g_Sprites[59 + s];
    EXPECT_EQ(e.inUse, 1) << s;
    EXPECT_EQ(e.slot, 17 + 2 * s) << s;
    EXPECT_EQ(e.layer, 15) << s;
    EXPECT_EQ(e.key, -2) << s;
    EXPECT_EQ(e.point[0].x, xs[s]) << s;
    EXPECT_EQ(e.point[0].y, 0) << s;
    EXPECT_EQ(e.blend, Blend(10, 256)) << s;
  }
  EXPECT_EQ(g_CharSlots[3].position, 2) << "position 7 clamped";
  // A bad position is only logged, whereas a bad layer raises a message box.
  EXPECT_EQ(Since(h.logLines(), logs), (std::vector<std::string>{"character position 7 out of range\n"}));
  // Layers: within -2..2 as asked, outside shown and clamped.
  AVG_SetCharLayer(1, -2);
  // 15 - 2 = 13. Below, layer 3 is cut to 2 and gives 17.
  EXPECT_EQ(g_Sprites[59].layer, 13);
  AVG_SetCharLayer(2, 3);
  EXPECT_EQ(g_CharSlots[1].layer, 2);
  EXPECT_EQ(g_Sprites[60].layer, 17);
  AVG_SetCharLayer(3, -9);
  EXPECT_EQ(g_CharSlots[2].layer, -2);
  EXPECT_EQ(Since(h.boxes(), boxes), (std::vector<std::string>{"キャラクターのレイヤは、-2～2の間に収めてください[3]",
                                                 "キャラクターのレイヤは、-2～2の間に収めてください[-9]"}));
  // An id no slot holds: nothing.
  AVG_SetCharLayer(42, 1);
  AVG_MoveChar(42, 0);
  AVG_HideChar(42, 0, 16);
  EXPECT_EQ(AVG_IsCharBusy(42), 0);
  EXPECT_EQ(AVG_AreCharsIdle(), 1);
  // The snapshot's arrays.
  SceneSnapshot snap{};
  // The snapshot starts zeroed, so the values come from the save. It stores the clamped figures:
  // position 2 for the 7 asked for and layer 2 for the 3.
  AVG_SaveCharState(&snap);
  EXPECT_EQ(snap.charUsed[3], 1);
  EXPECT_EQ(snap.charId[2], 3);
  EXPECT_EQ(snap.charPos[3], 2);
  EXPECT_EQ(snap.charLayer[1], 2);
  EXPECT_EQ(snap.charAlpha[0], 256);
  EXPECT_EQ(snap.charBright[0], 128);
}

// Fade levels over frames 16, one per step, by effects level, ami and alpha.
TEST(SceneChar, FadeInAndOutLevels) {
  struct Row {
    const char* what;
    int level, ami, alpha, mode, top;
  };
  // Only a full-alpha fade changes its mode with the level: at level 0, ami picks 12 and its
  // absence 29. A translucent character keeps mode 10 at either level and fades to its own alpha
  // instead of 256.
  const Row rows[] = {
      {"alpha", 1, 0, 256, 10, 256},
      {"dither with the level off and ami on", 0, 1, 256, 12, 256},
      {"blinds with the level off", 0, 0, 256, 29, 256},
      {"translucent", 1, 0, 128, 10, 128},
      {"translucent with the level off", 0, 0, 128, 10, 128},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    WriteChar(h, "c010000.bmp", 8);
    StartAtRate60(h);
    g_Settings.level = r.level;
    g_Settings.ami = r.ami;
    AVG_ShowChar(1, 0, 1, 0, 128, r.alpha, 16);
    // No step has run yet, so the show itself must put the sprite at level 0; otherwise the
    // character would flash at full strength for a frame.
    EXPECT_EQ(g_Sprites[59].blend, Blend(r.mode, 0)) << r.what << ": the first frame";
    // A fade over 16 frames takes 17 steps, counters 0 to 16, and the character is busy until the
    // last of them has run. With top 128, counter 1 gives 8 and counter 16 gives 128.
    for (int c = 0; c <= 16; c++) {
      EXPECT_EQ(AVG_IsCharBusy(1), 1) << r.what << " " << c;
      h.step(1);
      ASSERT_EQ(g_Sprites[59].blend, Blend(r.mode, c * r.top / 16)) << r.what << " at counter " << c;
    }
    EXPECT_EQ(AVG_IsCharBusy(1), 0) << r.what;
    h.step(1);
    // The step after the fade returns to mode 10 whatever mode the fade used, now with the
    // character's own alpha.
    EXPECT_EQ(g_Sprites[59].blend, Blend(10, r.alpha)) << r.what << ": idle";
    AVG_HideChar(1, 0, 16);
    // Leaving counts the same way but downwards: with top 256 the last level drawn is 256 - 15 *
    // 16 = 16. The seventeenth step draws no level 0; it frees the slot, its sprite and its
    // bitmap.
    for (int c = 0; c < 16; c++) {
      h.step(1);
      ASSERT_EQ(g_Sprites[59].blend, Blend(r.mode, r.top - c * r.top / 16)) << r.what << " leaving at " << c;
    }
    h.step(1);
    EXPECT_FALSE(g_CharSlots[0].used) << r.what;
    EXPECT_FALSE(DSP_IsSpriteUsed(59)) << r.what;
    EXPECT_FALSE(DSP_IsSlotUsed(17)) << r.what;
  }
}

// Positions follow 1 - (1 - c/n)^3. At counter 8 of 16 that is 7/8 of the way: from -160 to 0
// gives -20, from 800 to 160 gives 240, and from -160 out to 800 gives 680.
TEST(SceneChar, SlidesAndMovesEaseOut) {
  struct Row {
    const char* what;
    int kind, position;
    bool leaving;
    int xAt8;
  };
  const Row rows[] = {
      {"kind 1 to the centre", 1, 1, false, -20},
      {"kind 2 to the right", 2, 2, false, 240},
      {"kind 1 leaving the centre", 1, 1, true, -140},
      {"kind 5 leaving the left", 5, 0, true, 680},
  };
  for (const Row& r : rows) {
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    WriteChar(h, "c010000.bmp", 8);
    StartAtRate60(h);
    if (r.leaving) {
      AVG_ShowChar(1, 0, r.position, -1, 128, 256, -1);
      h.step(2);
      AVG_HideChar(1, r.kind, 16);
    } else {
      AVG_ShowChar(1, 0, r.position, r.kind, 128, 256, 16);
      EXPECT_EQ(g_Sprites[59].point[0].x, r.kind == 1 ? -160 : 800) << r.what << ": the first frame";
    }
    // The first step draws counter 0, so nine steps reach counter 8 and the eight after them reach
    // 16, the end.
    h.step(9);
    EXPECT_EQ(g_Sprites[59].point[0].x, r.xAt8) << r.what;
    // A slide moves the sprite at full strength; its blend stays as it is when idle.
    EXPECT_EQ(g_Sprites[59].blend, Blend(10, 256)) << r.what;
    h.step(8);
    if (!r.leaving) {
      EXPECT_EQ(g_Sprites[59].point[0].x, AVG_CharPosX(r.position)) << r.what << ": the end";
    }
    EXPECT_EQ(AVG_IsCharBusy(1), 0) << r.what;
    EXPECT_EQ(g_CharSlots[0].used, r.leaving ? 0 : 1) << r.what;
  }
  // A move from left to right over the default 15 steps; a move to a
  // position outside 0..2 is clamped.
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteChar(h, "c010000.bmp", 8);
  StartAtRate60(h);
  AVG_ShowChar(1, 0, 0, -1, 128, 256, -1);
  AVG_MoveChar(1, 2);
  EXPECT_EQ(g_Sprites[59].point[0].x, -160);
  h.step(6);  // counter 5 of 15: 1 - (2/3)^3 = 19/27
  // In integers 320 * 19 / 27 is 225, so x is 65.
  EXPECT_EQ(g_Sprites[59].point[0].x, -160 + 320 * 19 / 27);
  h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 20, "the move ends");
  EXPECT_EQ(g_Sprites[59].point[0].x, 160);
  AVG_MoveChar(1, -3);
  EXPECT_EQ(g_CharSlots[0].position, 0);
  // The same registration again: a new position moves, a new pose cross-fades,
  // the same pose and position only logs.
  const size_t before = h.logLines().size();
  AVG_ShowChar(1, 0, 0, 0, 128, 256, -1);
  EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_MOVING);
  h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 20, "the move ends");
  AVG_ShowChar(1, 0, 0, 0, 128, 256, -1);
  EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_IDLE);
  std::vector<std::string> logs = h.logLines();
  // Both repeats are logged, the one that finds the character moving and the one that finds it
  // idle.
  EXPECT_EQ(Count(std::vector<std::string>(logs.begin() + (long)before, logs.end()),
                  "そのキャラクターは、既に登録してあります\n"),
            2);
}

// Each character has two bitmaps, 17 and 18 for slot 0, and a pose change loads into the one not
// in use. The sprite then shows the new pose with the old as its second image, and secondBlend
// tells how far the new one has come in.
TEST(SceneChar, PoseChangeCrossFadesOnTheSecondImage) {
  for (int alpha : {256, 100}) {
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    WriteChar(h, "c010000.bmp", 8);
    WriteChar(h, "c010003.bmp", 9);
    StartAtRate60(h);
    AVG_ShowChar(1, 0, 1, -1, 128, alpha, -1);
    h.step(2);
    AVG_ShowChar(1, 3, 1, 0, 128, alpha, 16);  // a repeat with a new pose
    const SpriteEntry& e = g_Sprites[59];
    EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_POSING);
    EXPECT_EQ(e.slot, 18) << "the new pose on the other bitmap";
    EXPECT_EQ(SlotWidth(18), 9);
    EXPECT_EQ(e.hasSecond, 1);
    EXPECT_EQ(e.secondSlot, 17);
    EXPECT_EQ(e.secondBlend >> 16, 0u) << "the old pose at first";
    h.step(9);  // counter 8 of the default 15
    // The length is the default 15 and not the 16 passed to the repeated show: 8 * 256 / 15 is
    // 136, where 16 frames would give 128.
    EXPECT_EQ(e.secondBlend, Blend(10, 8 * 256 / 15)) << alpha;
    // The character's translucency stays in the main blend, apart from the cross-fade's level, so
    // a half-clear character keeps its alpha throughout.
    EXPECT_EQ(e.blend, Blend(10, alpha)) << alpha;
    h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 20, "the cross-fade ends");
    EXPECT_EQ(e.hasSecond, 0);
    EXPECT_FALSE(DSP_IsSlotUsed(17)) << "the old pose freed";
    EXPECT_TRUE(DSP_IsSlotUsed(18));
    // Back again: the first bitmap takes the pose.
    AVG_ChangeCharPose(1, 0);
    EXPECT_EQ(e.slot, 17);
    EXPECT_EQ(e.secondSlot, 18);
  }
  // With the level off a full-alpha cross-fade dithers (ami on) or blinds.
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteChar(h, "c010000.bmp", 8);
  WriteChar(h, "c010003.bmp", 9);
  StartAtRate60(h);
  // Set after StartAtRate60, which chose level 1. Its ami of 0 still holds, so the cross-fade uses
  // mode 29.
  g_Settings.level = 0;
  AVG_ShowChar(1, 0, 1, -1, 128, 256, -1);
  AVG_ChangeCharPose(1, 3);
  h.step(9);
  EXPECT_EQ(g_Sprites[59].secondBlend, Blend(29, 8 * 256 / 15));
}

TEST(SceneChar, BrightnessAndAlphaAtOnceOrOverFrames) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteChar(h, "c010000.bmp", 8);
  StartAtRate60(h);
  AVG_ShowChar(1, 0, 1, -1, 128, 256, -1);
  h.step(2);
  // frames <= 0: at once, idle.
  AVG_SetCharBrightness(1, 40, 0);
  // Read before a step runs: with no frames to spend, the call must write the sprite itself and
  // leave the character idle.
  EXPECT_EQ(g_Sprites[59].colour[0].r, 40);
  EXPECT_EQ(AVG_IsCharBusy(1), 0);
  AVG_SetCharAlpha(1, 200, -3);
  EXPECT_EQ(g_Sprites[59].blend, Blend(10, 200));
  EXPECT_EQ(AVG_IsCharBusy(1), 0);
  h.step(1);
  EXPECT_EQ(g_Sprites[59].colour[0].g, 40) << "the step keeps the tone";
  // Over 16 ticks: (c x new + (n - c) x old) / n.
  AVG_SetCharBrightness(1, 200, 16);
  EXPECT_EQ(AVG_IsCharBusy(1), 1);
  h.step(9);
  // Halfway between 40 and 200, which is 120.
  EXPECT_EQ(g_Sprites[59].colour[0].b, (8 * 200 + 8 * 40) / 16);
  h.step(8);
  EXPECT_EQ(g_Sprites[59].colour[0].b, 200);
  EXPECT_EQ(AVG_IsCharBusy(1), 0);
  AVG_SetCharAlpha(1, 0, 16);
  h.step(5);  // counter 4
  // 2400 / 16 = 150.
  EXPECT_EQ(g_Sprites[59].blend, Blend(10, (4 * 0 + 12 * 200) / 16));
  // That makes 18 steps, one more than counters 0 to 16 need, so the idle step that follows must
  // keep level 0 too.
  h.step(13);
  EXPECT_EQ(g_Sprites[59].blend, Blend(10, 0));
  EXPECT_EQ(AVG_IsCharBusy(1), 0);
}

// The window, sprite 63, goes away on an animation's first step and comes back within the step
// that ends it. With 8 frames, steps 1 to 8 run hidden and the ninth, counter 8, opens it again.
TEST(SceneChar, MessageWindowHiddenAroundEachAnimation) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteChar(h, "c010000.bmp", 8);
  StartAtRate60(h);
  AVG_OpenMsgWindow(1);
  h.step(1);
  ASSERT_EQ(AVG_GetMsgWindowOpenState(), 1);
  AVG_ShowChar(1, 0, 1, 0, 128, 256, 8);
  h.step(1);
  EXPECT_EQ(AVG_GetMsgWindowOpenState(), 0);
  EXPECT_FALSE(DSP_GetSpriteVisible(63));
  h.step(7);
  EXPECT_EQ(AVG_GetMsgWindowOpenState(), 0) << "still animating";
  h.step(1);
  EXPECT_EQ(AVG_IsCharBusy(1), 0);
  EXPECT_EQ(AVG_GetMsgWindowOpenState(), 1);
  EXPECT_TRUE(DSP_GetSpriteVisible(63));
  // Again around a move; a window that was closed stays closed.
  AVG_MoveChar(1, 0);
  h.step(1);
  EXPECT_EQ(AVG_GetMsgWindowOpenState(), 0);
  h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 20, "the move ends");
  EXPECT_EQ(AVG_GetMsgWindowOpenState(), 1);
  AVG_CloseMsgWindow(1);
  h.step(1);
  AVG_MoveChar(1, 2);
  // The window was closed before this move began, so its end must not open one. The extra step
  // gives a late reopening time to show.
  h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 20, "the second move ends");
  h.step(1);
  EXPECT_NE(AVG_GetMsgWindowOpenState(), 1);
  // A window hidden by an animation whose slot was freed comes back.
  AVG_OpenMsgWindow(1);
  h.step(1);
  AVG_MoveChar(1, 0);
  h.step(1);
  ASSERT_EQ(AVG_GetMsgWindowOpenState(), 0);
  // The slot goes in mid-move, so its animation can't reach an end that would bring the window
  // back; the next step has to do it without the slot.
  AVG_FreeCharSlot(0);
  h.step(1);
  EXPECT_EQ(AVG_GetMsgWindowOpenState(), 1);
}

TEST(SceneChar, BarsWithTheFirstCharacterAndOffWithTheLast) {
  struct Row {
    const char* what;
    bool bg, autoOff;
  };
  const Row rows[] = {{"with a background", true, false}, {"bars turned off", true, true}, {"no background", false, false}};
  for (const Row& r : rows) {
    AdvHarness h;
    h.writeGameScript(kIdleScript);
    WriteBg(h, "b01000.bmp");
    WriteChar(h, "c010000.bmp", 8);
    WriteChar(h, "c020000.bmp", 8);
    StartAtRate60(h);
    if (r.bg) AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
    AVG_SetAutoLetterboxOff(r.autoOff);
    AVG_ShowChar(1, 0, 0, 0, 128, 256, -1);
    const bool bars = r.bg && !r.autoOff;
    // AVG_IsLetterbox tells that the bars are being animated, not that they are on: it drops to 0
    // again once barsState has reached barsTarget.
    EXPECT_EQ(AVG_IsLetterbox(), bars ? 1 : 0) << r.what;
    if (!bars) continue;
    EXPECT_EQ(g_Scene.barsTarget, 1) << r.what;
    EXPECT_EQ(g_Scene.barsFrames, -1) << r.what << ": the characters' default duration";
    h.runUntil([] { return !AVG_IsLetterbox() && AVG_AreCharsIdle(); }, 30, "both animations end");
    EXPECT_EQ(g_Scene.barsState, 1) << r.what;
    AVG_ShowChar(2, 0, 2, 0, 128, 256, -1);
    EXPECT_EQ(AVG_IsLetterbox(), 0) << r.what << ": not for the second";
    AVG_HideChar(1, 0, -1);
    EXPECT_EQ(AVG_IsLetterbox(), 0) << r.what << ": one is left";
    // No step has run since character 1 was told to leave, so its slot is still taken. A leaving
    // character no longer counts, which makes this one the last.
    AVG_HideChar(2, -1, -1);
    EXPECT_EQ(AVG_IsLetterbox(), 1) << r.what << ": off with the last";
    EXPECT_EQ(g_Scene.barsTarget, 0) << r.what;
    EXPECT_EQ(g_Scene.barsFrames, 0) << r.what << ": kind -1 at once";
    h.step(1);
    EXPECT_FALSE(g_CharSlots[1].used) << r.what << ": kind -1 leaves at once";
    EXPECT_EQ(g_Scene.barsState, 0) << r.what;
    // Shown at once: bars at once.
    AVG_ShowChar(1, 0, 1, -1, 128, 256, -1);
    EXPECT_EQ(g_Scene.barsFrames, 0) << r.what;
  }
}

// There are four character slots. The fifth show raises a box and loads nothing: its bitmap would
// have been 17 + 2 * 4 = 25.
TEST(SceneChar, FifthRefusedAndRepeatLogged) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  for (int id = 1; id <= 5; id++) WriteChar(h, "c0" + std::to_string(id) + "0000.bmp", 8);
  StartAtRate60(h);
  const size_t boxes = h.boxes().size(), logs = h.logLines().size();
  for (int id = 1; id <= 5; id++) AVG_ShowChar(id, 0, 1, -1, 128, 256, -1);
  EXPECT_EQ(Since(h.boxes(), boxes), (std::vector<std::string>{"これ以上、キャラクターを登録出来ません"}));
  for (int s = 0; s < 4; s++) EXPECT_EQ(g_CharSlots[s].id, s + 1);
  EXPECT_FALSE(DSP_IsSlotUsed(25));
  // A repeat of a registered one is logged and takes no slot.
  AVG_ShowChar(2, 0, 1, -1, 128, 256, -1);
  EXPECT_EQ(h.boxes().size(), boxes + 1);
  EXPECT_EQ(Since(h.logLines(), logs), (std::vector<std::string>{"そのキャラクターは、既に登録してあります\n"}));
  // A freed slot is taken again.
  AVG_FreeCharSlot(1);
  EXPECT_FALSE(DSP_IsSpriteUsed(60));
  // The new character takes the slot just freed, between others still in use, so slot order need
  // not follow the order of showing.
  AVG_ShowChar(5, 0, 1, -1, 128, 256, -1);
  EXPECT_EQ(g_CharSlots[1].id, 5);
  AVG_ClearChars();
  for (int s = 0; s < 4; s++) {
    EXPECT_FALSE(g_CharSlots[s].used);
    EXPECT_FALSE(DSP_IsSpriteUsed(59 + s));
  }
  // Bitmaps 17 to 24 are both images of all four slots.
  for (int b = 17; b <= 24; b++) EXPECT_FALSE(DSP_IsSlotUsed(b)) << b;
}

// An idle character is drawn into bitmap 0 and its sprite hidden one step
// later; one animating below it brings it back live.
TEST(SceneChar, IdleCharactersDrawnIntoTheBackground) {
  // The greys 90, 100 and 150 tell what lies on top at a pixel. The pictures are 640 wide, so
  // character 2 at x 160 covers columns from 160 on and character 1 at x -160 covers columns up to
  // 479: column 200 has both, column 100 only character 1.
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteBg(h, "b01000.bmp", 90);
  WriteChar(h, "c010000.bmp", 640, 100, 400, 100);
  WriteChar(h, "c020000.bmp", 640, 100, 400, 150);
  StartAtRate60(h);
  // Without this the first character would bring the bars with it, and their drawing would mix
  // with what is checked here.
  AVG_SetAutoLetterboxOff(1);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  AVG_ShowChar(2, 0, 2, 0, 128, 256, 4);  // slot 0
  h.runUntil([] { return AVG_IsCharBusy(2) == 0; }, 10, "the fade ends");
  EXPECT_EQ(PixelF(0, 200, 200)[0], 90) << "not drawn in while animating";
  h.step(1);
  EXPECT_EQ(g_CharSlots[0].baked, 1);
  EXPECT_EQ(PixelF(0, 200, 200)[0], 150) << "drawn in at x 160";
  EXPECT_EQ(PixelF(0, 100, 200)[0], 90);
  EXPECT_EQ(PixelF(0, 200, 50)[0], 90) << "its clear rows leave the picture";
  h.step(1);
  EXPECT_FALSE(DSP_GetSpriteVisible(59)) << "hidden one step after";
  h.step(1);
  EXPECT_FALSE(DSP_GetSpriteVisible(59));
  // Character 1 on layer -1 fades in below it: character 2 is live again
  // and bitmap 0 is rebuilt without it.
  AVG_ShowChar(1, 0, 0, 0, 128, 256, 8);  // slot 1
  // Layer -1 puts sprite 60 at 14, under sprite 59 at 15. Had character 2 stayed in bitmap 0, the
  // fading character would be drawn over it.
  AVG_SetCharLayer(1, -1);
  h.step(1);
  EXPECT_TRUE(DSP_GetSpriteVisible(59)) << "above the animating one: live";
  EXPECT_TRUE(DSP_GetSpriteVisible(60));
  EXPECT_EQ(PixelF(0, 200, 200)[0], 90) << "bitmap 0 rebuilt";
  h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 20, "the second fade ends");
  // The first step draws both into bitmap 0, lower layer first, so 150 ends above 100 in column
  // 200; the second hides their sprites.
  h.step(2);
  EXPECT_FALSE(DSP_GetSpriteVisible(59));
  EXPECT_FALSE(DSP_GetSpriteVisible(60));
  EXPECT_EQ(PixelF(0, 200, 200)[0], 150);
  EXPECT_EQ(PixelF(0, 100, 200)[0], 100) << "character 1 at x -160 under it";
  // One on a higher layer animating leaves the lower one drawn in.
  AVG_SetCharLayer(2, 2);
  AVG_SetCharAlpha(2, 128, 8);
  h.step(2);
  EXPECT_TRUE(DSP_GetSpriteVisible(59));
  EXPECT_FALSE(DSP_GetSpriteVisible(60)) << "below the animating one: drawn in again";
  EXPECT_EQ(PixelF(0, 100, 200)[0], 100);
  // Bars switched while idle: the rebuilt picture loses them, the next step draws them back.
  h.runUntil([] { return AVG_AreCharsIdle() == 1; }, 20, "the alpha change ends");
  h.step(2);
  // The picture is rebuilt inside the call, before a step, and baked is cleared so that the next
  // step knows to draw the characters again. Row 200 lies clear of the bars, so only the
  // characters change it.
  AVG_StartLetterbox(1, 0);
  EXPECT_EQ(PixelF(0, 100, 200)[0], 90);
  EXPECT_EQ(g_CharSlots[1].baked, 0);
  h.step(2);
  EXPECT_EQ(PixelF(0, 100, 200)[0], 100);
}

// A kind-3 character waits for the next background, which takes it in
// without animating, with the bars drawn.
TEST(SceneChar, KeptCharactersStandInTheNextBackground) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteBg(h, "b01000.bmp", 90);
  WriteBg(h, "b02000.bmp", 60);
  WriteChar(h, "c010000.bmp", 640, 100, 400, 100);
  StartAtRate60(h);
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  AVG_ShowChar(1, 0, 1, 3, 128, 256, -1);
  EXPECT_EQ(g_Scene.barsTarget, -1);
  EXPECT_EQ(AVG_IsCharBusy(1), 0) << "waiting is not busy";
  h.step(2);
  EXPECT_FALSE(DSP_GetSpriteVisible(59)) << "hidden while waiting";
  EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_WAITING_BG);
  // The sixth argument, 1 here and 0 in the other loads, asks for waiting characters to be kept.
  // The whole picture is composed within the call, so the checks that follow need no step.
  AVG_LoadBg(200, 0, 0, -1, 0, 1, 0, -2);
  EXPECT_EQ(g_Scene.barsState, -1);
  EXPECT_EQ(g_Scene.clipY, 73);
  // 73 + 334 + 73 = 480: the clip leaves out equal strips at top and bottom, each 9 rows deeper
  // than the 64-row bars.
  EXPECT_EQ(g_Scene.clipH, 334);
  EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_IDLE);
  // The rows sit on both sides of each edge: 63 and 64, 415 and 416 for the bars, 99 and 100, 400
  // and 401 for the character. An error of one row in either would fail.
  for (int y : {0, 63, 416, 479}) EXPECT_EQ(PixelF(0, 300, y)[1], 0) << "bar row " << y;
  for (int y : {64, 99, 401, 415}) EXPECT_EQ(PixelF(0, 300, y)[1], 60) << "background row " << y;
  for (int y : {100, 250, 400}) EXPECT_EQ(PixelF(0, 300, y)[1], 100) << "character row " << y;
  h.step(1);
  EXPECT_EQ(AVG_AreCharsIdle(), 1) << "no animation";
  EXPECT_FALSE(DSP_GetSpriteVisible(59));
  EXPECT_EQ(g_Scene.barsState, -1);
  // Without kept characters the slots go and the bars state is 0.
  AVG_LoadBg(100, 0, 0, -1, 0, 0, 0, -2);
  EXPECT_FALSE(g_CharSlots[0].used);
  EXPECT_FALSE(DSP_IsSpriteUsed(59));
  EXPECT_FALSE(DSP_IsSlotUsed(17));
  EXPECT_EQ(g_Scene.barsState, 0);
  EXPECT_EQ(g_Scene.clipY, 0);
}

// In chip mode a character stands over a frozen picture of the stage until
// its leaving ends.
TEST(SceneChar, ChipModeFreezesTheStageUntilTheCharacterLeaves) {
  AdvHarness h;
  h.writeGameScript(kIdleScript);
  WriteChar(h, "c010000.bmp", 8);
  StartAtRate60(h);
  g_ChipMode = 1;
  h.clearTrace();
  AVG_ShowChar(1, 0, 1, 0, 128, 256, 4);
  EXPECT_EQ(h.traceOf({"AVG_HideScene", "AVG_ShowScene"}), (std::vector<std::string>{"AVG_HideScene"}));
  // Sprite 0 on layer 0 lies under the characters, whose layers start at 13. It is set up by the
  // show, while bitmap 8 is checked only after a step.
  EXPECT_EQ(g_Sprites[0].slot, 8);
  EXPECT_EQ(g_Sprites[0].layer, 0);
  h.step(1);
  EXPECT_TRUE(DSP_IsSlotUsed(8)) << "the captured frame";
  h.runUntil([] { return AVG_IsCharBusy(1) == 0; }, 10, "the fade ends");
  AVG_HideChar(1, 0, 4);
  h.runUntil([] { return !g_CharSlots[0].used; }, 10, "the character leaves");
  // One hide and one show, in that order: the fade-in's end must not bring the stage back, only
  // the freeing of the slot.
  EXPECT_EQ(h.traceOf({"AVG_HideScene", "AVG_ShowScene"}), (std::vector<std::string>{"AVG_HideScene", "AVG_ShowScene"}));
  EXPECT_FALSE(DSP_IsSpriteUsed(0));
  EXPECT_FALSE(DSP_IsSlotUsed(8));
  // Kind 3 does not freeze.
  h.clearTrace();
  AVG_ShowChar(2, 0, 1, 3, 128, 256, 4);
  EXPECT_TRUE(h.traceOf({"AVG_HideScene"}).empty());
  // The mode is a global that outlives this test's harness, so it is put back for the tests that
  // run after.
  g_ChipMode = 0;
}

}  // namespace
