// Sprites: the table of 768 display-list entries and their setters for
// kind, slot, colours, blend words and visibility.
#include <cstring>

#include "game/display/ani.h"
#include "game/display/dsp.h"

// Builds and edits the display-list entries that the draw code reads later. DSP_SetBmpSprite or
// DSP_SetPrimSprite starts a sprite with defaults, and the smaller setters then change single
// fields, so they must come afterwards. The sprite number is used directly as the index, so
// callers keep it within 0..DSP_SPRITES - 1. An entry's clip points into g_SpriteClips at the same
// index.
SpriteEntry g_Sprites[DSP_SPRITES];
ClipArea g_SpriteClips[DSP_SPRITES];
ScreenOffset g_ScreenOffset;

// Components are cut to a byte, so 256 wraps to 0 instead of saturating.
static void dsp_SetColour(SpriteColour* c, int r, int g, int b) {
  c->r = (uint8_t)r;
  c->g = (uint8_t)g;
  c->b = (uint8_t)b;
}

// Zeroing the entry drops any clip, second image, zoom and blend, so their setters have to run
// after this one.
void DSP_SetBmpSprite(int s, int slot, int layer, int visible, int key) {
  SpriteEntry* e = &g_Sprites[s];
  memset(e, 0, sizeof *e);
  e->inUse = 1;
  e->visible = (uint8_t)visible;
  e->layer = (uint8_t)layer;
  e->kind = DSP_KIND_BMP;
  e->mode = DSP_MODE_PLAIN;
  e->slot = (uint8_t)slot;
  // 128 in each channel is the neutral tone.
  dsp_SetColour(&e->colour[0], 128, 128, 128);
  e->key = key;
  // Both sizes come from the slot as it is now; if the slot is later recreated at another size,
  // the rectangle must be set again.
  int w = 0, h = 0;
  DSP_GetSlotSize(slot, &w, &h);
  e->w = e->srcW = (int16_t)w;
  e->h = e->srcH = (int16_t)h;
}

// The entry is not zeroed: a second image, zoom, flags and colours 1 to 3 survive from earlier
// use. Shading is stored as the kind and shape as the mode.
void DSP_SetPrimSprite(int s, int shading, int shape, int layer, int visible) {
  SpriteEntry* e = &g_Sprites[s];
  e->inUse = 1;
  e->visible = (uint8_t)visible;
  e->layer = (uint8_t)layer;
  e->kind = (uint8_t)shading;
  e->mode = (uint8_t)shape;
  dsp_SetColour(&e->colour[0], 128, 128, 128);
  e->ownColour = 0;
  e->blend = 0;
  if (shape == DSP_SHAPE_FRAME) e->key = 1;
  e->point[0] = SpritePoint{0, 0};
  e->w = e->h = 0;
  e->srcW = e->srcH = 0;
  e->showNext = 0;
  e->clip = nullptr;
}

void DSP_ClearSprite(int s) { memset(&g_Sprites[s], 0, sizeof g_Sprites[s]); }

void DSP_SetSpriteSecondImage(int s, int secondSlot, int amount) {
  SpriteEntry* e = &g_Sprites[s];
  e->hasSecond = 1;
  e->secondSlot = (uint8_t)secondSlot;
  e->secondBlend = DRW_ModeWord(DRW_MODE_ALPHA, (unsigned)amount);
  // DSP_SetSpriteGradient and quad mode also write src[1], so the later call wins.
  e->src[1] = SpritePoint{0, 0};
  int w = 0, h = 0;
  DSP_GetSlotSize(secondSlot, &w, &h);
  e->secondW = (int16_t)w;
  e->secondH = (int16_t)h;
}

void DSP_ClearSpriteSecondImage(int s) {
  g_Sprites[s].hasSecond = 0;
  g_Sprites[s].secondSlot = 0;
  g_Sprites[s].secondBlend = 0;
}

void DSP_SetSpriteSlot(int s, int slot) {
  g_Sprites[s].kind = DSP_KIND_BMP;
  g_Sprites[s].slot = (uint8_t)slot;
}

// For an animation, slot holds the number given to ANI_SetPlaying, so hiding the sprite also stops
// it. Clearing showNext drops the visibility saved by DSP_DrawSpriteToSlot.
void DSP_ShowSprite(int s, int visible) {
  SpriteEntry* e = &g_Sprites[s];
  if (!e->inUse) return;
  e->visible = (uint8_t)visible;
  e->showNext = 0;
  if (e->kind == DSP_KIND_ANI) ANI_SetPlaying(e->slot, visible ? 1 : 0);
}

void DSP_SetSpriteLayer(int s, int layer) { g_Sprites[s].layer = (uint8_t)layer; }
void DSP_SetSpriteColorKey(int s, int key) { g_Sprites[s].key = key; }
void DSP_SetSpriteBlend(int s, uint32_t modeWord) { g_Sprites[s].blend = modeWord; }
void DSP_SetSpriteBlend2(int s, uint32_t modeWord) { g_Sprites[s].secondBlend = modeWord; }
void DSP_SetSpriteOwnColor(int s, int flag) { g_Sprites[s].ownColour = (uint8_t)flag; }

void DSP_SetSpriteVertexColor(int s, int vertex, int r, int g, int b) {
  int v = vertex >= 1 && vertex <= 3 ? vertex : 0;
  dsp_SetColour(&g_Sprites[s].colour[v], r, g, b);
}
void DSP_SetSpriteColor(int s, int r, int g, int b) { dsp_SetColour(&g_Sprites[s].colour[0], r, g, b); }
void DSP_SetSpriteGray(int s, int v) { dsp_SetColour(&g_Sprites[s].colour[0], v, v, v); }

// Call once for each end: end 1 fills index 1, any other value index 0. The row is kept in
// src[].y.
void DSP_SetSpriteGradient(int s, int end, int y, int r, int g, int b) {
  SpriteEntry* e = &g_Sprites[s];
  e->kind = DSP_SHADE_GRADIENT;
  int i = end == 1 ? 1 : 0;
  e->src[i].y = (int16_t)y;
  dsp_SetColour(&e->colour[i], r, g, b);
}

void DSP_SetScreenOffset(int x, int y) {
  g_ScreenOffset.x = x;
  g_ScreenOffset.y = y;
}

int DSP_IsSpriteUsed(int s) { return g_Sprites[s].inUse; }
int DSP_GetSpriteVisible(int s) { return g_Sprites[s].visible; }
int DSP_GetSpriteOwnColor(int s) { return g_Sprites[s].ownColour; }

void* DSP_GetSpriteImage(int s) {
  if (g_Sprites[s].kind != DSP_KIND_BMP) return nullptr;
  return DSP_GetSlotImage(g_Sprites[s].slot);
}

void DSP_GetSpriteImageSize(int s, int* w, int* h) { DSP_GetSlotSize(g_Sprites[s].slot, w, h); }
