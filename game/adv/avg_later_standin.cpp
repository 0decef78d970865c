// Stand-ins of the layer's later parts until they land: saves (reading one
// calls the test's scene builder), scene effects, the ending credits, the
// in-game menu and the save and load screen's record.
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_menu.h"
#include "game/adv/avg_standin.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"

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
