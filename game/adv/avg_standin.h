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
