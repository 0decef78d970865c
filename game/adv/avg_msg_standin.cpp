// Stand-in message layer until the real one lands: the window, free text
// and choices idle; the polls answer what g_MsgStandIn holds.
#include "game/adv/avg_msg.h"
#include "game/adv/avg_standin.h"

AvgMsgStandIn g_MsgStandIn;

void AVG_UpdateMessageLayer() {}
void AVG_UpdateFreeText() {}
void AVG_UpdateChoice() {}
void AVG_ResetMessageLayer() {}
void AVG_HideChoice() {}
void AVG_HideMsgWindow(int) {}
void AVG_ShowMsgWindow(int, int) {}
int AVG_GetMsgWindowOpenState() { return g_MsgStandIn.msgWindowOpenState; }
int AVG_IsChoiceIdle() { return g_MsgStandIn.choiceIdle; }
int AVG_IsMsgWindowIdle() { return g_MsgStandIn.msgWindowIdle; }
int AVG_IsChoiceOpen() { return g_MsgStandIn.choiceOpen; }
int AVG_IsMessageShown() { return g_MsgStandIn.messageShown; }
