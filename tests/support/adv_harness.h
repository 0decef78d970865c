// The adventure layer played headless: the real game on the fake back end
// in a fresh data folder, stepped on the fake clock with synthetic input,
// read through the display list, the hit areas, the script context, the
// flags and variables, the input flags, the sub-states and "Sys.sav", with
// the boxes, log lines, call trace and frames the run produced.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "platform/fake/fake_file.h"
#include "tools/mkbmp/mkbmp_write.h"

class AdvHarness {
 public:
  // A fresh data folder becomes the working folder; the random generator
  // restarts; the call trace is recorded.
  AdvHarness();
  ~AdvHarness();
  AdvHarness(const AdvHarness&) = delete;
  AdvHarness& operator=(const AdvHarness&) = delete;

  // ---- the data folder (before start) ----
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& relative) const { return dir_ + "/" + relative; }
  // Writes a file of the folder, making its folders; a linked file is
  // replaced by the new one (the linked folder is never written).
  void writeFile(const std::string& relative, const std::string& bytes);
  // Assembles the source into "sdt/<name>" (fails the test on an error).
  void writeScript(const std::string& name, const std::string& source);
  // A BMP picture written by the project's BMP writer.
  void writeBmp(const std::string& relative, const MkBmpPicture& picture);
  // An archive ("grp.pak", "sdt.pak", ...) of (member name, bytes) pairs.
  void writePak(const std::string& relative, const std::vector<std::pair<std::string, std::string>>& members);
  // The game script "sdt/memo9999.sdt".
  void writeGameScript(const std::string& source) { writeScript("memo9999.sdt", source); }
  // Links the files of a given data folder (the demo's) into this one, in
  // folders of its own, leaving out "Sys.sav" and the log folder's files:
  // what the game writes lands here.
  void linkData(const std::string& folder);
  // Fonts of sizes 8, 20 and 24 in "fnt/": the build's fonts when made,
  // else fonts drawn in memory. start() calls it when "fnt/" is missing.
  void provideFonts();
  // The message layer's pictures "grp/p0000.bmp" to "p0003.bmp" and the
  // menu screens' pictures drawn by the BMP writer; start() calls it when
  // the folder has no "p0000.bmp", loose or in an archive.
  void providePictures();
  // The interface sounds "ueb/se_997.wav" to "se_999.wav" (a few
  // milliseconds of silence); start() calls it for each one missing.
  void provideSounds();

  // ---- running ----
  // SYS_Init and the first step; then, when enterGame is set, a game is
  // entered as the title starts one.
  void start(bool enterGame = true);
  // The title's new game: display list cleared, script on, scene replay
  // off, the game script started, main mode 3.
  void enterGame();
  // n logic steps, each an on-time paced call on the fake clock (input
  // applied first, presented as in the game).
  void step(int n = 1);
  // Runs CD audio's 50-ms timer for the time the clock moved on.
  void dispatchCdMessages();
  // Steps until pred holds (checked before each step); fails the test at
  // the bound, with the state. Returns the steps taken, or -1.
  int runUntil(const std::function<bool()>& pred, int bound, const std::string& what = "");
  // Mode, sub-states, script state and pc, for failure messages.
  std::string state() const;

  // ---- input, for the coming steps ----
  // A key index 0..72 held (from the next step on) or let go.
  void hold(int key, bool down = true);
  // A key index pressed for exactly one step (held during the next step
  // only); a press is seen only when the key was up in the step before.
  void press(int key);
  void cursor(int x, int y);
  // Button 0 left, 1 right, 2 middle: held or let go; click: held for the next step only.
  void button(int b, bool down = true);
  void click(int b);
  void wheel(int delta);

  // ---- reading ----
  int mode() const;
  int subState(int i) const { return g_AvgSubState[i]; }
  const AvgInput& input() const { return g_AvgInput; }
  // The call trace (names before "("), from start or the last clearTrace.
  const std::vector<std::string>& trace() const { return trace_; }
  void clearTrace() { trace_.clear(); }
  void record(const std::string& name) { trace_.push_back(name); }
  // The calls named with their arguments ("AVG_PlaySE(999, 255)",
  // "CDA_Play(3, 1, 1)"), from start or the last clearCalls.
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  void recordCall(const std::string& call) { calls_.push_back(call); }
  // The calls that begin with prefix.
  std::vector<std::string> callsOf(const std::string& prefix) const;
  // The trace with only the names in `keep`.
  std::vector<std::string> traceOf(const std::vector<std::string>& keep) const;
  std::string sysFile() const;  // the bytes of "Sys.sav" ("" when missing)
  // Every file write since the harness was made (in place or whole).
  const std::vector<FakeFileWrite>& writes() const { return FakeFileWrites(); }
  std::vector<std::string> boxes() const;  // texts, UTF-8
  std::vector<std::string> logLines() const;
  size_t frameCount() const;
  // Every sprite / text object / slot in use, by number.
  std::vector<int> spritesInUse() const;
  std::vector<int> visibleSprites(int first, int last) const;
  std::vector<int> textsInUse() const;
  std::vector<int> slotsInUse() const;

 private:
  void applyInput();
  void releaseAfterStep();
  std::string dir_;
  std::string oldCwd_;
  std::vector<std::string> trace_;
  std::vector<std::string> calls_;
  std::vector<int> pressedKeys_;
  std::vector<int> clickedButtons_;
  int wheel_ = 0;
};
