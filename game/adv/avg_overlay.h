// Overlay pictures, overlay animations and movies on sprites 483..512
// (bitmaps 59..78), the title and opening movies, and the placement of
// overlay sprites that knows the chip theatre's stage.
#pragma once

enum { AVG_SPR_OVERLAY = 483, AVG_SLOT_OVERLAY = 59 };

void AVG_LoadOverlayAnime(int slot, int format, const char* file, int loops, int layer, int key);
void AVG_FreeOverlayAnime(int slot);
int AVG_IsOverlayAnimeDone(int slot);

// Outside chip mode as the display list's own operations, clipped to the
// screen; in chip mode 32 lower and clipped to the stage.
void AVG_SetSpritePos(int s, int x, int y);
void AVG_SetSpriteSrc(int s, int x, int y, int sx, int sy, int w, int h);
void AVG_SetSpriteRect(int s, int x, int y, int w, int h);
void AVG_SetSpriteZoom(int s, int cx, int cy, int zoom);

void AVG_PlayMovie(int movieSlot, int layer, int width, int height, int priority, const char* file);
void AVG_StopMovie(int movieSlot);
int AVG_IsMovieStopped(int movieSlot);
void AVG_StartTitleMovie();
// 1 while the title movie runs.
int AVG_UpdateTitleMovie();
void AVG_PlayOpeningMovie();
int AVG_IsOpeningMovieDone();
