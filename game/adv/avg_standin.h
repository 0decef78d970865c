// Answers of the stand-ins that hold the places of the layer's parts not
// built yet (avg_later_standin.cpp). By default every part is idle or done; tests set
// other answers. Each stand-in struct goes with its file when the part lands.
#pragma once
#include <string>
#include <vector>

struct AvgLaterStandIn {
  // Called by SAV_ReadSave with the slot: the test's scene builder.
  void (*sceneBuilder)(int slot) = nullptr;
};
extern AvgLaterStandIn g_LaterStandIn;

// The screens the title opens (game/adv/mnu_screens_standin.cpp): they open
// nothing and record their calls. A save/load or settings screen answers 1
// at the title's own first call, 0 ("closed") at the one after
// closeAfter further calls, and 1 again after; the gallery and the music
// room answer closed (0) at their first call, the replay screen answers
// replayAnswer (1: closed).
struct MnuScreensStandIn {
  std::vector<std::string> calls;  // "MNU_OpenSaveLoad(1,10,20,10,1,0,0,0)", ...
  int closeAfter = 1;
  int replayAnswer = 1;
  int saveLoadCalls = -1;  // step calls since the open, -1 closed
  int configCalls = -1;
};
extern MnuScreensStandIn g_MnuScreensStandIn;
