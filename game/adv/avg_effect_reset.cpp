// The reset of the scene effects' records (the layer's reset).
#include "game/adv/avg_effect.h"

void AVG_ResetEffects() {
  g_WaitTimer = WaitTimerState{};
  g_Rain = RainState{};
  g_Flare = FlareState{};
  g_BgWave = BgWaveState{};
  g_Burst = BurstState{};
}
