// The scene as the adventure step sees it: backgrounds, view, transitions,
// fades, the tint and the characters.
#pragma once
#include <cstdint>

// Time of day and the two overrides (-1 off), shown in the debug watch words.
extern int32_t g_TimeOfDay;
extern int32_t g_CharToneOverride;
extern int32_t g_BgVariantOverride;

void AVG_UpdateScene();
void AVG_UpdateChars();
// Clears the scene (with the overlay sprites 483-512 when withOverlays is set).
void AVG_ClearSceneEx(int withOverlays);
// Zeroes the scene record: background, view, transition, bars, fades, quake, tones.
void AVG_ResetSceneBlock();
// Background colour, fade target and current colour at once.
void AVG_SetBgColor(int r, int g, int b);
// Time of day := t, both overrides off.
void AVG_SetTimeOfDay(int t);

// Busy polls.
int AVG_IsLetterbox();
int AVG_IsBgMove();
int AVG_IsBgTransition();
int AVG_IsBgColorFade();
int AVG_IsQuake();

// Characters.
void AVG_ClearChars();
void AVG_HideCharSprites();  // sprites 59-62
int AVG_AreCharsIdle();

// The whole-screen tint on sprite 523 (capture: the frozen screen is toned;
// frames in ticks, -1 and -2 the defaults).
void AVG_StartTint(int r, int g, int b, int capture, int frames);
void AVG_SetTint(int r, int g, int b);
int AVG_IsTintActive();
void AVG_UpdateTint();
// Zeroes the tint record and sets the tint to neutral at once.
void AVG_ResetTint();
