// Text objects: 128 blocks of formatted text with their boxes, colours,
// typing counts and pages, drawn and measured through the text layout.
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/shell/sys_format.h"

// Keeps text blocks in a table and passes them to the text layout function in g_DspFamilies, which
// both draws and measures. DSP_SetTextObject comes first, since it allocates the buffer that
// formatting, appending, drawing and measuring need; without one they do nothing or return early.
// The other setters only store values for the next draw. Each object owns its buffer until
// DSP_ClearText or the next DSP_SetTextObject frees it.
TextObject g_TextObjects[DSP_TEXTS];
ClipArea g_TextClips[DSP_TEXTS];
OverlayText g_OverlayTexts[DSP_OVERLAYS];

void DSP_SetTextObject(int t, int layer, int fontSize, int visible, const char* format, ...) {
  TextObject* o = &g_TextObjects[t];
  o->inUse = 1;
  o->visible = (uint8_t)visible;
  o->layer = (uint8_t)layer;
  o->fontSize = (uint8_t)fontSize;
  // An object may be set up again without being cleared: the old buffer goes first, and free
  // accepts the null of an unused one.
  free(o->text);
  o->text = (char*)calloc(DSP_TEXT_BUFFER, 1);
  if (o->text) {
    va_list ap;
    va_start(ap, format);
    SYS_FormatV(o->text, DSP_TEXT_BUFFER, format, ap);
    va_end(ap);
  }
  o->colour = 0;
  o->ownColour = 0;
  // -1 is also what DSP_MeasureTextHeight passes to lift the typing limit. The page and the
  // spacings are not reset here.
  o->shown = -1;
  // 256 does not fit in a byte, which is why alpha is stored in 16 bits.
  o->alpha = 256;
  o->style = 0;
  o->x = o->y = 0;
  o->columns = o->rows = 256;
  o->showNext = 0;
  o->clip = nullptr;
}

// Rewrites the existing buffer and resets the typing count, but keeps position, colour and the
// other settings.
void DSP_FormatText(int t, const char* format, ...) {
  TextObject* o = &g_TextObjects[t];
  if (!o->text) return;
  va_list ap;
  va_start(ap, format);
  SYS_FormatV(o->text, DSP_TEXT_BUFFER, format, ap);
  va_end(ap);
  o->shown = -1;
}

// A lead byte of a two-byte character.
static bool dsp_IsLead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Adds whole characters until the buffer is full and drops the rest. Unlike DSP_FormatText it
// leaves the typing count alone. Returns the buffer, or null when the object has none.
char* DSP_AppendText(int t, const char* text) {
  TextObject* o = &g_TextObjects[t];
  if (!o->text) return nullptr;
  if (!text) return o->text;
  size_t len = strnlen(o->text, DSP_TEXT_BUFFER - 1);
  const uint8_t* p = (const uint8_t*)text;
  while (*p) {
    // A lead byte takes its second byte along, so a character is never split. If the terminator
    // follows, only one byte is copied and the loop still stops at the end.
    size_t n = dsp_IsLead(*p) && p[1] ? 2 : 1;
    if (len + n > DSP_TEXT_BUFFER - 1) break;  // room is kept for the terminator
    memcpy(o->text + len, p, n);
    len += n;
    p += n;
  }
  o->text[len] = 0;
  return o->text;
}

void DSP_ClearText(int t) {
  // The buffer has to be freed before the memset wipes the only pointer to it.
  free(g_TextObjects[t].text);
  memset(&g_TextObjects[t], 0, sizeof g_TextObjects[t]);
}

void DSP_ShowText(int t, int visible) { g_TextObjects[t].visible = (uint8_t)visible; }
void DSP_SetTextOwnColor(int t, int flag) { g_TextObjects[t].ownColour = (uint8_t)flag; }
void DSP_SetTextColor(int t, int colour) { g_TextObjects[t].colour = (uint8_t)colour; }
void DSP_SetTextAlpha(int t, int alpha) { g_TextObjects[t].alpha = (int16_t)alpha; }
void DSP_SetTextStyle(int t, int shadow) { g_TextObjects[t].style = (uint8_t)shadow; }
void DSP_SetTextVisibleChars(int t, int n) { g_TextObjects[t].shown = (int16_t)n; }
void DSP_SetTextPage(int t, int page) { g_TextObjects[t].page = (int16_t)page; }

void DSP_SetTextBox(int t, int x, int y, int columns, int rows) {
  TextObject* o = &g_TextObjects[t];
  o->x = (int16_t)x;
  o->y = (int16_t)y;
  o->columns = (int16_t)columns;
  o->rows = (int16_t)rows;
}

void DSP_SetTextPos(int t, int x, int y) {
  g_TextObjects[t].x = (int16_t)x;
  g_TextObjects[t].y = (int16_t)y;
}

void DSP_SetTextPitch(int t, int charSpacing, int lineSpacing) {
  g_TextObjects[t].charSpacing = (int16_t)charSpacing;
  g_TextObjects[t].lineSpacing = (int16_t)lineSpacing;
}

// As with sprites, a negative x removes the clip, and the area is stored as edges, not as a size.
void DSP_SetTextClip(int t, int x, int y, int w, int h) {
  if (x < 0) {
    g_TextObjects[t].clip = nullptr;
    return;
  }
  g_TextClips[t] = ClipArea{x, y, x + w, y + h};
  g_TextObjects[t].clip = &g_TextClips[t];
}

int DSP_GetTextVisible(int t) { return g_TextObjects[t].visible; }
int DSP_GetTextOwnColor(int t) { return g_TextObjects[t].ownColour; }
char* DSP_GetTextBuffer(int t) { return g_TextObjects[t].text; }

void DSP_GetTextEndPos(int t, int* x, int* y) {
  *x = g_TextObjects[t].endX;
  *y = g_TextObjects[t].endY;
}

// Runs the layout with a null target. Passing -1 for typing count and page keeps both out of the
// result, and the scratch variables keep the end position of the last draw intact.
int DSP_MeasureTextHeight(int t) {
  TextObject* o = &g_TextObjects[t];
  if (!o->text) return 0;
  int scratchX = 0, scratchY = 0;
  return g_DspFamilies.text(nullptr, o->x, o->y, o->columns, o->rows, o->charSpacing, o->lineSpacing, &scratchX,
                            &scratchY, o->clip, o->fontSize, o->text, o->colour, -1, -1, 128, 128, 128, o->alpha, 0);
}

int DSP_DrawTextObject(void* target, int xoff, int yoff, TextObject* o, int) {
  if (!o->text) return 1;
  // The clip moves by the same offset as the text, so the same part stays visible wherever the
  // target is shifted. The object's own clip is not changed.
  const ClipArea clip = DSP_MovedClip(o->clip, xoff, yoff);
  g_DspFamilies.text(target, o->x + xoff, o->y + yoff, o->columns, o->rows, o->charSpacing, o->lineSpacing, &o->endX,
                     &o->endY, &clip, o->fontSize, o->text, o->colour, o->shown, o->page, 128, 128, 128, o->alpha,
                     o->style);
  return 1;
}
