// The fast paths' switch and dispatch: the instruction sets are listed best
// first, forcing one selects its kernels (their vector width shows it), and
// GAME_SCALAR=1 keeps the paths off whatever the processor has.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "game/render/drw_fast.h"

namespace {

TEST(FastDispatch, EachListedSetRunsItsOwnKernels) {
  const std::vector<int64_t> targets = DRW_FastTargets();
  ASSERT_FALSE(targets.empty());
  size_t widest = 0;
  std::set<std::string> names;
  for (int64_t t : targets) {
    DRW_ForceFastTarget(t);
    EXPECT_STREQ(DRW_FastTargetInUse(), DRW_FastTargetName(t));
    names.insert(DRW_FastTargetName(t));
    const size_t lanes = DRW_VecPixels();
    EXPECT_GE(lanes, 16u) << DRW_FastTargetName(t);
    if (widest == 0) widest = lanes;
    EXPECT_LE(lanes, widest) << "best first";
    // A kernel draws whole vectors of a row and leaves the rest.
    std::vector<uint8_t> d(3 * lanes + 3, 10), s(3 * lanes + 3, 20);
    EXPECT_EQ(DRW_VecAddBytes(d.data(), s.data(), d.size()), 3 * lanes) << DRW_FastTargetName(t);
    EXPECT_EQ(d[0], 30);
    EXPECT_EQ(d[3 * lanes], 10);
  }
  EXPECT_EQ(names.size(), targets.size());
  DRW_ForceFastTarget(0);
  EXPECT_STREQ(DRW_FastTargetInUse(), DRW_FastTargetName(targets.front()));
}

TEST(FastDispatch, ScalarSettingKeepsThePathsOff) {
  unsetenv("GAME_SCALAR");
  EXPECT_TRUE(DRW_SelectFastPaths(true));
  EXPECT_TRUE(DRW_FastPaths());
  EXPECT_FALSE(DRW_SelectFastPaths(false));
  EXPECT_FALSE(DRW_FastPaths());
  setenv("GAME_SCALAR", "1", 1);
  EXPECT_FALSE(DRW_SelectFastPaths(true));
  EXPECT_FALSE(DRW_FastPaths());
  setenv("GAME_SCALAR", "0", 1);
  EXPECT_TRUE(DRW_SelectFastPaths(true));
  unsetenv("GAME_SCALAR");
}

}  // namespace
