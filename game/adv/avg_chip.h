// The chip theatre: a 640 x 352 stage between black bars (screen y 32 to
// 384) on which background chips (animations or pictures) are laid out in
// stage coordinates, repeated across the screen and scrolled with parallax
// by a camera, and on which up to eight chip characters walk, drift and
// sound. g_ChipMode and g_ChipRateMode live in avg.h, where the shell
// reads them.
//
// Display numbers in chip mode: sprites 1-50 the chips' work sprites,
// 51-58 the characters' sprites (animation slots 50-57), 93 and 94 the
// bars, 383-386 the chip transition (bitmaps 0 and 1); chip i plays in
// animation slot i.
#pragma once
#include <cstdint>

enum {
  AVG_CHIPS = 50,
  AVG_CHIP_REPEATS = 8,      // work sprites one chip can hold
  AVG_CHIP_CHARS = 8,
  AVG_CHIP_CHAR_IDS = 100,   // character numbers 0..99
  AVG_CHIP_EVENTS = 1000,    // event codes 0..999 of the sound tables
  AVG_CHIP_SE_LIST = 4,
  AVG_CHIP_WORK = 58,        // work sprites: 50 for chips, 8 for characters
  AVG_CHIP_NO_CHAR = 255,
  AVG_CHIP_TOP = 32,         // screen y of the stage's top
  AVG_CHIP_H = 352,
  AVG_CHIP_CHAR_SPRITE = 51,
  AVG_CHIP_CHAR_ANI = 50,
};

// Camera modes.
enum { AVG_CAM_STILL = 0, AVG_CAM_LINEAR = 1, AVG_CAM_EASE_IN = 2, AVG_CAM_EASE_OUT = 3, AVG_CAM_VELOCITY = 4 };

struct ChipStage {
  int32_t stage;
  float value0, value1;     // given at the start; nothing reads them
  int32_t cameraMode;
  float velX, velY;         // pixels per step
  float startX, startY;     // start of a move, or start velocity
  float targetX, targetY;   // target position, or target velocity
  int32_t counter, frames;  // frames in ticks
};

struct ChipRecord {
  int32_t used;
  int32_t x, y;
  int32_t key;
  int32_t w, h;
  int32_t repeatW;
  int32_t repeatCount;  // 0: registered, never drawn
  int32_t parallax;     // percent of the camera's x motion
  uint32_t blend;
  uint8_t work[AVG_CHIP_REPEATS];  // display sprite - 1 of each repeat
  int32_t taken;                   // work sprites the chip holds
};

// Motion flags of a character.
enum { AVG_CHIP_MOVING = 1, AVG_CHIP_DRIFTING = 4 };

struct ChipCharRecord {
  int32_t used;
  float x, y;
  int32_t sprite;  // 51..58, 0 none
  int32_t motion;
  int32_t mirror;
  float velX, velY;
  float targetX, targetY;  // the move's target, or the target velocity
  float startX, startY;    // the move's start, or the start velocity
  int32_t frames, counter;
  int32_t number;          // 0..99
  int32_t aniState;        // the animation's stop state, refreshed every step
  int32_t hold, repeat;
  uint32_t blend;
  int32_t r, g, b;
  int16_t se[AVG_CHIP_EVENTS][AVG_CHIP_SE_LIST];    // 0 the event's own number, -1 end
  uint8_t volume[AVG_CHIP_EVENTS][AVG_CHIP_SE_LIST];
  int32_t random;
  int32_t turn;
  int32_t listLength;
};

extern float g_ChipCameraX, g_ChipCameraY;
extern ChipStage g_ChipStage;
extern ChipRecord g_ChipRecords[AVG_CHIPS];
extern ChipCharRecord g_ChipChars[AVG_CHIP_CHARS];
extern uint8_t g_ChipWork[AVG_CHIP_WORK];        // 1: display sprite index + 1 in use
extern uint8_t g_ChipCharLookup[AVG_CHIP_CHAR_IDS];  // record of a number, 255 none

// ---- stage, chips and camera ------------------------------------------------------

void AVG_StartChipStage(int stage, int cameraX, int cameraY, int p, int q);
// 1 registered (or the work sprites ran out), 0 refused.
int AVG_AddChip(int n, int x, int y, int w, int h, int repeatW, int repeatCount, int parallax, int key, int layer,
                int lookAhead, uint32_t blend);
void AVG_SetChipCamera(int x, int y, int frames, int ease);
void AVG_MoveChipCamera(int dx, int dy, int frames, int ease);
// vx, vy in 1/100 pixel per step.
void AVG_SetChipCameraVelocity(int vx, int vy, int frames);
int AVG_GetChipCameraMode();
int AVG_IsChipCameraVelocityChanging();
void AVG_UpdateChipStage();
// Zeroes every chip and character record, the work sprites and the camera,
// empties the lookup and leaves chip mode (the scene clear calls it).
void AVG_ResetChips();
// The tone-curve name of a variant or override index (none outside 0..5).
const char* AVG_ChipCurveOf(int index);
// The variant digit: the background variant override, else the time of day.
int AVG_ChipVariant();
// Whole pixels of a stage value, saturated to the int range.
int AVG_ChipTrunc(double v);

// ---- the chip transition ------------------------------------------------------------

void AVG_ChipTransition(int kind, int frames);
void AVG_UpdateChipTransition();

// ---- characters ---------------------------------------------------------------------

int AVG_AddChipChar(int n, int animation, int x, int y, int hold, int repeat, int layer);
int AVG_SetChipCharAnime(int n, int animation, int hold, int repeat);
void AVG_PreloadChipCharAnime(int n, int animation);
void AVG_ReleaseAnimeCache();
void AVG_RemoveChipChar(int n);
void AVG_SetChipCharBlend(int n, uint32_t blend);
void AVG_SetChipCharColor(int n, int r, int g, int b);
void AVG_SetChipCharMirror(int n, int on);
void AVG_SetChipCharPos(int n, int x, int y, int frames);
void AVG_MoveChipCharBy(int n, int dx, int dy, int frames);
void AVG_SetChipCharVelocity(int n, int vx, int vy, int frames);
// Unregistered: 0, 0.
void AVG_GetChipCharPos(int n, int* x, int* y);
void AVG_GetChipCharVelocity(int n, int* vx, int* vy);
void AVG_CopyChipCharPos(int n, int from);
int AVG_IsChipCharMoving(int n);
void AVG_RestartChipCharAnime(int n);
void AVG_LoopChipCharAnime(int n);
void AVG_StopChipCharAnime(int n);
int AVG_IsChipCharAnimePlaying(int n);
int AVG_PollChipCharAnime(int n);
void AVG_SetChipCharSE(int n, int event, int s0, int s1, int s2, int s3, int random);
void AVG_SetChipCharSEVolume(int n, int event, int index, int volume);
void AVG_UpdateChipChars();
// The record of a registered character number, or null (a number outside
// 0..99 is logged).
ChipCharRecord* AVG_ChipChar(int n);
// Shows or hides the sprite of every character in use (the scene's visibility).
void AVG_ShowChipCharSprites(int visible);
// The tone curve of a character's animation and its intensity: the
// override's, else the stage's when that file exists, else the time of day's.
const char* AVG_ChipCharCurve(int* intensity);
// The character tone from its colour c and the colour fade's current value f.
int AVG_ChipCharTone(int c, int f);
