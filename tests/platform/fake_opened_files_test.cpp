// The fake back end's record of the data files the game opens: loose files
// by the path the game gave, archive members as "ARCHIVE:member", and the
// files the RIFF routines open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/shell/fil.h"
#include "platform/fake/fake_file.h"
#include "platform/plt_mmio.h"
#include "tests/support/adv_harness.h"
#include "tests/support/wav_writer.h"

TEST(FakeOpenedFiles, NamesLooseFilesMembersAndStreamsAsTheGameSpelledThem) {
  AdvHarness h;  // a fresh working folder
  h.writeFile("sdt/a.sdt", "x");
  h.writePak("grp.pak", {{"b01000.bmp", "picture bytes"}});
  h.writeFile("ueb/bgm_001.ueb", WavTest_PcmFile(1, 22050, 16, std::string(400, '\0')));
  FakeResetFiles();
  uint8_t* data = nullptr;
  ASSERT_EQ(FIL_LoadFile("sdt", "A.SDT", &data), 1u);
  free(data);
  data = nullptr;
  ASSERT_GT(FIL_LoadFile("grp", "B01000.bmp", &data), 0u);
  free(data);
  HMMIO m = PLT_MmioOpen("ueb\\bgm_001.ueb", nullptr, MMIO_ALLOCBUF);
  ASSERT_NE(m, nullptr);
  PLT_MmioClose(m, 0);
  // The archive itself is opened too (its directory is read first).
  std::vector<std::string> want = {"sdt\\A.SDT", "grp.pak", "grp.pak:B01000.bmp", "ueb\\bgm_001.ueb"};
  EXPECT_EQ(FakeOpenedFiles(), want);
  FakeResetFiles();
  EXPECT_TRUE(FakeOpenedFiles().empty());
}
