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
void AVG_SetBgVariant(int v);
void AVG_SetCharTone(int i);

// Backgrounds: number n by kind (0 background, 1 CG "v", 2 CG "h"), view
// offset (x, y), transition kind (-1 none), tone 0..6, keepChars 0 frees
// the characters, 1 or 2 draws them into the new picture; frames in ticks.
void AVG_LoadBg(int n, int x, int y, int transition, int tone, int keepChars, int kind, int frames);
// The last shown frame, frozen, becomes the background.
void AVG_ClearBg();
void AVG_ClearScene();
void AVG_SetSceneClip(int x, int y, int w, int h);

// The view onto the background and its motion.
void AVG_SetBgPos(int x, int y);
void AVG_SetBgRect(int x, int y, int w, int h);
void AVG_SetBgQuad(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
void AVG_BakeBgView(int toTarget);
void AVG_StartBgMove(int x, int y, int w, int h, int frames, int type);

// Letterbox bars and the quake.
void AVG_StartLetterbox(int on, int frames);
void AVG_SetAutoLetterboxOff(int flag);
void AVG_BakeLetterbox();
void AVG_StartQuake(int mode, int amplitude, int frames, int direction);

// Colour fades of the background and the overlays.
void AVG_StartBgColor(int r, int g, int b, int frames);
void AVG_StartPatternFade(int grey, int white, int pattern, int frames, int nega);
void AVG_SetFadeCoversBars(int flag);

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
// A capture tint with a way back to neutral over returnFrames (1 when not positive).
void AVG_StartTintEx(int r, int g, int b, int frames, int returnFrames);
void AVG_GetTint(int* r, int* g, int* b);
int AVG_IsTintActive();
void AVG_UpdateTint();
// Zeroes the tint record and sets the tint to neutral at once.
void AVG_ResetTint();
