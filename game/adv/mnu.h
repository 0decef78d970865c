// The title module (main mode 1): the logo, the title movie, the title
// picture with its menu, the opening movie and the hand-over to a game;
// and the five-lane step machine it shares with the idle screen.
#pragma once
#include <cstdint>

// ---- step machine ----------------------------------------------------------------
// Each lane has a current step, a requested step and a frame count (0 at a
// step's first call). At the end of every call the lanes take their
// requested steps; a lane that kept its step counts one frame more.
enum { MNU_LANES = 5 };
struct StepLane {
  int32_t step;
  int32_t next;
  int32_t frames;
};
extern StepLane g_TitleSteps[MNU_LANES];
extern StepLane g_IdleSteps[MNU_LANES];

// Requests next and gives 1 in the call in which the lane's frame count
// has reached n; else 0.
int MNU_StepWait(int lane, int next, int n);
void MNU_SetNextStep(int lane, int step);
void MNU_StepAdvance();
void AVG_IdleSetNextStep(int lane, int step);
void AVG_IdleStepAdvance();
// The same three on any lane table (lane outside 0..4: nothing, 0).
int MNU_LaneWait(StepLane* lanes, int lane, int next, int n);
void MNU_LaneSetNext(StepLane* lanes, int lane, int step);
void MNU_LanesAdvance(StepLane* lanes);

// ---- the title ------------------------------------------------------------------------
enum {
  MNU_RESULT_NONE = 0,
  MNU_RESULT_NEW_GAME = 1,
  MNU_RESULT_LOADED = 2,
  MNU_RESULT_REPLAY = 3,
  MNU_RESULT_OPENING = 4,
};
extern int32_t g_TitleResult;
extern int32_t g_TitleReplayScene;  // the scene of MNU_RESULT_REPLAY
extern int32_t g_ExtraGlow[4];      // 0..256, one per extras button
extern int32_t g_TitleLogoMovie;    // palette movie handle, -1 none
extern int32_t g_TitleLogoSound;    // sound slot of the logo's sound, -1 none
extern int32_t g_TitleSkipIntro;    // a click during the logo skips the title movie
extern int32_t g_TitlePulse;        // the highlight's pulse counter

// One step of the title; returns the next main mode (1 while the title
// runs, 3 when a game starts).
int MNU_TitleModeStep();
// The title machine (lane 1): 1 while the title runs, 0 once it has ended
// with a new game, a loaded game or a scene replay.
int MNU_TitleStep();
// Hit group 0 (every group cleared first): start, load, settings, quit and
// the four extras buttons, 200 x 24 each.
void MNU_DefineTitleButtons(int hasSave, int extras);
// 1 when any of "save_00.sav" .. "save_09.sav" exists in the current folder.
int MNU_SaveExists();
// How many of the persistent variables 0..5 are set, at most 4.
int MNU_CountExtras();
// The position of button area 0..7.
void MNU_TitleButtonPos(int area, int* x, int* y);

// The menu's parts (mnu_title_menu.cpp), called by the title machine.
void MNU_TitleSetUp(int hasSave, int extras);
void MNU_TitleIntro1(int frames, int g, int decide);
void MNU_TitleIntro2(int frames, int g, int decide, int extras);
void MNU_TitleMenu(int hovered, int decide, int hasSave, int extras);
void MNU_TitleFadeOut(int frames, int g);

// ---- the save and load screen ---------------------------------------------------------
// One screen for saving and loading over the owner's picture, numbered from
// the bases the owner passes: picture slots S and S + 1, sprites P .. P + 69,
// texts T .. T + 39, the owner's dim sprite and five owner texts F .. F + 4
// that fade out while the screen fades in. Hit groups 2 (list) and 3 (panel).

#include <cstdint>

struct SaveLoadScreen {
  int32_t open;
  int32_t load;     // 1 load, 0 save
  int32_t counter;  // steps of the current animation
  int32_t state;    // 0 closed, 1 opening, 2 closing, 3 panel in, 4 panel out, 5 confirmation, 6 list
  int32_t chosen;   // the slot under confirmation
  int32_t slotOk[10];
  int32_t slot, sprite, text, dim, fade;  // the bases
};
extern SaveLoadScreen g_SaveLoad;
// Set when a load has been started from the screen; the title reads and clears it.
extern int32_t g_TitleLoaded;

void MNU_OpenSaveLoad(int load, int slotBase, int spriteBase, int textBase, int dimSprite, int fadeText, int unused1,
                      int unused2);
// 1 while open (and while closed), 0 in the step in which it closes.
int MNU_SaveLoadStep();
void MNU_CloseSaveLoad();
void MNU_BuildSaveRows(int load);
void MNU_OpenSaveConfirm(int row);
void MNU_CloseSaveConfirm();
// The pulsing highlight bar on sprites s and s + 1 (layer 24).
void MNU_DrawBar(int s, int x, int y, int w, int h);
void MNU_ClearBar(int s);

// ---- the settings screen ----------------------------------------------------------------
// Nine settings as rows of two or three cells, in step with the window menu.

struct ConfigScreen {
  int32_t open;
  int32_t counter;
  int32_t state;    // 0 closed, 1 opening, 2 closing, 3 open
  int32_t variant;  // 0 in the game, 1 from the title (the picture)
  int32_t slot, sprite, text, dim, fade;
  int32_t group, returnGroup;
  int16_t current[9], previous[9], level[9];
};
extern ConfigScreen g_Config;

void MNU_OpenConfig(int slotBase, int spriteBase, int textBase, int dimSprite, int fadeText, int group,
                    int returnGroup, int variant);
int MNU_ConfigStep();
void MNU_ConfigSyncValues();
void MNU_ConfigShowRow(int firstSprite, int cells, int lit, int current, int previous, int level);
void MNU_CloseConfig();
// The cell a setting's value lights in a row (-1 none), and the value a cell sets.
int MNU_ConfigCellOf(int row, int value);
int MNU_ConfigValueOf(int row, int cell);
