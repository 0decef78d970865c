// bgmdec, the command-line decoder: header line on stderr, frames from the
// asked-for one on stdout, and a clean failure for files it cannot read.
#include <gtest/gtest.h>
#include "tests/bgmlink/bgm_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

class BgmdecTool : public FilTempDirTest {
 protected:
  std::string Tool() { return std::string(TEST_BINARY_DIR) + "/bgmdec"; }
};

TEST_F(BgmdecTool, WritesTheFramesFromTheSeekOnAndTheFormatLine) {
  ASSERT_TRUE(BgmTest_Sh("sox -n -r 32000 -c 2 -b 16 x.wav synth 1 sine 440 sine 220 gain -3 && flac -s x.wav -o x.flac"));
  const std::vector<int16_t> ff = BgmTest_Ffmpeg("x.flac");
  ASSERT_EQ(ff.size(), 64000u);
  bool ok = false;
  std::string err = BgmTest_Output("{ " + Tool() + " --seek 1234 x.flac 2>&1 >out.raw; }", &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(err, "32000 2 32000\n");
  std::vector<int16_t> out = BgmTest_Samples(FilTest_Read("out.raw"));
  EXPECT_EQ(out, std::vector<int16_t>(ff.begin() + 2 * 1234, ff.end()));
}

TEST_F(BgmdecTool, FailedOpenExitsWithOne) {
  FilTest_Write("bad.ogg", "not an ogg stream");
  for (const char* f : {"bad.ogg", "missing.wav"}) {
    std::string cmd = Tool() + " " + f + " >/dev/null 2>msg.txt; echo $?";
    EXPECT_EQ(BgmTest_Output(cmd), "1\n") << f;
    EXPECT_NE(FilTest_Read("msg.txt").find(f), std::string::npos) << f;
  }
}

}  // namespace
