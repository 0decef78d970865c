// The display layer: 256 bitmap slots, 768 sprites on 64 layers, 128 text
// objects and 32 overlay strings, composed into the back buffer once per
// presented frame by DSP_Render.
#pragma once
#include <cstdint>

#include "game/render/render.h"

// ---- bitmap slots -------------------------------------------------------------

enum {
  DSP_SLOTS = 256,
  DSP_SPRITES = 768,
  DSP_TEXTS = 128,
  DSP_OVERLAYS = 32,
  DSP_LAYERS = 64,
  DSP_TEXT_BUFFER = 1024,
  DSP_SCREEN_W = 640,
  DSP_SCREEN_H = 480,
};

// One picture in one of the four formats; only the record named by format
// is live. A bound slot describes pixels it does not own (a decoder's
// frame, the back buffer): they are never freed through the slot.
struct ImageSlot {
  uint32_t inUse;
  uint32_t format;    // IMG_FMT_B .. IMG_FMT_T
  uint32_t hasAlpha;
  ImageT image32;
  ImageF image24;
  ImageH image16;
  ImageB image8;
  uint32_t bound;     // 1: the records point at outside memory
};

extern ImageSlot g_BitmapSlots[DSP_SLOTS];
// Slot -1: the target of the current render, refilled at every render.
extern ImageSlot g_ScreenSlot;
extern int32_t g_RenderTarget;     // -1: render into the image given
extern uint32_t g_CapturePending;
extern int32_t g_CaptureSlot;

// The slot record of a number (-1 gives g_ScreenSlot), or null when out
// of range.
ImageSlot* DSP_Slot(int slot);

int DSP_FreeSlot(int slot);
void DSP_CreateSlot(int slot, int format, int w, int h);
void DSP_GetSlotSize(int slot, int* w, int* h);
void DSP_PickSizeByType(ImageSlot record, int* w, int* h);
void* DSP_GetSlotImage(int slot);
void* DSP_GetRecordImage(ImageSlot* record);
int DSP_IsSlotUsed(int slot);
int DSP_LoadBmpToRecord(ImageSlot* record, int format, const char* name);
// Applies a named tone curve (null: none) to a record's live image.
void DSP_ApplySlotCurve(ImageSlot* record, const char* curve, int intensity);
int DSP_LoadBmp(int slot, int format, const char* name, const char* curve, int intensity);
int DSP_LoadBmpToned(int slot, int format, const char* name, const char* curve, int intensity, int r, int g, int b,
                     uint32_t modeWord);
void DSP_CopySlot(int dst, int src);
int DSP_ConvertSlot(int slot, int format);
int DSP_ConvertAllSlots(int format);
void DSP_BindSlotToMemory(int slot, void* pixels, int w, int h, int bpp, uint32_t* palette);
void DSP_RenderToSlot(int slot, int bpp);
void DSP_CaptureScreen(int slot, int bpp);
void DSP_SetRenderTarget(int slot);
void DSP_ResetRenderTarget();

// Empties the whole display list.
void DSP_ClearAll();
// Empties the display list, then closes every movie handle once more.
void DSP_ReleaseAll();
void DSP_ClearAllSprites();
void DSP_ClearAllTexts();
void DSP_FreeAllSlots();
void DSP_FreeAllBmpAnime();
void DSP_CloseAllAvi();
void DSP_FreeAllAni();

// The folder of AVI movies; the pointer is kept.
void DSP_SetAviDir(const char* name);

// ---- sprites ------------------------------------------------------------------

struct SpritePoint {
  int16_t x, y;
};
struct SpriteColour {
  uint8_t r, g, b;
};

enum {
  DSP_KIND_BMP = 0,
  DSP_KIND_ANI = 1,
  DSP_SHADE_FLAT = 4,
  DSP_SHADE_GRADIENT = 5,
  DSP_SHADE_GOURAUD = 6,
  DSP_MODE_PLAIN = 0,
  DSP_MODE_ZOOM = 1,
  DSP_MODE_QUAD = 2,
  DSP_SHAPE_RECT = 0,
  DSP_SHAPE_RECT2 = 1,
  DSP_SHAPE_QUAD = 2,
  DSP_SHAPE_TRIANGLE = 3,
  DSP_SHAPE_LINE = 4,
  DSP_SHAPE_FRAME = 5,
  DSP_SHAPE_SHADOW = 6,
};

struct SpriteEntry {
  uint8_t inUse;
  uint8_t visible;
  uint8_t layer;
  uint8_t kind;     // 0 bitmap, 1 animation, else a primitive's shading
  uint8_t mode;     // bitmap: 0 plain, 1 zoom, 2 quad; primitive: shape
  uint8_t slot;
  uint8_t hasSecond;
  uint8_t secondSlot;
  SpriteColour colour[4];
  uint8_t ownColour;
  uint32_t blend;
  uint32_t secondBlend;
  uint32_t flags;
  int32_t key;      // colour key; the frame's thickness
  SpritePoint point[4];
  int16_t w, h;
  SpritePoint src[4];
  int16_t srcW, srcH;
  int16_t secondW, secondH;
  int16_t zoom;
  int16_t zoomX, zoomY;
  int16_t showNext;
  ClipArea* clip;
};

extern SpriteEntry g_Sprites[DSP_SPRITES];
extern ClipArea g_SpriteClips[DSP_SPRITES];

struct ScreenOffset {
  int32_t x, y;
};
extern ScreenOffset g_ScreenOffset;

void DSP_SetBmpSprite(int s, int slot, int layer, int visible, int key);
void DSP_SetPrimSprite(int s, int shading, int shape, int layer, int visible);
void DSP_ClearSprite(int s);
void DSP_SetSpriteSecondImage(int s, int secondSlot, int amount);
void DSP_ClearSpriteSecondImage(int s);
void DSP_SetSpriteSlot(int s, int slot);
void DSP_ShowSprite(int s, int visible);
void DSP_SetSpriteLayer(int s, int layer);
void DSP_SetSpriteColorKey(int s, int key);
void DSP_SetSpriteBlend(int s, uint32_t modeWord);
void DSP_SetSpriteBlend2(int s, uint32_t modeWord);
void DSP_SetSpriteOwnColor(int s, int flag);
void DSP_SetSpriteVertexColor(int s, int vertex, int r, int g, int b);
void DSP_SetSpriteColor(int s, int r, int g, int b);
void DSP_SetSpriteGray(int s, int v);
void DSP_SetSpriteGradient(int s, int end, int y, int r, int g, int b);
void DSP_SetScreenOffset(int x, int y);
void DSP_SetSpritePos(int s, int x, int y);
void DSP_SetSpriteSrcPos(int s, int sx, int sy);
void DSP_SetSpriteFlags(int s, uint32_t flags);
void DSP_SetSpriteRect(int s, int x, int y, int sx, int sy, int w, int h);
void DSP_SetSpriteZoomRect(int s, int x, int y, int w, int h, int sx, int sy, int sw, int sh);
void DSP_SetSpriteZoomFull(int s, int x, int y, int w, int h);
void DSP_SetSpriteZoom(int s, int cx, int cy, int zoom);
void DSP_SetSpritePoly4(int s, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, int sx0, int sy0,
                        int sx1, int sy1, int sx2, int sy2, int sx3, int sy3);
void DSP_SetSpritePosSize(int s, int x, int y, int w, int h);
void DSP_SetSpriteVertex(int s, int vertex, int x, int y);
void DSP_SetSpriteClip(int s, int x, int y, int w, int h);
void* DSP_GetSpriteImage(int s);
void DSP_GetSpriteImageSize(int s, int* w, int* h);
int DSP_IsSpriteUsed(int s);
int DSP_GetSpriteVisible(int s);
int DSP_GetSpriteOwnColor(int s);
void DSP_GetSpritePos(int s, int* x, int* y);
void DSP_DrawSpriteToSlot(int s, int slot, int bpp);

// ---- text objects and overlay strings ----------------------------------------

struct TextObject {
  uint8_t inUse;
  uint8_t visible;
  uint8_t layer;
  uint8_t fontSize;
  char* text;        // DSP_TEXT_BUFFER bytes, owned
  uint8_t colour;
  uint8_t ownColour;
  int16_t alpha;     // 256 opaque; -1 typing fade-in
  uint8_t style;     // shadow offset
  int16_t shown;     // display steps shown; -1 all
  int16_t x, y;
  int16_t columns, rows;
  int16_t charSpacing, lineSpacing;
  int32_t endX, endY;
  int16_t page;      // stop at this key-wait mark; -1 none
  int16_t showNext;
  ClipArea* clip;
};

struct OverlayText {
  uint32_t inUse;
  uint32_t visible;
  int32_t x, y;
  uint32_t isString;
  int32_t number;
  char text[32];
  int32_t key;
};

extern TextObject g_TextObjects[DSP_TEXTS];
extern ClipArea g_TextClips[DSP_TEXTS];
extern OverlayText g_OverlayTexts[DSP_OVERLAYS];

void DSP_SetTextObject(int t, int layer, int fontSize, int visible, const char* format, ...);
void DSP_FormatText(int t, const char* format, ...);
char* DSP_AppendText(int t, const char* text);
void DSP_ClearText(int t);
void DSP_ShowText(int t, int visible);
void DSP_SetTextOwnColor(int t, int flag);
void DSP_SetTextColor(int t, int colour);
void DSP_SetTextAlpha(int t, int alpha);
void DSP_SetTextStyle(int t, int shadow);
void DSP_SetTextVisibleChars(int t, int n);
void DSP_SetTextPage(int t, int page);
void DSP_SetTextBox(int t, int x, int y, int columns, int rows);
void DSP_SetTextPos(int t, int x, int y);
void DSP_SetTextPitch(int t, int charSpacing, int lineSpacing);
void DSP_SetTextClip(int t, int x, int y, int w, int h);
int DSP_GetTextVisible(int t);
int DSP_GetTextOwnColor(int t);
char* DSP_GetTextBuffer(int t);
void DSP_GetTextEndPos(int t, int* x, int* y);
int DSP_MeasureTextHeight(int t);

// ---- the render pass ------------------------------------------------------------

extern uint32_t g_EffectPriority;  // 1 effect priority, 0 speed priority

void DSP_SetEffectPriority(int flag);
// Composes one frame into the target image record of format bpp / 8 - 1.
void DSP_Render(void* target, int bpp);
int DSP_DrawBmpSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp);
int DSP_DrawPrimSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp);
int DSP_DrawTextObject(void* target, int xoff, int yoff, TextObject* t, int bpp);
int DSP_DrawOverlayText(void* target, int xoff, int yoff, OverlayText* o, int bpp);
int DSP_CopyScreenToCapture(void* target, int bpp);
// An entry's clip moved by the screen offset (the whole picture without).
ClipArea DSP_MovedClip(const ClipArea* clip, int xoff, int yoff);
