// Sprites: positions, sizes, source rectangles, zoom, quads, clips, and the
// draw of one sprite into a slot.
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Places sprites and picks the part of a slot they show, by writing points, sizes and a mode into
// the shared g_Sprites entries. The rectangle, zoom and quad setters each choose the mode, so the
// last one called wins, while the plain position and size setters leave it alone. Coordinates are
// narrowed to 16 bits and must fit -32768..32767. DSP_DrawSpriteToSlot hands a finished entry to
// the draw function for its kind.
static SpritePoint dsp_Point(int x, int y) { return SpritePoint{(int16_t)x, (int16_t)y}; }

void DSP_SetSpritePos(int s, int x, int y) { g_Sprites[s].point[0] = dsp_Point(x, y); }
void DSP_SetSpriteSrcPos(int s, int sx, int sy) { g_Sprites[s].src[0] = dsp_Point(sx, sy); }
void DSP_SetSpriteFlags(int s, uint32_t flags) { g_Sprites[s].flags = flags; }

void DSP_GetSpritePos(int s, int* x, int* y) {
  *x = g_Sprites[s].point[0].x;
  *y = g_Sprites[s].point[0].y;
}

// One width and height serve both source and destination, so the picture is drawn unscaled.
void DSP_SetSpriteRect(int s, int x, int y, int sx, int sy, int w, int h) {
  SpriteEntry* e = &g_Sprites[s];
  e->mode = DSP_MODE_PLAIN;
  e->point[0] = dsp_Point(x, y);
  e->w = e->srcW = (int16_t)w;
  e->h = e->srcH = (int16_t)h;
  e->src[0] = dsp_Point(sx, sy);
}

void DSP_SetSpriteZoomRect(int s, int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
  SpriteEntry* e = &g_Sprites[s];
  e->mode = DSP_MODE_ZOOM;
  e->point[0] = dsp_Point(x, y);
  e->w = (int16_t)w;
  e->h = (int16_t)h;
  e->src[0] = dsp_Point(sx, sy);
  e->srcW = (int16_t)sw;
  e->srcH = (int16_t)sh;
}

// Stretches the whole slot into the given box, with the source size read from the slot at this
// moment.
void DSP_SetSpriteZoomFull(int s, int x, int y, int w, int h) {
  SpriteEntry* e = &g_Sprites[s];
  e->mode = DSP_MODE_ZOOM;
  e->point[0] = dsp_Point(x, y);
  e->w = (int16_t)w;
  e->h = (int16_t)h;
  e->src[0] = dsp_Point(0, 0);
  int sw = e->srcW, sh = e->srcH;
  DSP_GetSlotSize(e->slot, &sw, &sh);
  e->srcW = (int16_t)sw;
  e->srcH = (int16_t)sh;
  // Equal sizes need no scaling: a 320x240 slot in a 320x240 box goes back to plain mode, while a
  // 640x480 box keeps zoom mode.
  if (e->w == e->srcW && e->h == e->srcH) e->mode = DSP_MODE_PLAIN;
}

// Zoom 0 means unscaled and -256 is the lowest value accepted; -257 is logged and leaves the entry
// unchanged.
void DSP_SetSpriteZoom(int s, int cx, int cy, int zoom) {
  SpriteEntry* e = &g_Sprites[s];
  if (zoom < -256) {
    DBG_Log(SJ("０％以下にズームできません"));
    return;
  }
  if (zoom != 0) {
    e->mode = DSP_MODE_ZOOM;
    e->zoom = (int16_t)zoom;
    e->zoomX = (int16_t)cx;
    e->zoomY = (int16_t)cy;
  } else {
    e->mode = DSP_MODE_PLAIN;
    e->zoom = 0;
  }
}

void DSP_SetSpritePoly4(int s, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int sx0, int sy0,
                        int sx1, int sy1, int sx2, int sy2, int sx3, int sy3) {
  SpriteEntry* e = &g_Sprites[s];
  e->mode = DSP_MODE_QUAD;
  e->point[0] = dsp_Point(x0, y0);
  e->point[1] = dsp_Point(x1, y1);
  e->point[2] = dsp_Point(x2, y2);
  e->point[3] = dsp_Point(x3, y3);
  e->src[0] = dsp_Point(sx0, sy0);
  e->src[1] = dsp_Point(sx1, sy1);
  e->src[2] = dsp_Point(sx2, sy2);
  e->src[3] = dsp_Point(sx3, sy3);
}

// Source size and mode stay as they were, so in zoom mode this changes the scale.
void DSP_SetSpritePosSize(int s, int x, int y, int w, int h) {
  g_Sprites[s].point[0] = dsp_Point(x, y);
  g_Sprites[s].w = (int16_t)w;
  g_Sprites[s].h = (int16_t)h;
}

// A vertex outside 1..3 moves point 0, which is also the sprite's ordinary position.
void DSP_SetSpriteVertex(int s, int vertex, int x, int y) {
  int v = vertex >= 1 && vertex <= 3 ? vertex : 0;
  g_Sprites[s].point[v] = dsp_Point(x, y);
}

// A negative x removes the clip, so a clip cannot start left of 0.
void DSP_SetSpriteClip(int s, int x, int y, int w, int h) {
  if (x < 0) {
    g_Sprites[s].clip = nullptr;
    return;
  }
  // Width and height become right and bottom edges: 10, 20, 100, 50 is stored as 10, 20, 110, 70.
  g_SpriteClips[s] = ClipArea{x, y, x + w, y + h};
  g_Sprites[s].clip = &g_SpriteClips[s];
}

// Draws at once, whatever the visible flag says. bpp picks which of the slot's images is the
// target, so it has to match the format the slot was created in.
void DSP_DrawSpriteToSlot(int s, int slot, int bpp) {
  SpriteEntry* e = &g_Sprites[s];
  if (!e->inUse) return;
  ImageSlot* rec = DSP_Slot(slot);
  if (!rec) return;
  void* target = nullptr;
  switch (bpp) {
    case 8: target = &rec->image8; break;
    case 16: target = &rec->image16; break;
    case 24: target = &rec->image24; break;
    case 32: target = &rec->image32; break;
    default: return;  // no record of that depth: nothing is drawn
  }
  if (e->kind == DSP_KIND_BMP) DSP_DrawBmpSprite(target, 0, 0, e, bpp);
  else if (e->kind == DSP_KIND_ANI) DSP_DrawAniSprite(target, 0, 0, e, bpp);
  else DSP_DrawPrimSprite(target, 0, 0, e, bpp);
  // The sprite is taken out of view after the draw and its former visibility is kept in showNext;
  // DSP_ShowSprite clears that again.
  e->showNext = e->visible;
  e->visible = 0;
}
