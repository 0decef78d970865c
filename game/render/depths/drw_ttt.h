// The two-image family onto 32-bit targets: a cross-fade of two 32-bit
// premultiplied pictures (the dispatcher DRW_DrawBMP_TTT is in
// drw_depths.h). The overlap loops take the clipped context whose two
// blocks are w x h; they use no tone (the edge strips, drawn by the 32-bit
// image-to-image family, do).
#pragma once
#include "game/render/render.h"

// Cross-fade: level2 the share of the first picture; in mode 10 both shares
// scaled by the level and the target keeping the rest. The fourth byte of
// the target is not written.
int DRW_DrawBMP_TTT_Cross(DrawContext* ctx);
// Dither and blind cross-fades: the chosen picture's word stored whole
// (key -1, opaque pixels, colour keys on the low 24 bits); key -2 lays a
// partly transparent pixel over the target byte by byte.
int DRW_DrawBMP_TTT_CrossDither(DrawContext* ctx);
int DRW_DrawBMP_TTT_CrossBlind(DrawContext* ctx);
