// The scene commands, one table of assembled scripts: each runs on the
// harness until the instruction after it, and the state it leaves is read.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_pacer.h"
#include "tests/support/adv_harness.h"
#include "tools/mkbmp/mkbmp_write.h"

namespace {

// Builds small scene scripts, runs each on a fresh harness and reads the globals it leaves.
// Pictures and the inversion table go into the harness first, then the assembled script, then the
// start of the game. Every script raises event flag 9 right behind the commands under test, and
// the test steps until it sees that flag, so a command that waits has finished its wait by the
// time the state is read. After the flag the script idles in a loop, which keeps the state still
// for the checks.
void WritePicture(AdvHarness& h, const std::string& name, int bits = 24) {
  MkBmpPicture p;
  p.bits = bits;
  p.width = 640;
  p.height = 480;
  // One byte value fills the whole buffer whatever the depth: 120 is a grey at 24 bits, a grey
  // with alpha 120 at 32 bits, and an index into the table at 8 bits. No check looks at these
  // pixels, so a flat picture is enough.
  p.pixels.assign((size_t)640 * 480 * (bits / 8), 120);
  if (bits == 8)
    for (int i = 0; i < 256; i++) p.table.insert(p.table.end(), {(uint8_t)i, (uint8_t)i, (uint8_t)i, 0});
  std::vector<uint8_t> b = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(b.begin(), b.end()));
}

void WriteFiles(AdvHarness& h) {
  // The names follow the numbers that the checks expect: 100 is b01000.bmp, 123 is b01023.bmp and
  // 230 is b02030.bmp, with the hundreds in the first two digits and the rest in three. A row that
  // loads a new number needs its picture added here. Character pictures are 32-bit because they
  // carry alpha.
  for (const char* f : {"b01000.bmp", "b02000.bmp", "b01023.bmp", "b02030.bmp", "v00123.bmp", "h00123.bmp",
                        "c010000.bmp", "c010003.bmp"})
    WritePicture(h, f, f[0] == 'c' ? 32 : 24);
  // The mask for the pattern fade rows, which all ask for pattern 3. It must be 8-bit, since the
  // fade works on the mask's palette.
  WritePicture(h, "f0003.bmp", 8);
  std::string nega(256, 0);
  // Entry i holds 255 - i, so 10 maps to 245. The cast may make the char negative, but the byte
  // written is the same.
  for (int i = 0; i < 256; i++) nega[i] = (char)(255 - i);
  h.writeFile("grp/nega.amp", nega);
}

// One table entry: the text to run and the check to make once the marker flag is up.
struct Row {
  const char* what;
  const char* script;  // lines before the marker
  // Takes the harness so that a row can read the call trace, as the one for 124 and 125 does; the
  // other rows look at globals.
  std::function<void(AdvHarness&)> check;
};

// Wraps a row's statements in a lambda without captures, so a body can use globals and h but no
// locals of the test. The cast to void keeps rows that ignore h free of an unused parameter
// warning. A comma outside parentheses would split the macro's argument, so any braced list has to
// sit inside a call or its own parentheses.
#define CHECK(body) [](AdvHarness & h) { (void)h; body; }

TEST(SceneCommands, EachCommandLeavesItsState) {
  // A name's leading number is the command under test. The legacy loads put a picture number
  // together from digits: with a0 = 1, an a1 of 2 gives 200; with a0 = -1, the digits 1, 2, 3 give
  // 100 + 20 + 3 = 123, and 2, 3 give 230. A rectangle move stores a5 + 3 as its type, so 1
  // becomes 4 and 0 becomes 3. Sprite 59 sits on layer 15 plus the character's own layer: 2 gives
  // 17 and -1 gives 14.
  const Row rows[] = {
      {"64 with only a0 and a1: a1 x 100 at (0, 0), default duration", " BgLoadLegacy 1, 2\n",
       CHECK(EXPECT_EQ(g_Scene.bgNumber, 200); EXPECT_EQ(g_Scene.viewX, 0); EXPECT_EQ(g_Scene.transKind, 1);
             EXPECT_EQ(g_Scene.transFrames, -2); EXPECT_EQ(g_Scene.tone, 0))},
      {"64 in full", " BgLoadLegacy -1, 1, 2, 3, 5, 6, 1, 0, 20\n",
       CHECK(EXPECT_EQ(g_Scene.bgNumber, 123); EXPECT_EQ(g_Scene.viewX, 5); EXPECT_EQ(g_Scene.viewY, 6);
             EXPECT_EQ(g_Scene.tone, 1); EXPECT_EQ(g_Scene.transActive, 0))},
      {"66 keeps the characters", " CharShow 1, 0, 1, -1, 256\n BgLoadKeepLegacy -1, 2, 3\n",
       CHECK(EXPECT_EQ(g_Scene.bgNumber, 230); EXPECT_EQ(g_CharSlots[0].used, 1))},
      {"64 frees them", " CharShow 1, 0, 1, -1, 256\n BgLoadLegacy -1, 2, 3\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].used, 0))},
      {"67 negative", " BgLoadNegaLegacy -1, 1\n", CHECK(EXPECT_EQ(g_Scene.bgNumber, 100); EXPECT_EQ(g_Scene.tone, 1))},
      {"68: transition, frames, then the digits", " CharShow 1, 0, 1, -1, 256\n BgLoadTimeLegacy 1, 20, 1, 2, 3\n",
       CHECK(EXPECT_EQ(g_Scene.bgNumber, 123); EXPECT_EQ(g_Scene.transKind, 1); EXPECT_EQ(g_Scene.transFrames, 20);
             EXPECT_EQ(g_CharSlots[0].used, 1))},
      {"69 a CG v", " CgVLoadLegacy -1, 1, 2, 3\n", CHECK(EXPECT_EQ(g_Scene.kind, 1); EXPECT_EQ(g_Scene.bgNumber, 123))},
      {"70 a CG h", " CgHLoadLegacy -1, 1, 2, 3\n", CHECK(EXPECT_EQ(g_Scene.kind, 2))},
      {"71 as 159", " BgLoad 100, -1\n BgMoveLegacy 100, 40, 10, 2\n",
       CHECK(EXPECT_EQ(g_Scene.viewX, 100); EXPECT_EQ(g_Scene.moveType, 2); EXPECT_EQ(AVG_IsBgMove(), 0))},
      {"160: a5 + 3", " BgLoad 100, -1\n BgMoveRect 10, 20, 320, 240, 10, 1\n",
       CHECK(EXPECT_EQ(g_Scene.moveType, 4); EXPECT_EQ(g_Scene.viewScaled, 1); EXPECT_EQ(g_Scene.viewW, 320))},
      {"72 as 160", " BgLoad 100, -1\n BgMoveRectLegacy 10, 20, 320, 240, 10, 0\n",
       CHECK(EXPECT_EQ(g_Scene.moveType, 3))},
      {"160 refused moves on", " BgLoad 100, -1\n BgMoveRect 0, 0, 0, 240, 10, 0\n",
       CHECK(EXPECT_EQ(AVG_IsBgMove(), 0); EXPECT_EQ(g_Scene.viewScaled, 0))},
      {"73 with -1", " FadeNeutralDefLegacy\n",
       CHECK(EXPECT_EQ(g_Scene.fadeFrames, -1); EXPECT_EQ(g_Scene.bgR, 128); EXPECT_EQ(AVG_IsBgColorFade(), 0))},
      {"75 with -1", " FadeBlackDefLegacy\n", CHECK(EXPECT_EQ(g_Scene.fadeFrames, -1); EXPECT_EQ(g_Scene.bgG, 0))},
      {"74", " FadeNeutralLegacy 4\n", CHECK(EXPECT_EQ(g_Scene.fadeFrames, 4); EXPECT_EQ(g_Scene.bgR, 128))},
      {"76", " FadeBlackLegacy 4\n", CHECK(EXPECT_EQ(g_Scene.fadeFrames, 4); EXPECT_EQ(g_Scene.bgR, 0))},
      {"77", " FadeColorLegacy 10, 20, 30, 4\n",
       CHECK(EXPECT_EQ(g_Scene.bgR, 10); EXPECT_EQ(g_Scene.bgG, 20); EXPECT_EQ(g_Scene.bgB, 30))},
      {"78 toward neutral", " BgLoad 100, -1\n FadeBlackLegacy 1\n PatternFadeNeutralLegacy 3, 8\n",
       CHECK(EXPECT_EQ(g_Scene.bgR, 128); EXPECT_EQ(g_Scene.patternType, 1); EXPECT_FALSE(DSP_IsSlotUsed(49)))},
      {"79 toward black", " BgLoad 100, -1\n PatternFadeBlackLegacy 3, 8\n",
       CHECK(EXPECT_EQ(g_Scene.bgR, 0); EXPECT_EQ(g_Scene.patternType, 0))},
      {"80 toward neutral, adding", " BgLoad 100, -1\n PatternFadeAltLegacy 3, 8, 1\n",
       CHECK(EXPECT_EQ(g_Scene.bgR, 128); EXPECT_EQ(g_Scene.patternType, 17))},
      {"81 toward white", " BgLoad 100, -1\n PatternFadeWhiteLegacy 3, 8\n",
       CHECK(EXPECT_EQ(g_Scene.bgR, 255); EXPECT_EQ(g_Scene.patternType, 16))},
      {"82: 16 and 16", " QuakeLegacy 1, 2\n",
       CHECK(EXPECT_EQ(g_Scene.quakeAmplitude, 16); EXPECT_EQ(g_Scene.quakeFrames, 16); EXPECT_EQ(g_Scene.quakeMode, 1);
             EXPECT_EQ(g_Scene.quakeDirection, 2); EXPECT_EQ(AVG_IsQuake(), 0); EXPECT_EQ(g_ScreenOffset.y, 0))},
      {"167", " Quake 1, 8, 6, 6\n",
       CHECK(EXPECT_EQ(g_Scene.quakeAmplitude, 8); EXPECT_EQ(g_Scene.quakeDirection, 6); EXPECT_EQ(g_ScreenOffset.x, 0))},
      {"83 as 168", " TintLegacy 0, 0, 0, 4, 4\n",
       CHECK(EXPECT_EQ(AVG_IsTintActive(), 0); EXPECT_FALSE(DSP_IsSpriteUsed(523)); EXPECT_FALSE(DSP_IsSlotUsed(111)))},
      {"168", " Tint 0, 0, 0, 4, 4\n", CHECK(EXPECT_EQ(AVG_IsTintActive(), 0); EXPECT_FALSE(DSP_IsSpriteUsed(523)))},
      {"84's defaults", " CharShowLegacy 1, 0\n",
       CHECK(const CharSlot& c = g_CharSlots[0]; EXPECT_EQ(c.position, 1); EXPECT_EQ(c.kind, 0);
             EXPECT_EQ(c.brightness, 128); EXPECT_EQ(c.alpha, 256); EXPECT_EQ(c.frames, -1);
             EXPECT_EQ(c.state, AVG_CHAR_APPEARING))},
      {"84 in full", " CharShowLegacy 1, 3, 2, 1, 90, 200, 12\n",
       CHECK(const CharSlot& c = g_CharSlots[0]; EXPECT_EQ(c.pose, 3); EXPECT_EQ(c.position, 2); EXPECT_EQ(c.kind, 1);
             EXPECT_EQ(c.brightness, 90); EXPECT_EQ(c.alpha, 200); EXPECT_EQ(c.frames, 12))},
      {"85's default kind", " CharShow 1, 0, 1, -1, 256\n CharHideLegacy 1\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_LEAVING); EXPECT_EQ(g_CharSlots[0].kind, 0);
             EXPECT_EQ(g_CharSlots[0].frames, -1))},
      {"86 and 171", " CharShow 1, 0, 1, -1, 256\n CharPoseLegacy 1, 3\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_POSING); EXPECT_EQ(g_CharSlots[0].pose, 3))},
      {"171", " CharShow 1, 0, 1, -1, 256\n CharPose 1, 3\n", CHECK(EXPECT_EQ(g_CharSlots[0].toggle, 1))},
      {"87 and 172", " CharShow 1, 0, 1, -1, 256\n CharMoveLegacy 1, 0\n CharMove 1, 2\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].prevPosition, 0); EXPECT_EQ(g_CharSlots[0].position, 2))},
      {"88 and 173", " CharShow 1, 0, 1, -1, 256\n CharLayerLegacy 1, -1\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].layer, -1); EXPECT_EQ(g_Sprites[59].layer, 14))},
      {"173", " CharShow 1, 0, 1, -1, 256\n CharLayer 1, 2\n", CHECK(EXPECT_EQ(g_Sprites[59].layer, 17))},
      {"89 at once", " CharShow 1, 0, 1, -1, 256\n CharBright 1, 40, 0\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].brightness, 40); EXPECT_EQ(g_Sprites[59].colour[0].r, 40))},
      {"90 at once", " CharShow 1, 0, 1, -1, 256\n CharAlpha 1, 100, -1\n",
       CHECK(EXPECT_EQ(g_Sprites[59].blend, 10u | (100u << 16)); EXPECT_EQ(AVG_IsCharBusy(1), 0))},
      {"91 waits for the character", " CharShowLegacy 1, 0\n CharWaitLegacy 1\n",
       CHECK(EXPECT_EQ(AVG_IsCharBusy(1), 0); EXPECT_EQ(g_CharSlots[0].used, 1))},
      {"174 waits for the character", " CharShow 1, 0, 1, 0, 256\n CharMove 1, 2\n CharWait 1\n",
       CHECK(EXPECT_EQ(AVG_IsCharBusy(1), 0); EXPECT_EQ(g_Sprites[59].point[0].x, 160))},
      {"119", " CharTone 3\n BgVariant 2\n TimeOfDay 2\n",
       CHECK(EXPECT_EQ(g_TimeOfDay, 2); EXPECT_EQ(g_CharToneOverride, -1); EXPECT_EQ(g_BgVariantOverride, -1))},
      {"120 and 121", " BgVariant 3\n CharTone 4\n",
       CHECK(EXPECT_EQ(g_BgVariantOverride, 3); EXPECT_EQ(g_CharToneOverride, 4))},
      {"124 and 125", " SceneHide\n SceneShow\n",
       CHECK(EXPECT_EQ(h.traceOf({"AVG_HideScene", "AVG_ShowScene"}),
                       (std::vector<std::string>{"AVG_HideScene", "AVG_ShowScene"})))},
      {"153", " BgLoad 100, -1\n",
       CHECK(EXPECT_EQ(g_Scene.bgNumber, 100); EXPECT_EQ(g_Scene.kind, 0); EXPECT_EQ(g_Scene.transActive, 0))},
      {"154", " BgLoadFull 200, 3, 4, 1, 2, 0, 6\n",
       CHECK(EXPECT_EQ(g_Scene.bgNumber, 200); EXPECT_EQ(g_Scene.viewY, 4); EXPECT_EQ(g_Scene.tone, 2);
             EXPECT_EQ(g_Scene.transFrames, 6))},
      {"155", " CgLoad 123, 1\n", CHECK(EXPECT_EQ(g_Scene.kind, 1); EXPECT_EQ(g_Scene.transFrames, -2))},
      {"156: the default duration", " CgLoadFull 123, 5, 6, 1\n",
       CHECK(EXPECT_EQ(g_Scene.kind, 1); EXPECT_EQ(g_Scene.viewX, 5); EXPECT_EQ(g_Scene.transFrames, -2))},
      {"157", " BgLoad 100, -1\n BgViewPos 30, 40\n",
       CHECK(EXPECT_EQ(g_Scene.viewX, 30); EXPECT_EQ(g_Sprites[1].src[0].y, 40))},
      {"158", " BgLoad 100, -1\n BgViewRect 10, 20, 320, 240\n",
       CHECK(EXPECT_EQ(g_Scene.viewScaled, 1); EXPECT_EQ(g_Sprites[1].srcW, 320))},
      {"161 starts, 162 waits", " BgLoad 100, -1\n Letterbox 1\n LetterboxWait\n",
       CHECK(EXPECT_EQ(g_Scene.barsFrames, -1); EXPECT_EQ(g_Scene.barsState, 1); EXPECT_EQ(AVG_IsLetterbox(), 0))},
      {"163", " AutoLetterboxOff 1\n", CHECK(EXPECT_EQ(g_Scene.autoBarsOff, 1))},
      {"164 with a1 = 1 runs on while the fade goes", " FadeBlack 4\n FadeNeutral 16, 1\n",
       CHECK(EXPECT_EQ(AVG_IsBgColorFade(), 1); EXPECT_EQ(g_Scene.fadeTargetR, 128))},
      {"165 waits", " FadeBlack 16\n", CHECK(EXPECT_EQ(AVG_IsBgColorFade(), 0); EXPECT_EQ(g_Scene.bgR, 0))},
      {"166", " FadeColor 1, 2, 3, 4\n", CHECK(EXPECT_EQ(g_Scene.bgB, 3); EXPECT_EQ(AVG_IsBgColorFade(), 0))},
      {"169", " CharShow 1, 0, 2, -1, 200\n",
       CHECK(const CharSlot& c = g_CharSlots[0]; EXPECT_EQ(c.brightness, 128); EXPECT_EQ(c.alpha, 200);
             EXPECT_EQ(c.frames, -1); EXPECT_EQ(c.position, 2); EXPECT_EQ(c.state, AVG_CHAR_IDLE))},
      {"170", " CharShow 1, 0, 1, -1, 256\n CharHide 1, 0\n",
       CHECK(EXPECT_EQ(g_CharSlots[0].state, AVG_CHAR_LEAVING); EXPECT_EQ(g_CharSlots[0].frames, -1))},
      {"243", " FadeCoversBars 1\n", CHECK(EXPECT_EQ(g_FadeCoversBars, 1))},
  };
  // Each row gets its own harness and its own files, so the rows don't depend on their order and
  // one can be added or moved freely.
  for (const Row& r : rows) {
    AdvHarness h;
    WriteFiles(h);
    // The marker comes directly after the row's last command. A command that waits holds the
    // script there, so a busy poll reading 0 in the check shows that the wait ran out, while row
    // 164, which doesn't wait, can still see its fade running. The final loop keeps the script
    // from running off its end.
    h.writeGameScript(std::string("block 0\n waitframes 0\n") + r.script + " FlagSet 9, 1\nL: waitframes 1000\n goto L\n");
    h.start(false);
    // These three are set before enterGame, so they are in force when the script's first commands
    // run.
    g_FrameRate = 60;
    g_Settings.wait = 1;
    // At level 0 a pattern fade becomes a plain colour fade and no mask is loaded, so the rows for
    // 78 to 81 need the level on.
    g_Settings.level = 1;
    // The count is taken before the game is entered, so a box raised on entry or by the script
    // shows up as a difference below.
    const size_t boxes = h.boxes().size();
    h.enterGame();
    // Drops the calls recorded during start and entry, so that the row for 124 and 125 compares
    // its list with what came after.
    h.clearTrace();
    // A negative result means that the flag did not come up within 200 steps. ASSERT then leaves
    // the whole test, so the rows after a stuck one are not run.
    ASSERT_GE(h.runUntil([] { return g_EventFlags[9] != 0; }, 200, r.what), 0) << r.what;
    // The checks in the table carry no text of their own; this trace adds the row's name to any
    // failure until the end of the pass. The assertion above comes before it and so names the row
    // itself.
    SCOPED_TRACE(r.what);
    r.check(h);
    EXPECT_EQ(h.boxes().size(), boxes) << r.what << ": no box";
    // Row 243 sets this global to 1. It is put back by hand so that fades in a later test don't
    // reach the bars.
    g_FadeCoversBars = 0;
  }
}

// 152 takes two steps: a resynchronisation, then the last frame frozen as
// background -1.
TEST(SceneCommands, BgNoneTakesTwoSteps) {
  AdvHarness h;
  WriteFiles(h);
  // Flags 8 and 9 bracket BgNone: 8 goes up just before its first execution, 9 once it lets the
  // script go on. Watching them separately shows the state between its two steps.
  h.writeGameScript("block 0\n waitframes 0\n BgLoad 100, -1\n FlagSet 8, 1\n BgNone\n FlagSet 9, 1\n"
                    "L: waitframes 1000\n goto L\n");
  h.start(false);
  g_FrameRate = 60;
  g_Settings.wait = 1;
  h.enterGame();
  // Stops at the end of the step that raised flag 8, which is the one moment when the first half
  // of the command can be seen alone.
  ASSERT_GE(h.runUntil([] { return g_EventFlags[8] != 0; }, 50, "the load"), 0);
  // The step that ran the load's flag also ran 152's first execution.
  EXPECT_NE(g_ResyncRequest, 0);
  // The old background must survive the first execution, because the last frame is still to be
  // captured from it.
  EXPECT_EQ(g_Scene.bgNumber, 100) << "nothing else yet";
  EXPECT_EQ(g_EventFlags[9], 0);
  // The next logic step: the pacer, resynchronised, spends one paced call waiting.
  EXPECT_EQ(h.runUntil([] { return g_EventFlags[9] != 0; }, 5, "the clear"), 2);
  // The number is -1 and yet bgPresent is 1: the frozen frame counts as a background, although no
  // numbered picture belongs to it.
  EXPECT_EQ(g_Scene.bgNumber, -1);
  EXPECT_EQ(g_Scene.bgPresent, 1);
  // Sprite 1 now draws from slot 0, which holds the capture, so that slot has to stay in use as
  // long as this background is shown.
  EXPECT_EQ(g_Sprites[1].slot, 0);
  EXPECT_TRUE(DSP_IsSlotUsed(0)) << "the captured last frame";
}

}  // namespace
