// The in-game menu and the save and load screen's record, as the
// adventure step sees them.
#pragma once

void AVG_OpenGameMenu();
// The step of game states 2..5.
void AVG_UpdateMenuState();
// Closed: state 0, counter 0, saved hit group 0.
void AVG_ResetGameMenu();
// Zeroes the save and load screen's record.
void MNU_ResetSaveLoad();
