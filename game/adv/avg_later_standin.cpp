// Stand-ins of the layer's later parts until they land: saves (reading one
// calls the test's scene builder), scene effects, the ending credits, the
// in-game menu, the save and load screen's record, music and sound effects
// (recorded; a CD fade lasts the polls g_LaterStandIn sets; an effect on a
// sound slot plays on the lowest free slot).
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_sound.h"
#include "game/adv/avg_standin.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include <cstdio>

AvgLaterStandIn g_LaterStandIn;
int32_t g_CreditsActive;
int32_t g_CreditsKind;

void SAV_ReadSave(int slot) {
  if (g_LaterStandIn.sceneBuilder) g_LaterStandIn.sceneBuilder(slot);
}

void AVG_UpdateFlare() {}
void AVG_UpdateRain() {}
void AVG_UpdateBgWave() {}
void AVG_StopFlare() {}
void AVG_ResetEffects() {}

void AVG_UpdateCredits() {}
void AVG_ResetCredits() {
  g_CreditsActive = 0;
  g_CreditsKind = 0;
}

void AVG_OpenGameMenu() {}
void AVG_UpdateMenuState() {}
void AVG_ResetGameMenu() {}
void MNU_ResetSaveLoad() {}

void AVG_UpdateSound() {}
int AVG_StopBgm(int fade) {
  g_LaterStandIn.bgmStops.push_back(fade);
  // CD mode answers the CD fade's status (the polls the test sets), the
  // stream mode 0.
  if (g_Settings.sound == 0 && g_LaterStandIn.stopBgmFadePolls > 0) {
    --g_LaterStandIn.stopBgmFadePolls;
    return 0x200;
  }
  return 0;
}
void AVG_PlayBgm(int n, int fade, int loop, int volume, int restart) {
  g_LaterStandIn.bgms.push_back({n, fade, loop, volume, restart});
}
// The lowest sound slot that does not play; -1 with effects off or none free.
int AVG_PlaySEChannel(int n, int loop, int volume) {
  int slot = -1;
  if (g_Settings.se) {
    for (int i = 0; i < 16 && slot < 0; ++i)
      if (!SND_SlotIsPlaying(i)) slot = i;
    if (slot >= 0) {
      char name[32];
      snprintf(name, sizeof name, "se_%03d.wav", n);
      SND_SlotPlay(slot, name, loop, volume < 0 ? 0 : volume > 255 ? 255 : volume);
    }
  }
  g_LaterStandIn.channels.push_back({n, loop, volume, slot});
  return slot;
}
int AVG_StopBgmCd(int) {
  if (g_LaterStandIn.cdFadePolls > 0) {
    --g_LaterStandIn.cdFadePolls;
    return 0x200;
  }
  return 0;
}
void AVG_PlaySE(int number, int volume) { g_LaterStandIn.sounds.push_back({number, volume}); }
void AVG_StopSE2(int, int) {}
void AVG_StopAllSE() {}
void AVG_ResetBgmChannels() {}
void AVG_SetBgmSource(int) {}

// The chip theatre's steps of the scene update.
void AVG_UpdateChipSteps() {}
