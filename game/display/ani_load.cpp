// Loading animations into their slots: ".ani" files, single pictures as
// one-frame animations, preloading of an animation's pictures, and
// freeing a slot with its picture references.
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "game/display/ani.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

// Fills the slots of g_AniSlots and empties them again, with the pictures held in the shared image
// cache. Both loaders free the slot first, so a failed load leaves it zeroed and a successful one
// has to be followed by ANI_Play. An .ani file is parsed into records, and each picture name
// behind them takes one cache reference; a bitmap gets the same records built by hand around one
// picture. ANI_FreeSlot gives the references back.
AniSlot g_AniSlots[ANI_SLOTS];

namespace {

void ani_BadFormat(const char* file) { DBG_ErrorBox(nullptr, SJ("未知のフォーマットです。[%s]"), file); }

// The file read and checked; null after its own report.
uint8_t* ani_ReadChecked(const char* file, AniSlot* out, size_t* size, size_t* namesAt) {
  // On success the caller owns both the returned buffer and the records in out.
  uint8_t* data = nullptr;
  const uint32_t n = FIL_LoadFile(g_ImageDir, file, &data);
  if (n == 0 || !data) {
    free(data);
    return nullptr;
  }
  if (!ANI_ParseFile(out, data, n, namesAt)) {
    free(data);
    ani_BadFormat(file);
    return nullptr;
  }
  *size = n;
  return data;
}

}  // namespace

int ANI_FreeSlot(int slot) {
  AniSlot* a = &g_AniSlots[slot];
  if (a->inUse) {
    ANI_FreeRecords(a);
    const uint32_t n = a->imageCount < (uint32_t)ANI_MAX_PICTURES ? a->imageCount : (uint32_t)ANI_MAX_PICTURES;
    for (uint32_t k = 0; k < n; k++) {
      const int idx = a->imageIndex[k];
      if (idx < 0 || idx >= ANI_IMAGES) continue;
      AniImage* e = &g_AniImages[idx];
      // A pinned count no longer tells how many slots use the picture, so it is never lowered
      // here.
      if (e->count == ANI_COUNT_PINNED) continue;
      if (e->count > 1) {
        e->count--;
        continue;
      }
      // An entry already emptied by ANI_FreeAllImages stays at 0 here; lowering it would wrap to
      // 255, the pinned value.
      e->count = 0;
      if (!e->keep) {
        free(e->name);
        e->name = nullptr;
        ANI_FreeImageRecord(&e->image);
      }
    }
  }
  memset(a, 0, sizeof *a);
  return 1;
}

int ANI_LoadFile(int slot, const char* file, const char* curve, int intensity) {
  ANI_FreeSlot(slot);
  ANI_FindCached(file);
  AniSlot parsed;
  size_t size = 0, namesAt = 0;
  uint8_t* data = ani_ReadChecked(file, &parsed, &size, &namesAt);
  if (!data) return 0;
  // The plain copy hands the records over to the slot, so parsed is not freed.
  AniSlot* a = &g_AniSlots[slot];
  *a = parsed;
  const char* name = (const char*)data + namesAt;
  for (uint32_t k = 0; k < a->imageCount; k++) {
    // A failed picture leaves -1 and the load still succeeds. name points into data, which
    // therefore has to outlive this loop.
    a->imageIndex[k] = (int16_t)ANI_GetImage(name, curve, intensity);
    name += strlen(name) + 1;
  }
  free(data);
  a->inUse = 1;
  return 1;
}

int ANI_LoadBmp(int slot, const char* file, const char* curve, int intensity, int key) {
  ANI_FreeSlot(slot);
  const int index = ANI_GetImage(file, curve, intensity);
  if (index < 0) return 0;
  AniSlot* a = &g_AniSlots[slot];
  AniSequence* seq = (AniSequence*)calloc(1, sizeof(AniSequence));
  AniPart* part = (AniPart*)calloc(1, sizeof(AniPart));
  AniOp* script = (AniOp*)calloc(2, sizeof(AniOp));
  for (int k = 0; k < ANI_MAX_PICTURES; k++) a->imageIndex[k] = -1;
  a->inUse = 1;
  a->rate = 30;
  a->sequenceCount = 1;
  a->scriptLength = 1;
  a->imageCount = 1;
  a->imageIndex[0] = (int16_t)index;
  a->sequences = seq;
  a->script = script;
  // The slot stays in use so that ANI_FreeSlot releases its picture. part is freed here because no
  // sequence points to it yet.
  if (!seq || !part || !script) {
    // Without its records the slot is neither stepped nor drawn.
    free(part);
    a->sequenceCount = 0;
    return 1;
  }
  seq->enabled = 1;
  seq->toneR = seq->toneG = seq->toneB = 128;
  seq->partCount = 1;
  seq->parts = part;
  part->enabled = 1;
  part->toneR = part->toneG = part->toneB = 128;
  part->key = key;
  int w = 0, h = 0;
  DSP_PickSizeByType(g_AniImages[index].image, &w, &h);
  part->sw = (int16_t)w;
  part->sh = (int16_t)h;
  // Shows frame 0 for one tick; scriptLength is 1 because the end word is not counted.
  script[0] = AniOp{ANI_OP_SHOW, 0, 1, 0};
  script[1] = AniOp{ANI_OP_END, 0, 0, 0};
  return 1;
}

int ANI_PreloadFile(const char* file, const char* curve, int intensity) {
  if (ANI_FindCached(file) >= 0) return 1;
  AniSlot header;
  size_t size = 0, namesAt = 0;
  uint8_t* data = ani_ReadChecked(file, &header, &size, &namesAt);
  if (!data) return 0;
  // Each picture gains one reference that only emptying the cache removes.
  const char* name = (const char*)data + namesAt;
  for (uint32_t k = 0; k < header.imageCount; k++) {
    ANI_GetImage(name, curve, intensity);
    name += strlen(name) + 1;
  }
  ANI_CacheHeader(&header, file);
  ANI_FreeRecords(&header);
  free(data);
  return 1;
}

int DSP_LoadAni(int slot, const char* file, const char* curve, int intensity, int key) {
  const char* ext = FIL_GetExtension(file);
  // The extension matches in either letter case. key serves bitmaps only; the parts of an .ani
  // file carry their own.
  if (ext && strlen(ext) == 3 && tolower((unsigned char)ext[0]) == 'b' && tolower((unsigned char)ext[1]) == 'm' &&
      tolower((unsigned char)ext[2]) == 'p')
    return ANI_LoadBmp(slot, file, curve, intensity, key);
  return ANI_LoadFile(slot, file, curve, intensity);
}

int DSP_PreloadAni(const char* file, const char* curve, int intensity) {
  return ANI_PreloadFile(file, curve, intensity);
}

int DSP_FreeAni(int slot) { return ANI_FreeSlot(slot); }
