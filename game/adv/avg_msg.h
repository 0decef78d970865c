// The message layer as the adventure step sees it: the message window and
// its typing, free text lines and choices.
#pragma once

void AVG_UpdateMessageLayer();
void AVG_UpdateFreeText();
void AVG_UpdateChoice();
// Part of the layer's reset: the records cleared, the cursor pictures
// reloaded into bitmaps 109 and 110.
void AVG_ResetMessageLayer();
void AVG_HideChoice();
// The window and its texts; they act only when the window is shown or force is set.
void AVG_HideMsgWindow(int force);
void AVG_ShowMsgWindow(int withTexts, int force);
// 1 open, 0 closed, -1 animating.
int AVG_GetMsgWindowOpenState();
// 1 when the choice window is neither opening nor closing.
int AVG_IsChoiceIdle();
// 1 when the window is not shown or fully open.
int AVG_IsMsgWindowIdle();
int AVG_IsChoiceOpen();
int AVG_IsMessageShown();
