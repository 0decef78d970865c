// The CG gallery: the screen's states (set-up, wipe in, running, wipe out,
// release), the filtered table, the pages of thumbnails and the animated
// page turn.
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/mnu_screens.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"

// Shows the seen pictures page by page, twelve cells at a time, from a table filtered once at
// set-up. MNU_BuildGalleryPage loads a page into one of two thumbnail sets, MNU_LayoutThumbnails
// puts a set on sprites, and MNU_BakeThumbnails draws it into the page picture so that the sprites
// can go. The two sets alternate through toggle, which lets MNU_TurnPage fade the old page out and
// the new one in. MNU_OpenGallery must come first; after it MNU_GalleryStep runs the shared frame
// until the screen has closed.
GalleryScreen g_Gallery;

enum {
  SLOT_BACKGROUND = 1,  // "t1000.bmp"
  SLOT_PAGE = 2,        // the composed page
  SLOT_SET0 = 5,        // S + 5 .. S + 16
  SLOT_SET1 = 17,       // S + 17 .. S + 28
  SLOT_STRIPS = 29,     // S + 29 .. S + 40
  SLOT_OVERLAY = 41,    // "t1010.bmp"
  SLOT_BUTTONS = 42,    // "t1001.bmp"
  SLOT_EMPTY = 43,      // "t1002.bmp"
  // The last slot that MNU_ReleaseExtras frees; a higher number would be left behind on closing.
  SLOT_SCRATCH = 61,
  SPR_PAGE = 1,
  SPR_THUMBS = 3,
  // The sprites from here to SPR_NEXT are the range MNU_BakeButtons draws into the page before the
  // wipe out.
  SPR_DIGIT = 15,
  SPR_TOTAL = 16,
  SPR_PREVIOUS = 17,
  SPR_BACK = 18,
  SPR_NEXT = 19,
  TURN_LENGTH = 1088,
};

static int mnu_SetBase(int kind) { return g_ExtrasBases.S + (kind ? SLOT_SET1 : SLOT_SET0); }

static bool mnu_HasPicture(int page, int cell) { return g_GalleryTable[page][cell][0] > 0; }

// ---- the table ----------------------------------------------------------------------------

void MNU_FilterSeenCgs() {
  for (int p = 0; p < MNU_GALLERY_PAGES; ++p)
    for (int c = 0; c < MNU_CELLS; ++c) {
      // Seen codes are packed to the front: A, B, C with B unseen becomes A, C, 0. The first code
      // of 0 or less ends a cell's list, so the table must have no gaps.
      int n = 0;
      for (int k = 0; k < MNU_CELL_CODES; ++k) g_GallerySeen[p][c][k] = 0;
      for (int k = 0; k < MNU_CELL_CODES; ++k) {
        const int code = g_GalleryTable[p][c][k];
        if (code <= 0) break;
        if (SAV_IsCgSeen(MNU_GalleryCodeGroup(code), MNU_GalleryCodeBit(code))) g_GallerySeen[p][c][n++] = (int16_t)code;
      }
    }
}

static int mnu_SeenCount(int page, int cell) {
  // A cell with all ten codes seen has no closing zero, so the bound is needed besides the test
  // for 0.
  int n = 0;
  while (n < MNU_CELL_CODES && g_GallerySeen[page][cell][n] > 0) ++n;
  return n;
}

// Counts cells, not variations: a cell with three seen codes adds 1.
int MNU_CountSeenOnPage(int page) {
  if (page < 0 || page >= MNU_GALLERY_PAGES) return 0;
  int n = 0;
  for (int c = 0; c < MNU_CELLS; ++c) n += mnu_SeenCount(page, c) > 0;
  return n;
}

// ---- pages ----------------------------------------------------------------------------------

// The small picture of a code into a slot; 0 when it did not load.
static int mnu_LoadSmall(int slot, int code) {
  char name[32];
  MNU_GalleryPictureName(code, 1, name, sizeof name);
  return DSP_LoadBmp(slot, MNU_WorkFormat(), name, nullptr, 256);
}

void MNU_BuildGalleryPage(int page) {
  const int S = g_ExtrasBases.S;
  const int fmt = MNU_WorkFormat();
  // Flipping first keeps the set of the previous page whole for the turn, so a page must be built
  // just once per turn. The strips have no second set and belong to the page built last.
  g_Gallery.toggle ^= 1;
  const int base = mnu_SetBase(g_Gallery.toggle);
  for (int i = 0; i < MNU_CELLS; ++i) {
    const int slot = base + i, strip = S + SLOT_STRIPS + i;
    int x = 0, y = 0;
    MNU_CellPos(i, &x, &y);
    // Freed even when nothing will replace it, since an unused slot is how the later steps know
    // that a cell shows nothing.
    DSP_FreeSlot(slot);
    DSP_FreeSlot(strip);
    g_Gallery.counts[i] = 0;
    if (page < 0 || page >= MNU_GALLERY_PAGES) continue;
    if (!mnu_HasPicture(page, i)) {
      // No picture: the empty cell's rectangle.
      DSP_CreateSlot(slot, fmt, MNU_CELL_W, MNU_CELL_H);
      // The source is read at the cell's own screen position, so cell 5 comes from (182, 187).
      MNU_DrawSlotInto(slot, S + SLOT_EMPTY, 0, 0, x, y, MNU_CELL_W, MNU_CELL_H, 0);
      continue;
    }
    const int n = mnu_SeenCount(page, i);
    if (n == 0) continue;  // nothing seen: the background shows
    g_Gallery.counts[i] = n;
    if (mnu_LoadSmall(slot, g_GallerySeen[page][i][0]))
      MNU_DrawSlotInto(slot, S + SLOT_OVERLAY, 0, 0, 0, 0, MNU_CELL_W, MNU_CELL_H, DRW_MODE_HARDLIGHT);
    else
      DSP_CreateSlot(slot, fmt, MNU_CELL_W, MNU_CELL_H);
    // The strip of every seen variation, one below the other.
    DSP_CreateSlot(strip, fmt, MNU_CELL_W, MNU_CELL_H * n);
    // Three seen variations make a strip 294 high, with the third at y 196. A picture that fails
    // to load leaves its own band undrawn and does not shift the others.
    for (int k = 0; k < n; ++k)
      if (mnu_LoadSmall(S + SLOT_SCRATCH, g_GallerySeen[page][i][k]))
        MNU_DrawSlotInto(strip, S + SLOT_SCRATCH, 0, MNU_CELL_H * k, 0, 0, MNU_CELL_W, MNU_CELL_H, 0);
    DSP_FreeSlot(S + SLOT_SCRATCH);
  }
}

void MNU_LayoutThumbnails(int page, int kind) {
  (void)page;
  const int P = g_ExtrasBases.P, base = mnu_SetBase(kind);
  for (int i = 0; i < MNU_CELLS; ++i) {
    const int s = P + SPR_THUMBS + i;
    // Clearing matters here because the sprite may still show a thumbnail of the other set.
    if (!DSP_IsSlotUsed(base + i)) {
      DSP_ClearSprite(s);
      continue;
    }
    int x = 0, y = 0;
    MNU_CellPos(i, &x, &y);
    DSP_SetBmpSprite(s, base + i, 10, 1, -1);
    DSP_SetSpritePos(s, x, y);
  }
}

void MNU_TurnPage(int kind, int progress, int page, int direction) {
  const int P = g_ExtrasBases.P;
  // c runs from 0 to 512: below 256 the old page fades out, from there on the new one fades in. At
  // progress 272 c is 128, so alpha is 128 and zoom 128 * 128 / 1024 = 16; in the middle alpha is
  // 0 and zoom 64. At 1088 alpha is 256 and zoom 0, the resting picture.
  const int c = progress * 512 / TURN_LENGTH;
  const bool old = c < 256;
  const int alpha = old ? 256 - c : c - 256;
  const int shownPage = old ? g_Gallery.previousPage : page;
  // The empty cells stay at their size on the page that comes in going
  // forward and on the page that goes going back.
  const bool keepEmpty = old ? direction < 0 : direction > 0;
  // kind names the set of the incoming page, so the outgoing one is in the other set.
  MNU_LayoutThumbnails(shownPage, old ? kind ^ 1 : kind);
  for (int i = 0; i < MNU_CELLS; ++i) {
    const int s = P + SPR_THUMBS + i;
    if (!DSP_IsSpriteUsed(s)) continue;
    int x = 0, y = 0;
    MNU_CellPos(i, &x, &y);
    const int rest = 256 - alpha;
    int zoom = rest * rest / 1024;
    if (keepEmpty && shownPage >= 0 && shownPage < MNU_GALLERY_PAGES && !mnu_HasPicture(shownPage, i)) zoom = 0;
    DSP_SetSpriteBlend(s, DRW_ModeWord(DRW_MODE_ALPHA, (unsigned)alpha));
    DSP_SetSpriteZoom(s, x + MNU_CELL_W / 2, y + MNU_CELL_H / 2, zoom);
  }
}

void MNU_BakeThumbnails(int bake) {
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P;
  // Copying the background first removes the thumbnails of an earlier bake. With bake at 0 the
  // page stays bare and the thumbnail sprites are left as they are.
  DSP_CopySlot(S + SLOT_PAGE, S + SLOT_BACKGROUND);
  if (bake) {
    const int base = mnu_SetBase(g_Gallery.toggle);
    for (int i = 0; i < MNU_CELLS; ++i) {
      int x = 0, y = 0;
      MNU_CellPos(i, &x, &y);
      MNU_DrawSlotInto(S + SLOT_PAGE, base + i, x, y, 0, 0, MNU_CELL_W, MNU_CELL_H, 0);
    }
    for (int i = 0; i < MNU_CELLS; ++i) DSP_ClearSprite(P + SPR_THUMBS + i);
  }
  DSP_SetSpriteSlot(P + SPR_PAGE, S + SLOT_PAGE);
}

void MNU_DefineGalleryAreas() {
  const int g = g_ExtrasBases.group;
  INP_ClearAreaGroup(g);
  for (int i = 0; i < MNU_CELLS; ++i) {
    int x = 0, y = 0;
    MNU_CellPos(i, &x, &y);
    INP_DefineArea(g, i, x, y, MNU_CELL_W, MNU_CELL_H, 1);
  }
  // The previous and next areas are enabled from the page at the time of the call, so they must be
  // defined again after a page change.
  INP_DefineArea(g, 12, 52, 418, 112, 33, g_Gallery.page > 0);
  INP_DefineArea(g, 13, 267, 419, 106, 35, 1);
  INP_DefineArea(g, 14, 474, 418, 112, 33, g_Gallery.page < MNU_GALLERY_PAGES - 1);
}

// ---- the screen ---------------------------------------------------------------------------

void MNU_OpenGallery(int S, int P, int unused, int group) {
  (void)unused;
  // The bases and the cleared struct come before MNU_DefineGalleryAreas, which reads the group and
  // the page from them.
  g_ExtrasBases = ExtrasBases{S, P, group};
  g_Gallery = GalleryScreen{};
  MNU_DefineGalleryAreas();
  INP_SetAreaGroup(group);
  DSP_CaptureScreen(S, g_WorkDepth);
  DSP_SetBmpSprite(P, S, 0, 1, -1);
}

static void mnu_GallerySetUp() {
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P, fmt = MNU_WorkFormat();
  // Must run before MNU_BuildGalleryPage, which takes its counts and codes from the filtered
  // table.
  MNU_FilterSeenCgs();
  DSP_LoadBmp(S + SLOT_BACKGROUND, fmt, "t1000.bmp", nullptr, 256);
  DSP_LoadBmp(S + SLOT_OVERLAY, fmt, "t1010.bmp", nullptr, 256);
  DSP_LoadBmp(S + SLOT_BUTTONS, fmt, "t1001.bmp", nullptr, 256);
  DSP_LoadBmp(S + SLOT_EMPTY, fmt, "t1002.bmp", nullptr, 256);
  MNU_LoadWipeMask();
  DSP_CreateSlot(S + SLOT_PAGE, fmt, DSP_SCREEN_W, DSP_SCREEN_H);
  DSP_SetBmpSprite(P + SPR_PAGE, S + SLOT_BACKGROUND, 0, 1, -1);
  const int b = S + SLOT_BUTTONS;
  const int digit = g_Gallery.page + 1;
  DSP_SetBmpSprite(P + SPR_DIGIT, b, 1, 1, -1);
  // Digits stand five to a column, columns 48 apart: page 0 takes digit 1 from (400, 32), page 6
  // takes digit 7 from (448, 64).
  DSP_SetSpriteRect(P + SPR_DIGIT, 504, 24, digit / 5 * 48 + 400, digit % 5 * 32, 24, 32);
  DSP_SetBmpSprite(P + SPR_TOTAL, b, 1, 1, -1);
  DSP_SetSpriteRect(P + SPR_TOTAL, 528, 24, 472, 64, 24, 32);
  DSP_SetBmpSprite(P + SPR_PREVIOUS, b, 1, 1, -1);
  DSP_SetSpriteRect(P + SPR_PREVIOUS, 38, 408, 0, 56, 136, 56);
  DSP_SetBmpSprite(P + SPR_BACK, b, 1, 1, -1);
  DSP_SetSpriteRect(P + SPR_BACK, 256, 408, 136, 0, 128, 56);
  DSP_SetBmpSprite(P + SPR_NEXT, b, 1, 1, -1);
  DSP_SetSpriteRect(P + SPR_NEXT, 464, 408, 264, 0, 136, 56);
  // The overlay and the empty cells must be loaded by now, and the page slot created for the bake
  // that follows.
  MNU_BuildGalleryPage(g_Gallery.page);
  MNU_LayoutThumbnails(g_Gallery.page, g_Gallery.toggle);
  MNU_BakeThumbnails(1);
  DSP_SetSpriteLayer(P, 2);
  AVG_PlayBgm(10, 0, 1, 255, 0);
}

static int mnu_GalleryRun() { return MNU_GalleryInput() == 0 ? MNU_FRAME_LEAVE : MNU_FRAME_RUNNING; }

int MNU_GalleryStep() {
  static const ExtrasFrame kFrame = {mnu_GallerySetUp, MNU_WipeIn, mnu_GalleryRun, MNU_PlayTitleMusic, SLOT_PAGE};
  GalleryScreen& G = g_Gallery;
  // mnu_GalleryRun never returns a choice, so 1 is the only way the frame ends. The result is
  // turned round: 0 once closed, 1 while open.
  return MNU_ExtrasFrameStep(&G.state, &G.next, &G.counter, kFrame) == 1 ? 0 : 1;
}
