// The scene end to end: scripts on the harness, the presented frames
// compared with the reference model's draws, the busy polls, and the reset
// leaving nothing behind.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "platform/fake/fake_control.h"
#include "tests/support/adv_harness.h"
#include "tests/support/ref_blend.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// A picture of varied colours (seeded), so blends show in every channel.
void WriteBg(AdvHarness& h, const std::string& name, int seed) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = 640;
  p.height = 480;
  // A row is 640 x 3 = 1920 bytes, a multiple of 4, so the 24-bit rows need no padding.
  p.pixels.resize((size_t)640 * 480 * 3);
  // The seed changes both the slope and the start, so two seeds give clearly different pictures:
  // seed 1 begins 7, 9, 11 and seed 2 begins 15, 17. The cast keeps the low eight bits, so the
  // ramp wraps round along the rows.
  for (size_t i = 0; i < p.pixels.size(); i++) p.pixels[i] = (uint8_t)((i * (7 + seed) + seed * 31) >> 2);
  std::vector<uint8_t> b = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(b.begin(), b.end()));
}

// A character with soft edges: alpha varies across the picture.
void WriteChar(AdvHarness& h, const std::string& name) {
  MkBmpPicture p;
  p.bits = 32;
  p.width = 640;
  p.height = 480;
  p.pixels.resize((size_t)640 * 480 * 4);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      uint8_t* px = &p.pixels[((size_t)y * 640 + x) * 4];
      // Wraps at x = 128, where 256 becomes 0, and so runs through the full range five times
      // across the picture.
      px[0] = (uint8_t)(x * 2);
      px[1] = (uint8_t)(y + x);
      px[2] = 200;
      // Transparent left of 200 and right of 440, with a ramp between them: x = 200 gives 0, x =
      // 320 gives 120 * 255 / 240 = 127 and x = 440 gives 255.
      px[3] = (uint8_t)(x < 200 || x > 440 ? 0 : (x - 200) * 255 / 240);
    }
  // Scales the colours by their alpha, so it has to follow the loop that sets the alpha bytes.
  MKBMP_Premultiply(p.pixels);
  std::vector<uint8_t> b = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(b.begin(), b.end()));
}

// Common opening of the script tests: backgrounds 100 and 1203 and character 1 in pose 0 are
// written before the harness starts. A test that needs more files writes them before it calls
// this.
void Start(AdvHarness& h, const std::string& script) {
  WriteBg(h, "b01000.bmp", 1);
  WriteBg(h, "b12003.bmp", 2);
  WriteChar(h, "c010000.bmp");
  // The closing loop holds the script at rest after the test's last command, so later steps change
  // the frame only through animations still running.
  h.writeGameScript("block 0\n waitframes 0\n" + script + "L: waitframes 1000\n goto L\n");
  h.start(false);
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  h.enterGame();
}

// Refers to the newest entry in the frame list, so it needs at least one presented frame. Copy the
// bytes before stepping if the old picture is still wanted afterwards.
const std::vector<uint8_t>& LastFrame() { return FakeFrames().back().bgr; }

// A slot's 24-bit picture as a reference picture.
ref::Pic PicOfSlotF(int slot) {
  const ImageF& img = g_BitmapSlots[slot].image24;
  ref::Pic p;
  p.w = img.width;
  p.h = img.height;
  p.bpp = 3;
  const uint8_t* px = (const uint8_t*)img.pixels;
  // Copies the pixels as one unbroken block of w * h * 3 bytes, which relies on rows without gaps.
  // Being a copy, it can be drawn on without touching the slot.
  p.px.assign(px, px + (size_t)p.w * p.h * 3);
  return p;
}

// The same for a 32-bit slot, with the alpha byte kept so that the model can blend by it.
ref::Pic PicOfSlotT(int slot) {
  const ImageT& img = g_BitmapSlots[slot].image32;
  ref::Pic p;
  p.w = img.width;
  p.h = img.height;
  p.bpp = 4;
  const uint8_t* px = (const uint8_t*)img.pixels;
  p.px.assign(px, px + (size_t)p.w * p.h * 4);
  return p;
}

ref::Pic PicOfFrame(const std::vector<uint8_t>& bgr) {
  ref::Pic p;
  p.w = 640;
  p.h = 480;
  p.bpp = 3;
  p.px = bgr;
  return p;
}

// How many of the frame's bytes differ from the picture's.
size_t Differing(const std::vector<uint8_t>& frame, const ref::Pic& want) {
  // Different sizes give the largest size_t, so a comparison that expects 0 fails instead of
  // reading past the shorter buffer.
  if (frame.size() != want.px.size()) return (size_t)-1;
  size_t n = 0;
  // Counts bytes, not pixels: one pixel can add up to 3, and a full frame has 640 * 480 * 3 =
  // 921600.
  for (size_t i = 0; i < frame.size(); i++) n += frame[i] != want.px[i];
  return n;
}

// Steps one at a time until pred holds, keeping the frame presented in the
// step before the one where it first held.
std::vector<uint8_t> FrameBefore(AdvHarness& h, const std::function<bool()>& pred, int bound) {
  // If pred already holds, no step is taken and the current frame is the result.
  std::vector<uint8_t> before = LastFrame();
  for (int i = 0; i < bound && !pred(); i++) {
    before = LastFrame();
    h.step(1);
  }
  // EXPECT rather than ASSERT, because gtest's ASSERT can't be used in a function that returns a
  // value.
  EXPECT_TRUE(pred());
  return before;
}

TEST(SceneE2E, TransitionFrameAtCounterEightIsTheAlphaBlendOfOldAndNew) {
  AdvHarness h;
  // The three waiting frames let background 100 settle, so the frame kept as the old one is at
  // rest when the 16-frame transition starts.
  Start(h, " BgLoad 100, -1\n TimeOfDay 2\n waitframes 3\n BgLoadFull 1203, 0, 0, 1, 0, 0, 16\n FlagSet 3, 1\n");
  std::vector<uint8_t> old = FrameBefore(h, [] { return AVG_IsBgTransition() != 0; }, 40);
  ASSERT_EQ(g_Scene.bgNumber, 1203);
  ASSERT_TRUE(h.runUntil([] { return g_Scene.transCounter == 8; }, 20, "counter 8") >= 0);
  // The model starts from the old frame and draws the new picture over it, the same order of
  // layers as on the screen.
  ref::Pic want = PicOfFrame(old);
  ref::Blit b;
  b.w = 640;
  b.h = 480;
  b.sw = 640;
  b.sh = 480;
  b.mode = 10;
  // Counter 8 of 16 is half way: 256 * 8 / 16 = 128, where 256 would be fully opaque.
  b.level = 128;
  ref::DrawBlit(want, PicOfSlotF(8), b);  // bitmap 8: the clean b12003.bmp
  EXPECT_EQ(Differing(LastFrame(), want), 0u);
  // An exact match alone would prove little if both pictures looked alike. These two checks show
  // that the blend is far from either end.
  EXPECT_GT(Differing(LastFrame(), PicOfSlotF(8)), 100000u) << "not the new picture alone";
  EXPECT_GT(Differing(LastFrame(), PicOfFrame(old)), 100000u) << "not the old one alone";
  ASSERT_GE(h.runUntil([] { return g_EventFlags[3] != 0; }, 20, "the command moves on"), 0);
  // The end: the new picture alone.
  EXPECT_EQ(Differing(LastFrame(), PicOfSlotF(8)), 0u);
}

TEST(SceneE2E, CharacterStandsInTheFrameAsTheModelDrawsIt) {
  AdvHarness h;
  // The model below draws a background and a character and nothing else, so the automatic bars are
  // switched off. CharWait holds flag 4 back until the character has finished appearing.
  Start(h, " BgLoad 100, -1\n AutoLetterboxOff 1\n CharShow 1, 0, 1, 0, 256\n CharWait 1\n FlagSet 4, 1\n");
  ASSERT_GE(h.runUntil([] { return g_EventFlags[4] != 0; }, 60, "the character is in"), 0);
  ref::Pic want = PicOfSlotF(8);
  ref::Blit b;
  b.w = 640;
  b.h = 480;
  b.sw = 640;
  b.sh = 480;
  b.key = -2;
  b.mode = 10;
  // Full strength, so what shows through comes from the picture's own alpha ramp.
  b.level = 256;
  ref::DrawBlit(want, PicOfSlotT(17), b);
  EXPECT_EQ(Differing(LastFrame(), want), 0u) << "the live sprite's last frame";
  EXPECT_GT(Differing(LastFrame(), PicOfSlotF(8)), 100000u) << "the character shows";
  // A few steps later the sprite is hidden but the frame must not change by a single byte: the
  // character has become part of the background.
  h.step(3);
  EXPECT_FALSE(DSP_GetSpriteVisible(59)) << "drawn into the background";
  EXPECT_EQ(Differing(LastFrame(), want), 0u) << "the background with the character in it";
}

TEST(SceneE2E, TintGoesBlackThenBackToTheSameFrame) {
  AdvHarness h;
  Start(h, " BgLoad 100, -1\n waitframes 3\n Tint 0, 0, 0, 30, 30\n FlagSet 5, 1\n");
  // The last frame without tint, kept for the comparison at the very end.
  std::vector<uint8_t> before = FrameBefore(h, [] { return AVG_IsTintActive() != 0; }, 40);
  // The first fade's end starts the way back (a fade without capture).
  ASSERT_GE(h.runUntil([] { return g_Tint.capture == 0; }, 40, "the first fade ends"), 0);
  size_t lit = 0;
  // Counts the bytes that are not zero; one left over means that the fade stopped short of black.
  for (uint8_t v : LastFrame()) lit += v != 0;
  EXPECT_EQ(lit, 0u) << "black at the first fade's end";
  ASSERT_GE(h.runUntil([] { return g_EventFlags[5] != 0; }, 40, "the way back ends"), 0);
  EXPECT_TRUE(LastFrame() == before) << "the frame from before it, byte for byte";
  EXPECT_FALSE(DSP_IsSpriteUsed(523));
}

TEST(SceneE2E, ShakeFramesAreOffsetWithBlackBorders) {
  AdvHarness h;
  // Mode 1, amplitude 8, 16 frames, direction 0, which moves the picture up and down.
  Start(h, " BgLoad 100, -1\n waitframes 3\n Quake 1, 8, 16, 0\n FlagSet 6, 1\n");
  std::vector<uint8_t> still = FrameBefore(h, [] { return AVG_IsQuake() != 0; }, 40);
  ASSERT_GE(h.runUntil([] { return g_ScreenOffset.y == 8; }, 5, "shaken down"), 0);
  const std::vector<uint8_t>& f = LastFrame();
  size_t border = 0, moved = 0;
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640 * 3; x++) {
      // Row y of the shaken frame must be row y - 8 of the still one: row 8 shows row 0 and row
      // 479 shows row 471. x runs over bytes, three to a pixel.
      const uint8_t v = f[(size_t)y * 640 * 3 + x];
      if (y < 8) border += v != 0;
      else moved += v != still[(size_t)(y - 8) * 640 * 3 + x];
    }
  EXPECT_EQ(border, 0u) << "black rows above";
  EXPECT_EQ(moved, 0u) << "the picture 8 rows down";
  // One step later the offset has swung to the other side by the same amount.
  h.step(1);
  EXPECT_EQ(g_ScreenOffset.y, -8);
  ASSERT_GE(h.runUntil([] { return g_EventFlags[6] != 0; }, 30, "the quake ends"), 0);
  EXPECT_TRUE(LastFrame() == still);
}

// Each animation keeps the menu's poll busy exactly while it runs.
TEST(SceneE2E, MenuPollBusyExactlyWhileAnAnimationRuns) {
  struct Row {
    const char* what;
    std::function<void()> start;
    int steps;  // steps the poll reports busy
  };
  // The counts aren't always the frames asked for: the bars take 9 steps for 8 and the character
  // fade 17 for 16. The order matters too, since the last row moves the character that the row
  // before it has shown.
  const Row rows[] = {
      {"transition", [] { AVG_LoadBg(100, 0, 0, 1, 0, 1, 0, 16); }, 16},
      {"view motion", [] { AVG_StartBgMove(10, 10, 640, 480, 10, 0); }, 10},
      {"bars", [] { AVG_StartLetterbox(1, 8); }, 9},
      {"colour fade", [] { AVG_StartBgColor(0, 0, 0, 16); }, 16},
      {"quake", [] { AVG_StartQuake(0, 8, 16, 0); }, 16},
      {"tint", [] { AVG_StartTint(40, 40, 40, 0, 16); }, 16},
      {"character fade", [] { AVG_ShowChar(1, 0, 1, 0, 128, 256, 16); }, 17},
      {"character move", [] { AVG_MoveChar(1, 0); }, 16},
  };
  AdvHarness h;
  // The script does no more than load the background; the animations are started straight from the
  // test, so nothing else can keep the poll busy.
  Start(h, " BgLoad 100, -1\n AutoLetterboxOff 1\n FlagSet 7, 1\n");
  ASSERT_GE(h.runUntil([] { return g_EventFlags[7] != 0; }, 20, "the background"), 0);
  h.step(2);
  const int active = g_Msg.active;
  g_Msg.active = 1;  // a message up: the menu may open at rest
  for (const Row& r : rows) {
    ASSERT_EQ(AVG_CanOpenMenu(), 1) << r.what << ": at rest";
    r.start();
    // Busy at once, before any step has been run.
    EXPECT_EQ(AVG_CanOpenMenu(), 0) << r.what;
    int busy = 0;
    // The bound of 100 makes an animation that never ends fail on its count instead of hanging the
    // test.
    while (busy < 100 && !AVG_CanOpenMenu()) {
      h.step(1);
      busy++;
    }
    EXPECT_EQ(busy, r.steps) << r.what;
  }
  g_Msg.active = active;
}

// A run through the whole scene leaves no box, and the reset frees every
// sprite and slot it used.
TEST(SceneE2E, ResetFreesEverythingTheSceneUsed) {
  AdvHarness h;
  h.writeFile("grp/nega.amp", std::string(256, '\x80'));
  MkBmpPicture m;
  m.bits = 8;
  m.width = 8;
  m.height = 8;
  for (int i = 0; i < 256; i++) m.table.insert(m.table.end(), {(uint8_t)i, (uint8_t)i, (uint8_t)i, 0});
  // Every pixel has index 9, so the mask is one even grey. It serves the script's pattern fade,
  // which asks for pattern 1.
  m.pixels.assign(64, 9);
  std::vector<uint8_t> mb = MKBMP_Write(m);
  h.writeFile("grp/f0001.bmp", std::string(mb.begin(), mb.end()));
  WriteChar(h, "c020000.bmp");
  // Taken before Start, so a box raised while the game starts counts as well.
  const size_t boxes0 = FakeBoxes().size();
  Start(h,
        " BgLoad 100, 12\n CharShow 1, 0, 0, 0, 256\n CharShowLegacy 2, 0, 2, 1\n CharPose 2, 0\n"
        " CharWait 1\n CharWait 2\n BgLoadFull 100, 0, 0, 15, 0, 1, 8\n Letterbox 1\n LetterboxWait\n"
        " BgMove 20, 0, 8, 1\n PatternFadeBlackLegacy 1, 8, 1\n FadeNeutral 8\n Quake 0, 8, 8, 3\n"
        " Tint 40, 0, 0, 8, 8\n CharHide 1, 2\n BgLoadFull 1203, 0, 0, 20, 4, 0, 8\n FlagSet 8, 1\n");
  ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 600, "the run"), 0);
  h.step(3);
  EXPECT_EQ(FakeBoxes().size(), boxes0) << "no box";
  AVG_ResetScene();
  std::vector<int> slots = h.slotsInUse();
  std::vector<int> left;
  for (int s : slots)
    if (s != 109 && s != 110) left.push_back(s);
  EXPECT_TRUE(left.empty()) << "slot " << (left.empty() ? -1 : left[0]) << " of " << left.size();
  // gtest builds the message only when the check fails, so the first element is never read from an
  // empty list.
  EXPECT_TRUE(h.spritesInUse().empty()) << h.spritesInUse().size() << " sprites, first " << h.spritesInUse()[0];
  for (const CharSlot& c : g_CharSlots) EXPECT_EQ(c.used, 0);
  EXPECT_EQ(g_Scene.bgPresent, 0);
}

}  // namespace
