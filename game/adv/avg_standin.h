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

// The four character slots as a save sees them.
struct AvgCharStandInSlot {
  int used, id, pose, position, layer, brightness, alpha;
};

struct AvgCharStandIn {
  int idle = 1;  // AVG_AreCharsIdle
  AvgCharStandInSlot slots[4] = {};  // what AVG_SaveCharState reports
  // Every AVG_ShowChar and AVG_SetCharLayer call, in order.
  std::vector<AvgStandInCall> calls;
};
extern AvgCharStandIn g_CharStandIn;

struct AvgSoundPlay {
  int number, volume;
};

struct AvgLaterStandIn {
  int cdFadePolls = 0;  // calls of AVG_StopBgmCd that still report a fade
  // Every AVG_PlaySE call, in order.
  std::vector<AvgSoundPlay> sounds;
  // Every call of the music layer's starts (AVG_PlayBgm, AVG_PlayBgmStream,
  // AVG_PlaySE2, AVG_SetBgmEnabled, AVG_SetSEEnabled) and of the effects'
  // (AVG_StartRain, AVG_StartBgWave), in order.
  std::vector<AvgStandInCall> calls;
};
extern AvgLaterStandIn g_LaterStandIn;
