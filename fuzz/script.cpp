// Fuzz target: the script loader and the machine over arbitrary bytes taken
// as a whole ".sdt" file. The bytes are written as "fuzz.sdt" in a private
// script folder, loaded, and block 0 (or the first block with code) runs
// for a few logic steps, each followed by the steps of the scene effects and
// the credits the commands started (as the adventure step runs them). The
// instruction budget per step is this harness's: the machine itself has
// none, and a script may loop within a step.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/script/scr_step.h"
#include "platform/fake/fake_control.h"

namespace {

enum { kSteps = 16, kBudget = 4000 };

std::string g_File;  // the private script file
std::string g_Folder;

bool Setup() {
  char dir[] = "/tmp/fuzz_script_XXXXXX";
  if (!mkdtemp(dir)) abort();
  g_Folder = std::string(dir) + "/sdt";
  mkdir(g_Folder.c_str(), 0755);
  g_File = g_Folder + "/fuzz.sdt";
  g_ScriptDir = g_Folder.c_str();
  // Commands that keep persistent variables write "Sys.sav" in the working
  // folder: keep it in the private folder, not wherever the run started.
  if (chdir(dir) != 0) abort();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  FILE* f = fopen(g_File.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  SCR_StopSystemScript();
  SCR_ClearStartedFlags();
  AVG_ResetEffects();
  AVG_ResetCredits();
  if (!SCR_LoadScript("fuzz.sdt", &g_SystemScript)) return 0;
  int block = 0;
  while (block < SCR_BLOCKS && !g_SystemScript.blocks[block]) ++block;
  if (block == SCR_BLOCKS || !SCR_StartBlock(&g_SystemScript, block)) return 0;
  for (int step = 0; step < kSteps; ++step) {
    FakeAdvanceTime(16);
    if (SCR_BeginStep(&g_SystemScript)) {
      int budget = kBudget;
      while (budget-- > 0 && SCR_ExecInstruction()) {}
    }
    AVG_UpdateRain();
    AVG_UpdateFlare();
    AVG_UpdateBgWave();
    AVG_UpdateCredits();
    if (g_SystemScript.state == SCR_STATE_STOPPED) break;
  }
  SCR_StopSystemScript();
  // The fake back end keeps every box and log line; a script that calls a
  // missing block in a loop shows thousands. Forget them between inputs so
  // that memory stays flat (the vectors themselves are not const).
  const_cast<std::vector<FakeBox>&>(FakeBoxes()).clear();
  const_cast<std::vector<std::string>&>(FakeLogLines()).clear();
  return 0;
}
