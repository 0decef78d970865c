// The scene-replay screen: the unlocked scenes' thumbnails on the
// gallery's grid; a chosen one goes back to the title, which replays it
// and afterwards opens this screen again without its capture.
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/mnu_screens.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"

// Shows the replayable scenes as a grid of thumbnails and reports which one was picked.
// MNU_OpenReplay sets the bases, the state and the areas; MNU_ReplayStep then hands the set-up,
// the intro, the input and the closing music to MNU_ExtrasFrameStep. Slots, sprites and areas are
// counted from g_ExtrasBases, which the gallery and the music room use too, so opening one of
// those screens redirects the helpers here.
ReplayScreen g_Replay;

// The index is the cell on the grid, the row in the titles' picture and part of the result of
// MNU_ReplayInput, so reordering moves all three. Cell 0 shows "h20000s.bmp" and is unlocked by
// scene flag 4.
const ReplayScene g_ReplayScenes[MNU_REPLAY_CELLS] = {
    {20000, 4}, {20600, 5}, {40000, 0}, {40200, 1}, {30100, 7},
    {30700, 2}, {30300, 3}, {90000, 8}, {10200, 6}, {60000, 9},
};

enum {
  SLOT_BACKGROUND = 1,  // "t2000.bmp"
  SLOT_THUMBS = 5,      // S + 5 + cell: the thumbnail under the overlay
  SLOT_LIT = 29,        // S + 29 + cell: the thumbnail as it is
  SLOT_OVERLAY = 41,    // "t1010.bmp"
  SLOT_BACK = 42,       // "t2001.bmp"
  SLOT_TITLES = 43,     // "t2002.bmp": a 24-px row per cell
  SPR_BACKGROUND = 1,
  SPR_LIT = 15,
  SPR_TITLE = 16,
  SPR_BACK = 18,
  AREA_BACK = 12,
  ROW_HOVERED = 112,
  ROW_PRESSED = 168,
};

void MNU_DefineReplayAreas() {
  const int g = g_ExtrasBases.group;
  INP_ClearAreaGroup(g);
  for (int i = 0; i < MNU_CELLS; ++i) {
    int x = 0, y = 0;
    MNU_CellPos(i, &x, &y);
    // The grid has more cells than there are scenes, and the spare ones are disabled. A locked
    // scene's cell stays enabled, so the cursor can rest there; mnu_Unlocked is what stops it from
    // being chosen.
    INP_DefineArea(g, i, x, y, MNU_CELL_W, MNU_CELL_H, i < MNU_REPLAY_CELLS);
  }
  INP_DefineArea(g, AREA_BACK, 267, 419, 106, 35, 1);
}

static bool mnu_Unlocked(int cell) {
  // The range is tested before the table is read, as the hovered area may be -1 or AREA_BACK.
  return cell >= 0 && cell < MNU_REPLAY_CELLS && SAV_GetSceneFlag(g_ReplayScenes[cell].flag) != 0;
}

void MNU_BuildReplayThumbnails() {
  const int S = g_ExtrasBases.S, fmt = MNU_WorkFormat();
  for (int i = 0; i < MNU_REPLAY_CELLS; ++i) {
    // Both slots are emptied first, so a cell that is locked or whose picture fails to load stays
    // empty, and MNU_ReplayInput then neither lights nor chooses it.
    DSP_FreeSlot(S + SLOT_THUMBS + i);
    DSP_FreeSlot(S + SLOT_LIT + i);
    if (!mnu_Unlocked(i)) continue;
    char name[32];
    snprintf(name, sizeof name, "h%05ds.bmp", (int)g_ReplayScenes[i].thumbnail);
    if (!DSP_LoadBmp(S + SLOT_LIT + i, fmt, name, nullptr, 256)) continue;
    // The overlay is drawn on the copy; SLOT_LIT keeps the plain picture for the hover.
    DSP_CopySlot(S + SLOT_THUMBS + i, S + SLOT_LIT + i);
    MNU_DrawSlotInto(S + SLOT_THUMBS + i, S + SLOT_OVERLAY, 0, 0, 0, 0, MNU_CELL_W, MNU_CELL_H, DRW_MODE_HARDLIGHT);
  }
}

void MNU_BakeReplayThumbnails() {
  const int S = g_ExtrasBases.S;
  for (int i = 0; i < MNU_REPLAY_CELLS; ++i) {
    int x = 0, y = 0;
    MNU_CellPos(i, &x, &y);
    // The thumbnails become part of the background picture, so this must follow both the loading
    // of the background and MNU_BuildReplayThumbnails.
    MNU_DrawSlotInto(S + SLOT_BACKGROUND, S + SLOT_THUMBS + i, x, y, 0, 0, MNU_CELL_W, MNU_CELL_H, 0);
  }
}

// Where the arrows send the cursor from the hovered area (-1 none), or -1.
static int mnu_ReplayKeyTarget(int hovered) {
  const AvgInput& in = g_AvgInput;
  int target = -1;
  if (in.left) target = hovered - 1 < 0 ? 0 : hovered - 1;
  if (in.right && hovered < MNU_REPLAY_CELLS - 1) target = hovered + 1;
  if (in.up && hovered - 4 >= 0) target = hovered - 4;
  // Replaces what the other arrows chose, even with -1. From no area it goes to cell 3, from cell
  // 5 to 9, and from 6 on there is no scene below.
  if (in.down) target = hovered < 0 ? 3 : hovered < 6 ? hovered + 4 : -1;
  return target;
}

// Returns 0 to stay, 1 to go back, or 2 + cell for a chosen scene, so cell 3 gives 5. Going back
// is tested before the cells and wins when cancel and decide come together.
int MNU_ReplayInput() {
  const int P = g_ExtrasBases.P, group = g_ExtrasBases.group;
  int hovered = INP_GetClickedAreaOfGroup(-1, group);
  const int target = mnu_ReplayKeyTarget(hovered);
  if (target >= 0 && INP_IsAreaEnabled(group, target)) {
    INP_WarpCursorToArea(g_MainWindow, group, target);
    hovered = target;
  }
  if (g_AvgInput.cancel || (hovered == AREA_BACK && g_AvgInput.decide)) {
    AVG_PlaySE(997, 255);
    DSP_SetSpriteSrcPos(P + SPR_BACK, 136, ROW_PRESSED);
    return 1;
  }
  DSP_SetSpriteSrcPos(P + SPR_BACK, 136, hovered == AREA_BACK ? ROW_HOVERED : 0);
  if (mnu_Unlocked(hovered) && DSP_IsSlotUsed(g_ExtrasBases.S + SLOT_LIT + hovered)) {
    int x = 0, y = 0;
    MNU_CellPos(hovered, &x, &y);
    // The plain thumbnail lies exactly over its darkened copy in the background, which makes the
    // cell light up.
    DSP_SetBmpSprite(P + SPR_LIT, g_ExtrasBases.S + SLOT_LIT + hovered, 10, 1, -1);
    DSP_SetSpritePos(P + SPR_LIT, x, y);
    DSP_SetBmpSprite(P + SPR_TITLE, g_ExtrasBases.S + SLOT_TITLES, 10, 1, -1);
    DSP_SetSpriteRect(P + SPR_TITLE, 404, 30, 0, 24 * hovered, 160, 24);
    if (g_AvgInput.decide) {
      AVG_PlaySE(998, 255);
      return 2 + hovered;
    }
  } else {
    DSP_ClearSprite(P + SPR_LIT);
    DSP_ClearSprite(P + SPR_TITLE);
  }
  return 0;
}

void MNU_OpenReplay(int S, int P, int unused, int group, int capture) {
  (void)unused;
  // Has to come before MNU_DefineReplayAreas, which reads the group from it.
  g_ExtrasBases = ExtrasBases{S, P, group};
  g_Replay = ReplayScreen{};
  g_Replay.capture = capture;
  MNU_DefineReplayAreas();
  INP_SetAreaGroup(group);
  if (capture) {
    DSP_CaptureScreen(S, g_WorkDepth);
    DSP_SetBmpSprite(P, S, 0, 1, -1);
  }
}

static void mnu_ReplaySetUp() {
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P, fmt = MNU_WorkFormat();
  DSP_LoadBmp(S + SLOT_BACKGROUND, fmt, "t2000.bmp", nullptr, 256);
  DSP_LoadBmp(S + SLOT_OVERLAY, fmt, "t1010.bmp", nullptr, 256);
  DSP_LoadBmp(S + SLOT_BACK, fmt, "t2001.bmp", nullptr, 256);
  DSP_LoadBmp(S + SLOT_TITLES, fmt, "t2002.bmp", nullptr, 256);
  MNU_LoadWipeMask();
  DSP_SetBmpSprite(P + SPR_BACKGROUND, S + SLOT_BACKGROUND, 0, 1, -1);
  DSP_SetBmpSprite(P + SPR_BACK, S + SLOT_BACK, 1, 1, -1);
  DSP_SetSpriteRect(P + SPR_BACK, 256, 408, 136, 0, 128, 56);
  // Needs the overlay loaded above, and the baking after it needs the background.
  MNU_BuildReplayThumbnails();
  MNU_BakeReplayThumbnails();
  // Lifts the captured screen over the background and the button until the intro has uncovered
  // them.
  DSP_SetSpriteLayer(P, 2);
  AVG_PlayBgm(15, 0, 1, 255, 0);
}

// Without a capture (back from a replay) the screen fades up from black.
static int mnu_ReplayIntro(int counter, int a) {
  const int P = g_ExtrasBases.P;
  if (g_Replay.capture) return MNU_WipeIn(counter, a);
  // Tested before the ramp, so a length of 0 goes straight to the full level of 128.
  const bool done = counter >= a;
  const int grey = done ? 128 : MNU_Ramp(counter, a, 128);
  DSP_SetSpriteGray(P + SPR_BACKGROUND, grey);
  for (int s = P + 15; s <= P + 19; ++s)
    if (DSP_IsSpriteUsed(s)) DSP_SetSpriteGray(s, grey);
  if (!done) return 0;
  DSP_ClearSpriteSecondImage(P);
  DSP_SetSpriteBlend(P, 0);
  DSP_ShowSprite(P, 0);
  return 1;
}


// A chosen scene: the title fades out and clears the display list, so
// the last frame stays on the screen meanwhile.
int MNU_ReplayStep() {
  static const ExtrasFrame kFrame = {mnu_ReplaySetUp, mnu_ReplayIntro, MNU_ReplayInput, MNU_PlayTitleMusic,
                                     SLOT_BACKGROUND};
  ReplayScreen& R = g_Replay;
  return MNU_ExtrasFrameStep(&R.state, &R.next, &R.counter, kFrame);
}
