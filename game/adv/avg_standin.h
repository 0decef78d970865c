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

// The overlay animations and movies (avg_overlay_standin.cpp): the calls,
// as "Name(arguments)", and how many further polls report "still running".
struct AvgOverlayStandIn {
  std::vector<std::string> calls;
  int pollsLeft = 0;
};
extern AvgOverlayStandIn g_OverlayStandIn;
