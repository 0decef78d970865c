// The whole game in process on the fake back end, playing a copy of the
// demo game's data (built by the `demo` target): start-up with the demo's
// fonts, the log and the presented frames; the typed debug code and the
// overlay it shows; closing the window, the saved settings and the exit
// code; and the demo's script and pictures read by the game's own loaders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_input.h"
#include "platform/fake/fake_registry.h"
#include "platform/plt_box.h"
#include "platform/plt_registry.h"
#include <csignal>

namespace {

const std::string kDemoData = std::string(TEST_BINARY_DIR) + "/demo/data";

bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

std::string ReadText(const std::string& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// What the demo must hold for these tests; empty when all is there.
std::string MissingDemoData() {
  for (const char* f : {"sdt/memo9999.sdt", "grp.pak", "fnt/font08.fd0", "fnt/font20.fd0", "fnt/font24.fd0", "err"}) {
    if (!Exists(kDemoData + "/" + f)) return kDemoData + "/" + f;
  }
  return "";
}

// A private copy of the demo's data folder as the working folder, with the
// lock and settings folders of the user pointed into it; removed at the end.
class DemoGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing = MissingDemoData();
    if (!missing.empty()) {
      GTEST_SKIP() << "no demo data (build the `demo` target): " << missing << " is missing";
    }
    char tmpl[] = "/tmp/demo-e2e-XXXXXX";
    const char* d = mkdtemp(tmpl);
    ASSERT_NE(d, nullptr);
    base_ = d;
    data_ = base_ + "/data";
    std::string cp = "cp -r '" + kDemoData + "' '" + data_ + "'";
    ASSERT_EQ(system(cp.c_str()), 0) << cp;
    for (const char* sub : {"/run", "/config"}) {
      ASSERT_EQ(mkdir((base_ + sub).c_str(), 0700), 0);
    }
    // Only what the game itself writes is in err/.
    if (Exists(data_ + "/err/debug.txt")) {
      ASSERT_EQ(unlink((data_ + "/err/debug.txt").c_str()), 0);
    }
    ASSERT_EQ(chdir(data_.c_str()), 0);
    setenv("XDG_RUNTIME_DIR", (base_ + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base_ + "/config").c_str(), 1);
    unsetenv("GAME_LOCK_DIR");
  }
  void TearDown() override {
    if (base_.empty()) return;
    if (chdir("/") != 0) return;
    std::string rm = "rm -rf '" + base_ + "'";
    if (system(rm.c_str()) != 0) return;
  }

  // A whole run on simulated time from 1000 ms; the actions the test has
  // scheduled run inside it. The shown window gets the focus, as a desktop
  // gives it (the fake back end's show does not activate). A run still
  // going at 8000 ms is a failure.
  int Run() {
    FakeSetTime(1000);
    FakeSetWaitAdvancesClock(true);
    FakePostAt(1000, PLT_WM_ACTIVATE, PLT_WA_ACTIVE, 0);
    FakeAt(8000, [] {
      ADD_FAILURE() << "still running";
      raise(SIGTERM);
    });
    return WinMain(nullptr, nullptr, "", 1);
  }

  std::string base_, data_;
};

// Types a code one letter a step, from the given time.
void TypeAt(uint32_t ms, const char* letters) {
  for (const char* c = letters; *c; ++c, ms += 50) {
    int code = *c - 'a' + 'A';
    FakeAt(ms, [code] { FakeInput_Tap(code); });
  }
}

// The last frame presented at or before ms.
const FakeFrame* FrameAt(uint32_t ms) {
  const FakeFrame* found = nullptr;
  for (const FakeFrame& f : FakeFrames())
    if (f.at <= ms) found = &f;
  return found;
}

TEST_F(DemoGame, StartsWithItsFontsLogsTheProcessorAndPresents640x480) {
  bool checked = false;
  FakeAt(1200, [&] {
    checked = true;
    EXPECT_EQ(g_MainState, 1);  // the first step is done
    EXPECT_EQ(g_MainMode, 1);
    // Sizes 8, 20 and 24 are loaded whole from fnt/, the others not.
    for (int slot = 0; slot < MSG_FONT_SIZES; ++slot) {
      int size = g_FontSizeTable[slot];
      SCOPED_TRACE(size);
      if (size == 8 || size == 20 || size == 24) {
        EXPECT_NE(g_FontGlyphs[slot], nullptr);
        EXPECT_EQ(g_FontBytes[slot], MSG_FontFileSize(size));
      } else {
        EXPECT_EQ(g_FontGlyphs[slot], nullptr);
      }
    }
    SYS_RequestQuit();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(checked);
  for (const FakeBox& b : FakeBoxes()) ADD_FAILURE() << "box " << b.caption << ": " << b.text;

  ASSERT_TRUE(Exists(data_ + "/err/debug.txt"));
  std::string log = ReadText(data_ + "/err/debug.txt");
  // The log opens with the processor's four register lines and its verdict.
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < log.size() && lines.size() < 6; at = end + 1) {
    end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    lines.push_back(log.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 6u) << log;
  const char* regs[] = {"EAX", "EBX", "ECX", "EDX"};
  for (int i = 0; i < 4; ++i) {
    const std::string head = std::string("CPU ID - ") + regs[i] + ": ";
    EXPECT_EQ(lines[(size_t)i].substr(0, head.size()), head) << log;
    EXPECT_EQ(lines[(size_t)i].size(), head.size() + 8) << log;
    EXPECT_EQ(lines[(size_t)i].find_first_not_of("0123456789abcdef", head.size()), std::string::npos) << log;
  }
  EXPECT_EQ(lines[4].rfind("CPU判定：", 0), 0u) << log;
  EXPECT_GT(lines[4].size(), strlen("CPU判定：")) << log;
  EXPECT_TRUE(lines[5] == "MMX判定：有" || lines[5] == "MMX判定：無") << log;
  EXPECT_NE(log.find("end\nmain_term\n"), std::string::npos) << log;

  ASSERT_GT(FakeFrames().size(), 5u);
  for (const FakeFrame& f : FakeFrames()) {
    ASSERT_EQ(f.width, 640);
    ASSERT_EQ(f.height, 480);
    ASSERT_EQ(f.bgr.size(), 640u * 480u * 3u);
  }
}

TEST_F(DemoGame, TypedDebugCodeShowsTheOverlay) {
  int debugBefore = -1, debugAfter = -1;
  FakeAt(1250, [&] { debugBefore = g_Debug; });
  TypeAt(1300, "qjx");
  FakeAt(1500, [&] { debugAfter = g_Debug; });
  FakeAt(1600, [] { SYS_RequestQuit(); });
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(debugBefore, 0);
  EXPECT_EQ(debugAfter, 1);

  // The overlay's first line in the golden pixels of its own test: white
  // strokes ('#') outlined in black ('o'), the rest ('.') left as it was.
  std::ifstream in(std::string(TEST_SOURCE_DIR) + "/tests/fixtures/dbg_overlay/lines.txt");
  ASSERT_TRUE(in);
  std::vector<std::string> golden;
  for (std::string row; std::getline(in, row);) golden.push_back(row);
  ASSERT_GE(golden.size(), 16u);

  const FakeFrame* before = FrameAt(1290);
  const FakeFrame* after = FrameAt(1590);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  ASSERT_GT(after->at, 1450u);
  int white = 0, differ = 0;
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 96; ++x) {
      char want = golden[(size_t)y][(size_t)x];
      size_t at = ((size_t)y * 640 + (size_t)x) * 3;
      const uint8_t* a = &after->bgr[at];
      const uint8_t* b = &before->bgr[at];
      SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ") '" << want << "'");
      if (want == '#') {
        ASSERT_EQ(a[0] + a[1] + a[2], 3 * 255);
        ++white;
      } else if (want == 'o') {
        ASSERT_EQ(a[0] + a[1] + a[2], 0);
      } else {
        ASSERT_EQ(memcmp(a, b, 3), 0);
      }
      if (memcmp(a, b, 3) != 0) ++differ;
    }
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(differ, 50);  // the frame before had no overlay
}

// The settings key after a run: the fifteen words, each as the game holds
// it, and the 112-byte Debug block; returns the block's first word.
int ExpectSavedSettings() {
  PltRegKey* key = PLT_RegFindKey(&FakeRegistry(), "SoftWare\\Fenn\\雪森 -ゆきもり-\\config");
  if (!key) {
    ADD_FAILURE() << "no settings key";
    return -1;
  }
  EXPECT_EQ(key->values.size(), 16u);
  const struct {
    const char* name;
    int32_t* word;
  } words[] = {
      {"screen", &g_Settings.screen},     {"wait", &g_Settings.wait},         {"level", &g_Settings.level},
      {"ami", &g_Settings.ami},           {"win_eff", &g_Settings.win_eff},   {"win_bld", &g_Settings.win_bld},
      {"win_prm", &g_Settings.win_prm},   {"msg_wait", &g_Settings.msg_wait}, {"msg_font", &g_Settings.msg_font},
      {"sound", &g_Settings.sound},       {"bgm", &g_Settings.bgm},           {"cd_fade", &g_Settings.cd_fade},
      {"se", &g_Settings.se},             {"pcm_fmt", &g_Settings.pcm_fmt},   {"end_next", &g_Settings.end_next},
  };
  for (const auto& w : words) {
    SCOPED_TRACE(w.name);
    uint32_t type = 0, value = 0xdeadbeef, size = 4;
    EXPECT_EQ(PLT_RegStoreQuery(&FakeRegistry(), key->path.c_str(), w.name, &type, &value, &size), PLT_REG_OK);
    EXPECT_EQ(type, (uint32_t)PLT_REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ((int32_t)value, *w.word);
  }
  uint8_t block[200] = {};
  uint32_t type = 0, size = sizeof block;
  EXPECT_EQ(PLT_RegStoreQuery(&FakeRegistry(), key->path.c_str(), "Debug", &type, block, &size), PLT_REG_OK);
  EXPECT_EQ(type, (uint32_t)PLT_REG_BINARY);
  EXPECT_EQ(size, 112u);
  EXPECT_EQ(block[4], 1);  // the second word is 1 from the start
  return block[0] | block[1] << 8 | block[2] << 16 | block[3] << 24;
}

// Whatever start-up stored is forgotten at that time: what is there at the
// end was written by the shutdown step.
void ForgetStoredSettingsAt(uint32_t ms) {
  FakeAt(ms, [] { FakeRegistry().keys.clear(); });
}

TEST_F(DemoGame, CloseAnsweredYesSavesTheSettingsAndExitsZero) {
  ForgetStoredSettingsAt(1290);
  FakeAt(1300, [] { FakePushBoxAnswer(PLT_IDYES); });
  FakePostAt(1300, PLT_WM_CLOSE, 0, 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_LT(FakeTime(), 1500u);

  ASSERT_EQ(FakeBoxes().size(), 1u);
  EXPECT_EQ(FakeBoxes()[0].caption, "終了");
  EXPECT_EQ(FakeBoxes()[0].text, "雪森 -ゆきもり- を、終了してもよろしいですか？");
  EXPECT_EQ(FakeBoxes()[0].type & PLT_MB_TYPEMASK, (unsigned)PLT_MB_YESNO);
  std::string log = ReadText(data_ + "/err/debug.txt");
  EXPECT_NE(log.find("end\nmain_term\n"), std::string::npos) << log;
  EXPECT_TRUE(FakeQuitPosted());
  EXPECT_EQ(ExpectSavedSettings(), 0);
}

// In debug mode closing quits without the question, and the stored block
// says debug mode was on.
TEST_F(DemoGame, CloseInDebugModeQuitsAtOnceAndStoresTheMode) {
  TypeAt(1100, "qjx");
  ForgetStoredSettingsAt(1290);
  FakePostAt(1300, PLT_WM_CLOSE, 0, 0);
  EXPECT_EQ(Run(), 0);
  EXPECT_LT(FakeTime(), 1500u);
  EXPECT_TRUE(FakeBoxes().empty());
  std::string log = ReadText(data_ + "/err/debug.txt");
  EXPECT_NE(log.find("end\nmain_term\n"), std::string::npos) << log;
  EXPECT_EQ(ExpectSavedSettings(), 1);
}

TEST_F(DemoGame, ScriptAndPicturesReadByTheGameLoaders) {
  bool checked = false;
  FakeAt(1200, [&] {
    checked = true;
    ScriptContext script;
    memset(&script, 0, sizeof script);
    EXPECT_EQ(SCR_LoadScript("memo9999.sdt", &script), 1);
    EXPECT_NE(script.codeArea, nullptr);
    EXPECT_GT(script.codeSize, 0u);
    EXPECT_NE(script.blocks[0], 0);
    EXPECT_STREQ(g_ScriptName, "memo9999.sdt");
    SCR_Unload(&script);
    EXPECT_EQ(script.codeArea, nullptr);

    uint8_t* file = nullptr;
    uint32_t n = FIL_LoadFile("grp", "b01001.bmp", &file);
    EXPECT_EQ(n, 921654u);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(memcmp(file, "BM", 2), 0);
    free(file);

    ImageF picture = {};
    EXPECT_EQ(IMG_LoadBmp_F("b01001.bmp", &picture), 1);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_NE(picture.pixels, nullptr);
    IMG_Free_T(&picture);
    SYS_RequestQuit();
  });
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(checked);
  for (const FakeBox& b : FakeBoxes()) ADD_FAILURE() << "box " << b.caption << ": " << b.text;
}

}  // namespace
