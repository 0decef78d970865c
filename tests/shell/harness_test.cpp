#include <gtest/gtest.h>
#include "game/shell/fil.h"
#include <cstdlib>

// The file helpers write and read back a file in the test's own folder.
TEST(Harness, WriteThenReadBack) {
  const char text[] = "abc";
  ASSERT_EQ(FIL_WriteFile("harness_probe.bin", text, 3), 3u);
  uint8_t* buf = nullptr;
  ASSERT_EQ(FIL_ReadWhole("harness_probe.bin", &buf), 3u);
  EXPECT_EQ(buf[2], 'c');
  free(buf);
}
