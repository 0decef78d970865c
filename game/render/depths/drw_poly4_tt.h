// The quad family of 32-bit pictures onto 32-bit targets: the row routine
// and its span loops (the dispatcher DRW_DrawPOLY4_TT is in drw_depths.h).
// Colour keys compare the whole source word, fourth byte included; there is
// no per-pixel alpha, so -2 is a colour key too. Copy and Dither store
// whole words (a toned word's fourth byte 0); the other loops work on the
// colour bytes and leave the fourth.
#pragma once
#include <cstdint>

#include "game/render/drw_poly4_walk.h"
#include "game/render/render.h"

// The tone rows of a draw (blue, green, red) and whether it is toned.
struct Poly4Tone {
  bool toned;
  const uint8_t* t[3];
};

// One row: the span between the row's entries, cut to the clip, by the loop
// of the mode (8 and 11 draw nothing).
void DRW_DrawPOLY4_TT_Row(uint8_t* row, int y, const ImageT* src, const SpanUV* left, const SpanUV* right, int key,
                          const ClipArea* clip, const Poly4Tone& tone, int mode, int level);

// The span loops: `row` the target row, `w` the row's stepping.
int DRW_DrawPOLY4_TT_Copy(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone);
int DRW_DrawPOLY4_TT_Alpha(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone, int level);
int DRW_DrawPOLY4_TT_Add(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone);
int DRW_DrawPOLY4_TT_Sub(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone);
int DRW_DrawPOLY4_TT_HardLight(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone);
// The pattern is tied to the target: cell (X mod 4, Y mod 4) of row y.
int DRW_DrawPOLY4_TT_Dither(uint8_t* row, const ImageT* src, Poly4Row& w, int key, const Poly4Tone& tone, int level,
                            int y);
