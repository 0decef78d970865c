// The image cache of the animations: 256 pictures, each kept at its own
// file depth, shared by name (byte for byte) with a reference count. An
// entry whose count falls to 0 keeps its picture until a load needs the
// entry or the whole cache is emptied.
#include <cstdlib>
#include <cstring>

#include "game/display/ani.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"

AniImage g_AniImages[ANI_IMAGES];

void ANI_FreeImageRecord(ImageSlot* record) {
  switch (record->format) {
    case IMG_FMT_B: IMG_Free_B(&record->image8); break;
    case IMG_FMT_H: IMG_Free_H(&record->image16); break;
    case IMG_FMT_F: IMG_Free_T(&record->image24); break;
    case IMG_FMT_T: IMG_Free_T(&record->image32); break;
    default: break;
  }
  memset(record, 0, sizeof *record);
}

int ANI_LoadImage(ImageSlot* record, const char* name, const char* curve, int intensity) {
  record->inUse = 1;
  record->hasAlpha = 0;
  uint8_t* file = nullptr;
  const uint32_t size = FIL_LoadFile(g_ImageDir, name, &file);
  const int bits = (file && size >= 30) ? (int)(file[28] | (file[29] << 8)) : 0;
  const int format = bits >= 8 ? IMG_FormatFromBits(bits) : -1;
  record->format = (uint32_t)format;
  int hasAlpha = 0, ok = 0;
  if (file) {
    switch (format) {
      case IMG_FMT_B: ok = IMG_DecodeBmp_B(file, size, name, &record->image8, &hasAlpha); break;
      case IMG_FMT_H: ok = IMG_DecodeBmp_H(file, size, name, &record->image16, &hasAlpha); break;
      case IMG_FMT_F: ok = IMG_DecodeBmp_F(file, size, name, &record->image24); break;
      case IMG_FMT_T: ok = IMG_DecodeBmp_T(file, size, name, &record->image32, &hasAlpha); break;
      default: break;
    }
  }
  free(file);
  if (!ok) {
    ANI_FreeImageRecord(record);
    return -1;
  }
  if (format == IMG_FMT_B || format == IMG_FMT_T) record->hasAlpha = (uint32_t)hasAlpha;
  if (curve) {
    switch (format) {
      case IMG_FMT_B: IMG_ApplyToneCurve_B(&record->image8, curve, intensity); break;
      case IMG_FMT_H: IMG_ApplyToneCurve_H(&record->image16, curve, intensity); break;
      case IMG_FMT_F: IMG_ApplyToneCurve_F(&record->image24, curve, intensity); break;
      case IMG_FMT_T: IMG_ApplyToneCurve_T(&record->image32, curve, intensity); break;
    }
  }
  return format;
}

int ANI_GetImage(const char* name, const char* curve, int intensity) {
  for (int i = 0; i < ANI_IMAGES; i++) {
    AniImage* e = &g_AniImages[i];
    if (e->count == 0 || !e->name || strcmp(e->name, name) != 0) continue;
    e->keep = 1;
    // A pinned count stays where it is instead of wrapping to 0.
    if (e->count < ANI_COUNT_PINNED) e->count++;
    return i;
  }
  for (int i = 0; i < ANI_IMAGES; i++) {
    AniImage* e = &g_AniImages[i];
    if (e->count != 0) continue;
    // The entry's old picture, kept after its count fell to 0, goes now.
    ANI_FreeImageRecord(&e->image);
    if (ANI_LoadImage(&e->image, name, curve, intensity) < 0) {
      DBG_ErrorBox(nullptr, SJ("スプライトファイルの読み込みに失敗しました[%s]"), name);
      return -1;
    }
    e->keep = 1;
    e->count = 1;
    free(e->name);
    e->name = strdup(name);
    return i;
  }
  DBG_ErrorBox(nullptr, SJ("スプライトが多過ぎます"));
  return -1;
}

void ANI_FreeAllImages() {
  for (int i = 0; i < ANI_IMAGES; i++) g_AniImages[i].keep = 0;
  for (int i = 0; i < ANI_IMAGES; i++) {
    AniImage* e = &g_AniImages[i];
    e->count = 0;
    free(e->name);
    e->name = nullptr;
    ANI_FreeImageRecord(&e->image);
  }
}
