// The gallery's viewing of a chosen cell: the zoom from the cell to the
// whole screen, the clicks that cross-fade to the next variation or scroll
// a tall picture, and the zoom back into the cell.
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu_extras.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/sys_pacer.h"

// Zooms a chosen cell's picture up to the whole screen, steps through its variations or scrolls
// it, and zooms it back. MNU_GalleryView picks the step from g_Gallery.sub; a step asks for a
// change by writing subNext, and MNU_GalleryInput, which calls it, then advances the state and
// subCounter. SLOT_SHOWN holds the picture being viewed and SLOT_NEXT the one fading in over it.
enum {
  SLOT_SHOWN = 51,
  SLOT_NEXT = 52,
  SLOT_MASK = 53,
  SPR_STRIP = 3,
  SPR_SHOWN = 25,
  SPR_NEXT = 26,
  SUB_BROWSE = 0,
  SUB_ZOOM_IN = 3,
  SUB_ZOOM_OUT = 4,
  SUB_VARIATION = 5,
  SUB_SCROLL = 6,
  SUB_VIEWING = 7,
};

// The 0 asks for the full-size name, without the thumbnail's "s": code 12000 loads "h20000.bmp".
static int mnu_LoadPicture(int slot, int code) {
  char name[32];
  MNU_GalleryPictureName(code, 0, name, sizeof name);
  return DSP_LoadBmp(slot, MNU_WorkFormat(), name, nullptr, 256);
}

static int mnu_PictureHeight() {
  int w = 0, h = 0;
  DSP_GetSlotSize(g_ExtrasBases.S + SLOT_SHOWN, &w, &h);
  return h;
}

// How far a scrolled picture shows its lower part.
static int mnu_BottomY() {
  const int rest = mnu_PictureHeight() - DSP_SCREEN_H;
  return rest > 0 ? rest : 0;
}

// The shown picture between the cell (g = f) and the whole screen (g = 0);
// f is above 0.
static void mnu_ZoomFrame(int g, int f, int alpha, int sy) {
  const int s = g_ExtrasBases.P + SPR_SHOWN;
  int x = 0, y = 0;
  MNU_CellPos(g_Gallery.chosen, &x, &y);
  // g blends linearly between screen and cell: at g = f / 2 the rectangle is half way in place and
  // size. The callers come here only while subCounter is below f, which keeps the divisor above 0.
  const int64_t G = g, F = f;
  DSP_SetSpriteZoomRect(s, (int)(G * x / F), (int)(G * y / F), (int)(((F - G) * DSP_SCREEN_W + G * MNU_CELL_W) / F),
                        (int)((G * MNU_CELL_H + (F - G) * DSP_SCREEN_H) / F), 0, sy, DSP_SCREEN_W, DSP_SCREEN_H);
  DSP_SetSpriteBlend(s, DRW_ModeWord(DRW_MODE_ALPHA, (unsigned)alpha));
}

static void mnu_ZoomIn(int f) {
  GalleryScreen& G = g_Gallery;
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  // Runs even when f is 0, so the picture is loaded before the jump to the whole screen below.
  if (G.subCounter == 0) {
    DSP_ClearSprite(P + SPR_STRIP);
    mnu_LoadPicture(S + SLOT_SHOWN, g_GallerySeen[G.page][G.chosen][0]);
    DSP_SetBmpSprite(P + SPR_SHOWN, S + SLOT_SHOWN, 11, 1, -1);
    g_ResyncRequest = 1;
  }
  if (G.subCounter < f) {
    const int rest = f - G.subCounter;
    // Quick at first and slow at the end: with f = 20, step 10 gives g = 100 / 20 = 5 and alpha 64
    // + 96 = 160.
    mnu_ZoomFrame(rest * rest / f, f, 64 + G.subCounter * 192 / f, 0);
    return;
  }
  DSP_SetSpriteRect(P + SPR_SHOWN, 0, 0, 0, 0, DSP_SCREEN_W, DSP_SCREEN_H);
  DSP_SetSpriteBlend(P + SPR_SHOWN, 0);
  G.subNext = SUB_VIEWING;
}

static void mnu_Viewing() {
  GalleryScreen& G = g_Gallery;
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  if (g_AvgInput.decide) {
    AVG_PlaySE(999, 255);
    // Height is tested first: a tall picture takes one click to scroll and a second to zoom out,
    // and does not go on to another variation.
    if (mnu_PictureHeight() > DSP_SCREEN_H) {
      G.subNext = G.scrolled ? SUB_ZOOM_OUT : SUB_SCROLL;
    } else if (G.shown + 1 < G.counts[G.chosen] && G.shown + 1 < MNU_CELL_CODES) {
      mnu_LoadPicture(S + SLOT_NEXT, g_GallerySeen[G.page][G.chosen][G.shown + 1]);
      DSP_SetBmpSprite(P + SPR_NEXT, S + SLOT_NEXT, 12, 1, -1);
      DSP_SetSpriteSecondImage(P + SPR_NEXT, S + SLOT_MASK, 0);
      G.subNext = SUB_VARIATION;
    } else {
      G.shown = 0;
      G.subNext = SUB_ZOOM_OUT;
    }
  } else if (g_AvgInput.cancel) {
    AVG_PlaySE(999, 255);
    G.subNext = SUB_ZOOM_OUT;
  }
}

static void mnu_NextVariation(int f) {
  GalleryScreen& G = g_Gallery;
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  if (G.subCounter < f) {
    DSP_SetSpriteSecondImage(P + SPR_NEXT, S + SLOT_MASK, MNU_Ramp(G.subCounter, f, 256));
    return;
  }
  // The new picture moves into SLOT_SHOWN, which mnu_PictureHeight and the zoom out read, so the
  // copy has to come before SLOT_NEXT is freed.
  DSP_CopySlot(S + SLOT_SHOWN, S + SLOT_NEXT);
  DSP_SetSpriteSlot(P + SPR_SHOWN, S + SLOT_SHOWN);
  DSP_ClearSprite(P + SPR_NEXT);
  DSP_FreeSlot(S + SLOT_NEXT);
  ++G.shown;
  G.subNext = SUB_VIEWING;
}

static void mnu_Scroll(int f) {
  GalleryScreen& G = g_Gallery;
  const int s = g_ExtrasBases.P + SPR_SHOWN;
  if (G.subCounter < f) {
    DSP_SetSpriteSrcPos(s, 0, MNU_Ramp(G.subCounter, f, mnu_BottomY()));
    return;
  }
  DSP_SetSpriteSrcPos(s, 0, mnu_BottomY());
  // Makes the next click zoom out, and lets that zoom start from the lower part.
  G.scrolled = 1;
  G.subNext = SUB_VIEWING;
}

static void mnu_ZoomOut(int f) {
  GalleryScreen& G = g_Gallery;
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  if (G.subCounter < f) {
    mnu_ZoomFrame(G.subCounter * G.subCounter / f, f, 64 + (f - G.subCounter) * 192 / f,
                  G.scrolled ? mnu_BottomY() : 0);
    return;
  }
  DSP_ClearSprite(P + SPR_SHOWN);
  DSP_ClearSprite(P + SPR_NEXT);
  DSP_FreeSlot(S + SLOT_SHOWN);
  DSP_FreeSlot(S + SLOT_NEXT);
  G.scrolled = 0;
  G.shown = 0;
  G.subNext = SUB_BROWSE;
}

void MNU_GalleryView() {
  // Read again at each call, so a length that drops during a step ends that step early.
  const int f = AVG_FramesScaledByWait(-1);
  switch (g_Gallery.sub) {
    case SUB_ZOOM_IN: mnu_ZoomIn(f); break;
    case SUB_VIEWING: mnu_Viewing(); break;
    case SUB_VARIATION: mnu_NextVariation(f); break;
    case SUB_SCROLL: mnu_Scroll(f); break;
    case SUB_ZOOM_OUT: mnu_ZoomOut(f); break;
    default: g_Gallery.subNext = SUB_BROWSE; break;
  }
}
