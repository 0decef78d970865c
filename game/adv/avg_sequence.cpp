// The two long sequences of the adventure step: loading a saved game (the
// screen darkens, the save is restored off screen, the loaded picture fades
// in from black) and the return to the title (darken, tear down, leave).
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/adv/sav.h"
#include "game/adv/sav_game.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_trace.h"

enum {
  AVG_LOAD_SLOT = 111,    // capture of the rebuilt scene
  AVG_LOAD_SPRITE = 523,  // shows it while it fades in
  AVG_LOAD_HIDDEN_SPRITES = 523,
  AVG_LOAD_HIDDEN_TEXTS = 85,
};

// What was visible when the loaded picture began to fade in.
static uint8_t s_SpriteWasVisible[AVG_LOAD_HIDDEN_SPRITES];
static uint8_t s_TextWasVisible[AVG_LOAD_HIDDEN_TEXTS];

void AVG_RequestLoad(int slot) {
  g_PendingLoadSlot = slot;
  SYS_TRACED(AVG_StopBgm(30));
  SYS_TRACED(SCR_SetSystemScriptOn(0));
  SYS_TRACED(AVG_StartTint(0, 0, 0, 1, -1));
  SYS_TRACED(AVG_RequestSubState(AVG_SUB_LOAD, 1));
  SYS_TRACED(INP_ClearAllAreas());
  SYS_TRACED(INP_SetAreaGroup(0));
}

void AVG_UpdateLoadSequence() {
  switch (g_AvgSubState[AVG_SUB_LOAD]) {
    case 1:
      if (AVG_IsTintActive()) return;
      if (SYS_TRACED(AVG_StopBgmCd(1)) == 0x200) return;
      SYS_TRACED(AVG_ResetScene());
      SYS_TRACED(AVG_SetBgColor(128, 128, 128));
      if (!SYS_TRACED(SAV_ReadSave(g_PendingLoadSlot))) {
        // The file changed since it was checked: never play on without a
        // script or on a stale record.
        SYS_TRACED(AVG_RequestSubState(AVG_SUB_LOAD, 0));
        SYS_TRACED(AVG_RequestTitle());
        break;
      }
      // The next render draws the rebuilt scene off screen.
      SYS_TRACED(DSP_CreateSlot(AVG_LOAD_SLOT, g_WorkDepth / 8 - 1, 640, 480));
      SYS_TRACED(DSP_SetRenderTarget(AVG_LOAD_SLOT));
      SYS_TRACED(SCR_SetSystemScriptOn(0));
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_PLAY));
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_LOAD, 2));
      break;
    case 2:
      SYS_TRACED(AVG_SetTint(0, 0, 0));
      SYS_TRACED(AVG_StartTint(128, 128, 128, 0, -1));
      SYS_TRACED(DSP_ResetRenderTarget());
      SYS_TRACED(DSP_SetBmpSprite(AVG_LOAD_SPRITE, AVG_LOAD_SLOT, 29, 1, -1));
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_LOAD, 3));
      for (int s = 0; s < AVG_LOAD_HIDDEN_SPRITES; ++s) {
        s_SpriteWasVisible[s] = (uint8_t)DSP_GetSpriteVisible(s);
        DSP_ShowSprite(s, 0);
      }
      for (int t = 0; t < AVG_LOAD_HIDDEN_TEXTS; ++t) {
        s_TextWasVisible[t] = (uint8_t)DSP_GetTextVisible(t);
        DSP_ShowText(t, 0);
      }
      break;
    case 3:
      if (AVG_IsTintActive()) return;
      SYS_TRACED(DSP_ClearSprite(AVG_LOAD_SPRITE));
      SYS_TRACED(DSP_FreeSlot(AVG_LOAD_SLOT));
      for (int s = 0; s < AVG_LOAD_HIDDEN_SPRITES; ++s)
        if (s_SpriteWasVisible[s]) DSP_ShowSprite(s, 1);
      for (int t = 0; t < AVG_LOAD_HIDDEN_TEXTS; ++t)
        if (s_TextWasVisible[t]) DSP_ShowText(t, 1);
      SYS_TRACED(SCR_SetSystemScriptOn(1));
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_LOAD, 0));
      break;
    default: break;
  }
}

void AVG_RequestTitle() {
  g_AutoMode = 0;
  g_SkipRead = 0;
  SYS_TRACED(SCR_SetSystemScriptOn(0));
  SYS_TRACED(AVG_StartTint(0, 0, 0, 1, -1));
  SYS_TRACED(AVG_RequestSubState(AVG_SUB_TITLE, 1));
  SYS_TRACED(INP_ClearAllAreas());
  SYS_TRACED(AVG_ResetCredits());
}

void AVG_UpdateTitleSequence() {
  switch (g_AvgSubState[AVG_SUB_TITLE]) {
    case 1:
      if (!AVG_IsTintActive()) SYS_TRACED(AVG_RequestSubState(AVG_SUB_TITLE, 2));
      break;
    case 2:
      SYS_TRACED(DSP_ClearAll());
      SYS_TRACED(AVG_StopBgm(30));
      for (int slot = 0; slot < 12; ++slot) SYS_TRACED(AVG_StopSE2(slot, 0));
      SYS_TRACED(SCR_StopSystemScript());
      SYS_TRACED(AVG_ResetScene());
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_TITLE, 0));
      SYS_TRACED(AVG_RequestSubState(AVG_SUB_GAME, AVG_GAME_END));
      g_Settings.end_next = 1;
      break;
    default: break;
  }
}
