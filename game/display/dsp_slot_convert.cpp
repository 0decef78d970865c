// Conversion of slots to another format after a change of working depth.
// 8-bit slots are never converted; a 32-bit picture with alpha stays
// 32-bit on a 24-bit screen, a 16-bit one with alpha becomes 32-bit.
#include <cstring>

#include "game/display/dsp.h"
#include "game/render/drw_change.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

int DSP_ConvertSlot(int slot, int format) {
  if (slot < 0 || slot >= DSP_SLOTS) return 0;
  ImageSlot* s = &g_BitmapSlots[slot];
  if (!s->inUse || format < IMG_FMT_H || format > IMG_FMT_T) return 0;
  if ((int)s->format == format || s->format == IMG_FMT_B) return 1;
  const int alpha = s->hasAlpha ? 1 : 0;
  if (s->format == IMG_FMT_T && alpha && format == IMG_FMT_F) return 1;
  if (s->format > IMG_FMT_T) return 0;

  int w = 0, h = 0;
  DSP_PickSizeByType(*s, &w, &h);
  ImageT t = {};
  ImageF f = {};
  ImageH hh = {};
  int result = 0;
  int newFormat = format;
  switch (s->format) {
    case IMG_FMT_T:
      if (format == IMG_FMT_H) {
        IMG_Alloc_H(&hh, w, h, alpha);
        result = DRW_ChangeBMP_T2H(&hh, &s->image32, alpha);
      } else {  // F, without alpha
        IMG_Alloc_F(&f, w, h);
        result = DRW_ChangeBMP_T2F(&f, &s->image32);
      }
      break;
    case IMG_FMT_F:
      if (format == IMG_FMT_H) {
        IMG_Alloc_H(&hh, w, h, alpha);
        result = DRW_ChangeBMP_F2H(&hh, &s->image24);
      } else {
        IMG_Alloc_T(&t, w, h);
        result = DRW_ChangeBMP_F2T(&t, &s->image24);
      }
      break;
    case IMG_FMT_H:
      if (alpha || format == IMG_FMT_T) {
        newFormat = IMG_FMT_T;
        IMG_Alloc_T(&t, w, h);
        result = DRW_ChangeBMP_H2T(&t, &s->image16, alpha);
      } else {
        IMG_Alloc_F(&f, w, h);
        result = DRW_ChangeBMP_H2F(&f, &s->image16);
      }
      break;
  }
  if (!result) {
    IMG_Free_T(&t);
    IMG_Free_T(&f);
    IMG_Free_H(&hh);
    return 0;
  }
  s->format = (uint32_t)newFormat;
  if (!s->bound) {
    IMG_Free_T(&s->image32);
    IMG_Free_T(&s->image24);
    IMG_Free_H(&s->image16);
  } else {
    // The converted copy is the slot's own; the binder keeps its frame.
    s->image32 = ImageT{};
    s->image24 = ImageF{};
    s->image16 = ImageH{};
    if (s->image8.indices) s->image8 = ImageB{};
    s->bound = 0;
  }
  s->image32 = t;
  s->image24 = f;
  s->image16 = hh;
  return result;
}

int DSP_ConvertAllSlots(int format) {
  int all = 1;
  for (int i = 0; i < DSP_SLOTS; i++) {
    if (!g_BitmapSlots[i].inUse) continue;
    if (!DSP_ConvertSlot(i, format)) {
      DBG_Log(SJ("変換失敗[%d]\n"), i);
      all = 0;
    }
  }
  if (all) DBG_Log(SJ("%dBITに変換成功\n"), format * 8 + 8);
  return all;
}
