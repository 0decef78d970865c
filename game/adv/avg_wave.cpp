// The background wave: sprite 1 drawn warped, its amplitude easing to a
// target over a duration and its phase running on with the steps.
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"

BgWaveState g_BgWave;

enum { AVG_BLEND_WARP = 17, AVG_BLEND_WARP_GHOST = 18 };

// A positive duration eases from the present amplitude and keeps the phase of a running wave, so
// the picture does not jump. Otherwise the amplitude applies at once and the phase restarts.
void AVG_StartBgWave(int amplitude, int ticks) {
  if (ticks > 0) {
    g_BgWave.start = g_BgWave.amplitude;
    g_BgWave.target = amplitude;
    g_BgWave.counter = 0;
    g_BgWave.ticks = ticks;
    if (!g_BgWave.on) {
      g_BgWave.on = 1;
      g_BgWave.phase = 0;
    }
    return;
  }
  g_BgWave.on = 1;
  g_BgWave.amplitude = g_BgWave.start = g_BgWave.target = amplitude;
  g_BgWave.counter = 1;
  g_BgWave.ticks = 1;
  g_BgWave.phase = 0;
}

void AVG_StopBgWave() {
  DSP_SetSpriteBlend(1, 0);
  g_BgWave = BgWaveState{};
}

int AVG_IsBgWaveDone() { return g_BgWave.counter >= AVG_Frames(g_BgWave.ticks); }

void AVG_UpdateBgWave() {
  if (!g_BgWave.on) return;
  int n = AVG_Frames(g_BgWave.ticks);
  // This test also keeps the division below from running with n = 0.
  if (g_BgWave.counter < n) {
    g_BgWave.counter += 1;
    g_BgWave.amplitude =
        (int32_t)(((int64_t)g_BgWave.target * g_BgWave.counter + (int64_t)g_BgWave.start * (n - g_BgWave.counter)) / n);
  } else {
    g_BgWave.amplitude = g_BgWave.target;
  }
  uint32_t mode = g_Settings.level ? AVG_BLEND_WARP_GHOST : AVG_BLEND_WARP;
  // The amplitude takes the low 8 bits. After the shift by 16 only 8 bits of the phase remain, so
  // it wraps at 256.
  uint32_t level = ((uint32_t)g_BgWave.amplitude & 255) | (uint32_t)g_BgWave.phase << 8;
  DSP_SetSpriteBlend(1, level << 16 | mode);
  int rate = g_FrameRate > 0 ? g_FrameRate : 60;
  // Keeps the wave's speed at lower frame rates: 30 gives 2 per step, 60 gives 1. Above 60 the
  // quotient is 0 and is raised to 1.
  int d = 60 / rate;
  g_BgWave.phase += d > 1 ? d : 1;
}
