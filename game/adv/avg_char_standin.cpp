// Stand-in characters until they land: every operation does nothing and
// every character is idle.
#include "game/adv/avg_char.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_standin.h"

void AVG_ShowChar(int, int, int, int, int, int, int) {}
void AVG_HideChar(int, int, int) {}
void AVG_ChangeCharPose(int, int) {}
void AVG_MoveChar(int, int) {}
void AVG_SetCharLayer(int, int) {}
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
