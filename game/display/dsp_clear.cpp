// Emptying the display list: AVI bindings first (so that no slot still
// points at a decoder's frame), then sprites, texts, slots, movie bindings,
// animations and the movie handles.
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"

void DSP_CloseAllAvi() {
  for (int i = 0; i < DSP_AVI_BINDINGS; i++) DSP_CloseAvi(i);
}
void DSP_ClearAllSprites() {
  for (int i = 0; i < DSP_SPRITES; i++) DSP_ClearSprite(i);
}
void DSP_ClearAllTexts() {
  for (int i = 0; i < DSP_TEXTS; i++) DSP_ClearText(i);
}
void DSP_FreeAllSlots() {
  for (int i = 0; i < DSP_SLOTS; i++) DSP_FreeSlot(i);
}
void DSP_FreeAllBmpAnime() {
  for (int i = 0; i < MOV_HANDLES; i++) DSP_FreeBmpAnime(i);
}
void DSP_FreeAllAni() {
  for (int i = 0; i < 256; i++) ANI_FreeSlot(i);
  ANI_FreeAllImages();
  ANI_FreeAllCached();
}

void DSP_ClearAll() {
  DSP_CloseAllAvi();
  DSP_ClearAllSprites();
  DSP_ClearAllTexts();
  DSP_FreeAllSlots();
  DSP_FreeAllBmpAnime();
  DSP_FreeAllAni();
  MOV_CloseAllBmpAnime();
}

void DSP_ReleaseAll() {
  DSP_ClearAll();
  MOV_Release();
}
