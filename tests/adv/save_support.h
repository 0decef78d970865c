// Saved games in tests: a test-side writer of the 5456-byte record built
// from the offset tables alone, a valid record to damage, a game with a
// background, and reads of what a load must leave untouched.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "game/adv/avg_scene_state.h"
#include "game/adv/sav_game.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "platform/fake/fake_control.h"
#include "tests/support/adv_harness.h"

// Bytes by offset, little-endian.
struct SaveBytes {
  std::vector<uint8_t> b = std::vector<uint8_t>(SAV_RECORD_BYTES, 0);
  void put8(size_t off, uint32_t v) { b.at(off) = (uint8_t)v; }
  void put16(size_t off, uint32_t v) {
    put8(off, v & 0xFF);
    put8(off + 1, (v >> 8) & 0xFF);
  }
  void put32(size_t off, uint32_t v) {
    put16(off, v & 0xFFFF);
    put16(off + 2, v >> 16);
  }
  void text(size_t off, const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) put8(off + i, (uint8_t)s[i]);
  }
  uint32_t get32(size_t off) const {
    return (uint32_t)b.at(off) | (uint32_t)b.at(off + 1) << 8 | (uint32_t)b.at(off + 2) << 16 |
           (uint32_t)b.at(off + 3) << 24;
  }
  std::string str() const { return std::string(b.begin(), b.end()); }
};

// Offsets of the record and of the snapshot inside it.
enum {
  kRecCtx = 24, kCtxPc = 3272, kCtxSp = 3276, kCtxWaitCount = 3280, kCtxWaitFrames = 3284,
  kCtxWaitUntil = 3288, kCtxCode = 3292, kCtxState = 3296,
  kRecName = 3324, kRecBlock = 3340, kRecPrev = 3344, kRecFlags = 3348, kRecSnap = 4372,
  kSnBgNumber = 0, kSnView = 4, kSnKind = 20, kSnTone = 24, kSnScaled = 28, kSnBars = 32, kSnTime = 36,
  kSnCharTone = 40, kSnBgVariant = 44, kSnCharUsed = 48, kSnCharId = 64, kSnCharPose = 80, kSnCharPos = 96,
  kSnCharLayer = 112, kSnCharBright = 128, kSnCharAlpha = 144, kSnMsgShown = 160, kSnWindowOpen = 161,
  kSnMsgId = 162, kSnAutoFrames = 164, kSnAutoOnce = 166, kSnLastText = 168, kSnChoiceOpen = 424,
  kSnChoiceLabels = 428, kSnChoiceCount = 432, kSnItems = 436, kSnLabels = 756, kSnParticles = 788,
  kSnWave = 808, kSnBgmNumber = 816, kSnBgmState = 832, kSnBgmLoop = 848, kSnBgmVolume = 864,
  kSnSeUsed = 880, kSnSeNumber = 928, kSnSeLoop = 976, kSnSeVolume = 1024, kSnColour = 1072,
};

// The context's stored fields written by offset from a context.
inline void SaveTest_PutContext(SaveBytes& r, const ScriptContext& c) {
  for (int i = 0; i < 256; ++i) r.put32(kRecCtx + 4 * i, (uint32_t)c.blocks[i]);
  for (int i = 0; i < 512; ++i) r.put32(kRecCtx + 1024 + 4 * i, (uint32_t)c.stack[i]);
  for (int i = 0; i < 50; ++i) r.put32(kRecCtx + 3072 + 4 * i, (uint32_t)c.regs[i]);
  r.put32(kRecCtx + kCtxPc, (uint32_t)c.pc);
  r.put32(kRecCtx + kCtxSp, (uint32_t)c.sp);
  r.put32(kRecCtx + kCtxWaitCount, c.waitCount);
  r.put32(kRecCtx + kCtxWaitFrames, c.waitFrames);
  r.put32(kRecCtx + kCtxWaitUntil, c.waitUntil);
  r.put8(kRecCtx + kCtxState, c.state);
}

// A plain record the game accepts: "memo9999.sdt" in a frame wait at pc,
// no scene, neutral colour.
inline SaveBytes SaveTest_ValidRecord(int32_t pc, const std::string& name = "memo9999.sdt") {
  SaveBytes r;
  r.put32(0, 1);
  r.put32(4, 2);
  const uint16_t t[8] = {2026, 12, 0, 27, 9, 41, 5, 0};
  for (int i = 0; i < 8; ++i) r.put16(8 + 2 * i, t[i]);
  r.put32(kRecCtx + kCtxPc, (uint32_t)pc);
  r.put32(kRecCtx + kCtxWaitFrames, 1000);
  r.put8(kRecCtx + kCtxState, 2);
  r.text(kRecName, name);
  r.put32(kRecBlock, 0);
  r.put32(kRecPrev, (uint32_t)-1);
  r.put32(kRecSnap + kSnBgNumber, (uint32_t)-1);
  r.put32(kRecSnap + kSnCharTone, (uint32_t)-1);
  r.put32(kRecSnap + kSnBgVariant, (uint32_t)-1);
  for (int c = 0; c < 4; ++c) r.put32(kRecSnap + kSnBgmNumber + 4 * c, (uint32_t)-1);
  for (int i = 0; i < 3; ++i) r.put32(kRecSnap + kSnColour + 4 * i, 128);
  return r;
}

inline std::string SaveTest_ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::string();
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// What a refused load must leave as it was: the context, the flags, the
// display list, "Sys.sav".
struct SaveTest_GameState {
  std::vector<uint8_t> context = std::vector<uint8_t>(SCR_CONTEXT_BYTES);
  std::vector<int32_t> flags;
  std::vector<int> sprites, texts, slots;
  std::string sys, scriptName;
  int32_t chapter = 0;
  static SaveTest_GameState Take(const AdvHarness& h) {
    SaveTest_GameState s;
    SCR_WriteContext(&g_SystemScript, s.context.data());
    s.flags.assign(g_EventFlags, g_EventFlags + 256);
    s.sprites = h.spritesInUse();
    s.texts = h.textsInUse();
    s.slots = h.slotsInUse();
    s.sys = h.sysFile();
    s.scriptName = g_ScriptName;
    s.chapter = g_Chapter;
    return s;
  }
  bool operator==(const SaveTest_GameState& o) const {
    return context == o.context && flags == o.flags && sprites == o.sprites && texts == o.texts &&
           slots == o.slots && sys == o.sys && scriptName == o.scriptName && chapter == o.chapter;
  }
};

// Boxes whose text is the save's failure box for the file.
inline int SaveTest_FailBoxes(const AdvHarness& h, const std::string& file) {
  int n = 0;
  for (const std::string& b : h.boxes()) n += b == "ファイルが開けないにょ[" + file + "]";
  return n;
}

// A 24-bit picture of one colour (B, G, R).
inline MkBmpPicture SaveTest_Picture(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = w;
  p.height = h;
  for (int i = 0; i < w * h; ++i) {
    p.pixels.push_back(b);
    p.pixels.push_back(g);
    p.pixels.push_back(r);
  }
  return p;
}

// A 32-bit character picture: opaque grey in its middle rows, clear elsewhere.
inline MkBmpPicture SaveTest_CharPicture(uint8_t grey) {
  MkBmpPicture p;
  p.bits = 32;
  p.width = 200;
  p.height = 480;
  p.pixels.resize((size_t)200 * 480 * 4);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 200; x++) {
      uint8_t* px = &p.pixels[((size_t)y * 200 + x) * 4];
      const bool on = y >= 100 && y < 400;
      px[0] = px[1] = px[2] = on ? grey : 0;
      px[3] = on ? 255 : 0;
    }
  return p;
}
