// Menu commands and the menu sync on the fake back end: one table from
// every command id 40004-40045 to its settings word, check and gray states
// and side call (menu 102's ids included, which arrive only as messages);
// the screen-mode pair, the quit question, the about box, the opener, the
// volume control; the sync order with the effect-priority popup deleted
// once; choosing from the bar.
#include <string>
#include <vector>
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_menu.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_wndproc.h"
#include "platform/fake/fake_display.h"
#include "platform/fake/fake_menu.h"
#include "platform/plt_menu.h"
#include "sys_harness.h"

namespace {

// One list for the whole process, created at its first use. The shell reports its calls as text to
// g_CallRecorder, RecordSideCall appends them here, and Prepare empties the list so that a test
// sees just its own.
std::vector<std::string>& SideCalls() {
  static std::vector<std::string> calls;
  return calls;
}
// The side calls themselves; what the music layer asks of CD audio below
// them is its own tests' concern.
void RecordSideCall(const char* call) {
  // rfind with position 0 can match only at the start, so this drops texts that begin with CDA_
  // and keeps all others.
  if (std::string(call).rfind("CDA_", 0) != 0) SideCalls().push_back(call);
}

// The window with its bar, default settings and a synced menu; the records
// emptied.
void Prepare() {
  // Does nothing when the window already exists, so Prepare can run again before each table row in
  // the same process.
  SysMakeWindow();
  // Filled by position, so the values depend on the order of the fields in Settings. The first one
  // is the frame rate, 60.
  g_Settings = Settings{60, 2, 1, 0, 1, 1, 0, 2, 0, 0, 0, 1, 1, 1, 0, 0, 30, 0, 0, 0};
  // Runs before the records are emptied: this sync deletes the effect popup and sets the checks,
  // and none of that may be counted for the command under test.
  SYS_SyncMenuChecks();
  FakeClearMenuCalls();
  SideCalls().clear();
  // Installed last, so the calls of the first window set-up are not recorded. On later runs it is
  // already in place, and the clearing above removes what the sync reported.
  g_CallRecorder = RecordSideCall;
}

// What the handler last asked of an item: check flags and enable flags
// (-1 when it asked nothing).
struct Asked {
  // -1 keeps "not asked" apart from 0, which means the handler asked for the item to be unchecked.
  int check = -1;
  // 0 means the handler asked for the item to be enabled.
  int enable = -1;
};
// Goes through the records in order and lets later ones overwrite earlier ones. An item that is
// first unchecked with its group and then checked therefore counts as checked.
Asked AskedOf(unsigned id) {
  Asked a;
  for (const FakeMenuCall& c : FakeMenuCalls()) {
    // In a by-position call the item number is a place in the menu and not a command id, so
    // comparing it with an id would mean nothing.
    if (c.item != id || (c.flags & PLT_MF_BYPOSITION)) continue;
    if (c.op == 1) a.check = (int)(c.flags & PLT_MF_CHECKED);
    if (c.op == 2) a.enable = (int)(c.flags & (PLT_MF_GRAYED | PLT_MF_DISABLED));
  }
  return a;
}

// For an id that is not on the bar the answer is PLT_MENU_NO_ITEM, a marker and not a set of
// flags. Callers rule it out before they test single flags.
unsigned StateOf(unsigned id) { return PLT_GetMenuState(PLT_GetMenu(g_MainWindow), id, PLT_MF_BYCOMMAND); }

struct CommandCase {
  unsigned id;
  int32_t* word;  // null: no word
  int32_t value;  // the word afterwards
  // Ids whose state is examined after the command. An empty list means nothing is examined, not
  // that nothing changed.
  std::vector<unsigned> checked, unchecked, grayed, enabled;
  std::string call;  // side call, "" for none
};

// Builds a table of commands, proves that the id range is covered, then sends each command to a
// freshly prepared window. The checks compare the settings, the menu requests and the recorded
// calls with the row.
TEST(MenuCommands, EveryIdSetsItsWordChecksAndSideCall) {
  SysTempDir dir;
  Prepare();
  int32_t* rate = &g_FrameRate;
  int32_t* level = &g_Settings.level;
  int32_t* msgWait = &g_Settings.msg_wait;
  int32_t* wait = &g_Settings.wait;
  int32_t* bld = &g_Settings.win_bld;
  int32_t* font = &g_Settings.msg_font;
  int32_t* pcm = &g_Settings.pcm_fmt;
  const std::vector<unsigned> rates = {40022, 40026, 40023, 40033, 40024};
  const std::vector<unsigned> waits = {40016, 40017, 40018, 40019};
  const std::vector<unsigned> msgWaits = {40009, 40010, 40011, 40012};
  const std::vector<unsigned> fonts = {40028, 40029, 40030, 40038};
  const std::vector<unsigned> pcms = {40039, 40040, 40041, 40042, 40043, 40044};
  // The rest of a radio group, which must end up unchecked: for the waits and 40017 it gives
  // 40016, 40018 and 40019.
  auto others = [](const std::vector<unsigned>& group, unsigned chosen) {
    std::vector<unsigned> v;
    for (unsigned id : group)
      if (id != chosen) v.push_back(id);
    return v;
  };
  // The toggles 40014 and 40027 show the value after one flip from the defaults. 40003 and 40046
  // lie just outside the range and must change nothing, although they still swallow the click.
  std::vector<CommandCase> cases = {
      {40004, &g_ScreenMode, 1, {40004}, {40005}, {40004}, {40005}, "SYS_SetDisplayMode(640, 480)"},
      {40007, level, 1, {40007}, {40008}, {}, {}, ""},
      {40008, level, 0, {40008}, {40007}, {}, {}, ""},
      {40014, &g_SkipRead, 1, {40014}, {}, {}, {}, ""},
      {40027, &g_Settings.win_eff, 0, {40027}, {}, {}, {}, ""},
      {40020, bld, 1, {40020}, {40021, 40025}, {}, {}, ""},
      {40021, bld, 0, {40021}, {40020, 40025}, {}, {}, ""},
      {40025, bld, 2, {40025}, {40020, 40021}, {}, {}, ""},
      {40031, &g_Settings.sound, 1, {40031}, {40032}, {}, {}, "AVG_SetBgmSource(1)"},
      {40032, &g_Settings.sound, 0, {40032}, {40031}, {}, {}, "AVG_SetBgmSource(0)"},
      {40035, nullptr, 0, {}, {}, {}, {}, ""},
      {40036, nullptr, 0, {}, {}, {}, {}, ""},
      {40037, nullptr, 0, {}, {}, {}, {}, ""},
      {40045, nullptr, 0, {}, {}, {}, {}, ""},
      {40003, nullptr, 0, {}, {}, {}, {}, ""},
      {40046, nullptr, 0, {}, {}, {}, {}, ""},
  };
  // Paired with rates by index. The ids are not in numerical order: 40026 stands for 20 and 40033
  // for 45.
  const int32_t rateValues[] = {15, 20, 30, 45, 60};
  for (size_t i = 0; i < rates.size(); ++i)
    cases.push_back({rates[i], rate, rateValues[i], {rates[i]}, others(rates, rates[i]), {}, {}, ""});
  // The fourth wait is 4, not 3, so the index cannot serve as the value here as it does for the
  // message waits and fonts below.
  const int32_t waitValues[] = {0, 1, 2, 4};
  for (size_t i = 0; i < waits.size(); ++i)
    cases.push_back({waits[i], wait, waitValues[i], {waits[i]}, others(waits, waits[i]), {}, {}, ""});
  for (size_t i = 0; i < msgWaits.size(); ++i)
    cases.push_back({msgWaits[i], msgWait, (int32_t)i, {msgWaits[i]}, others(msgWaits, msgWaits[i]), {}, {}, ""});
  for (size_t i = 0; i < fonts.size(); ++i)
    cases.push_back({fonts[i], font, (int32_t)i, {fonts[i]}, others(fonts, fonts[i]), {}, {},
                     "MSG_ReloadFonts(" + std::to_string(i) + ")"});
  // In the order of pcm_fmt. Index 1 belongs to 40040 and expects the call
  // "SND_SetPrimaryFormat(2, 22050, 16)".
  const char* formats[] = {"44100, 16", "22050, 16", "11025, 16", "44100, 8", "22050, 8", "11025, 8"};
  for (size_t i = 0; i < pcms.size(); ++i)
    cases.push_back({pcms[i], pcm, (int32_t)i, {pcms[i]}, others(pcms, pcms[i]), {}, {},
                     std::string("SND_SetPrimaryFormat(2, ") + formats[i] + ")"});
  // 40005 and 40006 have tests of their own; every other id is here.
  std::vector<bool> covered(46, false);
  // Index 45 is the last place in the vector, so the range test has to keep 40046 out.
  for (const CommandCase& c : cases)
    if (c.id >= 40004 && c.id <= 40045) covered[c.id - 40000] = true;
  const unsigned unused[] = {40013, 40015, 40034};  // ids no menu has
  for (unsigned id : unused) covered[id - 40000] = true;
  covered[5] = covered[6] = true;
  // Fails for an id that has neither a row nor an exemption, so a newly added command cannot go
  // untested.
  for (unsigned id = 40004; id <= 40045; ++id) { EXPECT_TRUE(covered[id - 40000]) << id; }

  for (const CommandCase& c : cases) {
    Prepare();
    // Taken after Prepare, so it holds the defaults the command starts from.
    Settings before = g_Settings;
    // Prepare does not empty these three records. The checks below therefore look at how much each
    // has grown.
    size_t boxes = FakeBoxes().size(), dialogs = FakeDialogs().size(), opens = FakeShellOpens().size();
    // Zeroed so that the 1 found afterwards must come from this command and not from the row
    // before.
    g_Mouse.swallow = 0;
    // Sending, unlike posting, runs the window procedure before it returns, so the results can be
    // read at once.
    PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, c.id, 0);
    SCOPED_TRACE(c.id);
    EXPECT_EQ(g_Mouse.swallow, 1) << "every command swallows the next click";
    if (c.word) { EXPECT_EQ(*c.word, c.value); }
    // No other settings word moves (40031/40032 set `sound` through the BGM layer).
    const int32_t* b = &before.frame_rate;
    // Both copies are walked as plain arrays of int32_t. This needs frame_rate to be the first
    // field and all the others to be of the same type.
    const int32_t* a = &g_Settings.frame_rate;
    // The word that may change is recognised by its address; all the others have to equal the
    // snapshot.
    for (size_t w = 0; w < sizeof(Settings) / sizeof(int32_t); ++w)
      if (!c.word || a + w != c.word) { EXPECT_EQ(a[w], b[w]) << "word " << w; }
    for (unsigned id : c.checked) {
      // The request is checked even for ids that are not on the bar, where the call record is the
      // only evidence. The item's real state is looked at when the item exists.
      EXPECT_EQ(AskedOf(id).check, (int)PLT_MF_CHECKED) << id;
      if (StateOf(id) != PLT_MENU_NO_ITEM) { EXPECT_TRUE(StateOf(id) & PLT_MF_CHECKED) << id; }
    }
    for (unsigned id : c.unchecked) {
      // Accepts both a request to uncheck and no request at all; what counts is that the last one
      // did not check it.
      EXPECT_NE(AskedOf(id).check, (int)PLT_MF_CHECKED) << id;
      if (StateOf(id) != PLT_MENU_NO_ITEM) { EXPECT_FALSE(StateOf(id) & PLT_MF_CHECKED) << id; }
    }
    for (unsigned id : c.grayed) { EXPECT_TRUE(StateOf(id) & PLT_MF_GRAYED) << id; }
    for (unsigned id : c.enabled) { EXPECT_FALSE(StateOf(id) & PLT_MF_GRAYED) << id; }
    if (c.call.empty()) { EXPECT_TRUE(SideCalls().empty()); }
    else EXPECT_EQ(SideCalls(), std::vector<std::string>{c.call});
    EXPECT_EQ(FakeDialogs().size() - dialogs, c.id == 40035 ? 1u : 0u);
    if (c.id == 40035) { EXPECT_EQ(FakeDialogs().back().id, 105); }
    EXPECT_EQ(FakeShellOpens().size() - opens, (c.id == 40036 || c.id == 40037) ? 1u : 0u);
    if (c.id == 40036) { EXPECT_EQ(FakeShellOpens().back(), g_MakerUrl); }
    if (c.id == 40037) { EXPECT_EQ(FakeShellOpens().back(), "help\\help.html"); }
    EXPECT_EQ(FakeBoxes().size() - boxes, c.id == 40045 ? 1u : 0u);
  }
}

// After the second command the check must be 0 and not -1: the handler has to clear the mark
// explicitly.
TEST(MenuCommands, TogglesFlipBack) {
  SysTempDir dir;
  Prepare();
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40014, 0);
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40014, 0);
  EXPECT_EQ(g_SkipRead, 0);
  EXPECT_EQ(AskedOf(40014).check, 0);
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40027, 0);
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40027, 0);
  EXPECT_EQ(g_Settings.win_eff, 1);
  // This mark runs against its setting: win_eff 1 leaves 40027 unchecked, and win_eff 0 checks it.
  EXPECT_EQ(AskedOf(40027).check, 0);
}

TEST(MenuCommands, WindowCommandLeavesFullScreenUnlessTheDesktopIs640Wide) {
  SysTempDir dir;
  Prepare();
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0);
  ASSERT_EQ(g_ScreenMode, 1);
  SideCalls().clear();
  // The mode stored for the desktop, which the window command consults. At 1920 wide there is a
  // larger desktop to return to.
  FakeSetRegistryMode(PltDisplayMode{1920, 1080, 32});
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40005, 0);
  EXPECT_EQ(g_ScreenMode, 0);
  EXPECT_EQ(SideCalls(), std::vector<std::string>{"SYS_SetDisplayMode(-1, -1)"});
  // The current mode's item is checked and grayed, so it cannot be chosen a second time; the other
  // item loses both marks.
  EXPECT_EQ(StateOf(40005) & (PLT_MF_CHECKED | PLT_MF_GRAYED), PLT_MF_CHECKED | PLT_MF_GRAYED);
  EXPECT_EQ(StateOf(40004) & (PLT_MF_CHECKED | PLT_MF_GRAYED), 0u);

  // Back to full screen; now the desktop's own mode is 640 wide.
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0);
  FakeSetRegistryMode(PltDisplayMode{640, 480, 32});
  SideCalls().clear();
  // Emptied after the switch to full screen, so that anything found below would come from the
  // refused window command.
  FakeClearMenuCalls();
  size_t changes = FakeDisplayChanges().size();
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40005, 0);
  EXPECT_EQ(g_ScreenMode, 1);
  EXPECT_TRUE(SideCalls().empty());
  EXPECT_TRUE(FakeMenuCalls().empty());
  EXPECT_EQ(FakeDisplayChanges().size(), changes);
  // The refusal leaves the full-screen item marked as the current one, in step with g_ScreenMode.
  EXPECT_EQ(StateOf(40004) & (PLT_MF_CHECKED | PLT_MF_GRAYED), PLT_MF_CHECKED | PLT_MF_GRAYED);
}

TEST(MenuCommands, VolumeControlSwitchesToTheWindowThenSaysItIsMissing) {
  SysTempDir dir;
  Prepare();
  // Without a desktop wider than 640 the window command would refuse, and the game would stay in
  // full screen.
  FakeSetRegistryMode(PltDisplayMode{1920, 1080, 32});
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40004, 0);
  size_t before = FakeMessages().size();
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40045, 0);
  EXPECT_EQ(g_ScreenMode, 0);
  std::vector<PltWParam> commands;
  for (size_t i = before; i < FakeMessages().size(); ++i)
    if (FakeMessages()[i].message == PLT_WM_COMMAND) commands.push_back(FakeMessages()[i].wParam);
  // The handler of 40045 leaves full screen by sending the window command to its own window, so
  // 40005 arrives while 40045 is still being handled.
  EXPECT_EQ(commands, (std::vector<PltWParam>{40045, 40005}));
  ASSERT_FALSE(FakeBoxes().empty());
  const FakeBox& box = FakeBoxes().back();
  EXPECT_EQ(box.caption, "ボリュームコントロールが見つかりません");
  EXPECT_EQ(box.text, "ボリュームコントロールがインストールされていません。");
  // The mask separates the button choice from the other bits of the type, such as the foreground
  // bit checked next.
  EXPECT_EQ(box.type & PLT_MB_TYPEMASK, (unsigned)PLT_MB_OK);
  EXPECT_TRUE(box.type & PLT_MB_SETFOREGROUND);
  EXPECT_EQ(box.owner, g_MainWindow);
  EXPECT_EQ(g_VolumeWindow, nullptr);
  EXPECT_EQ(FakeForegroundCalls(), 0);
}

// ---- the menu sync ---------------------------------------------------------

TEST(MenuSync, RunsInItsOrderAndDeletesTheEffectPopupOnce) {
  SysTempDir dir;
  Prepare();
  // A fresh bar: the sync has not run on it yet.
  PLT_DestroyMenu(PLT_GetMenu(g_MainWindow));
  // Prepare has already synced the old bar and so removed its popup. A newly loaded one has all
  // three items again, and the deletion can be observed.
  PLT_SetMenu(g_MainWindow, SYS_LoadMenu(SYS_MENU_MAIN));
  PltMenu settings = PLT_GetSubMenu(PLT_GetMenu(g_MainWindow), 1);
  ASSERT_EQ(PLT_GetMenuItemCount(settings), 3);
  // Every group gets a choice whose mark is listed below, with full screen on, so that the second
  // half of the sync has something to mark in each.
  g_Settings = Settings{30, 4, 0, 0, 0, 2, 0, 3, 1, 2, 5, 1, 1, 1, 4, 0, 30, 0, 0, 1};
  FakeClearMenuCalls();
  SYS_SyncMenuChecks();
  const unsigned C = PLT_MF_CHECKED, G = PLT_MF_GRAYED, P = PLT_MF_BYPOSITION;
  std::vector<FakeMenuCall> want;
  // First pass: all these items are unchecked before any is checked, so no old mark can survive
  // beside a new one.
  for (unsigned id : {40004u, 40005u, 40022u, 40026u, 40023u, 40033u, 40024u, 40007u, 40008u, 40016u, 40017u,
                      40018u, 40019u, 40027u, 40009u, 40010u, 40011u, 40012u, 40014u, 40028u, 40029u, 40030u,
                      40020u, 40021u, 40025u, 40031u, 40032u, 40039u, 40040u, 40041u, 40042u, 40043u, 40044u})
    want.push_back({1, id, 0, 0});
  // Operation 3 deletes by position, here the third item of the settings menu, and must answer 1.
  // Operations 1 and 2 are checking and enabling.
  want.push_back({3, 2, P, 1});
  want.push_back({1, 40004, C, 0});
  want.push_back({2, 40004, G, 0});
  want.push_back({1, 40023, C, 0});   // 30 frames
  // Still asked for although the popup with 40007 and 40008 has just been deleted. The request
  // then finds no item and has no effect on the bar.
  want.push_back({1, 40008, C, 0});   // level 0
  want.push_back({1, 40019, C, 0});   // wait 4
  want.push_back({1, 40027, C, 0});   // win_eff 0
  want.push_back({1, 40012, C, 0});   // msg_wait 3
  want.push_back({1, 40014, C, 0});   // skip read
  want.push_back({1, 40030, C, 0});   // font 2
  want.push_back({1, 40025, C, 0});   // mesh background
  want.push_back({1, 40031, C, 0});   // streamed music
  want.push_back({1, 40043, C, 0});   // 22050 Hz 8 bits
  const std::vector<FakeMenuCall>& got = FakeMenuCalls();
  // Stops on a difference in length, since the loop below indexes both lists together.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].op, want[i].op);
    EXPECT_EQ(got[i].item, want[i].item);
    EXPECT_EQ(got[i].flags, want[i].flags);
    // Answers are compared for the deletion alone; the expected list holds placeholders for the
    // other operations.
    if (want[i].op == 3) { EXPECT_EQ(got[i].answer, 1u); }
  }
  EXPECT_EQ(PLT_GetMenuItemCount(settings), 2);
  EXPECT_EQ(StateOf(40007), PLT_MENU_NO_ITEM);
  EXPECT_EQ(PLT_GetMenuItemID(settings, 1), 40045u);

  // A second sync finds no third item.
  FakeClearMenuCalls();
  // The deletion is asked for again, but with two items left there is nothing at position 2. It
  // answers 0 and the volume item at position 1 survives.
  SYS_SyncMenuChecks();
  int deletes = 0;
  for (const FakeMenuCall& c : FakeMenuCalls())
    if (c.op == 3) {
      ++deletes;
      EXPECT_EQ(c.answer, 0u);
    }
  EXPECT_EQ(deletes, 1);
  EXPECT_EQ(PLT_GetMenuItemCount(settings), 2);
  EXPECT_EQ(PLT_GetMenuItemID(settings, 1), 40045u);
}

// Each value lies outside its group: wait 3 falls in the gap between 2 and 4, and pcm_fmt 6 is one
// past the last format. Their groups stay without a mark, and the sync must not fall back to a
// default.
TEST(MenuSync, ValuesWithoutAnItemCheckNothing) {
  SysTempDir dir;
  Prepare();
  g_Settings.frame_rate = 50;
  g_Settings.wait = 3;
  g_Settings.msg_wait = 7;
  g_Settings.msg_font = -1;
  g_Settings.win_bld = 9;
  g_Settings.pcm_fmt = 6;
  FakeClearMenuCalls();
  SYS_SyncMenuChecks();
  for (const FakeMenuCall& c : FakeMenuCalls()) {
    if (c.op == 1 && (c.flags & PLT_MF_CHECKED)) {
      // The three marks that may remain come from the settings left alone: window mode, level 1
      // and sound 0.
      EXPECT_TRUE(c.item == 40005 || c.item == 40007 || c.item == 40032) << c.item;
    }
  }
}

// ---- the bar -----------------------------------------------------------------

TEST(MenuBar, OffersMenu101AndDeliversOnlyEnabledItems) {
  SysTempDir dir;
  Prepare();
  PltMenu bar = PLT_GetMenu(g_MainWindow);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(PLT_GetMenuItemCount(bar), 4);
  EXPECT_EQ(PLT_GetMenuItemID(PLT_GetSubMenu(bar, 0), 0), 40004u);
  EXPECT_EQ(PLT_GetMenuItemID(PLT_GetSubMenu(bar, 0), 1), 40005u);
  EXPECT_EQ(PLT_GetMenuItemCount(PLT_GetSubMenu(PLT_GetSubMenu(bar, 1), 0)), 6);
  // This item sits directly on the bar and opens no popup.
  EXPECT_EQ(PLT_GetMenuItemID(bar, 2), 40006u);
  EXPECT_EQ(PLT_GetMenuItemID(PLT_GetSubMenu(bar, 3), 0), 40035u);
  EXPECT_EQ(PLT_GetMenuItemID(PLT_GetSubMenu(bar, 3), 1), 40036u);
  // Menu 102's ids are not on the bar.
  for (unsigned id : {40009u, 40014u, 40022u, 40028u, 40031u, 40037u}) { EXPECT_EQ(StateOf(id), PLT_MENU_NO_ITEM); }
  // The window item is grayed in a window, the effect popup gone.
  EXPECT_FALSE(FakeChooseMenuCommand(40005));
  EXPECT_FALSE(FakeChooseMenuCommand(40007));
  EXPECT_FALSE(FakeChooseMenuCommand(40014));
  size_t queued = FakeMessages().size();
  // Choosing an item just queues the command. The setting changes when the message is fetched and
  // dispatched below, as in the game's own loop.
  ASSERT_TRUE(FakeChooseMenuCommand(40040));
  PltMessage m;
  ASSERT_EQ(PLT_GetMessage(&m), 1);
  EXPECT_EQ(m.message, (uint32_t)PLT_WM_COMMAND);
  EXPECT_EQ(m.wParam, (PltWParam)40040);
  EXPECT_EQ(m.lParam, 0);
  PLT_DispatchMessage(&m);
  EXPECT_GT(FakeMessages().size(), queued);
  // 40040 is the second of the six sound formats, so its value is 1.
  EXPECT_EQ(g_Settings.pcm_fmt, 1);
  EXPECT_TRUE(StateOf(40040) & PLT_MF_CHECKED);
}

// Loads the menu on its own, without a window. It is attached to none, so the test has to destroy
// it itself at the end.
TEST(MenuBar, SettingsMenuResourceHoldsEveryCommand) {
  PltMenu menu = SYS_LoadMenu(SYS_MENU_SETTINGS);
  ASSERT_NE(menu, nullptr);
  const unsigned ids[] = {40004, 40005, 40006, 40007, 40008, 40009, 40010, 40011, 40012, 40014, 40016, 40017,
                          40018, 40019, 40020, 40021, 40022, 40023, 40024, 40025, 40026, 40027, 40028, 40029,
                          40030, 40031, 40032, 40033, 40035, 40036, 40037, 40038};
  for (unsigned id : ids) { EXPECT_NE(PLT_GetMenuState(menu, id, PLT_MF_BYCOMMAND), PLT_MENU_NO_ITEM) << id; }
  // The BGM-source popup is grayed.
  PltMenu settings = PLT_GetSubMenu(menu, 1);
  // The popup is reached by its position, the last in the settings menu, because a popup has no
  // command id to ask for.
  int last = PLT_GetMenuItemCount(settings) - 1;
  EXPECT_TRUE(PLT_GetMenuState(settings, (unsigned)last, PLT_MF_BYPOSITION) & PLT_MF_GRAYED);
  EXPECT_EQ(PLT_GetMenuItemID(PLT_GetSubMenu(settings, last), 0), 40031u);
  // An id without a menu resource gives null.
  EXPECT_EQ(SYS_LoadMenu(103), nullptr);
  PLT_DestroyMenu(menu);
}

}  // namespace
