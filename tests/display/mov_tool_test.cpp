// The mkmov program: its pattern movies are the shared writer's bytes, its
// movies from 8-bit pictures play back those pictures, and it refuses
// options it cannot honour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/display/mov.h"
#include "game/render/render.h"
#include "platform/fake/fake_control.h"
#include "tests/support/fil_tempdir.h"
#include "tools/mkbmp/mkbmp_write.h"
#include "tools/mkmov/mkmov_write.h"

namespace {

// Drives the built program through the shell and judges it by its exit status and the files it
// leaves. The runs and the checks name files by the same relative paths, so both depend on one
// current folder. One test compares whole files with movies built in memory, one plays a movie
// through the game's own player on the fake clock, and one expects failed runs to leave no output.
class MovToolTest : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    tool_ = std::string(TEST_BINARY_DIR) + "/mkmov";
    if (access(tool_.c_str(), X_OK) != 0) GTEST_SKIP() << "mkmov is not built";
    FilTest_Write("mov/.keep", "");
  }
  // Gives the raw status of system(), not the exit code: an exit of 1 comes back as 256. Callers
  // therefore compare with 0 only.
  int Run(const std::string& args) { return std::system((tool_ + " " + args + " >/dev/null 2>&1").c_str()); }
  std::string tool_;
};

TEST_F(MovToolTest, PatternMoviesAreTheWritersBytes) {
  ASSERT_EQ(Run("mov/p.mov --pattern 24 10 4 --rate 20 --flag 2"), 0);
  ASSERT_EQ(Run("mov/r.mov --pattern 24 10 2 --raw --overlay"), 0);
  MkMovMovie p;
  p.width = 24;
  p.height = 10;
  p.rate = 20;
  for (uint32_t k = 0; k < 4; k++) p.frames.push_back(MKMOV_Pattern(24, 10, k, true));
  // The option counts frames from zero, so 2 marks the third of the four.
  p.frames[2].flags = 1;
  // No rate is set here and none is passed to the tool, so the two defaults have to agree.
  MkMovMovie r;
  r.width = 24;
  r.height = 10;
  r.overlay = 1;
  for (uint32_t k = 0; k < 2; k++) r.frames.push_back(MKMOV_Pattern(24, 10, k, false));
  std::vector<uint8_t> pb = MKMOV_Build(p), rb = MKMOV_Build(r);
  EXPECT_EQ(FilTest_Read("mov/p.mov"), std::string(pb.begin(), pb.end()));
  EXPECT_EQ(FilTest_Read("mov/r.mov"), std::string(rb.begin(), rb.end()));
}

TEST_F(MovToolTest, MovieFromPicturesPlaysThemBack) {
  ASSERT_TRUE(MKBMP_Save("a.bmp", MKBMP_Write(MKBMP_Pattern(8, 20, 12, 1))));
  ASSERT_TRUE(MKBMP_Save("b.bmp", MKBMP_Write(MKBMP_Pattern(8, 20, 12, 2))));
  ASSERT_EQ(Run("mov/m.mov a.bmp b.bmp"), 0);
  DRW_InitTables();
  FakeSetTime(1000);
  // The tool wrote this file under a forward slash; the player is given the backslash form.
  int h = MOV_OpenBmpAnime("mov\\m.mov");
  ASSERT_GE(h, 0);
  MOV_StartBmpAnime(h, MOV_STATE_PLAYING, 1);
  for (int k = 0; k < 2; k++) {
    ImageB want = {}, got = {};
    int alpha = 0;
    std::string file = FilTest_Read(k ? "b.bmp" : "a.bmp");
    ASSERT_EQ(IMG_DecodeBmp_B((const uint8_t*)file.data(), file.size(), "x", &want, &alpha), 1);
    IMG_Alloc_B(&got, 20, 12, 0);
    // The first picture is due at 1000, the second is asked for at 1067.
    FakeSetTime(1000 + 67 * k);
    MOV_UpdateBmpAnime(h, &got, 8, 0);
    EXPECT_EQ(memcmp(got.indices, want.indices, 20 * 12), 0) << "frame " << k;
    EXPECT_EQ(memcmp(got.palette, want.palette, 1024), 0) << "frame " << k;
    IMG_Free_B(&want);
    IMG_Free_B(&got);
  }
  MOV_CloseBmpAnime(h);
}

TEST_F(MovToolTest, RefusesWhatItCannotWrite) {
  ASSERT_TRUE(MKBMP_Save("a.bmp", MKBMP_Write(MKBMP_Pattern(8, 20, 12, 1))));
  ASSERT_TRUE(MKBMP_Save("c.bmp", MKBMP_Write(MKBMP_Pattern(8, 10, 12, 1))));
  ASSERT_TRUE(MKBMP_Save("t.bmp", MKBMP_Write(MKBMP_Pattern(24, 20, 12, 1))));
  EXPECT_NE(Run("mov/x.mov --pattern 0 10 1"), 0);
  EXPECT_NE(Run("mov/x.mov --pattern 10 10 1 --rate 0"), 0);
  EXPECT_NE(Run("mov/x.mov a.bmp c.bmp"), 0);  // sizes differ
  EXPECT_NE(Run("mov/x.mov t.bmp"), 0);        // not 8-bit
  EXPECT_NE(Run("mov/x.mov"), 0);
  // Every run above names this one output, so a single check covers them all.
  EXPECT_FALSE(FilTest_Exists("mov/x.mov"));
}

}  // namespace
