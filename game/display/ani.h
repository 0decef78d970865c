// Animations as the shell and the display layer see them.
#pragma once

struct SpriteEntry;

// Advances every running animation by one logic step at the frame rate.
void ANI_StepAll(int frameRate);
// playing := flag on an animation slot in use (its sprite shown or hidden).
void ANI_SetPlaying(int slot, int flag);
// Frees one animation slot and releases its pictures; returns 1.
int ANI_FreeSlot(int slot);
// Empties the whole image cache.
void ANI_FreeAllImages();
// Frees the cache of parsed animation headers.
void ANI_FreeAllCached();
// Draws one animation sprite for the render pass; returns 1.
int DSP_DrawAniSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp);
