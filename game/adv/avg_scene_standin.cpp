// Stand-in scene until the real one lands: backgrounds, characters and
// fades idle; the busy polls answer what g_SceneStandIn holds, and a
// started tint stays active for the updates it sets.
#include "game/adv/avg_scene.h"
#include "game/adv/avg_standin.h"

AvgSceneStandIn g_SceneStandIn;
int32_t g_TimeOfDay;
int32_t g_CharToneOverride = -1;
int32_t g_BgVariantOverride = -1;

void AVG_UpdateScene() {}
void AVG_UpdateChars() {}
void AVG_ClearSceneEx(int) {}
void AVG_ResetSceneBlock() {}
void AVG_SetBgColor(int, int, int) {}
void AVG_SetTimeOfDay(int t) {
  g_TimeOfDay = t;
  g_CharToneOverride = -1;
  g_BgVariantOverride = -1;
}
int AVG_IsLetterbox() { return g_SceneStandIn.letterbox; }
int AVG_IsBgMove() { return g_SceneStandIn.bgMove; }
int AVG_IsBgTransition() { return g_SceneStandIn.bgTransition; }
int AVG_IsBgColorFade() { return g_SceneStandIn.bgColorFade; }
int AVG_IsQuake() { return g_SceneStandIn.quake; }
void AVG_ClearChars() {}
void AVG_HideCharSprites() {}
int AVG_AreCharsIdle() { return g_SceneStandIn.charsIdle; }
void AVG_StartTint(int, int, int, int, int) { g_SceneStandIn.tintLeft = g_SceneStandIn.tintUpdates; }
void AVG_SetTint(int, int, int) { g_SceneStandIn.tintLeft = 0; }
int AVG_IsTintActive() { return g_SceneStandIn.tintLeft > 0 ? 1 : 0; }
void AVG_UpdateTint() {
  if (g_SceneStandIn.tintLeft > 0) --g_SceneStandIn.tintLeft;
}
void AVG_ResetTint() { g_SceneStandIn.tintLeft = 0; }
