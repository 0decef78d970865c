// AVI movies in the display list: a binding attaches an open AVI stream to
// a bitmap slot, which shows the decoder's current frame without a copy.
#include <cstdio>

#include "game/display/dsp.h"
#include "game/display/mov.h"

AviBinding g_AviBindings[DSP_AVI_BINDINGS];
const char* g_AviDir;

void DSP_SetAviDir(const char* name) { g_AviDir = name; }

static AviBinding* avi_Binding(int binding) {
  if (binding < 0 || binding >= DSP_AVI_BINDINGS || !g_AviBindings[binding].inUse) return nullptr;
  return &g_AviBindings[binding];
}

// Points the slot at the stream's current frame (no pixels when there is
// none).
static void avi_BindSlot(const AviBinding* b) {
  const uint8_t* px = nullptr;
  int w = 0, h = 0, bits = b->bitCount;
  MOV_GetAviFrameBits(b->handle, &px, &w, &h, &bits);
  DSP_BindSlotToMemory(b->slot, (void*)px, w, h, bits, nullptr);
}

int DSP_OpenAvi(int binding, int slot, int width, int height, int bitCount, const char* name) {
  if (binding < 0 || binding >= DSP_AVI_BINDINGS || slot < 0 || slot >= DSP_SLOTS || !name) return 0;
  // A binding opened again lets its previous movie go first.
  if (g_AviBindings[binding].inUse) DSP_CloseAvi(binding);
  char path[512];
  if (g_AviDir) snprintf(path, sizeof path, "%s\\%s", g_AviDir, name);
  else snprintf(path, sizeof path, "%s", name);
  int handle = MOV_OpenAvi(path, width, height, bitCount);
  if (handle < 0) return 0;
  MOV_RestartAvi(handle);
  AviBinding& b = g_AviBindings[binding];
  b = AviBinding{1, (int16_t)handle, (int16_t)slot, (int16_t)bitCount};
  avi_BindSlot(&b);
  return 1;
}

int DSP_CloseAvi(int binding) {
  AviBinding* b = avi_Binding(binding);
  if (!b) return 1;
  MOV_CloseAvi(b->handle);
  DSP_FreeSlot(b->slot);  // zeroes a bound slot without freeing the frame
  *b = AviBinding{};
  return 1;
}

int DSP_GetAviState(int binding) {
  AviBinding* b = avi_Binding(binding);
  return b ? MOV_GetAviState(b->handle) : -1;
}

int DSP_GetAviFrame(int binding) {
  AviBinding* b = avi_Binding(binding);
  return b ? MOV_GetAviFrame(b->handle) : -1;
}

int DSP_GetAviLength(int binding) {
  AviBinding* b = avi_Binding(binding);
  return b ? MOV_GetAviLength(b->handle) : -1;
}

void DSP_UpdateAvi(int bpp) {
  for (int i = 0; i < DSP_AVI_BINDINGS; i++) {
    AviBinding* b = &g_AviBindings[i];
    if (!b->inUse) continue;
    ImageSlot* s = DSP_Slot(b->slot);
    if (!s) continue;
    // A slot converted to another depth asks the decoder for that depth.
    int wanted = 8 * ((int)s->format + 1);
    if (wanted != b->bitCount) {
      b->bitCount = (int16_t)wanted;
      MOV_OpenAviDecoder(b->handle, 0, 0, wanted, nullptr);
    }
    if (MOV_AdvanceAvi(b->handle)) avi_BindSlot(b);
  }
}
