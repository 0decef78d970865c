// Stand-in characters until they land: every operation does nothing (the
// show and layer calls are recorded), every character is idle, and a save
// records the slots the test set.
#include "game/adv/avg_char.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_standin.h"
#include "game/adv/sav_snapshot.h"

void AVG_ShowChar(int id, int pose, int position, int kind, int brightness, int alpha, int frames) {
  g_CharStandIn.calls.push_back({"AVG_ShowChar", {id, pose, position, kind, brightness, alpha, frames}});
}
void AVG_HideChar(int, int, int) {}
void AVG_ChangeCharPose(int, int) {}
void AVG_MoveChar(int, int) {}
void AVG_SetCharLayer(int id, int layer) { g_CharStandIn.calls.push_back({"AVG_SetCharLayer", {id, layer}}); }
void AVG_SetCharBrightness(int, int, int) {}
void AVG_SetCharAlpha(int, int, int) {}
int AVG_IsCharBusy(int) { return 0; }
void AVG_BakeCharsIntoBg(int, int, int) {}
void AVG_FreeCharSlot(int) {}
void AVG_UpdateChars() {}
void AVG_ClearChars() {}
void AVG_HideCharSprites() {}
AvgCharStandIn g_CharStandIn;
int AVG_AreCharsIdle() { return g_CharStandIn.idle; }
void AVG_MarkCharsUnbaked() {}

void AVG_SaveCharState(SceneSnapshot* out) {
  for (int i = 0; i < 4; ++i) {
    const AvgCharStandInSlot& c = g_CharStandIn.slots[i];
    out->charUsed[i] = c.used;
    out->charId[i] = c.id;
    out->charPose[i] = c.pose;
    out->charPos[i] = c.position;
    out->charLayer[i] = c.layer;
    out->charBright[i] = c.brightness;
    out->charAlpha[i] = c.alpha;
  }
}
