// The adventure-game layer's core: the per-step input flags, the latched
// sub-states, the adventure step with its load and title sequences, the
// duration conversions every part of the layer uses, the menu trigger and
// the full reset of the layer.
#pragma once
#include <cstdint>

extern int32_t g_ChipMode;      // non-zero while the chip theatre runs
extern int16_t g_ChipRateMode;  // 1: the chip theatre runs at a quarter of the frame rate
extern int32_t g_SkipKeyHeld;   // non-zero while the player holds skip this step
extern int32_t g_SkipKeyDisabled;  // while non-zero the skip key and the middle button do nothing
extern int32_t g_Chapter;       // chapter 0..6 that save headers record

// ---- input flags ---------------------------------------------------------------

// Rewritten at the start of every adventure step (and by the title).
struct AvgInput {
  int32_t decide;    // Space, or the left button pressed inside the picture
  int32_t cancel;    // Escape, or the right button pressed inside the picture
  int32_t skip;      // Ctrl or the middle button held (also g_SkipKeyHeld)
  int32_t skip2;     // always equal to skip
  int32_t readSkip;  // Shift pressed: toggles read-text skipping
  int32_t enter;     // Return pressed
  int32_t up, down, left, right;  // auto-repeat of the arrows
  int32_t end, home;              // pressed, with neither Space nor the left button held
  int32_t pageUp, pageDown;       // auto-repeat, with neither Space nor the left button held
  int32_t digit[10];              // main row or numeric pad
};
extern AvgInput g_AvgInput;

void AVG_UpdateInput();
// 1 when (decide or skip held) and the press hit no enabled area of the
// current hit group.
int AVG_IsClickOutsideAreas();

// ---- sub-states ------------------------------------------------------------------

enum {
  AVG_SUB_GAME = 0,   // game state
  AVG_SUB_LOAD = 1,   // load sequence
  AVG_SUB_TITLE = 2,  // title sequence
  AVG_SUB_COUNT = 5,
};
enum {
  AVG_GAME_NONE = 0,      // the next step starts play
  AVG_GAME_PLAY = 1,
  AVG_GAME_MENU = 2,
  AVG_GAME_SAVE = 3,
  AVG_GAME_LOAD = 4,
  AVG_GAME_SETTINGS = 5,
  AVG_GAME_END = 6,       // leave to the title
};

extern int32_t g_AvgSubState[AVG_SUB_COUNT];         // latched at the end of each step
extern int32_t g_AvgSubStateRequest[AVG_SUB_COUNT];  // asked for during the step
extern int32_t g_AvgSubStateSteps[AVG_SUB_COUNT];    // steps the word has kept its value
extern int32_t g_MenuReturnState;  // game state the in-game menu returns to
extern int32_t g_PendingLoadSlot;  // slot of the load sequence

// Writes the request word; the sub-state changes at the end of the step.
int AVG_RequestSubState(int index, int value);
void AVG_LatchSubStates();

// ---- the step ----------------------------------------------------------------------

// One step of the adventure-game layer; returns the next main mode (3 while
// the game runs). The script's state is not read.
int AVG_Step(int scriptState);
// The step of a main mode outside 1 to 5.
void AVG_IdleStep();
void AVG_SetChapter(int chapter);
// pcm: 1 streamed wave files, 0 CD audio.
void AVG_SetBgmSource(int pcm);

// Long sequences.
void AVG_RequestLoad(int slot);
void AVG_UpdateLoadSequence();
void AVG_RequestTitle();
void AVG_UpdateTitleSequence();
// Clears the whole layer.
void AVG_ResetScene();

// Menu trigger of the play state.
int AVG_CanOpenMenu();
void AVG_CheckMenuOpen();

// ---- duration conversions ------------------------------------------------------------

// Ticks of 1/60 s (with the defaults -1 and -2) to logic steps.
int AVG_FramesScaledByWait(int ticks);
int AVG_FramesFastWhenSkipping(int ticks);
int AVG_Frames(int ticks);
int AVG_FramesSkippable(int ticks);
// Characters the typing advances per step.
int AVG_CharsPerStep();
// Skip held, or read-text skipping on and the current text read.
int AVG_IsSkipping();
