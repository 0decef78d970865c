// The window procedure on the fake back end: the close button and Escape
// through the quit question (and at once in debug mode), the pinned
// tracking size with its log lines, the full-screen bar under the cursor,
// the wheel, activation, and display changes (full screen at 640 pixels,
// depth warnings, the back buffer made again without leak or double free).
#include <optional>
#include <string>
#include <vector>
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_menu.h"
#include "game/shell/sys_wndproc.h"
#include "platform/fake/fake_display.h"
#include "platform/fake/fake_registry.h"
#include "platform/plt_box.h"
#include "platform/plt_input.h"
#include "platform/plt_place.h"
#include "sys_harness.h"

namespace {

// Must name the same key as the path given to CFG_SetRegistryPath, or the flags set here would not
// be the ones the game reads.
const char* kKey = "SoftWare\\Fenn\\雪森 -ゆきもり-\\config";

// Stores the flag as four bytes, lowest first, the layout that Flag() puts together again.
void PutFlag(const char* name, uint32_t v) {
  uint8_t b[4] = {(uint8_t)v, (uint8_t)(v >> 8), (uint8_t)(v >> 16), (uint8_t)(v >> 24)};
  PLT_RegStoreSet(&FakeRegistry(), kKey, name, PLT_REG_DWORD, b, 4);
}

// Gives nullopt when the key or the value is absent or the value is not four bytes long, so a
// comparison with 0 passes only for a stored 0.
std::optional<int32_t> Flag(const char* name) {
  PltRegKey* k = PLT_RegFindKey(&FakeRegistry(), kKey);
  if (!k) return std::nullopt;
  for (const PltRegValue& v : k->values)
    if (PLT_RegNameEqual(v.name, name) && v.data.size() == 4)
      return (int32_t)(v.data[0] | v.data[1] << 8 | v.data[2] << 16 | (uint32_t)v.data[3] << 24);
  return std::nullopt;
}

// The desktop and the registry path are in place before the window is made, because making it
// already depends on both.
void Window(int width = 1920, int height = 1080, int depth = 32) {
  FakeSetDesktop(width, height, depth);
  CFG_SetRegistryPath(SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config"));
  SysMakeWindow();
  SYS_SyncMenuChecks();
}

// The window procedure has run by the time this returns, so the tests can check the globals right
// after it.
PltLResult Send(uint32_t message, PltWParam wParam = 0, PltLParam lParam = 0) {
  return PLT_SendMessage(g_MainWindow, message, wParam, lParam);
}

// ---- closing and quitting ------------------------------------------------------

struct CloseCase {
  const char* name;
  uint32_t message;
  PltWParam wParam;
  bool debug;
  int answer;  // box answer, 0 for none pushed
  bool boxShown;
  bool quits;
};

TEST(WindowClose, QuitQuestionTable) {
  // Escape quits only in debug mode, and then without a box; outside it the key does nothing. The
  // close message asks first unless debug mode is on, and the quit command asks too.
  const CloseCase cases[] = {
      {"close, yes", PLT_WM_CLOSE, 0, false, PLT_IDYES, true, true},
      {"close, no", PLT_WM_CLOSE, 0, false, PLT_IDNO, true, false},
      {"close, debug", PLT_WM_CLOSE, 0, true, 0, false, true},
      {"escape", PLT_WM_KEYDOWN, PLT_VK_ESCAPE, false, 0, false, false},
      {"escape, debug", PLT_WM_KEYDOWN, PLT_VK_ESCAPE, true, 0, false, true},
      {"other key, debug", PLT_WM_KEYDOWN, PLT_VK_RETURN, true, 0, false, false},
      {"quit command, yes", PLT_WM_COMMAND, 40006, false, PLT_IDYES, true, true},
  };
  SysTempDir dir;
  Window();
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One window serves all the rows, so a Yes from an earlier row must not count for this one.
    g_QuitRequested = 0;
    g_Debug = c.debug ? 1 : 0;
    // Pushed only for the rows that expect a box, so that no answer is left over for a later one.
    if (c.answer) FakePushBoxAnswer(c.answer);
    size_t boxes = FakeBoxes().size();
    EXPECT_EQ(Send(c.message, c.wParam), 0);
    // Stops here on a wrong count, as back() below needs the new box to be there.
    ASSERT_EQ(FakeBoxes().size() - boxes, c.boxShown ? 1u : 0u);
    if (c.boxShown) {
      const FakeBox& box = FakeBoxes().back();
      EXPECT_EQ(box.caption, "終了");
      EXPECT_EQ(box.text, "雪森 -ゆきもり- を、終了してもよろしいですか？");
      EXPECT_EQ(box.type, (unsigned)(PLT_MB_YESNO | PLT_MB_SYSTEMMODAL | PLT_MB_SETFOREGROUND));
      EXPECT_EQ(box.owner, g_MainWindow);
    }
    EXPECT_EQ(SYS_IsQuitRequested(), c.quits ? 1 : 0);
    EXPECT_FALSE(FakeQuitPosted()) << "the window is never closed by default handling";
  }
}

TEST(WindowClose, DecliningKeepsTheGameRunningUntilAYes) {
  SysTempDir dir;
  // The script runs on the fake clock: the loop starts at 1000, No comes at 1500, Yes at 2500. As
  // waiting moves that clock, the seconds between pass without real delay.
  FakeSetTime(1000);
  FakeSetWaitAdvancesClock(true);
  // The answers are pushed with each close: start-up shows boxes of its
  // own (missing fonts) before.
  FakeAt(1500, [] {
    FakePushBoxAnswer(PLT_IDNO);
    PLT_PostMessage(g_MainWindow, PLT_WM_CLOSE, 0, 0);
  });
  // Stays -1 when the second close is never reached, which then fails the frame check below.
  int framesAtSecond = -1;
  FakeAt(2500, [&] {
    framesAtSecond = g_FrameCount;
    FakePushBoxAnswer(PLT_IDYES);
    PLT_PostMessage(g_MainWindow, PLT_WM_CLOSE, 0, 0);
  });
  // If the Yes is not obeyed, this ends the loop, so the test fails instead of hanging.
  FakeAt(9000, [] { ADD_FAILURE() << "still running"; SYS_RequestQuit(); });
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  EXPECT_GT(framesAtSecond, 30) << "steps ran on after the first No";
  EXPECT_EQ(SysCountMessages(PLT_WM_CLOSE), 2);
  EXPECT_EQ(SysCountMessages(PLT_WM_DESTROY), 1);
  int questions = 0;
  // Counted by caption, because the boxes shown at start-up are in the same list.
  for (const FakeBox& b : FakeBoxes()) questions += b.caption == "終了";
  EXPECT_EQ(questions, 2);
}

// ---- window size -----------------------------------------------------------------

TEST(WindowSize, MinMaxInfoPinsTheCreationSizeAndLogsWhatItGot) {
  SysTempDir dir;
  Window();
  // Eight different numbers, so each logged line can be traced to its field.
  PltMinMaxInfo info = {};
  info.maxPosition = {1, 2};
  info.maxSize = {3, 4};
  info.maxTrackSize = {5, 6};
  info.minTrackSize = {7, 8};
  // Making the window has already logged these lines once; only those from here on are compared.
  size_t lines = FakeLogLines().size();
  EXPECT_EQ(Send(PLT_WM_GETMINMAXINFO, 0, (PltLParam)&info), 0);
  std::vector<std::string> got(FakeLogLines().begin() + (long)lines, FakeLogLines().end());
  // The log shows the track sizes as they came in, 5 : 6 and 7 : 8, although the same call
  // replaces them with the pinned size.
  EXPECT_EQ(got, (std::vector<std::string>{"MINMAXINFO \n", "1 : 2\n", "3 : 4\n", "5 : 6\n", "7 : 8\n"}));
  // 640 + 2 x 3 wide; 480 + menu 18 + 2 x frame 3 + 2 x border 1 + caption 18 high.
  const int w = 640 + 2 * PLT_GetSystemMetrics(PLT_SM_CXDLGFRAME);
  const int h = 480 + PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + 2 * PLT_GetSystemMetrics(PLT_SM_CYDLGFRAME) +
                2 * PLT_GetSystemMetrics(PLT_SM_CYBORDER) + PLT_GetSystemMetrics(PLT_SM_CYSIZE);
  // The plain numbers catch a change in the fake metrics, which the formulas above would follow
  // unnoticed.
  EXPECT_EQ(w, 646);
  EXPECT_EQ(h, 524);
  // Equal minimum and maximum track sizes keep the user from resizing the window.
  EXPECT_EQ(info.minTrackSize.x, w);
  EXPECT_EQ(info.minTrackSize.y, h);
  EXPECT_EQ(info.maxTrackSize.x, w);
  EXPECT_EQ(info.maxTrackSize.y, h);
  EXPECT_EQ(info.maxSize.x, 3) << "other fields stay";
  // The creation of the window went through it too.
  EXPECT_TRUE(SysLogHas("MINMAXINFO \n"));
}

TEST(WindowSize, BarHeightAgreesWithTheMetricsAndThe19Rows) {
  SysTempDir dir;
  Window();
  EXPECT_EQ(PLT_MenuBarHeight(g_MainWindow),
            PLT_GetSystemMetrics(PLT_SM_CYMENUSIZE) + PLT_GetSystemMetrics(PLT_SM_CYBORDER));
  EXPECT_EQ(PLT_MenuBarHeight(g_MainWindow), 19);
  // Of the 524 rows outside, 44 are not client area: 6 for the frame, 19 for the bar and 19 for
  // the caption with its border.
  int cw = 0, ch = 0;
  PLT_GetClientSize(g_MainWindow, &cw, &ch);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
}

// ---- the full-screen bar -----------------------------------------------------------

struct MoveCase {
  int x, y;
  int shownAfter;
  int placedY;  // 0: no placement
};

TEST(FullScreenBar, ComesInTheTop19RowsAndGoesAtTheNextClientMove) {
  SysTempDir dir;
  Window();
  // Hidden is -41: caption, borders, menu and frame lie above the screen and client row 0 is its
  // top row. Shown is -22, which brings just the 19 rows of the bar into view.
  const int hidden = -(18 + 2 + 18 + 3), shown = hidden + 19;
  Send(PLT_WM_COMMAND, 40004);
  ASSERT_EQ(g_ScreenMode, 1);
  ASSERT_EQ(g_MenuBarShown, 0);
  // The rows run in order on one window, each starting from the state the last one left. A point
  // shows the bar only with x from 0 to 639 and y from 0 to 18. Once it is shown, the next client
  // move hides it wherever it is, even at (100, 0) or off the screen at (-3, -3).
  const MoveCase moves[] = {
      {100, 19, 0, 0},    {100, 18, 1, shown}, {100, 0, 0, hidden}, {0, 0, 1, shown},   {300, 300, 0, hidden},
      {639, 5, 1, shown}, {639, 5, 0, hidden}, {640, 5, 0, 0},      {-1, 5, 0, 0},      {100, -1, 0, 0},
      {5, 10, 1, shown},  {-3, -3, 0, hidden}, {700, 800, 0, 0},
  };
  for (const MoveCase& m : moves) {
    SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
    // Placements are counted as well as the flag, since a move that changes nothing must not place
    // the window again.
    size_t placements = FakePlacements().size();
    Send(PLT_WM_MOUSEMOVE, 0, PLT_MakeLParam(m.x, m.y));
    EXPECT_EQ(g_MenuBarShown, m.shownAfter);
    if (m.placedY == 0) {
      EXPECT_EQ(FakePlacements().size(), placements);
    } else {
      ASSERT_EQ(FakePlacements().size(), placements + 1);
      EXPECT_EQ(FakePlacements().back().y, m.placedY);
      // The left frame, 3 pixels wide, lies off the screen, so client column 0 is the screen's
      // first.
      EXPECT_EQ(FakePlacements().back().x, -3);
      EXPECT_EQ(FakePlacements().back().insertAfter, PLT_HWND_TOPMOST);
    }
  }
}

TEST(FullScreenBar, NothingInAWindow) {
  SysTempDir dir;
  Window();
  ASSERT_EQ(g_ScreenMode, 0);
  size_t placements = FakePlacements().size();
  // Row 5 would bring in the bar in full screen.
  Send(PLT_WM_MOUSEMOVE, 0, PLT_MakeLParam(100, 5));
  EXPECT_EQ(g_MenuBarShown, 0);
  EXPECT_EQ(FakePlacements().size(), placements);
}

// ---- wheel and activation ---------------------------------------------------------

TEST(WindowInput, WheelIsIgnoredInAutoMode) {
  SysTempDir dir;
  Window();
  g_Mouse.wheelAccum = 0;
  // The wheel distance is the signed high word. -360 is packed as 65176, so reading it unsigned
  // would give a sum of 65296 instead of 120 - 360 = -240.
  Send(PLT_WM_MOUSEWHEEL, (PltWParam)((uint32_t)(uint16_t)120 << 16));
  Send(PLT_WM_MOUSEWHEEL, (PltWParam)((uint32_t)(uint16_t)-360 << 16));
  EXPECT_EQ(g_Mouse.wheelAccum, -240);
  // In auto mode the third turn is dropped; otherwise the sum would become -120.
  CFG_SetAutoMode(1);
  Send(PLT_WM_MOUSEWHEEL, (PltWParam)((uint32_t)(uint16_t)120 << 16));
  EXPECT_EQ(g_Mouse.wheelAccum, -240);
}

TEST(WindowInput, ActivationKeepsTheLowWord) {
  SysTempDir dir;
  Window();
  // The high word of the last value is not part of the activation code: the result must be 1 and
  // not 0x10001. The code itself is kept, so a click gives 2.
  const PltWParam values[] = {PLT_WA_CLICKACTIVE, PLT_WA_INACTIVE, PLT_WA_ACTIVE | 0x10000};
  const int want[] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    Send(PLT_WM_ACTIVATE, values[i]);
    EXPECT_EQ(g_WindowActive, want[i]);
  }
}

// ---- display changes ---------------------------------------------------------------

TEST(DisplayChange, A640WideDesktopWhileWindowedGoesFullScreen) {
  SysTempDir dir;
  Window();
  Send(PLT_WM_DISPLAYCHANGE, 32, PLT_MakeLParam(640, 480));
  EXPECT_EQ(g_ScreenMode, 1);
  // The switch goes through the same command as the menu's, so counting that command shows how
  // often it was made.
  EXPECT_EQ(SysCountMessages(PLT_WM_COMMAND, 40004), 1);
  // Already full screen: no second switch.
  Send(PLT_WM_DISPLAYCHANGE, 32, PLT_MakeLParam(640, 480));
  EXPECT_EQ(SysCountMessages(PLT_WM_COMMAND, 40004), 1);
  // Another width while windowed changes nothing.
  Send(PLT_WM_COMMAND, 40005);
  // The next check means something only from windowed mode, as full screen ignored the 640 width
  // too.
  ASSERT_EQ(g_ScreenMode, 0);
  Send(PLT_WM_DISPLAYCHANGE, 32, PLT_MakeLParam(800, 600));
  EXPECT_EQ(g_ScreenMode, 0);
}

// One change of desktop depth, with the flags stored before it and the dialog expected after it.
struct DepthChange {
  const char* name;
  int from, to;
  int presetHigh, presetLow;  // flags before (-1: absent)
  bool quitting;
  int dialog;  // 0: none
};

// By these rows, dialog 104 at 16 bits depends on "256_check": a stored 1 keeps it away, while a
// "high_check" of 1 does not (8 to 16). Dialog 106 comes at 8 bits. While quitting neither is
// shown, but the back buffer is still made again.
TEST(DisplayChange, NewDepthWarnsAgainAndRemakesTheBackBuffer) {
  const DepthChange cases[] = {
      {"32 to 16", 32, 16, -1, 0, false, 104},
      {"32 to 16, box ticked before", 32, 16, -1, 1, false, 0},
      {"32 to 16 while quitting", 32, 16, -1, 0, true, 0},
      {"24 to 8", 24, 8, 0, -1, false, 106},
      {"16 to 8 while quitting", 16, 8, 0, -1, true, 0},
      {"8 to 24", 8, 24, 0, -1, false, 0},
      {"8 to 16", 8, 16, 1, 0, false, 104},
      {"16 to 32", 16, 32, -1, 1, false, 0},
      {"32 to 32", 32, 32, -1, -1, false, 0},
  };
  for (const DepthChange& c : cases) {
    SCOPED_TRACE(c.name);
    SysTempDir dir;
    // Emptied for each row, since an absent flag is a case of its own and must not be filled by an
    // earlier dialog.
    FakeRegistry() = PltRegStore{};
    if (c.presetHigh >= 0) PutFlag("high_check", (uint32_t)c.presetHigh);
    if (c.presetLow >= 0) PutFlag("256_check", (uint32_t)c.presetLow);
    FakeSetDesktop(1920, 1080, c.from);
    if (!g_MainWindow) {
      CFG_SetRegistryPath(SJ("SoftWare\\Fenn\\雪森 -ゆきもり-\\config"));
      SysMakeWindow();
    } else {
      // The state of a start on the old desktop, its warnings behind.
      g_FirstDisplaySetup = 0;
      Send(PLT_WM_DISPLAYCHANGE, (PltWParam)c.from, PLT_MakeLParam(1920, 1080));
    }
    ASSERT_EQ(g_DesktopDepth, c.from);
    ASSERT_EQ(g_FirstDisplaySetup, 0);
    g_QuitRequested = c.quitting ? 1 : 0;
    // Counted only now, because reaching the old depth may have shown a dialog itself.
    size_t dialogs = FakeDialogs().size();
    FakeSetDesktop(1920, 1080, c.to);
    Send(PLT_WM_DISPLAYCHANGE, (PltWParam)c.to, PLT_MakeLParam(1920, 1080));
    ASSERT_EQ(FakeDialogs().size() - dialogs, c.dialog ? 1u : 0u);
    if (c.dialog) {
      EXPECT_EQ(FakeDialogs().back().id, c.dialog);
    }
    if (c.dialog == 104) {
      EXPECT_EQ(Flag("256_check"), 0);
    }
    if (c.dialog == 106) {
      EXPECT_EQ(Flag("high_check"), 0);
    }
    EXPECT_EQ(g_DesktopDepth, c.to);
    EXPECT_EQ(g_SurfaceDepth, c.to);
    // A working back buffer for the new desktop: frames still reach it.
    ASSERT_NE(g_BackBuffers.f.pixels, nullptr);
    EXPECT_EQ(g_BackBuffers.f.width, 640);
    EXPECT_EQ(g_BackBuffers.f.height, 480);
    // Writing the first and the last byte, index 921599, touches both ends of a buffer with three
    // bytes per pixel, whatever the desktop depth is.
    g_BackBuffers.f.pixels[0] = 0x12;
    g_BackBuffers.f.pixels[640 * 480 * 3 - 1] = 0x34;
    // Cleared so that the next row reaches its old depth as a running game.
    g_QuitRequested = 0;
  }
}

}  // namespace
