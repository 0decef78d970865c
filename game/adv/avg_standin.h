// Answers of the stand-ins that hold the places of the layer's parts not
// built yet (avg_later_standin.cpp). By default every part is idle or done; tests set
// other answers. Each stand-in struct goes with its file when the part lands.
#pragma once
#include <string>
#include <vector>

// One call of a recording stand-in: its name and its arguments.
struct AvgStandInCall {
  std::string name;
  std::vector<int> args;
};

struct AvgLaterStandIn {
  // Every call of the effects' starts a load makes (AVG_StartRain,
  // AVG_StartBgWave), in order.
  std::vector<AvgStandInCall> calls;
};
extern AvgLaterStandIn g_LaterStandIn;

// The extras screens the title opens (game/adv/mnu_screens_standin.cpp):
// they open nothing and record their calls; the gallery and the music
// room answer closed (0) at their first call, the replay screen answers
// replayAnswer (1: closed).
struct MnuScreensStandIn {
  std::vector<std::string> calls;  // "MNU_OpenReplay(10,20,0,1,0)", ...
  int replayAnswer = 1;
};
extern MnuScreensStandIn g_MnuScreensStandIn;
