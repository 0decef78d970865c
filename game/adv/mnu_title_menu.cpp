// The title picture and its menu: the set-up, the two parts of the intro,
// the menu step (keys, hover faces, the glow of the extras buttons, the
// pulsing highlight, the choices) and the fade-out that ends the title.
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_screens.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_util.h"
#include "platform/plt_window.h"
#include <initializer_list>

// Draws the title picture with its eight buttons and turns input into the next step of the title
// machine. MNU_TitleSetUp loads the images and places the sprites, the two intro parts fade them
// in, and MNU_TitleMenu then sets their state anew in each step from the hovered area, the save
// test and the number of extras. Apart from quit, a choice either opens a screen over the hidden
// menu or sets g_TitleResult and goes to MNU_TitleFadeOut. g_ExtraGlow holds a level from 0 to 256
// for each extras button and carries over from step to step into the fade-out.
enum {
  TITLE_LANE = 1,
  SPR_PICTURE = 0,    // "t0002": the title picture
  SPR_INTRO1 = 1,     // "t0000"
  SPR_INTRO2 = 2,     // "t0001"
  SPR_GLOW = 3,       // "t0011", additive
  SPR_BUTTON = 4,     // 4 + area
  SPR_HIGHLIGHT = 12,
  SLOT_STRIP = 4,     // "t0010": four 24-px rows per button
  SLOT_REVEAL = 5,    // "t0012"
  MENU_IDLE_STEPS = 1800,
  // The sub-screens' bases.
  SCREEN_SLOT = 10,
  SCREEN_SPRITE = 20,
  SCREEN_TEXT = 10,
  SCREEN_GROUP = 1,
};

// The level, 0 to 256, goes into the upper half and 10 into the lower: 256 gives 0x0100000A.
static uint32_t mnu_Alpha(int level) { return (uint32_t)level << 16 | 10; }
static int mnu_Clamp256(int v) { return v < 0 ? 0 : v > 256 ? 256 : v; }

// Source row of a button: the face row 24 (normal), 48 (hovered) or 72
// (lighting up, highlight); the load button without a save shows its 0 row.
static void mnu_ButtonRow(int area, int row, int hasSave) {
  // Each button has 96 lines in the strip, so area 5 with row 48 starts at 528.
  int y = 96 * area + row;
  // Replaces whatever row was asked for, so the load button does not take on the hovered face
  // while there is no save.
  if (area == 1 && !hasSave) y = 96;
  DSP_SetSpriteSrcPos(SPR_BUTTON + area, 0, y);
}

static void mnu_PlaceButtons(int hasSave) {
  for (int a = 0; a < 8; ++a) {
    int x = 0, y = 0;
    MNU_TitleButtonPos(a, &x, &y);
    DSP_SetBmpSprite(SPR_BUTTON + a, SLOT_STRIP, 4, 0, -1);
    DSP_SetSpriteRect(SPR_BUTTON + a, x, y, 0, 96 * a + 24, 200, 24);
    if (a == 1 && !hasSave) DSP_SetSpriteSrcPos(SPR_BUTTON + a, 0, 96);
  }
}

static void mnu_HideMenu() {
  DSP_ShowSprite(SPR_PICTURE, 0);
  for (int s = SPR_BUTTON; s <= SPR_HIGHLIGHT; ++s) DSP_ShowSprite(s, 0);
}

void MNU_TitleSetUp(int hasSave, int extras) {
  const int fmt = g_WorkDepth / 8 - 1;
  if (g_SceneReplayMode) {
    // Back from a scene replay: straight to the replay screen over the menu's picture.
    g_SceneReplayMode = 0;
    MNU_DefineTitleButtons(hasSave, extras);
    DSP_LoadBmp(0, fmt, "t0002.bmp", nullptr, 256);
    DSP_LoadBmp(SLOT_STRIP, fmt, "t0010.bmp", nullptr, 256);
    DSP_LoadBmp(SLOT_REVEAL, 0, "t0012.bmp", nullptr, 256);
    DSP_SetBmpSprite(SPR_PICTURE, 0, 2, 1, -1);
    mnu_PlaceButtons(hasSave);
    DSP_CreateSlot(SCREEN_SLOT, fmt, DSP_SCREEN_W, DSP_SCREEN_H);
    // Sprites 4 to 7 are the first four buttons and 9 is the replay button, area 5. The picture is
    // put together in slot 10 here because the replay screen is opened with capture 0.
    for (int s : {0, 4, 5, 6, 7, 9}) DSP_DrawSpriteToSlot(s, SCREEN_SLOT, g_WorkDepth);
    DSP_SetBmpSprite(SCREEN_SPRITE, SCREEN_SLOT, 0, 0, -1);
    // Index 1, the glow of the replay button, is left alone, so the menu later goes on from its
    // old level.
    g_ExtraGlow[0] = g_ExtraGlow[2] = g_ExtraGlow[3] = 0;
    mnu_HideMenu();
    MNU_OpenReplay(SCREEN_SLOT, SCREEN_SPRITE, 0, SCREEN_GROUP, 0);
    MNU_SetNextStep(TITLE_LANE, 16);
    return;
  }
  AVG_PlayBgm(4, 0, 1, 255, 0);
  DSP_LoadBmp(0, fmt, "t0002.bmp", nullptr, 256);
  DSP_LoadBmp(1, fmt, "t0000.bmp", nullptr, 256);
  DSP_LoadBmp(2, fmt, "t0001.bmp", nullptr, 256);
  DSP_LoadBmp(3, 0, "t0011.bmp", nullptr, 256);
  DSP_LoadBmp(SLOT_STRIP, fmt, "t0010.bmp", nullptr, 256);
  DSP_LoadBmp(SLOT_REVEAL, 0, "t0012.bmp", nullptr, 256);
  DSP_SetBmpSprite(SPR_PICTURE, 0, 2, 0, -1);
  DSP_SetBmpSprite(SPR_INTRO1, 1, 0, 1, -1);
  DSP_SetBmpSprite(SPR_INTRO2, 2, 1, 0, -1);
  DSP_SetBmpSprite(SPR_GLOW, 3, 3, 0, 0);
  DSP_SetSpriteBlend(SPR_GLOW, 1);
  mnu_PlaceButtons(hasSave);
  // The extras buttons start at reveal level 0 and MNU_TitleMenu raises it with g_ExtraGlow; the
  // first four get their second image in MNU_TitleIntro2.
  for (int s = SPR_BUTTON + 4; s <= SPR_BUTTON + 7; ++s) DSP_SetSpriteSecondImage(s, SLOT_REVEAL, 0);
  MNU_DefineTitleButtons(hasSave, extras);
  g_ResyncRequest = 1;
}

void MNU_TitleIntro1(int frames, int g, int decide) {
  int level = 256, x = 243, grey = 128;
  if (g > 0) {
    int rest = g - frames;
    level = frames * 256 / g;
    // The glow moves from 123 to 243 and slows down on the way: with g 60 and frames 30, rest is
    // 30, 60 - 15 is 45, and x is 213.
    x = 123 + (g - rest * rest / g) * 120 / g;
    grey = frames * 128 / g;
  }
  DSP_SetSpriteBlend(SPR_INTRO1, mnu_Alpha(level));
  DSP_ShowSprite(SPR_GLOW, 1);
  DSP_SetSpritePos(SPR_GLOW, x, 51);
  DSP_SetSpriteGray(SPR_GLOW, grey);
  MNU_StepWait(TITLE_LANE, 11, g);
  // Replaces step 11 if the wait has just set it. The menu step removes the intro's sprites and
  // slots itself.
  if (decide) MNU_SetNextStep(TITLE_LANE, 12);
}

void MNU_TitleIntro2(int frames, int g, int decide, int extras) {
  DSP_ShowSprite(SPR_PICTURE, 1);
  DSP_ShowSprite(SPR_INTRO2, 1);
  // extras is at most 4, so the last sprite shown is 11 and the highlight at 12 stays out.
  for (int s = SPR_BUTTON; s <= SPR_BUTTON + 3 + extras; ++s) DSP_ShowSprite(s, 1);
  if (g > 0) {
    // t runs from 0 to 512. A reveal takes 256 of it, so with their delays the four buttons are
    // complete at 320, 352, 384 and 416, before this part ends.
    const int t = frames * 512 / g;
    static const int kDelay[4] = {64, 96, 128, 160};
    for (int i = 0; i < 4; ++i) DSP_SetSpriteSecondImage(SPR_BUTTON + i, SLOT_REVEAL, mnu_Clamp256(t - kDelay[i]));
    DSP_SetSpriteBlend(SPR_INTRO2, mnu_Alpha(mnu_Clamp256(t)));
    DSP_SetSpriteGray(SPR_GLOW, 128 - mnu_Clamp256(t) / 2);
    // Reached at half time, when SPR_INTRO2 is at its full level and the glow has come down to
    // grey 0.
    if (mnu_Clamp256(t) >= 256) {
      DSP_ShowSprite(SPR_INTRO1, 0);
      DSP_ShowSprite(SPR_GLOW, 0);
    }
    // Held at 0 for three quarters of the time: with g 60 it rises after frame 45 and reaches 256
    // at frame 60.
    DSP_SetSpriteBlend(SPR_PICTURE, mnu_Alpha(mnu_Clamp256(frames * 1024 / g - 768)));
  } else {
    DSP_ShowSprite(SPR_INTRO1, 0);
    DSP_ShowSprite(SPR_GLOW, 0);
  }
  if (MNU_StepWait(TITLE_LANE, 12, g) || decide) {
    // The menu step sets reveal levels for the extras buttons only, so a reveal cut short by a
    // click would otherwise stay on the first four.
    for (int s = SPR_BUTTON; s <= SPR_BUTTON + 3; ++s) DSP_ClearSpriteSecondImage(s);
    MNU_SetNextStep(TITLE_LANE, 12);
  }
}

// The area the arrows aim at from hovered, or -1.
static int mnu_KeyTarget(int hovered, int hasSave) {
  const AvgInput& in = g_AvgInput;
  int target = -1;
  // The buttons form two columns, 0 to 3 and 4 to 7. Up does nothing on 4 and down nothing on 3,
  // so neither crosses into the other column.
  if (in.up && hovered != 4) {
    target = hovered - 1 < 0 ? 0 : hovered - 1;
    // Without a save the load button is stepped over, here from 2 to 0 and below from 0 to 2.
    if (hovered == 2 && !hasSave) target = 0;
  }
  if (in.down && hovered != 3) {
    target = hovered + 1 > 7 ? 7 : hovered + 1;
    if (hovered == 0 && !hasSave) target = 2;
  }
  // Left and right keep the row and change the column, as from 1 to 5 and back. Being tested last,
  // they win over up and down.
  if (in.left) target = hovered - 4 < 0 ? hovered : hovered - 4;
  if (in.right) target = hovered + 4 > 7 ? hovered : hovered + 4;
  return target;
}

static void mnu_CopyScreenTo1() {
  DSP_CopySlot(1, -1);
  DSP_SetBmpSprite(SPR_INTRO1, 1, 1, 1, -1);
}

static void mnu_Choose(int item) {
  switch (item) {
    case 0:
      g_TitleResult = 1;
      MNU_SetNextStep(TITLE_LANE, 22);
      break;
    case 1:
      // The copy is made before the menu is hidden, and its sprite 1 is handed to the screen as
      // the one to dim.
      mnu_CopyScreenTo1();
      mnu_HideMenu();
      DSP_SetSpriteOwnColor(SPR_INTRO1, 1);
      DSP_SetSpriteOwnColor(SPR_PICTURE, 1);
      for (int s = SPR_BUTTON; s <= SPR_HIGHLIGHT; ++s) DSP_SetSpriteOwnColor(s, 1);
      MNU_OpenSaveLoad(1, SCREEN_SLOT, SCREEN_SPRITE, SCREEN_TEXT, 1, 0, 0, 0);
      // Runs the screen's first step within this call, since step 13 begins only with the next
      // one.
      MNU_SaveLoadStep();
      MNU_SetNextStep(TITLE_LANE, 13);
      break;
    case 2:
      mnu_CopyScreenTo1();
      mnu_HideMenu();
      MNU_OpenConfig(SCREEN_SLOT, SCREEN_SPRITE, SCREEN_TEXT, 1, 0, 1, 0, 1);
      MNU_ConfigStep();
      MNU_SetNextStep(TITLE_LANE, 14);
      break;
    // Sets no next step, so the title stays in the menu while the window deals with the command.
    case 3: PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40006, 0); break;
    case 4:
      mnu_HideMenu();
      MNU_OpenGallery(SCREEN_SLOT, SCREEN_SPRITE, 0, SCREEN_GROUP);
      MNU_SetNextStep(TITLE_LANE, 15);
      break;
    case 5:
      mnu_HideMenu();
      MNU_OpenReplay(SCREEN_SLOT, SCREEN_SPRITE, 0, SCREEN_GROUP, 1);
      MNU_SetNextStep(TITLE_LANE, 16);
      break;
    case 6:
      g_TitleResult = 4;
      MNU_SetNextStep(TITLE_LANE, 22);
      break;
    case 7:
      mnu_HideMenu();
      MNU_OpenMusicRoom(SCREEN_SLOT, SCREEN_SPRITE, 0, SCREEN_GROUP);
      MNU_SetNextStep(TITLE_LANE, 17);
      break;
    default: break;
  }
}

void MNU_TitleMenu(int hovered, int decide, int hasSave, int extras) {
  // 1. The arrows move the cursor onto an enabled button.
  int target = mnu_KeyTarget(hovered, hasSave);
  // An arrow towards a disabled button does nothing. Otherwise the new area counts for the rest of
  // this step, so a click in the same step chooses it.
  if (target >= 0 && INP_IsAreaEnabled(0, target)) {
    INP_WarpCursorToArea(g_MainWindow, 0, target);
    hovered = target;
  }
  // 2. Thirty seconds without a choice return to the logo.
  if (g_TitleSteps[TITLE_LANE].frames >= MENU_IDLE_STEPS) {
    // frames counts from the entry into step 12: moving the cursor does not restart it, coming
    // back from a screen does. A choice below that sets a step of its own replaces this one.
    g_TitleResult = 0;
    MNU_SetNextStep(TITLE_LANE, 22);
  }
  // 3. The picture and the buttons, plainly.
  for (int s = 1; s <= 3; ++s) {
    // Repeated in each step because a click can leave the intro at any point. mnu_Choose fills
    // slot 1 only after this, and the copy lasts because the menu step does not run while a screen
    // is open.
    DSP_ClearSprite(s);
    DSP_FreeSlot(s);
  }
  DSP_ShowSprite(SPR_PICTURE, 1);
  DSP_SetSpriteBlend(SPR_PICTURE, 0);
  for (int s = SPR_BUTTON; s <= SPR_BUTTON + 3 + extras; ++s) {
    DSP_ShowSprite(s, 1);
    DSP_SetSpriteBlend(s, 0);
  }
  // Sets every button back to its normal face first, so only the hovered one has to be changed
  // below.
  for (int a = 0; a < 8; ++a) mnu_ButtonRow(a, 24, hasSave);
  // 4. Hover faces and the glow of the extras buttons.
  for (int i = 0; i < 4; ++i)
    if (hovered != 4 + i) g_ExtraGlow[i] = g_ExtraGlow[i] > 4 ? g_ExtraGlow[i] - 4 : 0;
  if (hovered >= 0 && hovered <= 7) mnu_ButtonRow(hovered, 48, hasSave);
  if (hovered >= 4 && hovered <= 7) {
    int& glow = g_ExtraGlow[hovered - 4];
    // Rises by 16 a step, from 0 to full in 16 steps, and falls by 4 once the cursor has left,
    // which takes 64.
    glow = glow + 16 > 256 ? 256 : glow + 16;
  }
  for (int i = 0; i < 4; ++i) DSP_SetSpriteSecondImage(SPR_BUTTON + 4 + i, SLOT_REVEAL, g_ExtraGlow[i]);
  // 5. The highlight pulses over a hovered button from full.
  if (hovered < 0 || hovered > 7) {
    DSP_ClearSprite(SPR_HIGHLIGHT);
    g_TitlePulse = 0;
  } else if (hovered < 4 || g_ExtraGlow[hovered - 4] >= 256) {
    // An extras button gets here only at full glow and shows its row 72 until then. The count goes
    // on when the cursor moves straight from one pulsing button to another.
    ++g_TitlePulse;
    // Works out the button's own position: area 6 gives 86 + 60 + 234 = 380, and 288 + 82 = 370
    // for y.
    int x = 86 + 30 * (hovered % 4) + 234 * (hovered / 4);
    int y = 288 + 41 * (hovered % 4);
    DSP_SetBmpSprite(SPR_HIGHLIGHT, SLOT_STRIP, 5, 1, -1);
    DSP_SetSpriteRect(SPR_HIGHLIGHT, x, y, 0, 96 * hovered + 72, 200, 24);
    DSP_SetSpriteBlend(SPR_HIGHLIGHT, mnu_Alpha(SYS_PingPong(g_TitlePulse * 8 + 256, 256)));
  } else {
    mnu_ButtonRow(hovered, 72, hasSave);
    DSP_ClearSprite(SPR_HIGHLIGHT);
    g_TitlePulse = 0;
  }
  // 6. A choice.
  if (decide && hovered >= 0 && hovered <= 7) {
    AVG_PlaySE(998, 255);
    mnu_Choose(hovered);
  }
}

void MNU_TitleFadeOut(int frames, int g) {
  if (frames == 0) {
    // Done once, in the first frame: the extras buttons change from the reveal to a plain blend of
    // the same level, so one at 128 fades out from there.
    for (int s = SPR_BUTTON; s <= SPR_HIGHLIGHT; ++s) DSP_ClearSpriteSecondImage(s);
    for (int i = 0; i < 4; ++i) DSP_SetSpriteBlend(SPR_BUTTON + 4 + i, mnu_Alpha(g_ExtraGlow[i]));
    // Starts the end of the music together with the picture's fade; step 23 waits until it is
    // over.
    AVG_StopBgm(1);
  }
  // With g 60, frames 45 gives 32. g is handed in anew with each call, so frames may exceed it,
  // and the result is held at 0.
  int grey = g > 0 ? 128 - frames * 128 / g : 0;
  if (grey < 0) grey = 0;
  DSP_SetSpriteGray(SPR_PICTURE, grey);
  for (int s = SPR_BUTTON; s <= SPR_HIGHLIGHT; ++s) DSP_SetSpriteGray(s, grey);
  MNU_StepWait(TITLE_LANE, 23, g);
}
