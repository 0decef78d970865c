// Scenes of the message layer on the headless harness: an idle game script
// around a body of commands, the settings the layer reads set after the
// start (the first step loads them), and reads of its sprites and texts.
#pragma once
#include <string>
#include "game/adv/avg_msg_data.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "tests/support/adv_harness.h"

struct MsgSettings {
  int wait = 1, level = 1, winEff = 1, winBld = 1, msgWait = 0;
};

// Script texts are UTF-8 (the assembler makes them CP932).
// Starts the game script "block 0, waitframes 0, body, then idle" with the
// settings, and takes the step of the layer's reset (records of an
// earlier game stay until then); the body runs from the next step on.
inline void MsgTest_Start(AdvHarness& h, const std::string& body, const MsgSettings& s = MsgSettings{}) {
  h.writeGameScript("block 0\n waitframes 0\n" + body + "IDLE: waitframes 1000\n goto IDLE\n");
  // As in a fresh run, the game starts in state 0: its first step resets the layer.
  for (int i = 0; i < AVG_SUB_COUNT; ++i) g_AvgSubState[i] = g_AvgSubStateRequest[i] = 0;
  g_PendingText = -1;  // no text of an earlier game to mark read
  h.start();
  g_Settings.wait = s.wait;
  g_Settings.level = s.level;
  g_Settings.win_eff = s.winEff;
  g_Settings.win_bld = s.winBld;
  g_Settings.msg_wait = s.msgWait;
  g_SkipRead = 0;
  g_AutoMode = 0;
  g_Settings.scene_replay = 0;
  h.cursor(320, 200);  // over the picture, on no button
  h.step(1);           // the layer's reset; the body runs from the next step
}

inline std::string MsgTest_Text(int t) {
  const char* b = g_TextObjects[t].text;
  return b ? b : "";
}
