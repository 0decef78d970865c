// The in-game menu and the save and load screen's record, as the
// adventure step sees them.
#pragma once
#include <cstdint>

void AVG_OpenGameMenu();
// The step of game states 2..5.
void AVG_UpdateMenuState();
// Closed: state 0, counter 0, saved hit group 0.
void AVG_ResetGameMenu();
// Zeroes the save and load screen's record.
void MNU_ResetSaveLoad();

// ---- the in-game menu ----------------------------------------------------------------

struct GameMenuState {
  int32_t open;
  int32_t state;  // 0 closed, 1 opening, 2 closing, 3 open, 4 a screen or the return runs, 5 confirmation
  int32_t counter;
  int32_t savedGroup;    // the hit group current before the menu opened
  int32_t slideState;    // confirmation: 0 sliding in, 1 sliding out, 2 shown
  int32_t slideCounter;
};
extern GameMenuState g_GameMenu;

void AVG_CloseGameMenu();
void AVG_StartGameMenuClose(int frames);
void AVG_UpdateGameMenu();
void AVG_OpenTitleConfirm();
void AVG_CloseTitleConfirm();
// The confirmation's step (menu state 5) over n steps of slide; 0 when the
// step ends there (the return to the title has been asked for).
int AVG_UpdateTitleConfirm(int n);
// When the game state is not 0: sprites 1..6 shown again, or sprites 1..6,
// 59..66 and 183..382 hidden with the message window and its texts.
void AVG_ShowSceneUnderMenu();
void AVG_HideSceneUnderMenu();
