// The gallery's browsing: the arrows over the cells and buttons, the hover
// strip that cycles a cell's variations, the page buttons and keys, and
// the page turn; the viewing of a chosen picture is in mnu_gallery_view.cpp.
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu_extras.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/inp.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"

enum {
  AREA_PREVIOUS = 12,
  AREA_BACK = 13,
  AREA_NEXT = 14,
  SLOT_STRIPS = 29,
  SPR_STRIP = 3,
  SPR_DIGIT = 15,
  SPR_PREVIOUS = 17,
  SPR_BACK = 18,
  SPR_NEXT = 19,
  ROW_NORMAL = 0,
  ROW_DISABLED = 56,
  ROW_HOVERED = 112,
  ROW_PRESSED = 168,
  SUB_BROWSE = 0,
  SUB_TURN_START = 1,
  SUB_TURNING = 2,
  SUB_ZOOM_IN = 3,
  TURN_LENGTH = 1088,
};

// Where the arrows send the cursor from the hovered area (-1 none), or -1.
static int mnu_GalleryKeyTarget(int hovered) {
  const AvgInput& in = g_AvgInput;
  int target = -1;
  if (in.left) target = hovered - 1 < 0 ? 0 : hovered - 1;
  if (in.right && hovered >= -1 && hovered <= 11) target = hovered + 1;
  if (in.up && hovered - 4 >= 0) target = hovered - 4;
  if (in.down && hovered >= -4 && hovered <= 7) target = hovered + 4;
  return target;
}

static void mnu_ButtonFace(int sprite, int sx, int row) { DSP_SetSpriteSrcPos(g_ExtrasBases.P + sprite, sx, row); }

static void mnu_ShowPageDigit() {
  const int digit = g_Gallery.page + 1;
  DSP_SetSpriteSrcPos(g_ExtrasBases.P + SPR_DIGIT, digit / 5 * 48 + 400, digit % 5 * 32);
  INP_SetAreaEnabled(g_ExtrasBases.group, AREA_PREVIOUS, g_Gallery.page > 0);
  INP_SetAreaEnabled(g_ExtrasBases.group, AREA_NEXT, g_Gallery.page < MNU_GALLERY_PAGES - 1);
}

// One page button: disabled face at the end of the pages, else pressed by
// decide over it or by its key, which starts the turn.
static void mnu_PageButton(int area, int sprite, int sx, int hovered, int key, int direction) {
  GalleryScreen& G = g_Gallery;
  const bool atEnd = direction < 0 ? G.page <= 0 : G.page >= MNU_GALLERY_PAGES - 1;
  if (atEnd) {
    mnu_ButtonFace(sprite, sx, ROW_DISABLED);
    return;
  }
  if (G.subNext == SUB_BROWSE && ((hovered == area && g_AvgInput.decide) || key)) {
    AVG_PlaySE(997, 255);
    mnu_ButtonFace(sprite, sx, ROW_PRESSED);
    G.previousPage = G.page;
    G.page += direction;
    G.direction = direction;
    G.subNext = SUB_TURN_START;
    return;
  }
  mnu_ButtonFace(sprite, sx, hovered == area ? ROW_HOVERED : ROW_NORMAL);
}

static int mnu_Browse() {
  GalleryScreen& G = g_Gallery;
  const int P = g_ExtrasBases.P, group = g_ExtrasBases.group;
  int hovered = INP_GetClickedAreaOfGroup(-1, group);
  // 1. The arrows.
  const int target = mnu_GalleryKeyTarget(hovered);
  if (target >= 0 && INP_IsAreaEnabled(group, target)) {
    INP_WarpCursorToArea(g_MainWindow, group, target);
    hovered = target;
  }
  // 2. A cell with something seen: its strip cycles the variations.
  const int strip = g_ExtrasBases.S + SLOT_STRIPS + hovered;
  if (hovered >= 0 && hovered < MNU_CELLS && g_GalleryTable[G.page][hovered][0] > 0 && G.counts[hovered] > 0 &&
      DSP_IsSlotUsed(strip)) {
    int x = 0, y = 0;
    MNU_CellPos(hovered, &x, &y);
    DSP_SetBmpSprite(P + SPR_STRIP, strip, 10, 1, -1);
    DSP_SetSpriteRect(P + SPR_STRIP, x, y, 0, MNU_CELL_H * ((g_Tick60 / 20) % G.counts[hovered]), MNU_CELL_W,
                      MNU_CELL_H);
    if (g_AvgInput.decide) {
      AVG_PlaySE(999, 255);
      G.chosen = hovered;
      G.shown = 0;
      G.scrolled = 0;
      G.subNext = SUB_ZOOM_IN;
    }
  } else {
    DSP_ClearSprite(P + SPR_STRIP);
  }
  // 3. The page buttons and their keys.
  mnu_PageButton(AREA_PREVIOUS, SPR_PREVIOUS, 0, hovered, g_AvgInput.pageUp, -1);
  mnu_PageButton(AREA_NEXT, SPR_NEXT, 264, hovered, g_AvgInput.pageDown, 1);
  // 4. Back.
  if (G.subNext == SUB_BROWSE && ((hovered == AREA_BACK && g_AvgInput.decide) || g_AvgInput.cancel)) {
    AVG_PlaySE(997, 255);
    mnu_ButtonFace(SPR_BACK, 136, ROW_PRESSED);
    DSP_ClearSprite(P + SPR_STRIP);
    G.sub = G.subNext = SUB_BROWSE;
    G.subCounter = 0;
    return 0;
  }
  mnu_ButtonFace(SPR_BACK, 136, hovered == AREA_BACK ? ROW_HOVERED : ROW_NORMAL);
  // 5. The page number.
  mnu_ShowPageDigit();
  return 1;
}

// The turn's first step: the page goes plain under the old thumbnails and
// the new page is built; then the turn's first frame.
static void mnu_TurnStart() {
  GalleryScreen& G = g_Gallery;
  DSP_ClearSprite(g_ExtrasBases.P + SPR_STRIP);
  MNU_BakeThumbnails(0);
  MNU_BuildGalleryPage(G.page);
  MNU_LayoutThumbnails(G.previousPage, G.toggle ^ 1);
  G.turnEmpty = MNU_CountSeenOnPage(G.previousPage) == 0 && MNU_CountSeenOnPage(G.page) == 0;
  G.sub = G.subNext = SUB_TURNING;
  G.subCounter = 0;
}

// The turn's length is read at every step: holding the skip key ends it.
static void mnu_Turning() {
  GalleryScreen& G = g_Gallery;
  G.turnSteps = G.turnEmpty ? 0 : AVG_FramesScaledByWait(60);
  if (G.subCounter < G.turnSteps) {
    MNU_TurnPage(G.toggle, MNU_Ramp(G.subCounter, G.turnSteps, TURN_LENGTH), G.page, G.direction);
    return;
  }
  MNU_BakeThumbnails(1);
  G.subNext = SUB_BROWSE;
}

int MNU_GalleryInput() {
  GalleryScreen& G = g_Gallery;
  int result = 1;
  G.subNext = G.sub;
  switch (G.sub) {
    case SUB_BROWSE: result = mnu_Browse(); break;
    case SUB_TURN_START:
      mnu_TurnStart();
      mnu_Turning();
      break;
    case SUB_TURNING: mnu_Turning(); break;
    default: MNU_GalleryView(); break;
  }
  if (result) MNU_AdvanceState(&G.sub, &G.subNext, &G.subCounter);
  return result;
}
