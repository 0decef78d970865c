// The scene record shared by the background, view, transition, fade and
// tint code of the adventure layer.
#pragma once
#include <cstdint>

struct AvgSceneRecord {
  int32_t bgPresent;
  int32_t bgNumber;
  int32_t viewX, viewY;
  int32_t viewCorner[8];
  int32_t viewW, viewH;
  int32_t viewScaled;
  int32_t tone;
  int32_t kind;
  int32_t barsState;
  int32_t barsTarget, barsAnimating, barsCounter, barsFrames;
  int32_t autoBarsOff;
  int32_t clipX, clipY, clipW, clipH;
  int32_t moveActive, moveType, moveCounter, moveFrames;
  int32_t moveX, moveY, moveW, moveH;
  int32_t moveCorner[8];
  int32_t quakeActive, quakeDirection, quakeAmplitude, quakeCounter, quakeMode, quakeFrames;
  int32_t forceRebake;
  char bgCurve[32];
  // Transition.
  int32_t transActive, transKind, transCounter, transFrames;
  // Background colour and its fade.
  int32_t bgR, bgG, bgB;
  int32_t fadeTargetR, fadeTargetG, fadeTargetB;
  int32_t fadeR, fadeG, fadeB;
  int32_t fadeActive, fadeCounter, fadeFrames;
  int32_t pattern, patternType;
};
extern AvgSceneRecord g_Scene;

struct TintState {
  int32_t active;
  int32_t r, g, b;
  int32_t startR, startG, startB, targetR, targetG, targetB;
  int32_t counter, frames;
  int32_t capture;
  int32_t returnFrames;
  uint8_t hiddenSprites[523];
  uint8_t hiddenTexts[85];
};
extern TintState g_Tint;
extern int32_t g_FadeCoversBars;

// The image format of the working depth.
int AVG_WorkFormat();
void AVG_UpdateBgTransition();
void AVG_StartBgTransition(int kind, int frames);
// A transition of the new picture on sprite b over the old screen (bitmap 1)
// on sprites b + 1 .. b + 3: b is 1 for backgrounds (the old screen is
// captured), 383 for the chip stage (bitmap 1 holds it already).
void AVG_StartTransitionOn(int b, int kind, int frames);
// One step; 0 in the step it ends (the caller tidies its sprites up).
int AVG_StepTransitionOn(int b);
void AVG_UpdateColorFade();
void AVG_UpdateBgMove();
void AVG_UpdateLetterbox();
void AVG_UpdateQuake();
// Sprite 1 takes the background colour.
void AVG_ApplyBgColor();
