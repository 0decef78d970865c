// Bitmap slots: the table of 256 pictures, the screen slot (-1), loading,
// creating, copying, binding outside memory, and the render target and
// capture requests.
#include <cstring>

#include "game/display/dsp.h"
#include "game/shell/dbg.h"

// Each slot keeps one image record per format, and its format field tells which record is live;
// loading, creating, copying and binding set that field and fill the matching record. A slot owns
// its pixels unless bound is set. Functions that fill or free a slot by number check the table
// range themselves, so they leave the screen slot alone, while lookups go through DSP_Slot and
// accept -1. Render target and capture requests are stored here and carried out by DSP_Render.
ImageSlot g_BitmapSlots[DSP_SLOTS];
// Rebuilt by each DSP_Render from its target's record and marked bound, since the pixels still
// belong to that target.
ImageSlot g_ScreenSlot;
// -1 means that DSP_Render draws into the target it was given.
int32_t g_RenderTarget = -1;
uint32_t g_CapturePending;
int32_t g_CaptureSlot;

ImageSlot* DSP_Slot(int slot) {
  if (slot == -1) return &g_ScreenSlot;
  if (slot < 0 || slot >= DSP_SLOTS) return nullptr;
  return &g_BitmapSlots[slot];
}

// Frees the records a slot owns and zeroes it; a bound slot's records
// belong to its binder and are only forgotten.
static void dsp_EmptyRecord(ImageSlot* s) {
  if (!s->bound) {
    IMG_Free_T(&s->image32);
    IMG_Free_T(&s->image24);
    IMG_Free_H(&s->image16);
    IMG_Free_B(&s->image8);
  }
  memset(s, 0, sizeof *s);
}

int DSP_FreeSlot(int slot) {
  // Slot -1 is the screen, which the table does not own.
  if (slot < 0 || slot >= DSP_SLOTS) return 0;
  dsp_EmptyRecord(&g_BitmapSlots[slot]);
  return 0;
}

void DSP_CreateSlot(int slot, int format, int w, int h) {
  if (slot < 0 || slot >= DSP_SLOTS) return;
  // Emptying first releases the old pixels and zeroes all records, so only the one allocated below
  // is filled.
  DSP_FreeSlot(slot);
  ImageSlot* s = &g_BitmapSlots[slot];
  s->inUse = 1;
  s->format = (uint32_t)format;
  switch (format) {
    case IMG_FMT_B: IMG_Alloc_B(&s->image8, w, h, 0); break;
    case IMG_FMT_H: IMG_Alloc_H(&s->image16, w, h, 0); break;
    case IMG_FMT_F: IMG_Alloc_F(&s->image24, w, h); break;
    case IMG_FMT_T: IMG_Alloc_T(&s->image32, w, h); break;
    default: break;
  }
}

// An unknown format leaves *w and *h untouched, so the caller should set them beforehand.
void DSP_PickSizeByType(ImageSlot record, int* w, int* h) {
  switch (record.format) {
    case IMG_FMT_B: *w = record.image8.width, *h = record.image8.height; break;
    case IMG_FMT_H: *w = record.image16.width, *h = record.image16.height; break;
    case IMG_FMT_F: *w = record.image24.width, *h = record.image24.height; break;
    case IMG_FMT_T: *w = record.image32.width, *h = record.image32.height; break;
    default: break;
  }
}

void DSP_GetSlotSize(int slot, int* w, int* h) {
  ImageSlot* s = DSP_Slot(slot);
  if (s) DSP_PickSizeByType(*s, w, h);
}

void* DSP_GetRecordImage(ImageSlot* s) {
  if (!s) return nullptr;
  switch (s->format) {
    case IMG_FMT_B: return &s->image8;
    case IMG_FMT_H: return &s->image16;
    case IMG_FMT_F: return &s->image24;
    case IMG_FMT_T: return &s->image32;
  }
  return nullptr;
}

void* DSP_GetSlotImage(int slot) { return DSP_GetRecordImage(DSP_Slot(slot)); }

int DSP_IsSlotUsed(int slot) {
  ImageSlot* s = DSP_Slot(slot);
  return s ? (int)s->inUse : 0;
}

// Does not free what the record held; DSP_LoadBmp empties the slot before calling it. The 24-bit
// loader reports no alpha, so hasAlpha stays 0 for that format.
int DSP_LoadBmpToRecord(ImageSlot* s, int format, const char* name) {
  s->inUse = 1;
  s->format = (uint32_t)format;
  s->hasAlpha = 0;
  int alpha = 0;
  int ok = 0;
  switch (format) {
    case IMG_FMT_B: ok = IMG_LoadBmp_B(name, &s->image8, &alpha); break;
    case IMG_FMT_H: ok = IMG_LoadBmp_H(name, &s->image16, &alpha); break;
    case IMG_FMT_F: ok = IMG_LoadBmp_F(name, &s->image24); break;
    case IMG_FMT_T: ok = IMG_LoadBmp_T(name, &s->image32, &alpha); break;
    default: return 0;
  }
  s->hasAlpha = alpha ? 1 : 0;
  return ok;
}

// Applies a named tone curve to the live record of a slot.
void DSP_ApplySlotCurve(ImageSlot* s, const char* curve, int intensity) {
  if (!curve) return;
  switch (s->format) {
    case IMG_FMT_B: IMG_ApplyToneCurve_B(&s->image8, curve, intensity); break;
    case IMG_FMT_H: IMG_ApplyToneCurve_H(&s->image16, curve, intensity); break;
    case IMG_FMT_F: IMG_ApplyToneCurve_F(&s->image24, curve, intensity); break;
    case IMG_FMT_T: IMG_ApplyToneCurve_T(&s->image32, curve, intensity); break;
    default: break;
  }
}

int DSP_LoadBmp(int slot, int format, const char* name, const char* curve, int intensity) {
  if (slot < 0 || slot >= DSP_SLOTS) return 0;
  // The old picture is gone even if the load then fails.
  DSP_FreeSlot(slot);
  ImageSlot* s = &g_BitmapSlots[slot];
  if (!DSP_LoadBmpToRecord(s, format, name)) return 0;
  DSP_ApplySlotCurve(s, curve, intensity);
  return 1;
}

void DSP_CopySlot(int dst, int src) {
  if (dst == src) return;
  if (dst < 0 || dst >= DSP_SLOTS) return;
  // The source may be -1, which copies the screen slot; the destination may not.
  ImageSlot* from = DSP_Slot(src);
  if (!from) return;
  ImageSlot* to = &g_BitmapSlots[dst];
  // A bound destination is unbound first: the copy must not free the
  // binder's pixels.
  if (to->bound) memset(to, 0, sizeof *to);
  to->inUse = 1;
  to->format = from->format;
  to->hasAlpha = from->hasAlpha;
  switch (from->format) {
    case IMG_FMT_B: IMG_Copy_B(&to->image8, &from->image8); break;
    case IMG_FMT_H: IMG_Copy_H(&to->image16, &from->image16); break;
    case IMG_FMT_F: IMG_Copy_F(&to->image24, &from->image24); break;
    case IMG_FMT_T: IMG_Copy_T(&to->image32, &from->image32); break;
    default: break;
  }
}

// Stores the pixel and palette pointers without copying, so the binder must keep that memory alive
// until the slot is freed or refilled.
void DSP_BindSlotToMemory(int slot, void* pixels, int w, int h, int bpp, uint32_t* palette) {
  if (slot < 0 || slot >= DSP_SLOTS) return;
  // Must come before bound is set: the old flag decides whether the previous pixels are freed.
  DSP_FreeSlot(slot);
  ImageSlot* s = &g_BitmapSlots[slot];
  s->inUse = 1;
  s->bound = 1;
  switch (bpp) {
    case 8:
      // An 8-bit frame: the indices with the binder's palette (without a
      // palette the record stays empty).
      s->format = IMG_FMT_B;
      if (palette) {
        s->image8.indices = (uint8_t*)pixels;
        s->image8.palette = palette;
        s->image8.width = w;
        s->image8.height = h;
      }
      break;
    case 16:
      s->format = IMG_FMT_H;
      s->image16.pixels = (uint16_t*)pixels;
      s->image16.width = w;
      s->image16.height = h;
      break;
    case 24:
      s->format = IMG_FMT_F;
      s->image24.pixels = (uint8_t*)pixels;
      s->image24.width = w;
      s->image24.height = h;
      break;
    case 32:
      s->format = IMG_FMT_T;
      s->image32.pixels = (uint8_t*)pixels;
      s->image32.width = w;
      s->image32.height = h;
      break;
    default:
      s->format = (uint32_t)IMG_FormatFromBits(bpp);
      break;
  }
}

void DSP_RenderToSlot(int slot, int bpp) {
  if (slot < 0 || slot >= DSP_SLOTS) return;
  int format = IMG_FormatFromBits(bpp);
  DSP_CreateSlot(slot, format, DSP_SCREEN_W, DSP_SCREEN_H);
  // The slot was created in the format of bpp, so this is the record type that DSP_Render expects
  // for that depth.
  void* target = DSP_GetSlotImage(slot);
  if (!target) return;
  DSP_Render(target, bpp);
}

// DSP_Render copies its target at the start of the next pass, before drawing, so the slot receives
// what the target held at that point. Only one request is kept: a second call before that pass
// replaces the slot number. An 8-bit pass drops the request without copying.
void DSP_CaptureScreen(int slot, int bpp) {
  g_CaptureSlot = slot;
  g_CapturePending = 1;
  DSP_CreateSlot(slot, IMG_FormatFromBits(bpp), DSP_SCREEN_W, DSP_SCREEN_H);
}

// The number is not checked here; DSP_Render keeps its own target if DSP_Slot finds no such slot.
// The setting lasts until it is reset, and the capture still reads the original target.
void DSP_SetRenderTarget(int slot) { g_RenderTarget = slot; }
void DSP_ResetRenderTarget() { g_RenderTarget = -1; }
