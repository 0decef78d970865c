// Start-up, the first step, the mode step, shutdown and the release after
// the loop: the exact sequences of calls, the first step's edge cases and
// the quit path from the request to the exit code.
#include <fcntl.h>
#include <sys/file.h>
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "platform/plt_box.h"
#include "platform/plt_instance.h"
#include <csignal>
#include "sys_harness.h"

namespace {

const std::vector<std::string> kStartUp = {
    "PLT_AcquireInstanceLock", "SYS_SetClassName", "SYS_DetectCpu", "SYS_Init",
    "CFG_SetRegistryPath", "IMG_SetImageDir", "MSG_SetFontFolder", "DSP_SetAviDir", "SCR_SetScriptDir",
    "SND_SetSoundDir", "SYS_RegisterWindowClass", "SYS_CreateMainWindow", "SYS_SetOwnerWindow",
    "SYS_SetupDisplay", "PRM_InitMathTables", "SAV_LoadTextReadFlags", "SAV_LoadCgFlags", "SAV_LoadSceneFlags",
    "SAV_LoadSysVars", "SND_Init", "PLT_ShowWindow",
};
const std::vector<std::string> kFirstStep = {
    "DBG_LoadFont", "DRW_InitTables", "DSP_ReleaseAll", "CDA_Open", "CFG_Load",
    "PLT_SendMessage",  // the stored output format (pcm_fmt 0 at start)
    "SYS_GetDesktopMode", "MSG_InitFonts", "INP_SetExclusiveButtons", "SYS_SyncMenuChecks",
};
const std::vector<std::string> kTitleModeStep = {"CDA_PollVolume", "DSP_SetEffectPriority", "ANI_StepAll",
                                                 "MNU_TitleModeStep"};
const std::vector<std::string> kShutdown = {
    "CFG_Save", "SCR_Unload", "CDA_Close", "DSP_ClearAll", "IMG_FreePalette", "DBG_FreeFont", "MSG_FreeAllFonts",
    "PLT_SendMessage",  // WM_DESTROY
};
const std::vector<std::string> kAfterLoop = {"SYS_Cleanup", "SYS_ReleaseBackBuffer", "SYS_UnregisterWindowClass",
                                             "SND_Shutdown", "SYS_SetDisplayMode", "PLT_ReleaseInstanceLock"};

std::vector<std::string> Slice(const std::vector<std::string>& v, size_t from, size_t n) {
  if (from >= v.size()) return {};
  return std::vector<std::string>(v.begin() + (long)from, v.begin() + (long)std::min(v.size(), from + n));
}

// A whole run on simulated time: the quit is requested at quitAt.
int RunGame(uint32_t quitAt) {
  FakeSetTime(1000);
  FakeSetWaitAdvancesClock(true);
  FakeAt(quitAt, [] { SYS_RequestQuit(); });
  FakeAt(quitAt + 5000, [] { ADD_FAILURE() << "still running"; raise(SIGTERM); });
  return WinMain(nullptr, nullptr, "", 1);
}

TEST(StartUp, WholeRunMakesTheSequencesInOrder) {
  SysTempDir dir;
  SysStartTrace();
  EXPECT_EQ(RunGame(1200), 0);
  const std::vector<std::string>& t = SysTrace();
  size_t at = 0;
  EXPECT_EQ(Slice(t, at, kStartUp.size()), kStartUp);
  at += kStartUp.size();
  EXPECT_EQ(Slice(t, at, kFirstStep.size()), kFirstStep);
  at += kFirstStep.size();
  int modeSteps = 0;
  while (Slice(t, at, kTitleModeStep.size()) == kTitleModeStep) {
    at += kTitleModeStep.size();
    ++modeSteps;
  }
  // About 200 ms of title at 16 ms a step.
  EXPECT_GE(modeSteps, 10);
  EXPECT_LE(modeSteps, 14);
  EXPECT_EQ(Slice(t, at, kShutdown.size()), kShutdown);
  at += kShutdown.size();
  EXPECT_EQ(Slice(t, at, kAfterLoop.size()), kAfterLoop);
  at += kAfterLoop.size();
  EXPECT_EQ(at, t.size());
}

TEST(StartUp, ModeStepRunsTheModuleOfTheMode) {
  struct Row {
    int mode;
    std::vector<std::string> calls;
    int modeAfter;
  };
  const std::string p[] = {"CDA_PollVolume", "DSP_SetEffectPriority", "ANI_StepAll"};
  const std::vector<Row> rows = {
      {1, {p[0], p[1], p[2], "MNU_TitleModeStep"}, 1},
      {3, {p[0], p[1], p[2], "AVG_Step"}, 3},
      {2, {p[0], p[1], p[2]}, 2},
      {4, {p[0], p[1], p[2]}, 4},
      {5, {p[0], p[1], p[2]}, 5},
      {0, {p[0], p[1], p[2], "AVG_IdleStep"}, 0},
      {9, {p[0], p[1], p[2], "AVG_IdleStep"}, 9},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    SysStartTrace();
    g_MainMode = r.mode;
    EXPECT_EQ(SYS_ModeStep(0), 1);
    std::vector<std::string> t = SysTrace();
    // The adventure step's own calls, traced inside it, follow its name.
    if (r.mode == 3 && t.size() > r.calls.size()) t.resize(r.calls.size());
    EXPECT_EQ(t, r.calls);
    EXPECT_EQ(g_MainMode, r.modeAfter);
  }
  SYS_RequestQuit();
  EXPECT_EQ(SYS_ModeStep(0), 2);
  EXPECT_TRUE(SysLogHas("end\n"));
}

// The stored output format is set by its menu command, 40039 + pcm_fmt.
TEST(FirstStep, OutputFormatCommand) {
  for (int fmt : {-1, 0, 3, 5, 6, 100}) {
    SCOPED_TRACE(fmt);
    SysMakeWindow();
    size_t before = FakeMessages().size();
    CFG_WriteFlag("pcm_fmt", fmt);  // the stored value
    SYS_FirstStepInit();
    int commands = 0;
    for (size_t i = before; i < FakeMessages().size(); ++i) {
      const FakeMessage& m = FakeMessages()[i];
      if (m.message == PLT_WM_COMMAND && m.wParam >= 40039 && m.wParam <= 40044) {
        EXPECT_EQ(m.wParam, (PltWParam)(40039 + fmt));
        ++commands;
      }
    }
    EXPECT_EQ(commands, (fmt >= 0 && fmt <= 5) ? 1 : 0);
    EXPECT_EQ(g_MainMode, 1);
  }
}

TEST(FirstStep, ScreenModeChoice) {
  struct Row {
    int desktopWidth;
    int storedScreen;
    int fullscreenCommands;
    int screenAfter;
  };
  const Row rows[] = {
      {640, 0, 1, 1},   // a 640-wide desktop forces full screen
      {640, 1, 1, 1},
      {1920, 1, 1, 1},  // the stored choice
      {1920, 0, 0, 0},
      {800, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.desktopWidth << " " << r.storedScreen);
    FakeSetDesktop(r.desktopWidth, r.desktopWidth * 3 / 4, 32);
    SysMakeWindow();
    size_t before = FakeMessages().size();
    CFG_WriteFlag("screen", r.storedScreen);
    SYS_FirstStepInit();
    int n = 0;
    for (size_t i = before; i < FakeMessages().size(); ++i)
      if (FakeMessages()[i].message == PLT_WM_COMMAND && FakeMessages()[i].wParam == 40004) ++n;
    EXPECT_EQ(n, r.fullscreenCommands);
    EXPECT_EQ(g_ScreenMode, r.screenAfter);
  }
}

// The quit path across paced calls, from the request to the exit code.
TEST(QuitPath, AcrossPacedCalls) {
  SysTempDir dir;
  PltInstanceLock* lock = PLT_AcquireInstanceLock(SYS_MutexName());
  ASSERT_NE(lock, nullptr);
  SYS_SetClassName(SJ("せつりん"), nullptr);
  SYS_Init();
  ASSERT_NE(g_MainWindow, nullptr);
  FakeSetTime(1000);
  SYS_IdleFrame();  // seeds
  FakeSetTime(1001);
  SYS_IdleFrame();  // the first step
  EXPECT_EQ(g_MainState, 1);
  FakeSetTime(1017);
  SYS_IdleFrame();
  EXPECT_EQ(g_MainState, 1);
  SYS_RequestQuit();
  int frames = FakeFrameCount();
  FakeSetTime(1033);
  SYS_IdleFrame();  // its step returns 2 and it still presents
  EXPECT_EQ(g_NextMainState, 2);
  EXPECT_EQ(g_MainState, 2);
  EXPECT_EQ(FakeFrameCount(), frames + 1);
  EXPECT_FALSE(SysLogHas("main_term\n"));
  EXPECT_EQ(SysCountMessages(PLT_WM_DESTROY), 0);
  FakeSetTime(1040);
  SYS_IdleFrame();  // nothing due: nothing happens
  EXPECT_FALSE(SysLogHas("main_term\n"));
  FakeSetTime(1050);
  SYS_IdleFrame();  // the next stepping call: shutdown
  EXPECT_TRUE(SysLogHas("main_term\n"));
  EXPECT_EQ(SysCountMessages(PLT_WM_DESTROY), 1);
  EXPECT_TRUE(FakeQuitPosted());
  EXPECT_EQ(FakeMainWindow(), g_MainWindow);  // the window is not destroyed
  EXPECT_EQ(SYS_MessageLoop(), 0);
  SYS_Cleanup();
  EXPECT_EQ(g_BackBuffers.bitmap, nullptr);
  SYS_SetDisplayMode(-1, -1);
  PLT_ReleaseInstanceLock(lock);
}

TEST(QuitPath, WholeRunReleasesTheLockAndExitsZero) {
  SysTempDir dir;
  EXPECT_EQ(RunGame(1100), 0);
  EXPECT_GT(FakeFrameCount(), 0);
  EXPECT_TRUE(SysLogHas("main_term\n"));
  PltInstanceLock* again = PLT_AcquireInstanceLock(SYS_MutexName());
  EXPECT_NE(again, nullptr);
  PLT_ReleaseInstanceLock(again);
}

// A terminate signal quits without the question, through the shutdown step.
TEST(QuitPath, TerminateSignalQuitsWithoutQuestion) {
  SysTempDir dir;
  FakeSetTime(1000);
  FakeSetWaitAdvancesClock(true);
  FakeAt(1300, [] { raise(SIGTERM); });
  FakeAt(6000, [] { ADD_FAILURE() << "still running"; SYS_RequestQuit(); });
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  for (const FakeBox& b : FakeBoxes()) EXPECT_NE(b.caption, "終了");
  EXPECT_TRUE(SysLogHas("end\n"));
  EXPECT_TRUE(SysLogHas("main_term\n"));
}

// Closing the window asks the quit question; "No" keeps the game running,
// "Yes" quits.
TEST(QuitPath, CloseAsksAndNoKeepsRunning) {
  SysTempDir dir;
  FakeSetTime(1000);
  FakeSetWaitAdvancesClock(true);
  size_t before = 0;
  FakeAt(1100, [&] {
    before = FakeBoxes().size();  // start-up's own boxes (missing fonts) came before
    FakePushBoxAnswer(PLT_IDNO);
    FakePushBoxAnswer(PLT_IDYES);
  });
  FakePostAt(1100, PLT_WM_CLOSE, 0, 0);
  FakeAt(1200, [] { EXPECT_EQ(g_QuitRequested, 0); });
  FakePostAt(1300, PLT_WM_CLOSE, 0, 0);
  FakeAt(5000, [] { ADD_FAILURE() << "still running"; SYS_RequestQuit(); });
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  ASSERT_EQ(FakeBoxes().size(), before + 2);
  for (size_t i = before; i < before + 2; ++i) {
    EXPECT_EQ(FakeBoxes()[i].caption, "終了");
    EXPECT_EQ(FakeBoxes()[i].text, "雪森 -ゆきもり- を、終了してもよろしいですか？");
    EXPECT_EQ(FakeBoxes()[i].type & PLT_MB_TYPEMASK, (unsigned)PLT_MB_YESNO);
  }
  EXPECT_GE(FakeTime(), 1300u);
  EXPECT_LT(FakeTime(), 1400u);
}

// Without a window start-up ends with a message and exit code 1; the
// release after the loop still runs and the lock is given back.
TEST(StartUp, NoWindowEndsWithAMessage) {
  SysTempDir dir;
  FakeFailWindowCreation(true);
  SysStartTrace();
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 1);
  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].caption, "警告");
  EXPECT_EQ(FakeBoxes()[0].text, "ウィンドウを作成できませんでした");
  EXPECT_EQ(SysTrace().back(), "PLT_ReleaseInstanceLock");
  PltInstanceLock* again = PLT_AcquireInstanceLock(SYS_MutexName());
  EXPECT_NE(again, nullptr);
  PLT_ReleaseInstanceLock(again);
}

TEST(SecondInstance, ExitsAtOnceShowingNothing) {
  SysTempDir dir;
  PltInstanceLock* first = PLT_AcquireInstanceLock(SYS_MutexName());
  ASSERT_NE(first, nullptr);
  SysStartTrace();
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  EXPECT_EQ(SysTrace(), std::vector<std::string>{"PLT_AcquireInstanceLock"});
  EXPECT_EQ(FakeMainWindow(), nullptr);
  EXPECT_TRUE(FakeBoxes().empty());
  EXPECT_EQ(FakeFrameCount(), 0);
  EXPECT_TRUE(FakeLogLines().empty());
  PLT_ReleaseInstanceLock(first);
}

// The four register lines and the verdict of the processor probe.
TEST(CpuProbe, LinesAndVerdict) {
  struct Row {
    uint32_t eax, edx;
    const char* kind;
    const char* mmx;
    int flag;
  };
  const Row rows[] = {
      {0x00000543, 0, "Pentium", "無", 0},
      {0x00000543, 1u << 23, "MMX Pentium", "有", 1},
      {0x00000633, 0, "Pentium Pro", "無", 0},
      {0x00000633, 1u << 23, "Pentium II以上", "有", 1},
      {0x00000f29, 1u << 23, "謎めいています…", "有", 1},
      {0, 0, "謎めいています…", "無", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    FakeSetCpuId(r.eax, 0x12345678, 0xabcdef01, r.edx);
    size_t before = FakeLogLines().size();
    SYS_DetectCpu();
    ASSERT_EQ(FakeLogLines().size(), before + 5);
    char buf[64];
    snprintf(buf, sizeof buf, "CPU ID - EAX: %08x\n", r.eax);
    EXPECT_EQ(FakeLogLines()[before], buf);
    EXPECT_EQ(FakeLogLines()[before + 1], "CPU ID - EBX: 12345678\n");
    EXPECT_EQ(FakeLogLines()[before + 2], "CPU ID - ECX: abcdef01\n");
    snprintf(buf, sizeof buf, "CPU ID - EDX: %08x\n", r.edx);
    EXPECT_EQ(FakeLogLines()[before + 3], buf);
    EXPECT_EQ(FakeLogLines()[before + 4], std::string("CPU判定：") + r.kind + "\nMMX判定：" + r.mmx + "\n");
    EXPECT_EQ(g_MmxAvailable, r.flag);
  }
}

}  // namespace
