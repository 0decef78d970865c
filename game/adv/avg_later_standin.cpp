// Stand-ins of the layer's later parts until they land: scene effects (a
// save records them off; the starts a load makes are recorded) and the
// ending credits.
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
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

void AVG_UpdateCredits() {}
void AVG_ResetCredits() {
  g_CreditsActive = 0;
  g_CreditsKind = 0;
}

// The chip theatre's steps of the scene update.
void AVG_UpdateChipSteps() {}
