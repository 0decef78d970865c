// The demo's story scripts: each disassembles and reassembles to the same
// bytes, and every file a script makes the game open (backgrounds in the
// variant of the time of day, tone curves, characters and poses, CGs, masks,
// sound effects, music as track and stream, movies, chained scripts and the
// replay scripts its unlocks lead to) is a file of the manifest.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/script/scr_asm.h"
#include "tests/e2e/demo_manifest.h"

namespace {

std::vector<std::string> Scripts(const std::vector<demo::Entry>& m) {
  std::vector<std::string> out;
  for (const demo::Entry& e : m)
    if (e.kind == "sdt") out.push_back(e.path);
  return out;
}

std::string Disassemble(const std::string& path, std::string* error) {
  std::string bytes = demo::ReadFile(demo::DataDir() + "/" + path);
  std::string text;
  if (!SCR_Disassemble((const uint8_t*)bytes.data(), bytes.size(), &text, error)) return "";
  return text;
}

TEST(DemoScripts, EachDisassemblesAndReassemblesByteForByte) {
  std::vector<demo::Entry> m = demo::Manifest();
  std::vector<std::string> scripts = Scripts(m);
  ASSERT_EQ(scripts.size(), 7u);
  for (const std::string& path : scripts) {
    SCOPED_TRACE(path);
    std::string bytes = demo::ReadFile(demo::DataDir() + "/" + path);
    if (bytes.empty()) GTEST_SKIP() << "no demo data (build the `demo` target)";
    std::string text, error;
    ASSERT_EQ(SCR_Disassemble((const uint8_t*)bytes.data(), bytes.size(), &text, &error), 1) << error;
    std::vector<uint8_t> again;
    ASSERT_EQ(SCR_Assemble(text.c_str(), path.c_str(), &again, &error), 1) << error;
    EXPECT_EQ(std::string(again.begin(), again.end()), bytes);
    // Block 0 begins with a wait of no frames, so that the first step's
    // reset does not wipe what the script sets.
    size_t at = text.find("block 0\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.compare(at + 8, 15, "  waitframes 0\n"), 0) << text.substr(at, 40);
  }
}

// A statement of the disassembly: the command and its arguments as written.
struct Statement {
  std::string command;
  std::vector<std::string> args;
};

Statement ParseStatement(const std::string& line) {
  Statement s;
  size_t i = line.find_first_not_of(' ');
  if (i == std::string::npos) return s;
  size_t end = line.find(' ', i);
  s.command = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
  if (end == std::string::npos) return s;
  std::string cur;
  bool quoted = false;
  for (size_t k = end + 1; k < line.size(); k++) {
    char c = line[k];
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      s.args.push_back(cur);
      cur.clear();
      continue;
    }
    if (c == ' ' && !quoted && cur.empty()) continue;
    cur += c;
  }
  s.args.push_back(cur);
  return s;
}

std::string Format(const char* fmt, int a, int b = 0, int c = 0, int d = 0) {
  char buf[64];
  snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

std::string Unquote(const std::string& s) { return s.size() >= 2 && s[0] == '"' ? s.substr(1, s.size() - 2) : s; }

// The replay script of each unlock flag: the replay screen's cell that the
// flag shows is the scene number of "memo90%02d.sdt".
const std::map<int, int> kReplayCellOfFlag = {{4, 0}, {5, 1}, {0, 2}, {1, 3}, {7, 4}, {2, 5}, {3, 6}, {8, 7}, {6, 8}, {9, 9}};

// What one pass over the story finds.
struct Walk {
  std::vector<std::string> missing;  // "script: what" for every file not in the manifest
  std::set<int> sounds, persistent, replayFlags;
  int titles = 0;
};

void WalkScript(const std::vector<demo::Entry>& m, const std::string& path, const std::string& text, Walk* w) {
  std::vector<std::string> lines = demo::Split(text, '\n');
  // The arguments every block is called with (reg0 ... reg13).
  std::map<int, std::vector<std::vector<int>>> calls;
  for (const std::string& l : lines) {
    Statement s = ParseStatement(l);
    if (s.command != "CallBlock") continue;
    std::vector<int> regs;
    for (size_t k = 1; k < s.args.size(); k++) regs.push_back(atoi(s.args[k].c_str()));
    calls[atoi(s.args[0].c_str())].push_back(regs);
  }
  int block = -1, time = 0, variant = -1, stage = 0;
  auto need = [&](const std::string& file, const std::string& why) {
    if (!demo::InManifest(m, file)) w->missing.push_back(path + ": " + why + " needs " + file);
  };
  // The values an argument takes: a number, or a register of a called block.
  auto values = [&](const std::string& a) -> std::vector<int> {
    if (a.size() > 1 && a[0] == 'r' && isdigit((unsigned char)a[1])) {
      std::vector<int> out;
      size_t reg = (size_t)atoi(a.c_str() + 1);
      for (const std::vector<int>& regs : calls[block])
        if (reg < regs.size()) out.push_back(regs[reg]);
      if (out.empty()) w->missing.push_back(path + ": register " + a + " has no value in block " + std::to_string(block));
      return out;
    }
    return {atoi(a.c_str())};
  };
  auto background = [&](int n, bool nega, const std::string& why) {
    int v = variant != -1 ? variant : time;
    std::string file = Format("grp.pak:b%02d%1d%02d.bmp", n / 100, v, n % 100);
    if (!demo::InManifest(m, file)) {
      // A missing sepia variant falls back to variant 0 without a word.
      if (v == 4) {
        file = Format("grp.pak:b%02d0%02d.bmp", n / 100, n % 100);
        need("grp.pak:sepia.amp", why);
      }
      need(file, why + " at time " + std::to_string(v));
    }
    if (nega) need("grp.pak:nega.amp", why);
  };
  auto characterCurve = [&](const std::string& why) {
    const char* curves[] = {nullptr, "grp.pak:evening.amp", "grp.pak:night.amp", nullptr, "grp.pak:sepia.amp"};
    if (time >= 0 && time <= 4 && curves[time]) need(curves[time], why);
  };
  for (const std::string& l : lines) {
    Statement s = ParseStatement(l);
    const std::string& c = s.command;
    auto arg = [&](size_t k) { return k < s.args.size() ? atoi(s.args[k].c_str()) : -1; };
    if (c == "block") {
      block = arg(0);
    } else if (c == "TimeOfDay") {
      time = arg(0);
      variant = -1;
    } else if (c == "BgVariant") {
      variant = arg(0);
    } else if (c == "BgLoad" || c == "BgLoadFull") {
      background(arg(0), false, l);
    } else if (c == "BgLoadLegacy" || c == "BgLoadKeepLegacy" || c == "BgLoadNegaLegacy") {
      background(std::max(arg(1), 0) * 100 + std::max(arg(2), 0) * 10 + std::max(arg(3), 0), c == "BgLoadNegaLegacy", l);
    } else if (c == "CgLoad" || c == "CgLoadFull") {
      need(Format("grp.pak:v%05d.bmp", arg(0)), l);
    } else if (c == "CharShow" || c == "CharPose" || c == "CharShowLegacy" || c == "CharPoseLegacy") {
      int pose = arg(1);
      need(Format("grp.pak:c%02d0%02d%01d.bmp", arg(0), pose / 10, pose % 10), l);
      characterCurve(l);
    } else if (c == "ChipStage") {
      stage = arg(0);
    } else if (c == "ChipBgAdd") {
      // The variant's animation or picture, else (logged unless sepia)
      // variant 0's through the variant's curve.
      const int v = variant != -1 ? variant : time, n = arg(0);
      auto chip = [&](int digit) {
        for (const char* ext : {"ani", "bmp"}) {
          std::string f = Format("grp.pak:tb%02d%d%02d.", stage, digit, n) + ext;
          if (demo::InManifest(m, f)) return f;
        }
        return std::string();
      };
      if (chip(v).empty()) {
        if (v != 4) w->missing.push_back(path + ": " + l + " needs the chip " + Format("tb%02d%d%02d", stage, v, n));
        if (chip(0).empty()) w->missing.push_back(path + ": " + l + " needs the chip " + Format("tb%02d0%02d", stage, n));
        if (v == 4) need("grp.pak:sepia.amp", l);
      }
    } else if (c == "ChipCharAdd" || c == "ChipCharAnime" || c == "ChipCharAnimLoad") {
      need(Format("grp.pak:tc%02d0%04d.ani", arg(0), arg(1)), l);
    } else if (c == "ChipCharSeTable") {
      for (size_t k = 2; k < 6 && k < s.args.size(); k++) {
        const int n = arg(k);
        if (n == -1) break;
        if (n == 0) continue;  // the event's own number
        need(Format("pak/ueb.pak:se_%03d.wav", n), l);
        w->sounds.insert(n);
      }
    } else if (c == "PatternFadeNeutralLegacy" || c == "PatternFadeBlackLegacy" || c == "PatternFadeAltLegacy" ||
               c == "PatternFadeWhiteLegacy") {
      need(Format("grp.pak:f%04d.bmp", arg(0)), l);
    } else if (c == "SePlay" || c == "SePlayLegacy" || c == "SeSlotPlay" || c == "SeSlotPlayLegacy") {
      for (int n : values(s.args[c.rfind("SeSlot", 0) == 0 ? 1 : 0])) {
        need(Format("pak/ueb.pak:se_%03d.wav", n), l);
        w->sounds.insert(n);
      }
    } else if (c == "BgmPlay" || c == "BgmPlayLegacy" || c == "BgmPlayChannel") {
      int n = c == "BgmPlayChannel" ? arg(1) : arg(0);
      need(Format("ueb/bgm_%03d.ueb", n), l);
      bool track = false;
      for (const char* ext : {"wav", "ogg", "mp3", "flac"})
        track = track || demo::InManifest(m, Format("music/Track%02d.", n) + ext);
      if (!track) w->missing.push_back(path + ": " + l + " needs the track " + std::to_string(n));
    } else if (c == "ChoiceAddLabel") {
      need("sdt/memo" + Unquote(s.args[1]) + ".sdt", l);
    } else if (c == "ScriptLoad") {
      need("sdt/memo" + Unquote(s.args[0]) + ".sdt", l);
    } else if (c == "TitleMovie") {
      for (const char* f : {"mov/Title640_30.avi", "mov/Title320_15.avi", "ueb/bgm_000.ueb"}) need(f, l);
    } else if (c == "OpeningMovie") {
      for (const char* f : {"mov/Yukimori640_30.avi", "mov/Yukimori320_15.avi", "ueb/Yukimori.ueb"}) need(f, l);
    } else if (c == "WindowOpen" || c == "WindowOpenLegacy") {
      for (const char* f : {"grp.pak:p0000.bmp", "grp.pak:p0003.bmp"}) need(f, l);
    } else if (c == "ChoiceRun" || c == "ChoiceRunJump") {
      for (const char* f : {"grp.pak:p0001.bmp", "grp.pak:p0002.bmp", "pak/ueb.pak:se_998.wav"}) need(f, l);
    } else if (c == "PVarSet") {
      w->persistent.insert(arg(0));
    } else if (c == "ReplayFlag") {
      w->replayFlags.insert(arg(0));
      auto cell = kReplayCellOfFlag.find(arg(0));
      if (cell == kReplayCellOfFlag.end()) {
        w->missing.push_back(path + ": " + l + " unlocks no replay cell");
      } else {
        need(Format("sdt/memo90%02d.sdt", cell->second), l);
      }
    } else if (c == "GoTitle") {
      ++w->titles;
    } else if (c == "Ending") {
      ++w->titles;  // the credits' teardown returns to the title
      const int kind = arg(0);
      if (kind == 3) {
        need("grp.pak:p9100.ani", l);
        for (int i = 0; i <= 18; ++i) need(Format("grp.pak:p92%02d.bmp", i), l);
        for (const char* f : {"grp.pak:f0000.bmp", "grp.pak:p9110.bmp", "grp.pak:v12100.bmp"}) need(f, l);
      } else if (kind == 10 || kind == 11) {
        need(kind == 10 ? "grp.pak:p9120.bmp" : "grp.pak:p9130.bmp", l);
      } else {
        need("grp.pak:p9000.bmp", l);
        for (int i = 1; i <= 9; ++i) need(Format("grp.pak:p93%02d.bmp", i), l);
      }
    } else if (c == "Flare" || c == "FlareLegacy") {
      for (const char* f : {"grp.pak:e0000.bmp", "grp.pak:e0001.bmp", "grp.pak:e0002.bmp"}) need(f, l);
    } else if (c == "Burst") {
      for (int a = 0; a < 9; ++a) need(Format("grp.pak:e10%d%d.ani", a / 3, a % 3), l);
    } else if (c == "PictureLoad") {
      need("grp.pak:" + Unquote(s.args[2]), l);
    }
  }
}

TEST(DemoScripts, EveryFileAScriptNamesIsInTheManifest) {
  std::vector<demo::Entry> m = demo::Manifest();
  Walk w;
  for (const std::string& path : Scripts(m)) {
    std::string error;
    std::string text = Disassemble(path, &error);
    if (text.empty() && !demo::IsDir(demo::DataDir() + "/sdt")) GTEST_SKIP() << "no demo data (build the `demo` target)";
    ASSERT_FALSE(text.empty()) << path << ": " << error;
    WalkScript(m, path, text, &w);
  }
  for (const std::string& miss : w.missing) ADD_FAILURE() << miss;
  // The story sounds every effect of the story (one-shots, the 8-bit and
  // the two ADPCM files, the looping slot); its four endings leave their
  // persistent variables and replay unlocks and return to the title, and
  // so do the four replays.
  EXPECT_EQ(w.sounds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(w.persistent, (std::set<int>{0, 1, 2, 4}));
  EXPECT_EQ(w.replayFlags, (std::set<int>{0, 1, 4, 5}));
  EXPECT_EQ(w.titles, 8);
}

// The walk itself finds what is missing: a table of small scripts against
// the real manifest.
TEST(DemoScripts, TheWalkReportsWhatTheManifestLacks) {
  std::vector<demo::Entry> m = demo::Manifest();
  const struct {
    const char* source;
    size_t missing;
  } cases[] = {
      {"block 0\n  TimeOfDay 2\n  BgLoad 100, 1\n  halt\n", 0},      // b01200
      {"block 0\n  TimeOfDay 2\n  BgLoad 300, 1\n  halt\n", 1},      // b03200: no such picture
      {"block 0\n  TimeOfDay 4\n  BgLoad 100, 1\n  halt\n", 0},      // sepia falls back to b01000
      {"block 0\n  TimeOfDay 1\n  BgLoad 900, 1\n  halt\n", 1},      // b09100 does not fall back
      {"block 0\n  CharShow 1, 7, 1, 0, 256\n  halt\n", 1},          // pose 7
      {"block 0\n  CallBlock 1, 3\n  halt\nblock 1\n  SePlay r0\n  ret\n", 0},
      {"block 0\n  CallBlock 1, 17\n  halt\nblock 1\n  SePlay r0\n  ret\n", 1},  // se_017
      {"block 0\n  BgmPlay 30, 0\n  halt\n", 2},                     // neither stream nor track
      {"block 0\n  ChoiceAddLabel \"a\", \"0199\"\n  ChoiceRunJump\n  halt\n", 1},
      {"block 0\n  ReplayFlag 7\n  halt\n", 1},                      // memo9004
      {"block 0\n  TimeOfDay 1\n  ChipStage 1, 0, 0, 0, 0\n  ChipBgAdd 1, 0, 0, 64, 64, 0, 1, 100, -1, 0, 0\n  halt\n", 0},
      {"block 0\n  TimeOfDay 2\n  ChipStage 1, 0, 0, 0, 0\n  ChipBgAdd 1, 0, 0, 64, 64, 0, 1, 100, -1, 0, 0\n  halt\n", 2},
      {"block 0\n  ChipCharAdd 3, 0, 0, 0, 0, 0\n  ChipCharSeTable 1, 1, 0, 17\n  halt\n", 2},  // tc0300000, se_017
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<uint8_t> bytes;
    std::string error, text;
    ASSERT_EQ(SCR_Assemble(c.source, "case.txt", &bytes, &error), 1) << error;
    ASSERT_EQ(SCR_Disassemble(bytes.data(), bytes.size(), &text, &error), 1) << error;
    Walk w;
    WalkScript(m, "case", text, &w);
    EXPECT_EQ(w.missing.size(), c.missing);
  }
}

}  // namespace
