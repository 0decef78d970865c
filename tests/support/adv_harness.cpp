/*
 * Plays the real game inside a temporary folder, with a fake clock and synthetic input. The
 * constructor makes that folder the working one, resets game globals that would outlive a test and
 * hooks in the recorders; files are then written or linked, and start() fills in missing fonts,
 * pictures and sounds before it initialises the game. From there step() drives everything: it
 * feeds the input, moves the clock past the next tick, runs the CD timer, runs one idle frame and
 * lets pressed keys go. The recorders reach the harness through a single static pointer, so only
 * one harness may live at a time. The destructor unhooks them and removes the folder.
 */
#include "tests/support/adv_harness.h"
#include "game/sound/cda.h"
#include "platform/plt_clock.h"
#include "tests/support/msg_pictures.h"
#include "tests/support/menu_pictures.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/mnu.h"
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/fil.h"
#include "game/shell/fil_pak_build.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_trace.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_input.h"
#include "platform/plt_file.h"
#include "platform/plt_input.h"
#include "platform/plt_text.h"
#include "platform/plt_window.h"
#include "tests/support/msg_fixture.h"
#include "tests/support/scr_fixture.h"
#include "tests/support/wav_writer.h"

namespace {

// The recorder hooks are plain functions that receive only a text, so they find the harness here.
// While it is null, what they are given is dropped.
AdvHarness* s_Current;

void RecordTrace(const char* text) {
  if (!s_Current) return;
  std::string s(text);
  // Cuts the arguments off: "CDA_Play(3, 1, 1)" is recorded as "CDA_Play". A text without a
  // bracket is kept whole.
  size_t p = s.find('(');
  if (p != std::string::npos) s.resize(p);
  s_Current->record(s);
}

void RecordCall(const char* text) {
  if (s_Current) s_Current->recordCall(text);
}

// stat follows links, so a link whose target is gone counts as missing.
bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// Makes each folder along the path: "/tmp/a/b" gives "/tmp", "/tmp/a" and "/tmp/a/b". Starting at
// 1 steps over the leading slash. Results are ignored, since most often a folder is already there.
void MakeDirs(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  }
}

// Indexed by the harness's button numbers: 0 left, 1 right, 2 middle.
const int kButtonCodes[3] = {PLT_VK_LBUTTON, PLT_VK_RBUTTON, PLT_VK_MBUTTON};

}  // namespace

AdvHarness::AdvHarness() {
  char cwd[PATH_MAX];
  // On failure oldCwd_ stays empty, and the destructor then does not try to go back.
  if (getcwd(cwd, sizeof cwd)) oldCwd_ = cwd;
  // Must be a writable array, because mkdtemp puts the final name in place of the X's.
  char tmpl[] = "/tmp/advtest-XXXXXX";
  const char* d = mkdtemp(tmpl);
  EXPECT_NE(d, nullptr);
  dir_ = d ? d : "/tmp";
  EXPECT_EQ(chdir(dir_.c_str()), 0);
  // The last argument overwrites a value already in the environment, so each harness has a lock
  // folder of its own.
  setenv("GAME_LOCK_DIR", dir_.c_str(), 1);
  // The same seed for each harness makes the game's random choices repeat from run to run.
  g_RandState = 1;
  s_Current = this;
  g_TraceRecorder = RecordTrace;
  g_CallRecorder = RecordCall;
  FakeInput_Reset();
  FakeResetFiles();
  // The scene's records as at program start.
  g_Scene = AvgSceneRecord{};
  g_Tint = TintState{};
  g_Tint.r = g_Tint.g = g_Tint.b = 128;
  g_FadeCoversBars = 0;
  for (CharSlot& c : g_CharSlots) c = CharSlot{};
  g_CharHidMsgWindow = 0;
  g_TimeOfDay = 0;
  g_BgVariantOverride = g_CharToneOverride = -1;
  // A sequence a test left running (a tint lasts steps) does not run on.
  for (int i = 0; i < AVG_SUB_COUNT; ++i) g_AvgSubState[i] = g_AvgSubStateRequest[i] = g_AvgSubStateSteps[i] = 0;
}

AdvHarness::~AdvHarness() {
  g_TraceRecorder = nullptr;
  g_CallRecorder = nullptr;
  s_Current = nullptr;
  // The folder is left before it is deleted. If the way back fails, it stays on disk rather than
  // being removed while it is still the working folder.
  if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) return;
  std::string cmd = "rm -rf '" + dir_ + "'";
  if (system(cmd.c_str()) != 0) return;
}

// May be called before or after linkData(): a link in the way is removed here, and linkData()
// skips names that already exist.
void AdvHarness::writeFile(const std::string& relative, const std::string& bytes) {
  std::string full = path(relative);
  // A slash is always found, because path() puts the folder and "/" in front of the name.
  size_t slash = full.rfind('/');
  MakeDirs(full.substr(0, slash));
  // A linked file of a given data folder is replaced here, never written through.
  unlink(full.c_str());
  std::ofstream f(full, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), (std::streamsize)bytes.size());
  ASSERT_TRUE(f.good()) << full;
}

void AdvHarness::writeBmp(const std::string& relative, const MkBmpPicture& picture) {
  std::vector<uint8_t> bytes = MKBMP_Write(picture);
  writeFile(relative, std::string(bytes.begin(), bytes.end()));
}

// The list holds pointers into the strings of members and copies nothing, so those strings must
// stay unchanged until the image is built.
void AdvHarness::writePak(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& members) {
  std::vector<PakMember> list;
  for (const auto& m : members)
    list.push_back(PakMember{m.first.c_str(), reinterpret_cast<const uint8_t*>(m.second.data()), (uint32_t)m.second.size()});
  uint32_t length = 0;
  uint8_t* image = FIL_BuildPak(list.data(), (uint32_t)list.size(), FIL_PAK_FAULT_NONE, &length);
  ASSERT_NE(image, nullptr) << relative;
  writeFile(relative, std::string(reinterpret_cast<char*>(image), length));
  // The image is a heap block owned here. writeFile() has its own copy of the bytes by now.
  free(image);
}

void AdvHarness::writeScript(const std::string& name, const std::string& source) {
  std::vector<uint8_t> bytes = ScrTest_Assemble(source);
  writeFile("sdt/" + name, std::string(bytes.begin(), bytes.end()));
}

// Links the files of folder into target, making real folders, so that
// what the game writes (the log, "Sys.sav", saves) lands in target.
static void LinkTree(const std::string& folder, const std::string& target, bool top) {
  DIR* d = opendir(folder.c_str());
  ASSERT_NE(d, nullptr) << folder;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string from = folder + "/" + n, to = target + "/" + n;
    struct stat st;
    // stat looks through links, so a linked folder is walked like a real one, and an entry that
    // cannot be read is skipped.
    if (stat(from.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // The result is ignored because an earlier writeFile() may have made this folder already.
      mkdir(to.c_str(), 0755);
      // The log folder starts empty: its files are the run's own.
      if (!(top && (n == "err" || n == "ERR"))) LinkTree(from, to, false);
      continue;
    }
    if (top && PLT_NameEqualNoCase(n.c_str(), "Sys.sav")) continue;
    // What the test has written itself wins over the given data.
    if (Exists(to)) continue;
    // The link stores the path just as it was given. The folder passed to linkData() must
    // therefore be absolute: the working folder has already changed, and a relative link would be
    // resolved from the folder it lies in.
    EXPECT_EQ(symlink(from.c_str(), to.c_str()), 0) << to;
  }
  closedir(d);
}

void AdvHarness::linkData(const std::string& folder) { LinkTree(folder, dir_, true); }

// Each size is settled on its own: a font already in place stays, a built one is linked, and
// otherwise one is drawn.
void AdvHarness::provideFonts() {
  MakeDirs(path("fnt"));
  std::string built = MsgTest_BuildFontDir();
  for (int size : {8, 20, 24}) {
    char name[32];
    // Two digits with a leading zero, so size 8 becomes "font08.fd0".
    snprintf(name, sizeof name, "font%02d.fd0", size);
    std::string target = path(std::string("fnt/") + name);
    if (Exists(target)) continue;
    if (!built.empty() && Exists(built + "/" + name)) {
      EXPECT_EQ(symlink((built + "/" + name).c_str(), target.c_str()), 0);
    } else {
      writeFile(std::string("fnt/") + name, MsgTest_MakeFont(size, MsgTest_Pattern));
    }
  }
}

void AdvHarness::providePictures() {
  for (const auto& [name, bytes] : MsgTest_WindowPictures())
    if (!Exists(path("grp/" + name))) writeFile("grp/" + name, bytes);
  for (const auto& [name, bytes] : MenuTest_Pictures())
    if (!Exists(path("grp/" + name))) writeFile("grp/" + name, bytes);
}

void AdvHarness::provideSounds() {
  for (int n = 997; n <= 999; ++n) {
    char name[32];
    snprintf(name, sizeof name, "se_%03d.wav", n);
    // Asks the game's own lookup and not the disk, so a sound inside an archive counts as present
    // and is not covered by silence.
    if (FIL_ResourceExists("ueb", name)) continue;
    // 220 samples of 2 bytes at 22050 Hz last about 10 ms.
    writeFile(std::string("ueb/") + name, WavTest_PcmFile(1, 22050, 16, std::string(2 * 220, '\0')));
  }
}

// A picture of the data folder (the working folder), loose or in the
// pictures' archives.
static bool HasPicture(const char* name) { return FIL_ResourceExists("grp", name) != 0; }

// The data comes first because SYS_Init() and the first step run on it. A failed ASSERT only
// returns from start(), so the calling test goes on unless it checks for the failure itself.
void AdvHarness::start(bool enter) {
  if (!Exists(path("fnt"))) provideFonts();
  if (!HasPicture("p0000.bmp")) providePictures();
  provideSounds();
  // Fixes the clock before SYS_Init(), so that each run starts from the same time.
  FakeSetTime(1000);
  g_PacerWaits = 0;
  SYS_SetClassName(SJ("せつりん"), nullptr);
  SYS_Init();
  ASSERT_NE(g_MainWindow, nullptr);
  PLT_SendMessage(g_MainWindow, PLT_WM_ACTIVATE, 1, 0);
  SYS_IdleFrame();  // seeds the pacer's clocks
  step(1);          // the first step
  ASSERT_EQ(g_MainState, 1);
  if (enter) enterGame();
}

void AdvHarness::enterGame() {
  DSP_ClearAll();
  SCR_SetSystemScriptOn(1);
  g_Settings.scene_replay = 0;
  SCR_StartGameScript();
  g_MainMode = 3;
}

// Wheel turns made between two steps add up and are handed over once: wheel(120) twice gives a
// single 240.
void AdvHarness::applyInput() {
  if (wheel_) {
    INP_AddWheel(wheel_);
    wheel_ = 0;
  }
}

// Lets go only what press() and click() noted; hold() and button() keep their state over steps. A
// key that is both held and pressed comes up here too.
void AdvHarness::releaseAfterStep() {
  for (int k : pressedKeys_) FakeInput_SetKey(g_KeyCodes[k], false);
  pressedKeys_.clear();
  for (int b : clickedButtons_) FakeInput_SetKey(kButtonCodes[b], false);
  clickedButtons_.clear();
}

// The order matters. One millisecond past g_NextTick makes the step due, the CD timer must see the
// new time before the frame runs, and keys are released only after the frame has read them.
void AdvHarness::step(int n) {
  for (int i = 0; i < n; ++i) {
    applyInput();
    FakeSetTime(g_NextTick + 1);
    dispatchCdMessages();
    SYS_IdleFrame();
    releaseAfterStep();
  }
}

void AdvHarness::dispatchCdMessages() {
  // Timer 1 of CD audio, as the main loop would deliver it between logic
  // steps (the harness calls the step itself, and other messages may wait
  // at the head of the queue): one tick per 50 ms of the clock.
  static uint32_t s_NextCdTick = 0;
  // The record the timer was last set for. It outlives a harness, and comparing it with g_CdAudio
  // tells a newly opened one apart.
  static const CdAudioState* s_Record = nullptr;
  // Forgetting the record makes a later opening start a full period of its own.
  if (!g_CdAudio || !g_CdAudio->open) {
    s_Record = nullptr;
    return;
  }
  if (s_Record != g_CdAudio) {
    s_Record = g_CdAudio;
    // The first tick comes one period after the opening is noticed: noticed at 1000, due at 1050.
    s_NextCdTick = FakeTime() + CDA_TIMER_MS;
    return;
  }
  // Catches up on each period the clock passed: due at 1050 with the clock at 1120, it ticks for
  // 1050 and 1100 and leaves 1150. The pointer is tested again each round, so a tick that drops
  // the record ends the loop.
  while (g_CdAudio && PLT_TickDiff(FakeTime(), s_NextCdTick) >= 0) {
    CDA_Tick();
    s_NextCdTick += CDA_TIMER_MS;
  }
}

// The bound counts steps, not checks: with 3, pred is tested after 0, 1, 2 and 3 steps, and with 0
// it is tested once and nothing runs. The failure is not fatal, so a caller that cannot go on must
// check for -1.
int AdvHarness::runUntil(const std::function<bool()>& pred, int bound, const std::string& what) {
  for (int i = 0; i <= bound; ++i) {
    if (pred()) return i;
    if (i < bound) step(1);
  }
  ADD_FAILURE() << "not reached within " << bound << " steps: " << what << "\n" << state();
  return -1;
}

std::string AdvHarness::state() const {
  std::ostringstream o;
  o << "main mode " << g_MainMode << ", main state " << g_MainState << ", sub-states";
  for (int i = 0; i < AVG_SUB_COUNT; ++i) o << " " << g_AvgSubState[i];
  o << " (requests";
  for (int i = 0; i < AVG_SUB_COUNT; ++i) o << " " << g_AvgSubStateRequest[i];
  o << "); title lanes";
  // Each lane shows as step/frames.
  for (int i = 0; i < MNU_LANES; ++i) o << " " << g_TitleSteps[i].step << "/" << g_TitleSteps[i].frames;
  o << "; script " << g_ScriptName << " on " << g_SystemScriptOn << " state " << (int)g_SystemScript.state
    << " block " << g_ScriptBlock << " pc " << g_SystemScript.pc << "; message state " << (int)g_Msg.state
    << " window " << g_Msg.windowState << ", choice " << g_Choice.active << "/" << g_Choice.phase
    << "; hit group " << (int)g_AreaGroup << "; text 4: ";
  const TextObject& t = g_TextObjects[4];
  if (t.inUse && t.text)
    o << "\"" << PLT_Utf8FromCp932(t.text, strnlen(t.text, DSP_TEXT_BUFFER)) << "\"";
  else
    o << "(none)";
  return o.str();
}

void AdvHarness::hold(int key, bool down) { FakeInput_SetKey(g_KeyCodes[key], down); }

// The key goes down at once and stays down until the end of the next step, when releaseAfterStep()
// lets it go.
void AdvHarness::press(int key) {
  FakeInput_SetKey(g_KeyCodes[key], true);
  pressedKeys_.push_back(key);
}

void AdvHarness::cursor(int x, int y) { FakeInput_SetCursor(x, y); }

void AdvHarness::button(int b, bool down) { FakeInput_SetKey(kButtonCodes[b], down); }

void AdvHarness::click(int b) {
  FakeInput_SetKey(kButtonCodes[b], true);
  clickedButtons_.push_back(b);
}

void AdvHarness::wheel(int delta) { wheel_ += delta; }

int AdvHarness::mode() const { return g_MainMode; }

// Keeps the order and the repeats of the trace. The break stops a name listed twice in keep from
// doubling an entry.
std::vector<std::string> AdvHarness::traceOf(const std::vector<std::string>& keep) const {
  std::vector<std::string> out;
  for (const std::string& t : trace_)
    for (const std::string& k : keep)
      if (t == k) {
        out.push_back(t);
        break;
      }
  return out;
}

std::vector<std::string> AdvHarness::callsOf(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls_)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

// Reads the disk at the time of the call. A missing file and an empty one both give "".
std::string AdvHarness::sysFile() const {
  std::ifstream f(path("Sys.sav"), std::ios::binary);
  if (!f) return "";
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> AdvHarness::boxes() const {
  std::vector<std::string> out;
  for (const FakeBox& b : FakeBoxes()) out.push_back(b.text);
  return out;
}

std::vector<std::string> AdvHarness::logLines() const { return FakeLogLines(); }

size_t AdvHarness::frameCount() const { return (size_t)FakeFrameCount(); }

std::vector<int> AdvHarness::spritesInUse() const {
  std::vector<int> out;
  for (int s = 0; s < DSP_SPRITES; ++s)
    if (g_Sprites[s].inUse) out.push_back(s);
  return out;
}

// Both ends are included and neither is checked, so they must lie within 0 and DSP_SPRITES - 1.
std::vector<int> AdvHarness::visibleSprites(int first, int last) const {
  std::vector<int> out;
  for (int s = first; s <= last; ++s)
    if (g_Sprites[s].inUse && g_Sprites[s].visible) out.push_back(s);
  return out;
}

std::vector<int> AdvHarness::textsInUse() const {
  std::vector<int> out;
  for (int t = 0; t < DSP_TEXTS; ++t)
    if (g_TextObjects[t].inUse) out.push_back(t);
  return out;
}

std::vector<int> AdvHarness::slotsInUse() const {
  std::vector<int> out;
  for (int s = 0; s < DSP_SLOTS; ++s)
    if (g_BitmapSlots[s].inUse) out.push_back(s);
  return out;
}
