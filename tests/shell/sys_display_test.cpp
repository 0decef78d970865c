// Display set-up and display modes on the fake back end: the desktop-depth
// table of the first set-up (dialogs, crossed flags, back buffer), later
// set-ups, full screen and back with the two tries and the six texts, the
// placement and its log, the menu-bar positions, centring, and the 8-bit
// desktop where a frame reaches the screen through the palette.
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <optional>
#include "game/shell/cfg.h"
#include "game/shell/img_palette.h"
#include "platform/fake/fake_display.h"
#include "platform/fake/fake_registry.h"
#include "platform/plt_bitmap.h"
#include "platform/plt_display.h"
#include "platform/plt_place.h"
#include "sys_harness.h"

namespace {

// The fake registry is addressed by this text. MakeWindowOn hands the shell the same path through
// SJ, so the two spellings must stay in step, or preset flags would not reach the set-up and Flag
// would find nothing.
const char* kKey = "SoftWare\\Fenn\\雪森 -ゆきもり-\\config";

// Stores the number as four bytes, lowest first, which is how a DWORD value lies in the registry:
// 1 becomes 01 00 00 00. Flag puts them together again in the same order.
void PutFlag(const char* name, uint32_t v) {
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  PLT_RegStoreSet(&FakeRegistry(), kKey, name, PLT_REG_DWORD, b, 4);
}

// Gives no value when the key is missing, when the name is missing, or when the data is not four
// bytes long. A stored FF FF FF FF reads back as -1, which callers using value_or(-1) cannot tell
// from an absent flag.
std::optional<int32_t> Flag(const char* name) {
  PltRegKey* k = PLT_RegFindKey(&FakeRegistry(), kKey);
  if (!k) return std::nullopt;
  for (const PltRegValue& v : k->values)
    if (PLT_RegNameEqual(v.name, name) && v.data.size() == 4)
      return (int32_t)(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | (uint32_t)v.data[3] << 24);
  return std::nullopt;
}

// The game window without its set-up, on a desktop of the given depth.
void MakeWindowOn(int width, int height, int depth) {
  // The desktop and the registry path are in place before the window exists. SYS_SetupDisplay is
  // left to the caller, so a test can still store flags and queue dialog answers before the first
  // set-up runs.
  FakeSetDesktop(width, height, depth);
  CFG_SetRegistryPath(SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config"));
  SYS_SetClassName(SJ("せつりん"), nullptr);
  // ASSERT leaves just this helper when it fails; the calling test carries on with its next line.
  ASSERT_NE(SYS_RegisterWindowClass(), 0);
  ASSERT_EQ(SYS_CreateMainWindow(SJ("雪森 -ゆきもり-"), 0, 0, 640, 480), 1);
  SYS_SetOwnerWindow(g_MainWindow);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the query fails
// the caller gets a zeroed record, so its comparisons of depth and size fail as well.
PltBitmapInfo BackBufferInfo() {
  PltBitmapInfo bi = {};
  EXPECT_EQ(PLT_GetBitmapInfo(g_BackBuffers.bitmap, &bi), 1);
  return bi;
}

// ---- the first set-up on each desktop depth ----------------------------------

struct DepthCase {
  // Depth of the desktop. The working depth is 24 in all rows.
  int depth;
  int presetHigh, presetLow;  // "high_check", "256_check" before start (-1: absent)
  // Queued for rows without a dialog too, where nothing takes it up.
  FakeDialogAnswer answer;
  int dialog;                 // 0: none
  int wantHigh, wantLow;      // stored afterwards (-1: absent)
};

// Row {16, -1, -1, OkChecked, 104, -1, 1} reads: no flag stored, dialog 104 appears, the ticked
// box stores 1 under "256_check". With that 1 already stored the dialog stays away, while a stored
// 0 still shows it. A flag belonging to the other depth is neither consulted nor changed.
const DepthCase kDepths[] = {
    // 8 bits: dialog 106 under "high_check", which has no box to tick.
    {8, -1, -1, FakeDialogAnswer::Ok, 106, 0, -1},
    {8, -1, -1, FakeDialogAnswer::OkChecked, 106, 0, -1},
    {8, 0, -1, FakeDialogAnswer::Close, 106, 0, -1},
    {8, 1, -1, FakeDialogAnswer::Ok, 0, 1, -1},
    {8, -1, 1, FakeDialogAnswer::Ok, 106, 0, 1},  // the other flag does not help
    // 16 bits: dialog 104 under "256_check", with its box.
    {16, -1, -1, FakeDialogAnswer::Ok, 104, -1, 0},
    {16, -1, -1, FakeDialogAnswer::OkChecked, 104, -1, 1},
    {16, -1, 0, FakeDialogAnswer::Close, 104, -1, 0},
    {16, -1, 1, FakeDialogAnswer::Ok, 0, -1, 1},
    {16, 1, -1, FakeDialogAnswer::OkChecked, 104, 1, 1},
    // 24 and 32 bits: nothing is shown, read or written.
    {24, -1, -1, FakeDialogAnswer::Ok, 0, -1, -1},
    {32, -1, -1, FakeDialogAnswer::Ok, 0, -1, -1},
};

// Each row folds its checks into one bool and turns it into the exit code, because a failed EXPECT
// inside the child process would not reach the parent. A new check has to go into ok to count.
TEST(DisplaySetup, DesktopDepthTableAtTheFirstSetup) {
  for (const DepthCase& c : kDepths) {
    // Set in the parent, around the child, so a bad exit code is reported together with the row
    // that caused it.
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << " high " << c.presetHigh << " low " << c.presetLow
                                    << " answer " << (int)c.answer);
    // Each row in a fresh process: the set-up's globals start clean.
    EXPECT_EXIT(
        {
          SysTempDir dir;
          if (c.presetHigh >= 0) PutFlag("high_check", (uint32_t)c.presetHigh);
          if (c.presetLow >= 0) PutFlag("256_check", (uint32_t)c.presetLow);
          MakeWindowOn(1024, 768, c.depth);
          FakePushDialogAnswer(c.answer);
          bool ok = SYS_SetupDisplay(24) == 1;
          size_t shown = FakeDialogs().size();
          ok = ok && shown == (c.dialog ? 1u : 0u);
          if (c.dialog && shown) ok = ok && FakeDialogs()[0].id == c.dialog && FakeDialogs()[0].caption == "警告" &&
                                      FakeDialogs()[0].hasCheckBox == (c.dialog == 104);
          ok = ok && Flag("high_check").value_or(-1) == c.wantHigh && Flag("256_check").value_or(-1) == c.wantLow;
          ok = ok && g_FirstDisplaySetup == 0 && g_DesktopDepth == c.depth && g_SurfaceDepth == c.depth &&
               g_WorkDepth == 24;
          // A second set-up warns no more.
          SYS_SetupDisplay(24);
          ok = ok && FakeDialogs().size() == shown;
          exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// Expects the first set-up still to come and the dialog and placement records to be empty. Text
// 104 is read from the dialog shown on a 16-bit desktop; 106 is read from its resource, since one
// process warns at its first set-up and not again.
TEST(DisplaySetup, TheWarningTextsAreTheDialogResources) {
  SysTempDir dir;
  MakeWindowOn(1024, 768, 16);
  SYS_SetupDisplay(24);
  ASSERT_EQ(FakeDialogs().size(), 1u);
  EXPECT_EQ(FakeDialogs()[0].text,
            "現在WINDOWSは、HighColorモード(16BIT)で動作しています。\nHighColorモードでは、画質と速度が低下するため、\n"
            "FullColorモード(24,32BIT)での動作を推奨します。");
  // Asking with null must answer null.
  EXPECT_EQ(PLT_DialogTemplateOf(nullptr), nullptr);
  const PltDialogTemplate* d106 = SYS_DialogResource(106);
  ASSERT_NE(d106, nullptr);
  // Resource texts are held in code page 932 and need converting before they can be compared with
  // these UTF-8 literals. The text in the fake's dialog record above is compared as it stands.
  EXPECT_EQ(PLT_Utf8FromCp932(d106->text),
            "現在WINDOWSは、256色モードで動作しています。\n256色モードでは、正常に描画されません。\n"
            "HighColorモード以上(16,24,32BIT)に変更して下さい。");
  // Id 0 means the dialog has no check box, which is why ticking changes nothing in the 8-bit rows
  // of the depth table.
  EXPECT_EQ(d106->checkBoxId, 0);
  EXPECT_EQ(PLT_Utf8FromCp932(SYS_DialogResource(104)->checkBoxText), "以後このメッセージを表示しない");
  // The warning dialog is centred on the screen.
  ASSERT_FALSE(FakePlacements().empty());
  // The warning comes up during the set-up and is the first window to be placed, so the front
  // record is the dialog's and not the game window's.
  const FakePlacement& p = FakePlacements().front();
  EXPECT_NE(p.window, g_MainWindow);
  // Gives 332.
  EXPECT_EQ(p.x, (1024 - 360) / 2);
  // 19 comes off the screen height before halving, as it does when the game window is centred: 768
  // - 19 - 120 = 629, and integer division makes that 314.
  EXPECT_EQ(p.y, (768 - 19 - 120) / 2);
  EXPECT_EQ(p.flags, PLT_SWP_NOSIZE | PLT_SWP_NOZORDER | PLT_SWP_NOOWNERZORDER);
}

// The answer is queued before the box opens, because a modal dialog call returns only after the
// dialog has ended. OK and Close both end it with 1, so a caller cannot tell them apart by the
// result.
TEST(DisplaySetup, AboutBoxEndsOnOkAndOnClose) {
  SysTempDir dir;
  MakeWindowOn(1024, 768, 32);
  FakePushDialogAnswer(FakeDialogAnswer::Ok);
  EXPECT_EQ(PLT_DialogBoxParam(SYS_DialogResource(105), g_MainWindow, SYS_AboutDlgProc, 0), 1);
  FakePushDialogAnswer(FakeDialogAnswer::Close);
  EXPECT_EQ(PLT_DialogBoxParam(SYS_DialogResource(105), g_MainWindow, SYS_AboutDlgProc, 0), 1);
  EXPECT_EQ(FakeDialogs().size(), 2u);
}

// The section's bits and g_BackBuffers.f.pixels are the same address, so composing a frame writes
// straight into the bitmap with no copy between. The index picture, palette and colour cube must
// then stay null, as they belong to 8-bit output.
TEST(DisplaySetup, OnTrueColourDesktopsFramesGoStraightIntoA24BitSection) {
  // One child process per depth, so that no back buffer or first-set-up state carries over from
  // the depth before.
  for (int depth : {16, 24, 32}) {
    EXPECT_EXIT(
        {
          SysTempDir dir;
          MakeWindowOn(1280, 1024, depth);
          SYS_SetupDisplay(24);
          PltBitmapInfo bi = BackBufferInfo();
          bool ok = bi.bitsPerPixel == 24 && bi.width == 640 && bi.height == 480 &&
                    bi.bits == g_BackBuffers.f.pixels && g_BackBuffers.f.width == 640 &&
                    g_BackBuffers.f.height == 480 && g_BackBuffers.b.indices == nullptr && g_Palette == nullptr &&
                    g_PalCube == nullptr;
          SYS_ReleaseBackBuffer();
          exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << depth;
  }
}

// The desktop has 32 bits, so no depth warning mixes in and the refusal comes from the working
// depth 15 alone. The call returns 0, shows one message box and leaves no bitmap behind.
TEST(DisplaySetup, OtherWorkingDepthsAreRefusedWithTheirBox) {
  SysTempDir dir;
  MakeWindowOn(1280, 1024, 32);
  EXPECT_EQ(SYS_SetupDisplay(15), 0);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].text, "画面モードが異常です");
  EXPECT_EQ(g_BackBuffers.bitmap, nullptr);
}

// ---- the 8-bit desktop ---------------------------------------------------------

void WriteAct() {
  // The path is relative, so a SysTempDir must be alive when this runs. The tests write the
  // palette file before they set up the display, which needs it to build the 8-bit tables.
  mkdir("grp", 0755);
  FILE* f = fopen("grp/236.act", "wb");
  ASSERT_NE(f, nullptr);
  // 256 entries of three bytes make 768 bytes. Entries 0 to 215 are the cube; 216 to 255 are greys
  // in steps of 6, from 0 up to 234, so white exists only in the cube, at 215.
  for (int i = 0; i < 256; ++i) {
    // A 6 x 6 x 6 colour cube and a grey ramp.
    uint8_t rgb[3];
    // Red changes slowest and blue fastest. Entry 180 gives 180 / 36 = 5, 180 / 6 % 6 = 0 and 180
    // % 6 = 0, which is (255, 0, 0), the pure red the frame test looks for.
    if (i < 216) rgb[0] = (uint8_t)(i / 36 * 51), rgb[1] = (uint8_t)(i / 6 % 6 * 51), rgb[2] = (uint8_t)(i % 6 * 51);
    else rgb[0] = rgb[1] = rgb[2] = (uint8_t)((i - 216) * 6);
    fwrite(rgb, 1, 3, f);
  }
  // Closing writes out the buffered bytes; the set-up that follows has to find the whole file on
  // disk.
  fclose(f);
}

// Follows one frame along its whole path: composed at 24 bits in memory, turned into palette
// indices in the section by SYS_PresentFrame, then painted through the selected palette into the
// fake's frame record.
TEST(DisplaySetup, EightBitDesktopFrameReachesTheScreenThroughThePalette) {
  SysTempDir dir;
  WriteAct();
  MakeWindowOn(1024, 768, 8);
  ASSERT_EQ(SYS_SetupDisplay(24), 1);
  // An 8-bit section carrying the game palette, fed from a memory picture.
  PltBitmapInfo bi = BackBufferInfo();
  // Stops here on failure, because the index checks below read the section as one byte per pixel.
  ASSERT_EQ(bi.bitsPerPixel, 8);
  EXPECT_EQ(bi.bits, g_BackBuffers.b.indices);
  ASSERT_NE(g_BackBuffers.f.pixels, nullptr);
  // Two separate buffers: frames are composed in f.pixels and have to be converted before the
  // section shows them.
  EXPECT_NE(g_BackBuffers.f.pixels, bi.bits);
  EXPECT_EQ(g_BackBuffers.b.palette, g_PaletteBGRX);
  ASSERT_NE(g_PalCube, nullptr);
  uint32_t table[256];
  ASSERT_EQ(PLT_GetDIBColorTable(g_BackBuffers.bitmap, 0, 256, table), 256);
  // Compares all 1024 bytes, so the fourth byte of each entry has to agree along with the three
  // colours.
  EXPECT_EQ(0, memcmp(table, g_PaletteBGRX, sizeof table));
  // Entry 215 is cube position (5, 5, 5), each channel 5 * 51 = 255, with the top byte 0. It shows
  // that the colours came from the file written above.
  EXPECT_EQ(g_PaletteBGRX[215], 0xFFFFFFu);

  // A frame composed at 24 bits: left half pure red, right half a grey.
  uint8_t* p = g_BackBuffers.f.pixels;
  // p runs on from row to row without a gap. That works because a row takes 640 * 3 = 1920 bytes,
  // a multiple of 4, so the picture needs no padding at the row ends.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x, p += 3) {
      // Bytes lie in the order blue, green, red, so the 255 for red goes into p[2].
      if (x < 320) p[0] = 0, p[1] = 0, p[2] = 255;
      else p[0] = p[1] = p[2] = 100;
    }
  g_MainState = 1;
  // Counted beforehand, so that frames recorded earlier do not matter and the present has to add
  // exactly one.
  size_t frames = FakeFrames().size();
  SYS_PresentFrame();
  ASSERT_EQ(FakeFrames().size(), frames + 1);
  const FakeFrame& fr = FakeFrames().back();
  ASSERT_EQ(fr.width, 640);
  ASSERT_EQ(fr.height, 480);
  // Red is palette entry 180 (5, 0, 0); grey 100 is nearest to 102 (2, 2, 2) = entry 86.
  EXPECT_EQ(g_BackBuffers.b.indices[0], 180);
  // The cube is indexed with the top five bits of each channel: 100 >> 3 = 12 gives 12 * 1024 + 12
  // * 32 + 12 = 12684. The expected index is read from the cube itself, because the palette has
  // several close greys: 102 is both entry 86 and entry 233, and 96 is entry 232.
  EXPECT_EQ(g_BackBuffers.b.indices[639], g_PalCube[(100 >> 3) * 1024 + (100 >> 3) * 32 + (100 >> 3)]);
  const uint8_t* px = fr.bgr.data();
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 0);
  EXPECT_EQ(px[2], 255);
  // An entry holds blue in its low byte and red in bits 16 to 23. The last pixel of the first row
  // is therefore checked against the palette colour and not against the composed grey 100.
  uint32_t grey = g_PaletteBGRX[g_BackBuffers.b.indices[639]];
  EXPECT_EQ(px[639 * 3 + 0], grey & 255);
  EXPECT_EQ(px[639 * 3 + 2], grey >> 16 & 255);
  EXPECT_EQ(PLT_SelectedPalette(g_MainWindow), g_Palette) << "the repaint selects and realises the palette";
  // The section, whose b.palette points at the palette's table, is released first and the palette
  // after it. The other tests that finish on 8 bits keep this order.
  SYS_ReleaseBackBuffer();
  IMG_FreePalette();
}

// Nothing is released by hand between the set-ups: a repeated SYS_SetupDisplay has to notice the
// new depth and clear away what the old one needed.
TEST(DisplaySetup, LeavingAnEightBitDesktopFreesItsPictureAndTables) {
  SysTempDir dir;
  WriteAct();
  MakeWindowOn(1024, 768, 8);
  SYS_SetupDisplay(24);
  ASSERT_NE(g_PalCube, nullptr);
  // Changes the desktop under the living window, as a user switching the colour depth would.
  FakeSetDesktop(1024, 768, 32);
  SYS_SetupDisplay(24);
  EXPECT_EQ(g_PalCube, nullptr);
  EXPECT_EQ(g_Palette, nullptr);
  EXPECT_EQ(g_BackBuffers.b.indices, nullptr);
  EXPECT_EQ(BackBufferInfo().bitsPerPixel, 24);
  // f.pixels has changed its role from a separate memory picture to an address inside the section,
  // so it must not be freed as if it were still the former.
  EXPECT_EQ(BackBufferInfo().bits, g_BackBuffers.f.pixels);
  // And back to 8 bits: a fresh memory picture (the 24-bit record pointed
  // into the section and is not freed).
  FakeSetDesktop(1024, 768, 8);
  // The palette and cube were freed by the step to 32 bits and have to be built anew here.
  SYS_SetupDisplay(24);
  EXPECT_EQ(BackBufferInfo().bitsPerPixel, 8);
  EXPECT_NE(g_PalCube, nullptr);
  SYS_ReleaseBackBuffer();
  IMG_FreePalette();
}

// Pairs desktop depths with working depths and checks which buffer the game draws into. For {8,
// 16} that is h.pixels, away from the 8-bit section; for {32, 8} it is b.indices, which is the
// section itself.
TEST(DisplaySetup, OtherWorkingDepthsGetTheirSectionOrMemoryPicture) {
  struct Row {
    int desktop, work;
    // 8 as soon as either the desktop or the work has 8 bits, otherwise the working depth. The
    // palette and the cube exist in just those 8-bit rows.
    int sectionBits;
    bool palette;
  } rows[] = {{32, 32, 32, false}, {24, 16, 16, false}, {32, 8, 8, true},
              {8, 16, 8, true},    {8, 32, 8, true},    {8, 8, 8, true}};
  for (const Row& r : rows) {
    EXPECT_EXIT(
        {
          SysTempDir dir;
          WriteAct();
          MakeWindowOn(1024, 768, r.desktop);
          bool ok = SYS_SetupDisplay(r.work) == 1 && g_WorkDepth == r.work;
          PltBitmapInfo bi = BackBufferInfo();
          ok = ok && bi.bitsPerPixel == r.sectionBits && (g_Palette != nullptr) == r.palette &&
               (g_PalCube != nullptr) == r.palette;
          const void* work = r.work == 8 ? (const void*)g_BackBuffers.b.indices
                             : r.work == 16 ? (const void*)g_BackBuffers.h.pixels
                             : r.work == 24 ? (const void*)g_BackBuffers.f.pixels
                                            : (const void*)g_BackBuffers.t.pixels;
          // The working picture is the section itself unless the desktop
          // has 8 bits and the work does not.
          bool inMemory = r.desktop == 8 && r.work != 8;
          ok = ok && work != nullptr && (work == (const void*)bi.bits) == !inMemory;
          // A frame is composed and presented at that depth.
          g_MainState = 1;
          size_t frames = FakeFrames().size();
          SYS_PresentFrame();
          ok = ok && FakeFrames().size() == frames + 1 && FakeBoxes().empty();
          SYS_ReleaseBackBuffer();
          IMG_FreePalette();
          exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << r.desktop << " " << r.work;
  }
}

// ---- full screen and back ------------------------------------------------------------

// Frame at (-3, -41): dialog frame 3; caption 18 + 1; menu 18 + 1.
constexpr int kFullX = -3, kFullY = -41;

// The desktop already has the wanted size, so the call reports 0 without asking for a mode change,
// yet the window still has to be moved and raised as for full screen.
TEST(DisplayMode, DesktopAlreadyAt640ChangesNothingButPlacesTheWindow) {
  SysTempDir dir;
  MakeWindowOn(640, 480, 32);
  EXPECT_EQ(SYS_SetDisplayMode(640, 480), 0);
  EXPECT_TRUE(FakeDisplayChanges().empty());
  ASSERT_GE(FakePlacements().size(), 1u);
  const FakePlacement& p = FakePlacements()[0];
  EXPECT_EQ(p.window, g_MainWindow);
  EXPECT_EQ(p.insertAfter, PLT_HWND_TOPMOST);
  // The frame and bars are pushed off the screen so that the picture itself starts at 0, 0: 3 to
  // the left, and 3 + 19 + 19 = 41 above the top.
  EXPECT_EQ(p.x, kFullX);
  EXPECT_EQ(p.y, kFullY);
  // PLT_SWP_NOZORDER must be absent, since with it the system ignores insertAfter and the window
  // would not become topmost.
  EXPECT_EQ(p.flags, PLT_SWP_NOSIZE);
  EXPECT_TRUE(PLT_IsTopmost(g_MainWindow));
  EXPECT_TRUE(SysLogHas("SetWindowPos -3 : -41\n"));
  EXPECT_TRUE(FakeBoxes().empty());
}

struct ModeCase {
  // What the fake driver offers. Whether a 24-bit mode is among them decides the depth of the
  // first try.
  std::vector<PltDisplayMode> modes;
  std::vector<int> answers;  // of the tries, in order
  // Number of mode changes asked for; equal to the number of answers, so no queued answer is left
  // over.
  size_t tries;
  // 24 when the list has a 24-bit mode, otherwise 32.
  int firstDepth;
  // The code of the last try. A failed first try leaves no trace in it: answers -1, -2 give -2 and
  // the text for -2.
  int result;
  const char* box;  // null: no box
};

// The first try names a depth; if it fails, a second asks for the size alone and leaves the depth
// to the driver. Only the outcome of the last try is returned and shown, with 0 showing no box.
// g_ScreenMode stays as the caller set it, even after a failure.
TEST(DisplayMode, TriesTheirDepthsAndReportsEachResult) {
  const std::vector<PltDisplayMode> with24 = {{800, 600, 16}, {640, 480, 24}, {1920, 1080, 32}};
  const std::vector<PltDisplayMode> without24 = {{640, 480, 16}, {640, 480, 32}, {1920, 1080, 32}};
  const ModeCase cases[] = {
      {with24, {0}, 1, 24, 0, nullptr},
      {without24, {0}, 1, 32, 0, nullptr},
      {with24, {-2, 0}, 2, 24, 0, nullptr},
      {with24, {-2, 1}, 2, 24, 1, "画面モード変更時、再起動必要"},
      {with24, {-2, -4}, 2, 24, -4, "画面モード変更失敗(フラグミス)"},
      {with24, {-2, -3}, 2, 24, -3, "画面モード変更失敗(よーわからん、NT用？)"},
      {without24, {-1, -2}, 2, 32, -2, "画面モード変更失敗(そのモードは存在しません)"},
      {with24, {-2, -1}, 2, 24, -1, "画面モード変更失敗(ドライバがそのモード変更をサーポートしていません)"},
      {with24, {-2, -5}, 2, 24, -5, "画面モード変更失敗(原因不明・・・・)"},
  };
  for (const ModeCase& c : cases) {
    // The second answer is read only when there is one, as some rows hold a single try.
    SCOPED_TRACE(testing::Message() << "answers " << c.answers[0] << (c.answers.size() > 1 ? "," : "")
                                    << (c.answers.size() > 1 ? c.answers[1] : 0));
    EXPECT_EXIT(
        {
          SysTempDir dir;
          MakeWindowOn(1920, 1080, 32);
          FakeSetDisplayModes(c.modes);
          for (int a : c.answers) FakePushDisplayChangeResult(a);
          g_ScreenMode = 1;
          int r = SYS_SetDisplayMode(640, 480);
          const auto& ch = FakeDisplayChanges();
          bool ok = r == c.result && ch.size() == c.tries && g_ScreenMode == 1;
          ok = ok && !ch[0].restore && ch[0].flags == PLT_CDS_FULLSCREEN && ch[0].mode.size == 148 &&
               ch[0].mode.fields == (PLT_DM_BITSPERPEL | PLT_DM_PELSWIDTH | PLT_DM_PELSHEIGHT) &&
               ch[0].mode.pelsWidth == 640 && ch[0].mode.pelsHeight == 480 &&
               (int)ch[0].mode.bitsPerPel == c.firstDepth;
          if (c.tries == 2)
            ok = ok && ch[1].mode.fields == (PLT_DM_PELSWIDTH | PLT_DM_PELSHEIGHT) && ch[1].mode.bitsPerPel == 0 &&
                 ch[1].mode.pelsWidth == 640 && ch[1].flags == PLT_CDS_FULLSCREEN;
          ok = ok && FakeBoxes().size() == (c.box ? 1u : 0u);
          if (c.box && !FakeBoxes().empty()) ok = ok && FakeBoxes()[0].text == c.box;
          // Placed for full screen in every case.
          ok = ok && !FakePlacements().empty() && FakePlacements()[0].x == kFullX &&
               FakePlacements()[0].y == kFullY && PLT_IsTopmost(g_MainWindow);
          exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// One switch places the window twice, first for the new mode and then again when the menu bar is
// hidden. Both placements use the same position, so the second must not shift the window.
TEST(DisplayMode, PlacementLogsAndThenHidesTheMenuBar) {
  SysTempDir dir;
  MakeWindowOn(1920, 1080, 32);
  SYS_SetDisplayMode(640, 480);
  ASSERT_EQ(FakePlacements().size(), 2u);
  EXPECT_EQ(FakePlacements()[1].x, kFullX);
  EXPECT_EQ(FakePlacements()[1].y, kFullY);
  int logged = 0;
  // Each comparison adds 0 or 1, which counts the matching lines.
  for (const std::string& l : FakeLogLines()) logged += l == "SetWindowPos -3 : -41\n";
  EXPECT_EQ(logged, 2) << "the switch and the hidden menu bar each log the position";
  int x, y;
  PLT_GetWindowPos(g_MainWindow, &x, &y);
  EXPECT_EQ(x, kFullX);
  EXPECT_EQ(y, kFullY);
}

TEST(DisplayMode, DebugModeKeepsTheZOrder) {
  SysTempDir dir;
  MakeWindowOn(1920, 1080, 32);
  // Set after the window is made and before the switch, so it governs the placements checked here.
  // It is a global and is put back to 0 at the end for whatever runs next in this process.
  g_Debug = 1;
  SYS_SetDisplayMode(640, 480);
  for (const FakePlacement& p : FakePlacements()) {
    EXPECT_NE(p.insertAfter, PLT_HWND_TOPMOST);
    // With PLT_SWP_NOZORDER the position still changes but the stacking order does not, so other
    // windows can stay in front of the full-screen game.
    EXPECT_EQ(p.flags, PLT_SWP_NOSIZE | PLT_SWP_NOZORDER);
    EXPECT_EQ(p.x, kFullX);
  }
  EXPECT_FALSE(PLT_IsTopmost(g_MainWindow));
  g_Debug = 0;
}

TEST(DisplayMode, RestoreGoesBackTo00NotTopmost) {
  SysTempDir dir;
  MakeWindowOn(1920, 1080, 32);
  SYS_SetDisplayMode(640, 480);
  ASSERT_TRUE(PLT_IsTopmost(g_MainWindow));
  // The switch to full screen has added placements of its own. Restoring must add exactly one
  // more, with no second one for the menu bar.
  size_t placed = FakePlacements().size();
  EXPECT_EQ(SYS_SetDisplayMode(-1, -1), 0);
  ASSERT_EQ(FakeDisplayChanges().size(), 2u);
  EXPECT_TRUE(FakeDisplayChanges()[1].restore);
  EXPECT_EQ(FakeDisplayChanges()[1].flags, PLT_CDS_FULLSCREEN);
  ASSERT_EQ(FakePlacements().size(), placed + 1);
  const FakePlacement& p = FakePlacements().back();
  // Topmost is a lasting state of the window; it has to be taken back explicitly or the window
  // would stay above all others on the desktop.
  EXPECT_EQ(p.insertAfter, PLT_HWND_NOTOPMOST);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.flags, PLT_SWP_NOSIZE);
  EXPECT_FALSE(PLT_IsTopmost(g_MainWindow));
  // A failed restore still places the window and shows its text.
  FakePushDisplayChangeResult(1);
  // The height is 0 this time: a negative width is enough to ask for the restore.
  EXPECT_EQ(SYS_SetDisplayMode(-1, 0), 1);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].text, "画面モード変更時、再起動必要");
}

// The 24-bit mode stands last and has another size than 640 x 480, so the probe must look through
// the whole list and go by depth alone. An empty list gives 0.
TEST(DisplayMode, TwentyFourBitProbeListsEveryMode) {
  SysTempDir dir;
  MakeWindowOn(1920, 1080, 32);
  FakeSetDisplayModes({{640, 480, 32}, {800, 600, 32}, {1024, 768, 24}});
  EXPECT_EQ(SYS_Has24BitMode(), 1);
  FakeSetDisplayModes({{640, 480, 32}, {800, 600, 16}});
  EXPECT_EQ(SYS_Has24BitMode(), 0);
  FakeSetDisplayModes({});
  EXPECT_EQ(SYS_Has24BitMode(), 0);
}

// Full screen without the bar lies at -41. Showing the bar, 19 high, moves the window to -41 + 19
// = -22 so that the bar comes into view; hiding it goes back to -41.
TEST(DisplayMode, MenuBarInViewMovesTheWindowDownByOneBar) {
  SysTempDir dir;
  MakeWindowOn(1920, 1080, 32);
  SYS_ShowMenuBar(1);
  ASSERT_EQ(FakePlacements().size(), 1u);
  EXPECT_EQ(FakePlacements()[0].x, -3);
  EXPECT_EQ(FakePlacements()[0].y, -22);
  EXPECT_EQ(FakePlacements()[0].insertAfter, PLT_HWND_TOPMOST);
  EXPECT_TRUE(SysLogHas("SetWindowPos -3 : -22\n"));
  SYS_ShowMenuBar(0);
  EXPECT_EQ(FakePlacements()[1].y, -41);
}

TEST(DisplayMode, PlaceWindowCentresOnlyForNegativeCoordinates) {
  SysTempDir dir;
  MakeWindowOn(1920, 1080, 32);
  // One negative coordinate is enough to centre both: the 5 is dropped. The results are 640 and
  // (1080 - 19 - 480) / 2 = 290, rounded down from 290.5.
  SYS_PlaceWindow(g_MainWindow, -1, 5);
  ASSERT_EQ(FakePlacements().size(), 1u);
  EXPECT_EQ(FakePlacements()[0].x, (1920 - 640) / 2);
  EXPECT_EQ(FakePlacements()[0].y, (1080 - 19 - 480) / 2);
  EXPECT_EQ(FakePlacements()[0].flags, PLT_SWP_NOSIZE | PLT_SWP_NOZORDER | PLT_SWP_NOOWNERZORDER);
  // Neither coordinate is negative, so the position is taken as given.
  SYS_CenterDialog(g_MainWindow, 10, 20);
  EXPECT_EQ(FakePlacements()[1].x, 10);
  EXPECT_EQ(FakePlacements()[1].y, 20);
}

}  // namespace
