// Scene effects (flare, falling particles, background wave) and the
// scene's visibility, as the adventure step sees them.
#pragma once

void AVG_UpdateFlare();
void AVG_UpdateRain();
void AVG_UpdateBgWave();
void AVG_StopFlare();
// Zeroes the particle, wave and flare records.
void AVG_ResetEffects();
void AVG_HideScene();
void AVG_ShowScene();
// Steps of the scene update that later parts own.
void AVG_UpdateChipSteps();
void AVG_UpdateOpeningMovie();

// The effect fields of a save's scene snapshot (falling particles and the
// background wave), and the starts a load calls.
struct SceneSnapshot;
void AVG_SaveEffectState(SceneSnapshot* out);
void AVG_StartRain(int mode, int wind, int speed, int count);
void AVG_StartBgWave(int amplitude, int frames);
