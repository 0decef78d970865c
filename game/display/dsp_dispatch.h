// The families the display layer draws through, gathered in one table so
// that a family can be replaced (by a newer family or by a recorder)
// without touching the render pass. g_DspFamilies starts as the default
// table; DSP_ResetFamilies puts it back.
#pragma once
#include <cstdint>

#include "game/render/render.h"

typedef int (*DspBmpFamily)(DrawContext ctx);
typedef int (*DspBBFamily)(ImageB* target, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                           const ClipArea* clip, int r, int g, int b, uint32_t modeWord);

// The primitives of one target depth; the target is the record of that
// depth.
struct DspPrimFamilies {
  int (*rect)(void* t, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
  int (*f3)(void* t, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int r, int g, int b,
            uint32_t modeWord);
  int (*f4)(void* t, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, const ClipArea* clip, int r,
            int g, int b, uint32_t modeWord);
  int (*y3)(void* t, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int ya, int r1, int g1,
            int b1, int yb, int r2, int g2, int b2, uint32_t modeWord);
  int (*y4)(void* t, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3, const ClipArea* clip, int ya,
            int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t modeWord);
  int (*g3)(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, int x2, int y2,
            int r2, int g2, int b2, const ClipArea* clip, uint32_t modeWord);
  int (*g4)(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1, int x2, int y2,
            int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3, const ClipArea* clip, uint32_t modeWord);
  int (*fline)(void* t, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
  int (*gline)(void* t, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
               const ClipArea* clip, uint32_t modeWord);
  int (*shadow)(void* t, int x, int y, int diameter, const ClipArea* clip);
};

// The text layout's draw entry (MSG_DrawText's arguments).
typedef int (*DspTextFamily)(void* target, int x, int y, int columns, int rows, int charGap, int lineGap, int* outX,
                             int* outY, const ClipArea* clip, int size, const char* text, int colour, int shown,
                             int page, int r, int g, int b, int alpha, int shadow);

struct DspFamilies {
  // 8-bit target
  DspBBFamily bb;
  // 16-bit target
  DspBmpFamily hb, hh, hhh, zoomHB, zoomHH, poly4HB, poly4HH;
  // 24-bit target
  DspBmpFamily fb, ff, fff, ffb, ft, ftt, zoomFB, zoomFF, zoomFT, poly4FB, poly4FF;
  // 32-bit target
  DspBmpFamily tb, tt, ttt, zoomTB, zoomTT, poly4TB, poly4TT;
  // primitives by target depth
  DspPrimFamilies primH, primF, primT;
  // text objects
  DspTextFamily text;
};

extern const DspFamilies g_DspDefaultFamilies;
extern DspFamilies g_DspFamilies;
void DSP_ResetFamilies();
