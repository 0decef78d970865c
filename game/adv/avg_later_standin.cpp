// Stand-ins of the layer's later parts until they land: scene effects
// (a save records them off; the starts a load makes are recorded) and
// visibility, the ending credits, music and sound effects (the records a
// save reads, the starts recorded; a CD fade lasts the polls g_LaterStandIn
// sets) and the idle screen.
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_sound.h"
#include "game/adv/avg_standin.h"
#include "game/adv/sav_snapshot.h"
#include "game/shell/cfg.h"

AvgLaterStandIn g_LaterStandIn;
int32_t g_CreditsActive;
int32_t g_CreditsKind;


void AVG_UpdateFlare() {}
void AVG_UpdateRain() {}
void AVG_UpdateBgWave() {}
void AVG_StopFlare() {}
void AVG_ResetEffects() {}
void AVG_HideScene() {}
void AVG_ShowScene() {}

void AVG_UpdateCredits() {}
void AVG_ResetCredits() {
  g_CreditsActive = 0;
  g_CreditsKind = 0;
}

void AVG_SaveEffectState(SceneSnapshot* out) {
  out->particlesOn = out->particleMode = out->particleWind = out->particleSpeed = out->particleCount = 0;
  out->waveOn = out->waveAmplitude = 0;
}
void AVG_StartRain(int mode, int wind, int speed, int count) {
  g_LaterStandIn.calls.push_back({"AVG_StartRain", {mode, wind, speed, count}});
}
void AVG_StartBgWave(int amplitude, int frames) {
  g_LaterStandIn.calls.push_back({"AVG_StartBgWave", {amplitude, frames}});
}

void AVG_UpdateSound() {}
int AVG_StopBgm(int) {
  g_CurrentBgm = -1;
  return 0;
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
void AVG_StopAllSE() {
  for (SeSlot& s : g_SeSlots) s = SeSlot{0, 0, -1, 0, 0, 0, 0, 0, 0, 0};
}
void AVG_ResetBgmChannels() {
  for (BgmChannel& c : g_BgmChannels) c = BgmChannel{-1, 0, 0, 0, 1, 0, 0, 0, 0};
  g_MainBgmChannel = 0;
}

BgmChannel g_BgmChannels[AVG_BGM_CHANNELS] = {{-1, 0, 0, 0, 1, 0, 0, 0, 0},
                                             {-1, 0, 0, 0, 1, 0, 0, 0, 0},
                                             {-1, 0, 0, 0, 1, 0, 0, 0, 0},
                                             {-1, 0, 0, 0, 1, 0, 0, 0, 0}};
SeSlot g_SeSlots[AVG_SE_SLOTS];
int32_t g_MainBgmChannel;
int32_t g_CurrentBgm = -1;
void AVG_PlayBgm(int n, int fade, int loop, int volume, int restart) {
  g_LaterStandIn.calls.push_back({"AVG_PlayBgm", {n, fade, loop, volume, restart}});
}
void AVG_PlayBgmStream(int channel, int n, int fade, int loop, int volume, int force) {
  g_LaterStandIn.calls.push_back({"AVG_PlayBgmStream", {channel, n, fade, loop, volume, force}});
}
void AVG_PlaySE2(int slot, int n, int fade, int loop, int volume) {
  g_LaterStandIn.calls.push_back({"AVG_PlaySE2", {slot, n, fade, loop, volume}});
}
void AVG_SetBgmEnabled(int on) {
  g_Settings.bgm = on;
  g_LaterStandIn.calls.push_back({"AVG_SetBgmEnabled", {on}});
}
void AVG_SetSEEnabled(int on) {
  g_Settings.se = on;
  g_LaterStandIn.calls.push_back({"AVG_SetSEEnabled", {on}});
}
void AVG_SetBgmSource(int) {}

void AVG_IdleStep() {}

// The chip theatre's steps and the opening movie's step of the scene update.
void AVG_UpdateChipSteps() {}
void AVG_UpdateOpeningMovie() {}
