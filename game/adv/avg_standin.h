// Answers of the stand-ins that hold the places of the layer's parts not
// built yet (avg_scene_standin.cpp,
// avg_later_standin.cpp). By default every part is idle or done; tests set
// other answers. Each stand-in struct goes with its file when the part lands.
#pragma once
#include <vector>

struct AvgSceneStandIn {
  int letterbox = 0;    // AVG_IsLetterbox
  int bgMove = 0;       // AVG_IsBgMove
  int bgTransition = 0; // AVG_IsBgTransition
  int bgColorFade = 0;  // AVG_IsBgColorFade
  int quake = 0;        // AVG_IsQuake
  int charsIdle = 1;    // AVG_AreCharsIdle
  int tintUpdates = 0;  // updates a started tint stays active
  int tintLeft = 0;     // updates the running tint has left
};
extern AvgSceneStandIn g_SceneStandIn;

struct AvgSoundPlay {
  int number, volume;
};

struct AvgLaterStandIn {
  int cdFadePolls = 0;  // calls of AVG_StopBgmCd that still report a fade
  // Every AVG_PlaySE call, in order.
  std::vector<AvgSoundPlay> sounds;
  // Called by SAV_ReadSave with the slot: the test's scene builder.
  void (*sceneBuilder)(int slot) = nullptr;
};
extern AvgLaterStandIn g_LaterStandIn;
