// Overlay strings: single-line texts or numbers in the 8x8 debug font,
// drawn above every layer.
#include <cstring>

#include "game/display/dsp.h"
#include "game/shell/dbg_font.h"

int DSP_DrawOverlayText(void* target, int xoff, int yoff, OverlayText* o, int bpp) {
  if (o->isString) {
    // The 32 characters need not end in a zero.
    char text[sizeof o->text + 1];
    memcpy(text, o->text, sizeof o->text);
    text[sizeof o->text] = 0;
    DBG_DrawString(target, o->x + xoff, o->y + yoff, text, (uint32_t)o->key, bpp);
  }
  else DBG_DrawNumber(target, o->x + xoff, o->y + yoff, o->number, (uint32_t)o->key, bpp);
  return 1;
}
