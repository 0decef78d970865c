#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/shell/inp.h"
#include "platform/fake/fake_input.h"

namespace {

// One logic step of a key script: what happens to the keys before the
// step's snapshot, whether the window is active, and what the three tables
// must read for the keys under watch afterwards.
enum Action { kNone, kHold, kRelease, kTap };
struct KeyEvent {
  int code;
  Action action;
};
struct KeyExpect {
  int index;
  int down, pressed, repeat;
};
struct KeyStep {
  std::vector<KeyEvent> events;
  bool active;
  std::vector<KeyExpect> expect;
};

void Apply(const KeyEvent& e) {
  switch (e.action) {
    case kHold: FakeInput_SetKey(e.code, true); break;
    case kRelease: FakeInput_SetKey(e.code, false); break;
    case kTap: FakeInput_Tap(e.code); break;
    case kNone: break;
  }
}

void RunKeyScript(const std::vector<KeyStep>& steps) {
  FakeInput_Reset();
  for (size_t n = 0; n < steps.size(); n++) {
    for (const KeyEvent& e : steps[n].events) Apply(e);
    INP_ReadKeys(steps[n].active ? 1 : 0);
    for (const KeyExpect& x : steps[n].expect) {
      SCOPED_TRACE("step " + std::to_string(n + 1) + ", key index " + std::to_string(x.index));
      EXPECT_EQ(g_KeyDown[x.index], x.down);
      EXPECT_EQ(g_KeyPressed[x.index], x.pressed);
      EXPECT_EQ(g_KeyRepeat[x.index], x.repeat);
    }
  }
}

const int kA = PLT_VK_A, kC = PLT_VK_A + 2;
const int iA = INP_KEY_A;

}  // namespace

TEST(KeyTable, CodesInTableOrder) {
  EXPECT_EQ(g_KeyCodes[INP_KEY_UP], 0x26);
  EXPECT_EQ(g_KeyCodes[INP_KEY_RIGHT], 0x27);
  EXPECT_EQ(g_KeyCodes[INP_KEY_ALT], 0x12);
  EXPECT_EQ(g_KeyCodes[INP_KEY_HOME], 0x24);
  EXPECT_EQ(g_KeyCodes[INP_KEY_F1], 0x70);
  EXPECT_EQ(g_KeyCodes[26], 0x7B);
  EXPECT_EQ(g_KeyCodes[INP_KEY_0 + 9], 0x39);
  EXPECT_EQ(g_KeyCodes[INP_KEY_PAD0 + 9], 0x69);
  EXPECT_EQ(g_KeyCodes[INP_KEY_A], 0x41);
  EXPECT_EQ(g_KeyCodes[72], 0x5A);
}

// A held key repeats on its first step and from its eighth on; the press
// edge only on the first; letting go clears the hold.
TEST(KeySteps, HoldRepeatsOnStepsOneAndEightOnwards) {
  std::vector<KeyStep> s;
  s.push_back({{{kA, kHold}}, true, {{iA, 1, 1, 1}}});
  for (int step = 2; step <= 7; step++) s.push_back({{}, true, {{iA, 1, 0, 0}}});
  for (int step = 8; step <= 11; step++) s.push_back({{}, true, {{iA, 1, 0, 1}}});
  s.push_back({{{kA, kRelease}}, true, {{iA, 0, 0, 0}}});
  s.push_back({{{kA, kHold}}, true, {{iA, 1, 1, 1}}});
  s.push_back({{}, true, {{iA, 1, 0, 0}}});
  RunKeyScript(s);
  EXPECT_EQ(g_KeyHold[iA], 2);
}

TEST(KeySteps, SequenceTable) {
  const int iSpace = INP_KEY_SPACE, iUp = INP_KEY_UP, iCtrl = INP_KEY_CTRL, iEsc = INP_KEY_ESC;
  RunKeyScript({
      // A press and release that both fall between two snapshots: down and
      // pressed in that step, released in the next.
      {{{PLT_VK_SPACE, kHold}, {PLT_VK_SPACE, kRelease}}, true, {{iSpace, 1, 1, 1}}},
      {{}, true, {{iSpace, 0, 0, 0}}},
      // Two keys at once (one of them Ctrl) are both pressed.
      {{{PLT_VK_UP, kHold}, {PLT_VK_CONTROL, kHold}}, true, {{iUp, 1, 1, 1}, {iCtrl, 1, 1, 1}}},
      {{{PLT_VK_UP, kRelease}}, true, {{iUp, 0, 0, 0}, {iCtrl, 1, 0, 0}}},
      {{{PLT_VK_CONTROL, kRelease}}, true, {{iCtrl, 0, 0, 0}}},
      // Inactive: a held key and a tap read as nothing ...
      {{{PLT_VK_ESCAPE, kTap}, {PLT_VK_UP, kHold}}, false, {{iEsc, 0, 0, 0}, {iUp, 0, 0, 0}}},
      {{}, false, {{iEsc, 0, 0, 0}, {iUp, 0, 0, 0}}},
      // ... and on the first active step the tap made while inactive is
      // gone, while the key still held reads as a fresh press.
      {{}, true, {{iEsc, 0, 0, 0}, {iUp, 1, 1, 1}}},
      {{}, true, {{iUp, 1, 0, 0}}},
  });
}

// A tap that falls between the query of its key in one step and the query
// of the next step is seen once, in the next step.
TEST(KeySteps, TapBetweenTwoQueriesReadsOnce) {
  FakeInput_Reset();
  INP_ReadKeys(1);
  // During the next snapshot, once Up has already been queried, Up is tapped
  // (the hook runs when a later key, Down, is queried).
  FakeInput_OnQuery([](int code, int) {
    if (code == PLT_VK_DOWN) FakeInput_Tap(PLT_VK_UP);
  });
  INP_ReadKeys(1);
  EXPECT_EQ(g_KeyDown[INP_KEY_UP], 0);
  FakeInput_OnQuery(nullptr);
  INP_ReadKeys(1);
  EXPECT_EQ(g_KeyDown[INP_KEY_UP], 1);
  EXPECT_EQ(g_KeyPressed[INP_KEY_UP], 1);
  INP_ReadKeys(1);
  EXPECT_EQ(g_KeyDown[INP_KEY_UP], 0);
  EXPECT_EQ(g_KeyPressed[INP_KEY_UP], 0);
}

TEST(KeySnapshot, ActiveQueriesEachTableKeyOnceInIndexOrder) {
  FakeInput_Reset();
  uint8_t out[INP_KEY_COUNT];
  INP_SnapshotKeys(1, out);
  std::vector<int> expected(g_KeyCodes, g_KeyCodes + INP_KEY_COUNT);
  EXPECT_EQ(FakeInput_QueryLog(), expected);
}

// While inactive every key is still queried (the game's order, including
// the whole 0x30..0x69 range) so that no latch survives to the active step.
TEST(KeySnapshot, InactiveDrainsEveryKey) {
  FakeInput_Reset();
  for (int i = 0; i < INP_KEY_COUNT; i++) FakeInput_Tap(g_KeyCodes[i]);
  FakeInput_SetKey(PLT_VK_RETURN, true);
  uint8_t out[INP_KEY_COUNT];
  memset(out, 0xEE, sizeof out);
  INP_SnapshotKeys(0, out);
  for (int i = 0; i < INP_KEY_COUNT; i++) EXPECT_EQ(out[i], 0) << i;
  std::vector<int> expected(g_KeyCodes, g_KeyCodes + 15);
  for (int c = 0x70; c <= 0x7B; c++) expected.push_back(c);
  for (int c = 0x30; c <= 0x69; c++) expected.push_back(c);
  for (int c = 0x41; c <= 0x5A; c++) expected.push_back(c);
  EXPECT_EQ(FakeInput_QueryLog(), expected);
  // Nothing of the taps is left; the held key reads down when active.
  INP_SnapshotKeys(1, out);
  for (int i = 0; i < INP_KEY_COUNT; i++) EXPECT_EQ(out[i], i == INP_KEY_ENTER ? 1 : 0) << i;
}

TEST(TypedLetters, OnlyTheHighestLetterOfAStepEnters) {
  FakeInput_Reset();
  FakeInput_Tap(kA);
  FakeInput_Tap(kC);
  INP_ReadKeys(1);
  EXPECT_EQ(g_KeyPressed[iA], 1);
  EXPECT_EQ(g_KeyPressed[iA + 2], 1);
  EXPECT_EQ(std::string(g_TypedLetters), "c");
  // A held letter adds nothing on later steps; a new press of a lower
  // letter while a higher one is held still enters.
  FakeInput_SetKey(PLT_VK_A + 25, true);
  INP_ReadKeys(1);
  INP_ReadKeys(1);
  FakeInput_Tap(PLT_VK_A + 1);
  INP_ReadKeys(1);
  EXPECT_EQ(std::string(g_TypedLetters), "bzc");
  // Digits and other keys never enter.
  FakeInput_Tap(PLT_VK_0 + 5);
  FakeInput_Tap(PLT_VK_SPACE);
  INP_ReadKeys(1);
  INP_ReadKeys(1);
  EXPECT_EQ(std::string(g_TypedLetters), "bzc");
}

TEST(TypedLetters, HistoryKeeps256NewestFirst) {
  FakeInput_Reset();
  for (int n = 0; n < 300; n++) {
    FakeInput_Tap(PLT_VK_A + n % 26);
    INP_ReadKeys(1);
    INP_ReadKeys(1);
  }
  EXPECT_EQ(g_TypedLetters[0], 'a' + 299 % 26);
  EXPECT_EQ(g_TypedLetters[255], 'a' + (299 - 255) % 26);
}

namespace {
void Type(const char* letters) {
  for (const char* p = letters; *p; p++) {
    FakeInput_Tap(PLT_VK_A + (*p - 'a'));
    INP_ReadKeys(1);
  }
}
}  // namespace

TEST(TypedCode, MatchesTheNewestLettersAnyCaseAndClears) {
  struct Case {
    const char* typed;
    const char* code;
    int match;
  } cases[] = {
      {"qjx", "qjx", 1},
      {"helloqjx", "qjx", 1},
      {"qjx", "QJX", 1},
      {"qjxa", "qjx", 0},
      {"jx", "qjx", 0},
      {"xjq", "qjx", 0},
      {"", "qjx", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.code);
    FakeInput_Reset();
    memset(g_TypedLetters, 0, sizeof g_TypedLetters);
    Type(c.typed);
    EXPECT_EQ(INP_MatchTypedCode(c.code), c.match);
    if (c.match) {
      // The history is cleared: the same letters do not match again until
      // they are typed again.
      EXPECT_EQ(INP_MatchTypedCode(c.code), 0);
      for (char ch : g_TypedLetters) EXPECT_EQ(ch, 0);
      Type("qjx");
      EXPECT_EQ(INP_MatchTypedCode(c.code), 1);
    }
  }
}

// Typing the code one letter per step with the same key held in between
// (each letter is a new press) matches; the letters of one step do not.
TEST(TypedCode, LettersOfOneStepCountOnce) {
  FakeInput_Reset();
  FakeInput_Tap(PLT_VK_A + ('q' - 'a'));
  FakeInput_Tap(PLT_VK_A + ('j' - 'a'));
  FakeInput_Tap(PLT_VK_A + ('x' - 'a'));
  INP_ReadKeys(1);
  EXPECT_EQ(INP_MatchTypedCode("qjx"), 0);
  EXPECT_EQ(std::string(g_TypedLetters), "x");
}
