// The screens the title opens: the save and load screen, the settings
// screen, the CG gallery, the scene-replay screen and the music room.
#pragma once
#include <cstdint>

// Set by the save and load screen when it has loaded a game.
extern int32_t g_TitleLoaded;

// load 1: load mode. Bases: slot S, sprite P, text T, the dimmed sprite,
// first text F; the last two are kept and not used.
void MNU_OpenSaveLoad(int load, int S, int P, int T, int dimSprite, int F, int unused1, int unused2);
// 1 while open (also when not open at all), 0 in the step it closes itself.
int MNU_SaveLoadStep();
void MNU_OpenConfig(int S, int P, int T, int dimSprite, int F, int group, int returnGroup, int variant);
// 1 while open (also when closed), 0 in the step it closes.
int MNU_ConfigStep();
void MNU_OpenGallery(int S, int P, int unused, int group);
// 1 while the gallery runs, 0 in the step it has closed.
int MNU_GalleryStep();
// capture: the screen is taken into slot S and the opening animation runs.
void MNU_OpenReplay(int S, int P, int unused, int group, int capture);
// 0 while running, 1 closed, 2 + cell when a scene was chosen.
int MNU_ReplayStep();
void MNU_OpenMusicRoom(int S, int P, int unused, int group);
// 1 while running, 0 in the step it has closed.
int MNU_MusicRoomStep();
