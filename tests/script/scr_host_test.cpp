// The shell's hosting of the system script: a new game, a scene replay and
// the stop before the return to the title.
#include <gtest/gtest.h>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/sys_pacer.h"
#include "tests/support/fil_tempdir.h"
#include "tests/support/scr_fixture.h"

namespace {

class ScriptHost : public FilTempDirTest {};

TEST_F(ScriptHost, NewGameStartsMemo9999AtBlock0) {
  ScrTest_WriteScript("memo9999.sdt", "block 0\n set r1, 9999\n halt\n");
  // The flag is raised first so that the check below proves that starting a new game clears it.
  g_StartedFlags[176] = 1;
  ASSERT_EQ(SCR_StartGameScript(), 1);
  EXPECT_EQ(g_StartedFlags[176], 0);
  EXPECT_STREQ(g_ScriptName, "memo9999.sdt");
  EXPECT_EQ(SCR_Run(&g_SystemScript), SCR_STATE_RUNNING);
  EXPECT_EQ(g_SystemScript.regs[1], 9999);
}

TEST_F(ScriptHost, ReplayLoadsTheSceneScript) {
  ScrTest_WriteScript("memo9003.sdt", "block 0\n set r1, 3\n halt\n");
  // Scene 3 is expected to select memo9003.sdt, so that is the one file the test provides.
  ASSERT_EQ(SCR_StartReplayScript(3), 1);
  EXPECT_STREQ(g_ScriptName, "memo9003.sdt");
  SCR_Run(&g_SystemScript);
  EXPECT_EQ(g_SystemScript.regs[1], 3);
}

TEST_F(ScriptHost, StopWithoutTheStackCheckAndUnload) {
  // Block 1 is entered by a call and halts without returning, so one return address stays on the
  // stack. A checked stop would report that.
  ScrTest_WriteScript("memo9999.sdt", "block 0\n call 1\nblock 1\n halt\n");
  ASSERT_EQ(SCR_StartGameScript(), 1);
  SCR_Run(&g_SystemScript);
  ASSERT_EQ(g_SystemScript.sp, 1);
  SCR_StopSystemScript();
  EXPECT_EQ(ScrTest_BoxCount(), 0u);
  EXPECT_EQ(g_SystemScript.state, SCR_STATE_STOPPED);
  EXPECT_EQ(g_SystemScript.codeArea, nullptr);
  // Besides stopping, this call releases the code and resets sp, which SCR_Stop alone leaves as it
  // was when blocks are still open.
  EXPECT_EQ(g_SystemScript.sp, 0);
  EXPECT_EQ(SCR_Run(&g_SystemScript), SCR_STATE_STOPPED);
}

TEST_F(ScriptHost, MissingGameScriptStartsNothing) {
  // No script was written to the directory, so the load fails and the context must stay stopped.
  EXPECT_EQ(SCR_StartGameScript(), 0);
  EXPECT_EQ(ScrTest_BoxCount(), 1u);  // the file layer's box
  EXPECT_EQ(SCR_Run(&g_SystemScript), SCR_STATE_STOPPED);
}

}  // namespace
