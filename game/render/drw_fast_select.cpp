// The switch of the drawing fast paths and the choice of instruction set.
#include <hwy/highway.h>
#include <hwy/targets.h>

#include <cstdlib>
#include <cstring>

#include "game/render/drw_fast.h"

int32_t g_DrawFast;

namespace {

bool drw_ScalarForced() {
  const char* v = getenv("GAME_SCALAR");
  return v && strcmp(v, "1") == 0;
}

// GAME_DRAW_TARGET=<name>: the fast paths on from the start, on that set.
struct DrwTargetFromEnvironment {
  DrwTargetFromEnvironment() {
    const char* name = getenv("GAME_DRAW_TARGET");
    if (!name || !*name) return;
    for (int64_t t : DRW_FastTargets())
      if (strcmp(DRW_FastTargetName(t), name) == 0) {
        DRW_ForceFastTarget(t);
        g_DrawFast = 1;
        return;
      }
  }
};
DrwTargetFromEnvironment g_drwTargetFromEnvironment;

}  // namespace

bool DRW_SelectFastPaths(bool mmx) {
  g_DrawFast = mmx && !drw_ScalarForced() ? 1 : 0;
  return g_DrawFast != 0;
}

void DRW_SetFastPaths(bool on) { g_DrawFast = on ? 1 : 0; }

std::vector<int64_t> DRW_FastTargets() {
  std::vector<int64_t> out;
  // Best first: the highest bits are the plainest sets.
  // The one-lane build has no kernels and is not listed.
  for (int64_t targets = hwy::SupportedTargets() & HWY_TARGETS & ~HWY_SCALAR; targets != 0; targets &= targets - 1)
    out.push_back(targets & -targets);
  return out;
}

const char* DRW_FastTargetName(int64_t target) { return hwy::TargetName(target); }

void DRW_ForceFastTarget(int64_t target) { hwy::SetSupportedTargetsForTest(target); }

const char* DRW_FastTargetInUse() {
  std::vector<int64_t> t = DRW_FastTargets();
  return t.empty() ? "none" : hwy::TargetName(t.front());
}
