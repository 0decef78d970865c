// The scene effects' records as a whole: their reset (the layer's reset)
// and their part of the scene snapshot, written from the records and
// restored through the effects' own starts.
#include "game/adv/avg_effect.h"
#include "game/adv/sav_snapshot.h"

void AVG_ResetEffects() {
  g_WaitTimer = WaitTimerState{};
  g_Rain = RainState{};
  g_Flare = FlareState{};
  g_BgWave = BgWaveState{};
  g_Burst = BurstState{};
}

void AVG_SaveEffectState(SceneSnapshot* out) {
  out->particlesOn = g_Rain.on;
  out->particleMode = g_Rain.mode;
  out->particleWind = g_Rain.targetWind;
  out->particleSpeed = g_Rain.targetSpeed;
  out->particleCount = g_Rain.targetCount;
  out->waveOn = g_BgWave.on;
  out->waveAmplitude = g_BgWave.target;
}

void AVG_RestoreEffectState(const SceneSnapshot* in) {
  // The start keeps the count within 0..200, whatever the file holds.
  if (in->particlesOn) AVG_StartRain(in->particleMode, in->particleWind, in->particleSpeed, in->particleCount);
  if (in->waveOn) AVG_StartBgWave(in->waveAmplitude, 0);
}
