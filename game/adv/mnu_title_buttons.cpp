// The title menu's buttons (hit group 0), the save test and the count of
// extras buttons.
#include "game/adv/mnu.h"
#include "game/adv/sav.h"
#include "game/shell/fil.h"
#include "game/shell/inp.h"
#include <cstdio>

// Area positions: start, load, settings, quit, gallery, replay, opening
// movie, music room.
static const int kButtonX[8] = {86, 116, 146, 176, 320, 350, 380, 410};
static const int kButtonY[8] = {288, 329, 370, 411, 288, 329, 370, 411};

void MNU_DefineTitleButtons(int hasSave, int extras) {
  INP_ClearAllAreas();
  INP_SetAreaGroup(0);
  for (int a = 0; a < 8; ++a) {
    int enabled = 1;
    if (a == 1) enabled = hasSave ? 1 : 0;
    if (a >= 4) enabled = extras >= a - 3 ? 1 : 0;
    INP_DefineArea(0, a, kButtonX[a], kButtonY[a], 200, 24, enabled);
  }
}

int MNU_SaveExists() {
  for (int i = 0; i < 10; ++i) {
    char name[16];
    snprintf(name, sizeof name, "save_%02d.sav", i);
    if (FIL_FileExists(name)) return 1;
  }
  return 0;
}

int MNU_CountExtras() {
  int n = 0;
  for (int i = 0; i < 6; ++i)
    if (g_SysVars[i] != 0) ++n;
  return n > 4 ? 4 : n;
}

void MNU_TitleButtonPos(int area, int* x, int* y) {
  if (area < 0 || area >= 8) return;
  *x = kButtonX[area];
  *y = kButtonY[area];
}
