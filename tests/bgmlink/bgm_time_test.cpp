// The library's timeGetTime forwards to the program's millisecond clock.
#include <gtest/gtest.h>
#include "bgmlink/bgm_time.h"
#include "platform/fake/fake_control.h"

TEST(TimeGetTime, ForwardsToTheProgramClock) {
  FakeSetTime(123456);
  EXPECT_EQ(timeGetTime(), 123456u);
  FakeSetTime(0xFFFFFFFFu);
  EXPECT_EQ(timeGetTime(), 0xFFFFFFFFu);
  FakeAdvanceTime(2);  // wraps
  EXPECT_EQ(timeGetTime(), 1u);
}
