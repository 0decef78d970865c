// Chip-theatre fixtures on the adventure harness: stage chips and chip
// characters written by the project's BMP and ".ani" writers, sound
// effects, a game started at rate 60, wait 1, effects level on, and small
// readers of the log, the boxes and the recorded calls.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "tests/support/adv_harness.h"
#include "tests/support/wav_writer.h"
#include "tools/mkani/mkani_write.h"
#include "tools/mkbmp/mkbmp_write.h"

inline const char* kChipIdleScript = "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n";

// A 24-bit picture of one grey value in "grp/".
inline void ChipWritePicture(AdvHarness& h, const std::string& name, int w, int hgt, int value = 100) {
  MkBmpPicture p;
  p.bits = 24;
  p.width = w;
  p.height = hgt;
  p.pixels.assign((size_t)w * hgt * 3, (uint8_t)value);
  std::vector<uint8_t> b = MKBMP_Write(p);
  h.writeFile("grp/" + name, std::string(b.begin(), b.end()));
}

// An ".ani" of "grp/" from its description.
inline void ChipWriteAni(AdvHarness& h, const std::string& name, const std::string& text) {
  MkAni a;
  std::string error;
  ASSERT_TRUE(MKANI_Parse(text, &a, &error)) << error;
  std::vector<uint8_t> f = MKANI_Write(a);
  h.writeFile("grp/" + name, std::string(f.begin(), f.end()));
}

// A chip animation: one 64 x 64 frame of "chip.bmp", looping.
inline void ChipWriteChipAni(AdvHarness& h, const std::string& name) {
  ChipWritePicture(h, "chip.bmp", 64, 64, 90);
  ChipWriteAni(h, name, "picture chip.bmp\nsequence\npart 0 0 0 64 64\nloop 0\nshow 0 4\nnext\n");
}

// A character animation of 32 x 48 frames; the first frame of each pass of
// `ticks` ticks raises `event` (0: none).
inline void ChipWriteCharAni(AdvHarness& h, const std::string& name, int ticks = 10, int event = 0) {
  ChipWritePicture(h, "walker.bmp", 32, 48, 160);
  ChipWriteAni(h, name,
               "picture walker.bmp\nsequence\npart 0 0 0 32 48\nloop 0\nshow 0 " + std::to_string(ticks) + " " +
                   std::to_string(event) + "\nnext\n");
}

// The tone curves of the times of day (identity curves) in "grp/".
inline void ChipWriteCurves(AdvHarness& h) {
  std::string curve(256, 0);
  for (int i = 0; i < 256; i++) curve[i] = (char)i;
  for (const char* name : {"evening.amp", "night.amp", "sepia.amp"}) h.writeFile(std::string("grp/") + name, curve);
}

// A short silent sound effect "ueb/se_NNN.wav".
inline void ChipWriteSe(AdvHarness& h, int n) {
  char name[32];
  snprintf(name, sizeof name, "ueb/se_%03d.wav", n);
  h.writeFile(name, WavTest_PcmFile(1, 22050, 16, std::string(2 * 2205, '\0')));
}

// Starts a game of the given script at rate 60, wait 1, effects level on.
inline void ChipStart(AdvHarness& h, const std::string& script = kChipIdleScript) {
  h.writeGameScript(script);
  h.start(false);
  g_FrameRate = 60;
  g_Settings.wait = 1;
  g_Settings.level = 1;
  h.enterGame();
  h.step(1);
}

// Log lines holding the text (the fake's log spans every harness of a test).
inline int ChipLogCount(const AdvHarness& h, const std::string& text) {
  int n = 0;
  for (const std::string& l : h.logLines())
    if (l.find(text) != std::string::npos) n++;
  return n;
}

// The sprites of 1..50 shown this step, with their x positions.
inline std::vector<int> ChipShownX() {
  std::vector<int> xs;
  for (int s = 1; s <= 50; s++)
    if (g_Sprites[s].inUse && g_Sprites[s].visible) xs.push_back(g_Sprites[s].point[0].x);
  return xs;
}

inline int ChipWorkTaken() {
  int n = 0;
  for (int i = 0; i < AVG_CHIPS; i++) n += g_ChipWork[i] ? 1 : 0;
  return n;
}
