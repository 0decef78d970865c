// The system file "Sys.sav" as the shell sees it.
#pragma once

void SAV_LoadTextReadFlags();
void SAV_LoadCgFlags();
void SAV_LoadSceneFlags();
void SAV_LoadSysVars();
// 1 when the current text has been read (or scene replay runs).
int SAV_IsTextRead();
// Marks the pending text read, then makes block n / 1000, row n % 1000 current.
void SAV_SetTextBlock(int n);
