// Logical palettes in memory, the system palette with its 20 fixed
// colours, and the palette each window has selected and realised.
#include <cstring>
#include <map>
#include "platform/common/plt_palette_host.h"
#include "platform/plt_palette.h"

struct PltPaletteRec {
  // Entries in use, 1 to 256, fixed at creation; the rest stay zero.
  int count;
  PltPaletteEntry entries[256];
};

namespace {
bool s_Refuse = false;
// Refers to palettes without owning them. A window has an entry only while a palette is selected,
// so the pointers here are not null.
std::map<PltWindow, PltPalette> s_Selected;

// The fixed colours: entries 0 to 9 and 246 to 255 of the system palette.
const PltPaletteEntry kLow[10] = {{0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},
                                  {128, 128, 0, 0},   {0, 0, 128, 0},     {128, 0, 128, 0},
                                  {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0},
                                  {166, 202, 240, 0}};
const PltPaletteEntry kHigh[10] = {{255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0},
                                   {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
                                   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},
                                   {255, 255, 255, 0}};

// The entries between the fixed ones, 10 to 245, are reported as black. Entry 246 is kHigh[0] and
// 255 is kHigh[9].
PltPaletteEntry plt_SystemEntry(int i) {
  if (i < 10) return kLow[i];
  if (i >= 246) return kHigh[i - 246];
  return PltPaletteEntry{0, 0, 0, 0};
}

// Clips first/count to the 0..limit-1 range; false when nothing is left.
bool plt_ClipRange(int* first, int* count, int limit) {
  if (*first < 0 || *first >= limit || *count <= 0) return false;
  // Compared by subtraction, so that a huge count cannot overflow a sum. With a limit of 256,
  // first 250 and count 10 leave 6; a first outside the range is refused, not moved.
  if (*count > limit - *first) *count = limit - *first;
  return true;
}
}  // namespace

void plt_SetPaletteRefusal(bool on) { s_Refuse = on; }

int PLT_GetSystemPaletteEntries(int first, int count, PltPaletteEntry* out) {
  if (!out || !plt_ClipRange(&first, &count, 256)) return 0;
  for (int i = 0; i < count; ++i) out[i] = plt_SystemEntry(first + i);
  return count;
}

PltPalette PLT_CreatePalette(const PltPaletteEntry* entries, int count) {
  if (!entries || count < 1 || count > 256) return nullptr;
  PltPaletteRec* p = new PltPaletteRec{};
  p->count = count;
  memcpy(p->entries, entries, (size_t)count * sizeof(PltPaletteEntry));
  return p;
}

void PLT_DeletePalette(PltPalette palette) {
  if (!palette) return;
  // Windows that still have the palette selected lose it first, since PLT_RealizePalette reads
  // through the stored pointer.
  for (auto it = s_Selected.begin(); it != s_Selected.end();) {
    if (it->second == palette) it = s_Selected.erase(it);
    else ++it;
  }
  delete palette;
}

int PLT_SetPaletteEntries(PltPalette palette, int first, int count, const PltPaletteEntry* entries) {
  // The limit is the palette's own count, so setting entries never makes it grow: in a palette of
  // 16, first 12 and count 8 set 4 entries.
  if (s_Refuse || !palette || !entries || !plt_ClipRange(&first, &count, palette->count)) return 0;
  memcpy(palette->entries + first, entries, (size_t)count * sizeof(PltPaletteEntry));
  return count;
}

int PLT_GetPaletteEntries(PltPalette palette, int first, int count, PltPaletteEntry* out) {
  if (!palette || !out || !plt_ClipRange(&first, &count, palette->count)) return 0;
  memcpy(out, palette->entries + first, (size_t)count * sizeof(PltPaletteEntry));
  return count;
}

// Answers the palette selected before, so that the caller can put it back. Null takes the
// selection away, and neither palette is freed.
PltPalette PLT_SelectPalette(PltWindow window, PltPalette palette, int) {
  PltPalette old = nullptr;
  auto it = s_Selected.find(window);
  if (it != s_Selected.end()) old = it->second;
  if (palette) s_Selected[window] = palette;
  else s_Selected.erase(window);
  return old;
}

int PLT_RealizePalette(PltWindow window) {
  auto it = s_Selected.find(window);
  // Answers the palette's whole count each time, whether or not anything changed since the last
  // call.
  return it == s_Selected.end() ? 0 : it->second->count;
}

PltPalette PLT_SelectedPalette(PltWindow window) {
  auto it = s_Selected.find(window);
  return it == s_Selected.end() ? nullptr : it->second;
}
