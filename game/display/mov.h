// Palette-and-index movies and AVI movies as the display layer sees them.
#pragma once
#include <cstdint>

enum {
  MOV_HANDLES = 32,
  DSP_AVI_BINDINGS = 4,
};

// A movie's binding, indexed by its handle: the slot its frames go to
// (-1 straight to the screen), its size and the slot's pixel format.
struct MovieBinding {
  int32_t inUse;
  int32_t slot;
  int32_t width, height;
  int32_t format;
};
extern MovieBinding g_MovieBindings[MOV_HANDLES];

void MOV_GetBmpAnimeSize(int handle, int* width, int* height);
// Decodes the frames due into the target image of the given depth (pixel
// doubled when double is set); returns the state after the update.
int MOV_UpdateBmpAnime(int handle, void* target, int bpp, int doubled);
// Closes every movie handle.
int MOV_CloseAllBmpAnime();
int MOV_Release();
// Closes a movie, frees its slot (not for -1) and clears the binding.
void DSP_FreeBmpAnime(int handle);

// Advances the AVI streams and rebinds their slots (start of every render).
void DSP_UpdateAvi(int bpp);
// Closes an AVI binding; its slot is zeroed without freeing the frame.
int DSP_CloseAvi(int binding);
