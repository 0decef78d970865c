// The whole game in process on the fake back end, playing a copy of the
// demo game's data (built by the `demo` target): start-up with the demo's
// fonts, the log and the presented frames; the typed debug code and the
// overlay it shows; closing the window, the saved settings and the exit
// code; every file of the demo's manifest read by the game's own loader in
// the format its screen expects, and the rectangles the screens cut from
// their pictures.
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

#include "game/adv/mnu_extras.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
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
#include "platform/plt_avi.h"
#include "platform/plt_box.h"
#include "platform/plt_registry.h"
#include "tests/e2e/demo_audio.h"
#include "tests/e2e/demo_manifest.h"
#include <csignal>
#include <cmath>
#include <map>
#include <set>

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

// What the demo must hold for these tests; empty when all is there. The
// demo target leaves out what needs a missing program (ImageMagick, sox,
// FFmpeg) or the IPA fonts, and these tests then skip.
std::string MissingDemoData() {
  for (const char* f : {"sdt/memo9999.sdt", "grp.pak", "pak/ueb.pak", "ueb/bgm_000.ueb", "music/Track02.ogg",
                        "mov/Title640_30.avi", "mov/Fenn.apc", "fnt/font08.fd0", "fnt/font20.fd0",
                        "fnt/font24.fd0", "fnt/font24.fd3", "err"}) {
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
  // The quit's line, then the shutdown's (the title may log its sound slot's
  // loop flag, "%d" without a line end, in the step that asked to quit).
  const size_t end = log.find("end\n");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_NE(log.find("main_term\n", end), std::string::npos) << log;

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
  // The quit's line, then the shutdown's (the title may log its sound slot's
  // loop flag, "%d" without a line end, in the step that asked to quit).
  const size_t end = log.find("end\n");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_NE(log.find("main_term\n", end), std::string::npos) << log;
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
  // The quit's line, then the shutdown's (the title may log its sound slot's
  // loop flag, "%d" without a line end, in the step that asked to quit).
  const size_t end = log.find("end\n");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_NE(log.find("main_term\n", end), std::string::npos) << log;
  EXPECT_EQ(ExpectSavedSettings(), 1);
}

// The bit count a picture line names ("8a" is 8 with the alpha plane).
int FormatBits(const demo::Entry& e) { return atoi(e.format[0].c_str()); }

// A picture in its screen's format: 24 bits through the 24-bit loader, 32
// through the 32-bit one with its alpha, 8 through the 8-bit one (with the
// alpha plane for "8a", alpha 0 wherever the index is 0).
void CheckPicture(const demo::Entry& e) {
  int w = 0, h = 0;
  ASSERT_EQ(e.format.size(), 2u);
  ASSERT_TRUE(demo::ParseSize(e.format[1], &w, &h));
  const char* name = e.member.c_str();
  int bits = FormatBits(e);
  EXPECT_EQ(IMG_GetBmpBitCount(name), bits);
  int hasAlpha = -1;
  if (bits == 24) {
    ImageF f = {};
    ASSERT_EQ(IMG_LoadBmp_F(name, &f), 1);
    EXPECT_EQ(f.width, w);
    EXPECT_EQ(f.height, h);
    IMG_Free_T(&f);
  } else if (bits == 32) {
    ImageT t = {};
    ASSERT_EQ(IMG_LoadBmp_T(name, &t, &hasAlpha), 1);
    EXPECT_EQ(hasAlpha, 1);
    EXPECT_EQ(t.width, w);
    EXPECT_EQ(t.height, h);
    IMG_Free_T(&t);
  } else {
    ASSERT_EQ(bits, 8);
    ImageB b = {};
    ASSERT_EQ(IMG_LoadBmp_B(name, &b, &hasAlpha), 1);
    EXPECT_EQ(b.width, w);
    EXPECT_EQ(b.height, h);
    bool plane = e.format[0] == "8a";
    EXPECT_EQ(hasAlpha, plane ? 1 : 0);
    if (plane) {
      ASSERT_NE(b.alpha, nullptr);
      size_t keyed = 0;
      for (size_t i = 0; i < (size_t)w * h; i++) {
        if (b.indices[i] != 0) continue;
        ++keyed;
        ASSERT_EQ(b.alpha[i], 0) << "pixel " << i;
      }
      EXPECT_GT(keyed, 0u);
    }
    IMG_Free_B(&b);
  }
}

// A sound: its RIFF WAVE header (effects and streams) as listed, and what
// it decodes to: rate, channels, length, and the pitch of the note it
// opens with, so that a test can tell which file plays.
void CheckSound(const demo::Entry& e, const std::string& bytes) {
  ASSERT_EQ(e.format.size(), 5u);
  const std::string& enc = e.format[0];
  int rate = atoi(e.format[1].c_str()), channels = atoi(e.format[2].c_str());
  double seconds = atof(e.format[3].c_str()), pitch = atof(e.format[4].c_str());
  if (e.kind != "track" || enc == "wav") {
    demo::Wave w = demo::ParseWave(bytes);
    ASSERT_TRUE(w.ok);
    EXPECT_EQ(w.rate, (uint32_t)rate);
    EXPECT_EQ(w.channels, channels);
    EXPECT_LE(w.fmtSize, 56u);
    const std::map<std::string, std::pair<int, int>> tags = {
        {"pcm16", {1, 16}}, {"wav", {1, 16}}, {"pcm8", {1, 8}}, {"msadpcm", {2, 4}}, {"imaadpcm", {0x11, 4}}};
    ASSERT_EQ(tags.count(enc), 1u) << enc;
    EXPECT_EQ(w.tag, tags.at(enc).first);
    EXPECT_EQ(w.bits, tags.at(enc).second);
    if (e.kind == "ueb") {
      // Streams are PCM, and every one of the demo's is longer than the
      // ring of eight one-second blocks, so that it plays in ring mode.
      EXPECT_EQ(w.tag, 1);
      EXPECT_GE(w.riffSize, 8u * w.blockAlign * w.rate);
    }
  }
  // Music tracks decode through the music library's own decoder; effects
  // and streams (whose loaders are the sound engine's) through FFmpeg's.
  bool library = e.kind == "track";
  if (library ? !demo::HaveBgmdec() : !DEMO_HAVE_DECODER) return;
  demo::Decoded d;
  if (library) {
    d = demo::DecodeWithBgmdec(e.path);  // by its own name: the decoder goes by the extension
  } else {
    char tmpl[] = "/tmp/demo-sound-XXXXXX";
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), (ssize_t)bytes.size());
    close(fd);
    d = demo::Decode(tmpl);
    unlink(tmpl);
  }
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_EQ(d.rate, rate);
  EXPECT_EQ(d.channels, channels);
  EXPECT_NEAR(d.Seconds(), seconds, 0.06);
  double held = seconds >= 2 ? 1.0 : 0.5;
  EXPECT_NEAR(demo::PitchBetween(d, 0.1, held - 0.05), pitch, 2.0);
}

// A movie: through the AVI library, its size, rate, length and codec, and
// its last frame decoded.
void CheckAvi(const demo::Entry& e) {
  ASSERT_EQ(e.format.size(), 4u);
  int w = 0, h = 0;
  ASSERT_TRUE(demo::ParseSize(e.format[1], &w, &h));
  uint32_t fps = (uint32_t)atoi(e.format[2].c_str()), frames = fps * (uint32_t)atoi(e.format[3].c_str());
  PltAviFile* file = nullptr;
  ASSERT_EQ(PLT_AviFileOpen(e.path.c_str(), &file), PLT_AVI_OK);
  PltAviFileInfo info = {};
  EXPECT_EQ(PLT_AviFileInfo(file, &info), 0);
  EXPECT_EQ(info.width, (uint32_t)w);
  EXPECT_EQ(info.height, (uint32_t)h);
  EXPECT_EQ(info.streams, 1u);  // no sound track
  PltAviStreamInfo s = {};
  ASSERT_EQ(PLT_AviStreamInfo(file, 0, &s), 0);
  EXPECT_EQ(s.type, PLT_AVI_VIDS);
  ASSERT_NE(s.scale, 0u);
  EXPECT_EQ(s.rate / s.scale, fps);
  EXPECT_EQ(s.length, frames);
  uint32_t handler = s.handler | 0x20202020u;  // the four letters in lower case
  if (e.format[0] == "cinepak") {
    EXPECT_EQ(handler, PLT_AviFourCC('c', 'v', 'i', 'd')) << std::hex << s.handler;
  } else {
    EXPECT_TRUE(handler == PLT_AviFourCC('m', 's', 'v', 'c') || handler == PLT_AviFourCC('c', 'r', 'a', 'm'))
        << std::hex << s.handler;
  }
  PltAviFrameFormat want = {};
  want.size = 40;
  want.width = w;
  want.height = h;
  want.planes = 1;
  want.bitCount = 24;
  PltAviGetFrame* g = PLT_AviGetFrameOpen(file, 0, &want);
  ASSERT_NE(g, nullptr);
  uint32_t size = 0;
  EXPECT_NE(PLT_AviGetFrame(g, (int32_t)frames - 1, &size), nullptr);
  EXPECT_EQ(size, (uint32_t)w * h * 3);
  PLT_AviGetFrameClose(g);
  PLT_AviFileRelease(file);
}

// The palette-and-index movie through the movie loader.
void CheckApc(const demo::Entry& e) {
  ASSERT_EQ(e.format.size(), 4u);
  int w = 0, h = 0;
  ASSERT_TRUE(demo::ParseSize(e.format[1], &w, &h));
  int handle = DSP_LoadBmpAnime(-1, IMG_FMT_F, e.member.c_str());
  ASSERT_GE(handle, 0);
  int gw = 0, gh = 0;
  MOV_GetBmpAnimeSize(handle, &gw, &gh);
  EXPECT_EQ(gw, w);
  EXPECT_EQ(gh, h);
  EXPECT_EQ(g_BmpAnimeHandles[handle].rate, (uint32_t)atoi(e.format[2].c_str()));
  DSP_FreeBmpAnime(handle);
}

// An animation through the ".ani" loader, with every picture it names.
void CheckAni(const demo::Entry& e, const std::set<std::string>& pictures) {
  const int slot = 3;
  ASSERT_EQ(DSP_LoadAni(slot, e.member.c_str(), nullptr, 256, -1), 1);
  const AniSlot& a = g_AniSlots[slot];
  EXPECT_TRUE(a.inUse);
  EXPECT_GT(a.sequenceCount, 0u);
  ASSERT_GT(a.imageCount, 0u);
  for (uint32_t i = 0; i < a.imageCount; i++) {
    ASSERT_GE(a.imageIndex[i], 0);
    const AniImage& img = g_AniImages[a.imageIndex[i]];
    ASSERT_NE(img.name, nullptr);
    EXPECT_EQ(pictures.count(img.name), 1u) << img.name << " is not in the manifest";
    EXPECT_TRUE(img.image.inUse) << img.name;
  }
  EXPECT_EQ(DSP_FreeAni(slot), 1);
}

// One table over the manifest: each file opens through the game's own
// loader in the format the manifest lists, and no box is shown.
TEST_F(DemoGame, EveryManifestFileReadByTheGameLoaders) {
  std::vector<demo::Entry> manifest = demo::Manifest();
  ASSERT_GT(manifest.size(), 100u);
  std::set<std::string> pictures = demo::NamesOfKind(manifest, "bmp");
  std::map<std::string, int> checked;
  FakeAt(1200, [&] {
    for (const demo::Entry& e : manifest) {
      SCOPED_TRACE(e.path);
      ++checked[e.kind];
      if (!e.archive.empty()) {
        // A member: through the pak reader, and nowhere loose.
        EXPECT_FALSE(Exists(e.folder + "/" + e.member));
        std::string pak = e.archive;
        for (char& c : pak)
          if (c == '/') c = '\\';
        EXPECT_GT(FIL_FindInPak(pak.c_str(), e.member.c_str()), 0);
      } else if (e.kind != "folder" && e.kind != "tsv") {
        EXPECT_TRUE(Exists(e.path));
      }
      if (e.kind == "bmp") {
        CheckPicture(e);
      } else if (e.kind == "amp") {
        EXPECT_EQ(IMG_LoadToneCurve(e.member.c_str()), atoi(e.format[0].c_str()));
        IMG_FreeToneCurve();
      } else if (e.kind == "act") {
        uint8_t* file = nullptr;
        EXPECT_EQ(FIL_LoadFile("grp", e.member.c_str(), &file), 768u);
        free(file);
      } else if (e.kind == "ani") {
        CheckAni(e, pictures);
      } else if (e.kind == "wav") {
        uint8_t* file = nullptr;
        uint32_t n = FIL_LoadFile(e.folder.c_str(), e.member.c_str(), &file);
        ASSERT_GT(n, 0u);
        std::string bytes((const char*)file, n);
        free(file);
        CheckSound(e, bytes);
      } else if (e.kind == "ueb" || e.kind == "track") {
        CheckSound(e, demo::ReadFile(e.path));
      } else if (e.kind == "avi") {
        CheckAvi(e);
      } else if (e.kind == "apc") {
        CheckApc(e);
      } else if (e.kind == "sdt") {
        ScriptContext script;
        memset(&script, 0, sizeof script);
        EXPECT_EQ(SCR_LoadScript(e.member.c_str(), &script), 1);
        EXPECT_GT(script.codeSize, 0u);
        EXPECT_NE(script.blocks[0], 0);
        EXPECT_STREQ(g_ScriptName, e.member.c_str());
        SCR_Unload(&script);
      } else if (e.kind == "fd") {
        ASSERT_EQ(e.format.size(), 2u);
        int size = atoi(e.format[0].c_str()), face = atoi(e.format[1].c_str());
        int slot = MSG_FontSlot(size);
        ASSERT_GE(slot, 0);
        MSG_LoadFonts(1 << slot, face);
        EXPECT_NE(g_FontGlyphs[slot], nullptr);
        EXPECT_EQ(g_FontBytes[slot], MSG_FontFileSize(size));
      } else if (e.kind == "html") {
        EXPECT_NE(demo::ReadFile(e.path).find("<html"), std::string::npos);
      } else if (e.kind == "folder") {
        EXPECT_TRUE(demo::IsDir(e.path));
      } else if (e.kind == "tsv") {
        // Beside the music library of the build, which reads it (not in the
        // data folder): a cue line at least.
        EXPECT_EQ(e.path, "../../track24_subs.tsv");
        EXPECT_NE(demo::ReadFile(std::string(TEST_BINARY_DIR) + "/track24_subs.tsv").find("\t"), std::string::npos);
      } else {
        ADD_FAILURE() << "unknown kind " << e.kind;
      }
    }
    SYS_RequestQuit();
  });
  EXPECT_EQ(Run(), 0);
  for (const FakeBox& b : FakeBoxes()) ADD_FAILURE() << "box " << b.caption << ": " << b.text;
  // Every kind of file is there.
  for (const char* kind : {"bmp", "amp", "act", "ani", "wav", "ueb", "track", "avi", "apc", "sdt", "fd", "html", "folder", "tsv"})
    EXPECT_GT(checked[kind], 0) << kind;
}

// Each rectangle a screen cuts from a picture lies inside that picture (the
// settings screens' lit copies 480 rows lower included).
TEST_F(DemoGame, EveryRectangleAScreenReadsLiesInsideItsPicture) {
  struct Rect {
    std::string picture;
    int x, y, w, h;
    std::string what;
  };
  std::vector<Rect> rects = {
      {"p0000.bmp", 50, 0, 540, 120, "window body"},
      {"p0000.bmp", 5, 0, 45, 120, "window left"},
      {"p0000.bmp", 588, 0, 48, 120, "window right"},
      {"p0102.bmp", 0, 0, 640, 480, "settings overlay covers the screen"},
      {"t0012.bmp", 0, 0, 200, 24, "title button reveal"},
      {"p0200.bmp", 0, 0, 405, 34, "save title bar"},
      {"p0200.bmp", 0, 62, 405, 28, "save bottom bar"},
      {"p0200.bmp", 0, 34, 404, 28, "save row"},
      {"p0201.bmp", 0, 0, 340, 40, "save row cursor"},
  };
  // Window buttons and their faces: hovered 64 to the right, pressed 128,
  // the skip button's two more faces; the knob's faces 10 apart.
  for (int dx : {0, 64}) rects.push_back({"p0000.bmp", 1 + dx, 122, 31, 76, "hide button face"});
  for (int dx : {0, 64, 128, 192}) rects.push_back({"p0000.bmp", 1 + dx, 198, 31, 24, "skip button face"});
  for (int dx : {0, 64, 128}) {
    rects.push_back({"p0000.bmp", 33 + dx, 122, 22, 50, "backlog back face"});
    rects.push_back({"p0000.bmp", 33 + dx, 172, 22, 50, "backlog forward face"});
  }
  for (int dx : {0, 10, 20}) rects.push_back({"p0000.bmp", 192 + dx, 120, 10, 20, "knob face"});
  for (int bob = 0; bob < 4; bob++) rects.push_back({"p0000.bmp", 192, 144 + bob, 32, 16, "page cursor"});
  for (int k = 0; k < 30; k++) rects.push_back({"p0003.bmp", 24 * k, 0, 24, 24, "sparkle cell"});
  // The choice window by item count (1 to 5).
  rects.push_back({"p0001.bmp", 0, 246, 400, 90, "choice window of 3"});
  rects.push_back({"p0001.bmp", 0, 134, 400, 112, "choice window of 4"});
  rects.push_back({"p0001.bmp", 0, 0, 400, 134, "choice window of 5"});
  for (int n : {1, 2}) rects.push_back({"p0001.bmp", 0, 336, 400, 22 * n + 24, "choice window of 1 or 2"});
  // The title's button strip: four rows of 24 for each of the eight areas.
  for (int area = 0; area < 8; area++)
    for (int row = 0; row < 4; row++) rects.push_back({"t0010.bmp", 0, 96 * area + 24 * row, 200, 24, "title button"});
  for (int k = 0; k < 3; k++) rects.push_back({"p0103.bmp", 0, 40 * k, 216, 40, "settings cursor frame"});
  // The settings screens: row labels, row ends, cells and the back button,
  // in the screen half and in the lit half.
  const int rowY[] = {86, 118, 150, 182, 246, 278, 310, 374, 406};
  const int rowCells[] = {2, 2, 2, 3, 2, 2, 2, 3, 3};
  for (const char* v : {"0", "1"}) {
    for (char letter = 'a'; letter <= 'd'; letter++) {
      std::string pic = std::string("p01") + v + "1" + letter + ".bmp";
      for (int lit : {0, 480}) {
        rects.push_back({pic, 0, lit, 640, 480, "settings screen half"});
        for (int r = 0; r < 9; r++) {
          rects.push_back({pic, 43, rowY[r] + lit, 173, 28, "settings row label"});
          rects.push_back({pic, 560, rowY[r] + lit, 37, 28, "settings row end"});
          for (int c = 0; c < rowCells[r]; c++) {
            int x = rowCells[r] == 3 ? 218 + 114 * c : 218 + 171 * c, w = rowCells[r] == 3 ? 112 : 169;
            rects.push_back({pic, x, rowY[r] + lit, w, 28, "settings cell"});
          }
        }
        rects.push_back({pic, 218, 438 + lit, 204, 28, "settings back button"});
      }
    }
  }
  // The extras screens: the gallery's buttons (four rows of faces), page
  // digits and total, the empty cells; the replay's back button and titles;
  // the music room's faces, titles, labels, buttons and indicator.
  for (int row = 0; row < 4; row++) {
    rects.push_back({"t1001.bmp", 0, 56 * row, 136, 56, "gallery previous button"});
    rects.push_back({"t1001.bmp", 136, 56 * row, 128, 56, "gallery back button"});
    rects.push_back({"t1001.bmp", 264, 56 * row, 136, 56, "gallery next button"});
    rects.push_back({"t2001.bmp", 136, 56 * row, 128, 56, "replay back button"});
  }
  for (int d = 1; d <= 7; d++) rects.push_back({"t1001.bmp", d / 5 * 48 + 400, d % 5 * 32, 24, 32, "page digit"});
  rects.push_back({"t1001.bmp", 472, 64, 24, 32, "page total"});
  for (int i = 0; i < 12; i++) {
    rects.push_back({"t1002.bmp", 36 + 146 * (i % 4), 77 + 110 * (i / 4), 130, 98, "gallery empty cell"});
    rects.push_back({"t1000.bmp", 36 + 146 * (i % 4), 77 + 110 * (i / 4), 130, 98, "gallery cell"});
    rects.push_back({"t2000.bmp", 36 + 146 * (i % 4), 77 + 110 * (i / 4), 130, 98, "replay cell"});
  }
  rects.push_back({"t1010.bmp", 0, 0, 130, 98, "thumbnail overlay"});
  for (int cell = 0; cell < 10; cell++) rects.push_back({"t2002.bmp", 0, 24 * cell, 160, 24, "replay title"});
  for (int k = 0; k < 23; k++) {
    for (int face = 0; face < 5; face++) rects.push_back({"t3100.bmp", 192 * face, 38 * k, 192, 38, "track face"});
    rects.push_back({"t3101.bmp", 0, 20 * k, 180, 20, "track title"});
    rects.push_back({"t3102.bmp", 0, 32 * k, 148, 32, "track label"});
  }
  for (int row : {0, 28}) rects.push_back({"t3103.bmp", 0, row, 100, 28, "music room back face"});
  for (int row = 0; row < 6; row++) rects.push_back({"t3104.bmp", 0, 18 * row, 84, 18, "mode button face"});
  for (int row = 0; row < 3; row++) rects.push_back({"t3105.bmp", 0, 12 * row, 68, 12, "mode indicator"});
  for (const char* bg : {"t3000.bmp", "t3001.bmp"}) rects.push_back({bg, 0, 0, 640, 480, "music room background"});
  // Every gallery code's thumbnail of one cell, and its picture (a whole
  // screen; the tall one twice as high) where the data holds one: the
  // gallery opens a picture only once it has been seen, and the data
  // leaves out those of codes nothing marks seen.
  const std::set<std::string> pictures = demo::NamesOfKind(demo::Manifest(), "bmp");
  for (int page = 0; page < 7; page++)
    for (int cell = 0; cell < 12; cell++)
      for (int k = 0; k < 10 && g_GalleryTable[page][cell][k] > 0; k++) {
        char full[32], small[32];
        MNU_GalleryPictureName(g_GalleryTable[page][cell][k], 0, full, sizeof full);
        MNU_GalleryPictureName(g_GalleryTable[page][cell][k], 1, small, sizeof small);
        if (pictures.count(full)) rects.push_back({full, 0, 0, 640, 480, "gallery picture"});
        rects.push_back({small, 0, 0, 130, 98, "gallery thumbnail"});
      }
  rects.push_back({"v21000.bmp", 0, 480, 640, 480, "the tall picture's lower half"});
  for (int i = 0; i < 10; i++) {
    char small[32];
    snprintf(small, sizeof small, "h%05ds.bmp", (int)g_ReplayScenes[i].thumbnail);
    rects.push_back({small, 0, 0, 130, 98, "replay thumbnail"});
  }
  std::map<std::string, std::pair<int, int>> sizes;
  FakeAt(1200, [&] {
    for (const Rect& r : rects) {
      if (sizes.count(r.picture)) continue;
      ImageB b = {};
      ImageT t = {};
      int hasAlpha = 0;
      int bits = IMG_GetBmpBitCount(r.picture.c_str());
      if (bits == 8 && IMG_LoadBmp_B(r.picture.c_str(), &b, &hasAlpha) == 1) {
        sizes[r.picture] = {b.width, b.height};
        IMG_Free_B(&b);
      } else if (IMG_LoadBmp_T(r.picture.c_str(), &t, &hasAlpha) == 1) {
        sizes[r.picture] = {t.width, t.height};
        IMG_Free_T(&t);
      }
    }
    SYS_RequestQuit();
  });
  EXPECT_EQ(Run(), 0);
  for (const Rect& r : rects) {
    SCOPED_TRACE(r.picture + ": " + r.what + " at " + std::to_string(r.x) + ", " + std::to_string(r.y));
    ASSERT_EQ(sizes.count(r.picture), 1u) << "the picture does not load";
    auto [w, h] = sizes[r.picture];
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, w);
    EXPECT_LE(r.y + r.h, h);
  }
  EXPECT_EQ(sizes["p0102.bmp"], std::make_pair(640, 480));
}

}  // namespace
