// One primitive sprite: rectangles, quadrilaterals, triangles and lines in
// flat, vertical-gradient or per-corner shading, frames and the shadow,
// through the primitives of the target depth.
#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

// Draws one sprite entry through the primitive set that g_DspFamilies holds for the target depth.
// Corner points, gradient heights and clip are first moved by the screen offset; frame and shadow
// are then handled on their own, and the other shapes pick a primitive by shade. DSP_Render sends
// sprites here whose kind is neither bitmap nor animation, so kind carries the shade and mode the
// shape. The result is 1 on every path, drawn or not.
int DSP_DrawPrimSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp) {
  const DspPrimFamilies* p = nullptr;
  switch (bpp) {
    case 16: p = &g_DspFamilies.primH; break;
    case 24: p = &g_DspFamilies.primF; break;
    case 32: p = &g_DspFamilies.primT; break;
    // 8-bit targets have no primitive set, so the sprite is skipped.
    default: return 1;
  }
  int px[4], py[4];
  for (int i = 0; i < 4; i++) {
    px[i] = s->point[i].x + xoff;
    py[i] = s->point[i].y + yoff;
  }
  const int x = px[0], y = py[0], w = s->w, h = s->h;
  // The source points' y values serve as the heights paired with the two gradient colours. They
  // need the same offset as the corners, or the gradient would slide across the shape when the
  // screen moves.
  const int ya = s->src[0].y + yoff, yb = s->src[1].y + yoff;
  const SpriteColour* c = s->colour;
  const ClipArea clipArea = DSP_MovedClip(s->clip, xoff, yoff);
  const ClipArea* clip = &clipArea;
  const uint32_t m = s->blend;
  const int shade = s->kind;
  const int shape = s->mode;

  if (shape == DSP_SHAPE_FRAME) {
    // key is the edge thickness here. With y 20, h 50 and t 2, the top strip starts at 20 and the
    // bottom one at 68.
    const int t = s->key;
    p->rect(target, x, y, w, t, clip, c[0].r, c[0].g, c[0].b, m);
    p->rect(target, x, y + h - t, w, t, clip, c[0].r, c[0].g, c[0].b, m);
    p->rect(target, x, y, t, h, clip, c[0].r, c[0].g, c[0].b, m);
    p->rect(target, x + w - t, y, t, h, clip, c[0].r, c[0].g, c[0].b, m);
    return 1;
  }
  if (shape == DSP_SHAPE_SHADOW) {
    p->shadow(target, x, y, w, clip);
    return 1;
  }
  if (shape > DSP_SHAPE_SHADOW) return 1;

  // Lines have no gradient primitive, so that shade is refused for them. The final else branches
  // below rely on this check: what is neither flat nor gradient must be per-corner.
  const bool accepted = shape == DSP_SHAPE_LINE
                            ? (shade == DSP_SHADE_FLAT || shade == DSP_SHADE_GOURAUD)
                            : (shade >= DSP_SHADE_FLAT && shade <= DSP_SHADE_GOURAUD);
  if (!accepted) {
    DBG_Log(SJ("画像と画面モードが合いません。"));
    return 1;
  }

  switch (shape) {
    case DSP_SHAPE_RECT:
    case DSP_SHAPE_RECT2: {
      // Right corners at x + w, bottom corners at y + h - 1.
      const int r = x + w, b = y + h - 1;
      // The flat call takes a size, the others corners in the order top left, top right, bottom
      // left, bottom right. With x 10, y 20, w 100, h 50, r is 110 and b is 69.
      if (shade == DSP_SHADE_FLAT) p->rect(target, x, y, w, h, clip, c[0].r, c[0].g, c[0].b, m);
      else if (shade == DSP_SHADE_GRADIENT)
        p->y4(target, x, y, r, y, x, b, r, b, clip, ya, c[0].r, c[0].g, c[0].b, yb, c[1].r, c[1].g, c[1].b, m);
      else
        p->g4(target, x, y, c[0].r, c[0].g, c[0].b, r, y, c[1].r, c[1].g, c[1].b, x, b, c[2].r, c[2].g, c[2].b, r, b,
              c[3].r, c[3].g, c[3].b, clip, m);
      break;
    }
    case DSP_SHAPE_QUAD:
      if (shade == DSP_SHADE_FLAT)
        p->f4(target, px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], clip, c[0].r, c[0].g, c[0].b, m);
      else if (shade == DSP_SHADE_GRADIENT)
        p->y4(target, px[0], py[0], px[1], py[1], px[2], py[2], px[3], py[3], clip, ya, c[0].r, c[0].g, c[0].b, yb,
              c[1].r, c[1].g, c[1].b, m);
      else
        p->g4(target, px[0], py[0], c[0].r, c[0].g, c[0].b, px[1], py[1], c[1].r, c[1].g, c[1].b, px[2], py[2], c[2].r,
              c[2].g, c[2].b, px[3], py[3], c[3].r, c[3].g, c[3].b, clip, m);
      break;
    case DSP_SHAPE_TRIANGLE:
      if (shade == DSP_SHADE_FLAT)
        p->f3(target, px[0], py[0], px[1], py[1], px[2], py[2], clip, c[0].r, c[0].g, c[0].b, m);
      else if (shade == DSP_SHADE_GRADIENT)
        p->y3(target, px[0], py[0], px[1], py[1], px[2], py[2], clip, ya, c[0].r, c[0].g, c[0].b, yb, c[1].r, c[1].g,
              c[1].b, m);
      else
        p->g3(target, px[0], py[0], c[0].r, c[0].g, c[0].b, px[1], py[1], c[1].r, c[1].g, c[1].b, px[2], py[2], c[2].r,
              c[2].g, c[2].b, clip, m);
      break;
    case DSP_SHAPE_LINE:
      if (shade == DSP_SHADE_FLAT) p->fline(target, px[0], py[0], px[1], py[1], clip, c[0].r, c[0].g, c[0].b, m);
      else
        p->gline(target, px[0], py[0], c[0].r, c[0].g, c[0].b, px[1], py[1], c[1].r, c[1].g, c[1].b, clip, m);
      break;
  }
  return 1;
}
