// Answers of the stand-ins that hold the places of the layer's parts not
// built yet (avg_msg_standin.cpp, avg_later_standin.cpp). By default every part is idle or done; tests set
// other answers. Each stand-in struct goes with its file when the part lands.
#pragma once

struct AvgMsgStandIn {
  int msgWindowOpenState = 0;  // AVG_GetMsgWindowOpenState
  int choiceIdle = 1;          // AVG_IsChoiceIdle
  int msgWindowIdle = 1;       // AVG_IsMsgWindowIdle
  int choiceOpen = 0;          // AVG_IsChoiceOpen
  int messageShown = 0;        // AVG_IsMessageShown
};
extern AvgMsgStandIn g_MsgStandIn;

struct AvgCharStandIn {
  int idle = 1;  // AVG_AreCharsIdle
};
extern AvgCharStandIn g_CharStandIn;

struct AvgLaterStandIn {
  int cdFadePolls = 0;  // calls of AVG_StopBgmCd that still report a fade
  // Called by SAV_ReadSave with the slot: the test's scene builder.
  void (*sceneBuilder)(int slot) = nullptr;
};
extern AvgLaterStandIn g_LaterStandIn;
