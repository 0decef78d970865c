// The title module as the shell sees it.
#pragma once

// One step of the title; returns the next main mode (1 while the title
// runs, 3 when a game starts).
int MNU_TitleModeStep();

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
