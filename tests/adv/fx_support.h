// Scenes of the scene effects and the credits on the headless harness: an
// idle game script around a body of commands, the settings the effects
// read (rate 60, wait 1, effects level on) set after the start, and the
// pictures and animations the effects and the credits load.
#pragma once
#include <cstdio>
#include <string>
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "tests/support/adv_harness.h"
#include "tools/mkani/mkani_write.h"
#include "tools/mkbmp/mkbmp_write.h"

struct FxSettings {
  int wait = 1, level = 1, msgWait = 1;
};

// Starts "block 0, waitframes 0, body, then idle"; the body runs from the
// step after the one this takes.
inline void FxTest_Start(AdvHarness& h, const std::string& body, const FxSettings& s = FxSettings{}) {
  h.writeGameScript("block 0\n waitframes 0\n" + body + "IDLE: waitframes 1000\n goto IDLE\n");
  for (int i = 0; i < AVG_SUB_COUNT; ++i) g_AvgSubState[i] = g_AvgSubStateRequest[i] = 0;
  g_PendingText = -1;
  h.start();
  g_Settings.wait = s.wait;
  g_Settings.level = s.level;
  g_Settings.msg_wait = s.msgWait;
  g_SkipRead = 0;
  g_AutoMode = 0;
  h.step(1);
}

// An 8-bit picture of w x h in "grp/".
inline void FxTest_Picture(AdvHarness& h, const std::string& name, int w, int hgt, int bits = 8, uint32_t seed = 1) {
  h.writeBmp("grp/" + name, MKBMP_Pattern(bits, w, hgt, seed));
}

// A one-frame animation "grp/<name>" showing a 16 x 16 picture for a few
// ticks and ending.
inline void FxTest_Animation(AdvHarness& h, const std::string& name, const std::string& picture) {
  FxTest_Picture(h, picture, 16, 16);
  MkAni a;
  std::string error;
  bool ok = MKANI_Parse("picture " + picture + "\nsequence\npart 0 0 0 16 16\nshow 0 4\n", &a, &error);
  ASSERT_TRUE(ok) << error;
  std::vector<uint8_t> bytes = MKANI_Write(a);
  h.writeFile("grp/" + name, std::string(bytes.begin(), bytes.end()));
}

// The flare's three discs and the burst's nine animations (each with a
// picture of its own, "e10..p.bmp").
inline void FxTest_EffectPictures(AdvHarness& h) {
  for (int i = 0; i < 3; ++i) FxTest_Picture(h, "e000" + std::to_string(i) + ".bmp", 64, 64, 8, 10 + i);
  for (int a = 0; a < 9; ++a) {
    char name[32];
    snprintf(name, sizeof name, "e10%d%d.ani", a / 3, a % 3);
    char picture[32];
    snprintf(picture, sizeof picture, "e10%d%dp.bmp", a / 3, a % 3);
    FxTest_Animation(h, name, picture);
  }
}

// The shared generator's model: the next value drawn from state.
inline int FxTest_NextRand(uint32_t* state) {
  *state = *state * 214013u + 2531011u;
  return (int)((*state >> 16) & 0x7FFF);
}

// Every picture the credits load, small: rolls of rollHeight rows.
inline void FxTest_CreditsPictures(AdvHarness& h, int rollHeight = 1200) {
  FxTest_Picture(h, "p9000.bmp", 320, rollHeight, 8, 20);
  for (int i = 1; i <= 9; ++i) {
    char name[32];
    snprintf(name, sizeof name, "p93%02d.bmp", i);
    FxTest_Picture(h, name, 320, 480, 24, 20 + i);
  }
  FxTest_Picture(h, "p9120.bmp", 640, rollHeight, 8, 31);
  FxTest_Picture(h, "p9130.bmp", 640, rollHeight, 8, 32);
  FxTest_Animation(h, "p9100.ani", "p9100p.bmp");
  for (int i = 0; i <= 18; ++i) {
    char name[32];
    snprintf(name, sizeof name, "p92%02d.bmp", i);
    FxTest_Picture(h, name, 240, 100, 8, 40 + i);
  }
  FxTest_Picture(h, "f0000.bmp", 640, 480, 8, 60);
  FxTest_Picture(h, "p9110.bmp", 640, rollHeight, 8, 61);
  FxTest_Picture(h, "v12100.bmp", 640, 480, 24, 62);
}
