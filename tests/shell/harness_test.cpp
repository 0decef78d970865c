#include <gtest/gtest.h>
#include "game/shell/sys_rand.h"
#include "platform/plt_text.h"

// The shared generator's first draws are those of the runtime it stands for.
TEST(SharedRandom, FirstDraws) {
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(SYS_Rand(), e);
}

TEST(TextEdges, Cp932RoundTrip) {
  std::string sj = SJ("警告");
  ASSERT_EQ(sj.size(), 4u);
  EXPECT_EQ((unsigned char)sj[0], 0x8C);
  EXPECT_EQ((unsigned char)sj[1], 0x78);
  EXPECT_EQ(PLT_Utf8FromCp932(sj.c_str()), "警告");
  // A trail byte of 0x5C stays inside its character.
  std::string so = SJ("ソ");
  EXPECT_EQ(so, "\x83\x5C");
  EXPECT_EQ(PLT_Utf8FromCp932("\x83", 1), "\xEF\xBF\xBD");
}
