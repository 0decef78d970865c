// The drawing families onto 8-, 16- and 32-bit targets. Frames are always
// composed at 24 bits, so these are reached only when another working
// depth is asked for. The bitmap dispatchers take a draw context by value
// (the 8-bit one its own arguments) and return 0 with a diagnostic for a
// missing target or picture, otherwise 1.
#pragma once
#include <cstdint>

#include "game/render/render.h"

// ---- 8-bit target ---------------------------------------------------------------
int DRW_DrawBMP_BB(ImageB* target, int x, int y, ImageB* src, int sx, int sy, int w, int h, int key,
                   const ClipArea* clip, int r, int g, int b, uint32_t modeWord);

// ---- 16-bit target ----------------------------------------------------------------
int DRW_DrawBMP_HB(DrawContext ctx);
// The context comes by value, so a dispatcher may clip the rectangle or rewrite mode and tone in
// its own copy, as DRW_DepthZoomPrepare does through its pointer, and the caller's context stays
// as it was.
int DRW_DrawBMP_HH(DrawContext ctx);
int DRW_DrawBMP_HHH(DrawContext ctx);
// A scaled draw needs both sizes of the context, w and h on the target and sw and sh on the
// picture; DRW_DepthZoomPrepare returns 0 when one of the four is zero or negative.
int DRW_DrawZOOM_HB(DrawContext ctx);
int DRW_DrawZOOM_HH(DrawContext ctx);
int DRW_DrawPOLY4_HB(DrawContext ctx);
int DRW_DrawPOLY4_HH(DrawContext ctx);

// The primitives take a typed target and plain arguments, with no format field beside the pointer.
// DRW_DrawBMP_BB splits its modeWord into the mode in the low 16 bits and the level in the high
// 16, so (128 << 16) | mode carries level 128 there.
int PRM_DrawRect_H(ImageH* target, int x, int y, int w, int h, const ClipArea* clip, int r, int g, int b,
                   uint32_t modeWord);
// One colour serves the whole shape and stands behind the clip.
int PRM_DrawF3_H(ImageH* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int r, int g,
                 int b, uint32_t modeWord);
int PRM_DrawF4_H(ImageH* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
// The colours come in two groups behind the clip, each led by its own ya or yb. All are plain
// ints, so groups passed in the wrong order still compile.
int PRM_DrawY3_H(ImageH* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int ya,
                 int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t modeWord);
int PRM_DrawY4_H(ImageH* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int ya, int r1, int g1, int b1, int yb, int r2, int g2, int b2,
                 uint32_t modeWord);
// Each corner is five ints, its coordinates and then its colour, so three corners fill 15
// arguments before the clip.
int PRM_DrawG3_H(ImageH* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, const ClipArea* clip, uint32_t modeWord);
int PRM_DrawG4_H(ImageH* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3,
                 const ClipArea* clip, uint32_t modeWord);
int PRM_DrawFLine_H(ImageH* target, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b,
                    uint32_t modeWord);
// Each end carries its own colour before the clip, unlike the one-colour line, whose colour
// follows it.
int PRM_DrawGLine_H(ImageH* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                    const ClipArea* clip, uint32_t modeWord);
// Takes neither colour nor mode word: a caller chooses only the place, the diameter and the clip.
int PRM_DrawShadow_H(ImageH* target, int x, int y, int diameter, const ClipArea* clip);

// ---- 32-bit target ------------------------------------------------------------------
int DRW_DrawBMP_TB(DrawContext ctx);
int DRW_DrawBMP_TTT(DrawContext ctx);
int DRW_DrawZOOM_TB(DrawContext ctx);
int DRW_DrawZOOM_TT(DrawContext ctx);
int DRW_DrawPOLY4_TB(DrawContext ctx);
int DRW_DrawPOLY4_TT(DrawContext ctx);

// The 32-bit primitives repeat the 16-bit argument lists, target type aside, so a change of order
// in one set has to be made in the other too. The rectangle is declared for 16-bit targets only.
int PRM_DrawF3_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int r, int g,
                 int b, uint32_t modeWord);
int PRM_DrawF4_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int r, int g, int b, uint32_t modeWord);
int PRM_DrawY3_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, const ClipArea* clip, int ya,
                 int r1, int g1, int b1, int yb, int r2, int g2, int b2, uint32_t modeWord);
int PRM_DrawY4_T(ImageT* target, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3,
                 const ClipArea* clip, int ya, int r1, int g1, int b1, int yb, int r2, int g2, int b2,
                 uint32_t modeWord);
int PRM_DrawG3_T(ImageT* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, const ClipArea* clip, uint32_t modeWord);
// Four corners of five ints fill 20 arguments before the clip.
int PRM_DrawG4_T(ImageT* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                 int x2, int y2, int r2, int g2, int b2, int x3, int y3, int r3, int g3, int b3,
                 const ClipArea* clip, uint32_t modeWord);
int PRM_DrawFLine_T(ImageT* target, int x0, int y0, int x1, int y1, const ClipArea* clip, int r, int g, int b,
                    uint32_t modeWord);
int PRM_DrawGLine_T(ImageT* target, int x0, int y0, int r0, int g0, int b0, int x1, int y1, int r1, int g1, int b1,
                    const ClipArea* clip, uint32_t modeWord);
int PRM_DrawShadow_T(ImageT* target, int x, int y, int diameter, const ClipArea* clip);
