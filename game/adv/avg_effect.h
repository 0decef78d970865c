// Scene effects: the script wait timer, falling lines (rain or snow), the
// lens flare, the background wave and the burst of small animations; and
// the scene's visibility, as the adventure step sees them.
#pragma once
#include <cstdint>

enum {
  AVG_RAIN_MAX = 200,        // particles
  AVG_SPR_FX_FIRST = 183,    // first effect sprite
  AVG_SPR_FX_LAST = 382,     // last effect sprite
  AVG_SLOT_FLARE = 35,       // bitmaps 35..37 of the flare
  AVG_BURST_SLOTS = 100,     // animation slots of the burst
};

struct WaitTimerState {
  int32_t active, kind, counter, ticks;
};
struct RainState {
  int32_t on, mode;
  int32_t x[AVG_RAIN_MAX], y[AVG_RAIN_MAX];
  int32_t wind, speed, count;
  int32_t targetWind, targetSpeed, targetCount;
};
struct FlareState {
  int32_t on, side, reverse, blink, counter, ticks;
};
struct BgWaveState {
  int32_t on, amplitude, start, target, counter, ticks, phase;
};
struct BurstState {
  int32_t state, slot, count;
};
extern WaitTimerState g_WaitTimer;
extern RainState g_Rain;
extern FlareState g_Flare;
extern BgWaveState g_BgWave;
extern BurstState g_Burst;

// ---- the wait timer ----------------------------------------------------------
// kind 0 scaled by the wait setting, 1 fast when skipping, -1 skippable
// (plain in chip mode), 2 and any other kind plain.
void AVG_StartWait(int kind, int ticks);
// 1 once, in the poll at which the duration has passed.
int AVG_IsWaitDone();

// ---- falling lines --------------------------------------------------------------
// Counts are kept within 0..200.
void AVG_StartRain(int mode, int wind, int speed, int count);
void AVG_StopRain();
void AVG_SetRainWind(int v);
void AVG_SetRainSpeed(int v);
void AVG_SetRainCount(int n);
int AVG_IsRainStopped();
void AVG_UpdateRain();

// ---- lens flare ---------------------------------------------------------------------
void AVG_StartFlare(int side, int reverse, int ticks);
void AVG_StopFlare();
void AVG_UpdateFlare();

// ---- background wave ---------------------------------------------------------------
void AVG_StartBgWave(int amplitude, int ticks);
void AVG_StopBgWave();
int AVG_IsBgWaveDone();
void AVG_UpdateBgWave();

// ---- burst ------------------------------------------------------------------------------
// Called once per step until it returns 1 (in the step it ends).
int AVG_BurstEffect(int kind, int rate, int steps);

// Zeroes the particle, wave, flare, wait and burst records.
void AVG_ResetEffects();
// The falling lines (on, mode, target wind, speed and count) and the wave
// (on, target amplitude) of the scene snapshot; a restore starts them.
struct SceneSnapshot;
void AVG_SaveEffectState(SceneSnapshot* out);
void AVG_RestoreEffectState(const SceneSnapshot* in);
void AVG_HideScene();
void AVG_ShowScene();
// Steps of the scene update that later parts own.
void AVG_UpdateChipSteps();
void AVG_UpdateOpeningMovie();
