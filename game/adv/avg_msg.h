// The message layer: the message window and its typing, the backlog, free
// text lines and choices, each stepped once per logic step by the adventure
// step.
#pragma once
#include <cstdint>

struct SceneSnapshot;

// ---- window and messages ----------------------------------------------------------

void AVG_UpdateMessageLayer();
// Part of the layer's reset: the records cleared, the cursor pictures
// reloaded into bitmaps 109 and 110.
void AVG_ResetMessageLayer();
void AVG_OpenMsgWindow(int instant);
void AVG_CloseMsgWindow(int instant);
// 1 when the window is closed or fully open.
int AVG_IsMsgWindowSettled();
// The window and its texts; they act only when the window is shown or force is set.
void AVG_HideMsgWindow(int force);
void AVG_ShowMsgWindow(int withTexts, int force);
// 1 open, 0 closed, -1 animating.
int AVG_GetMsgWindowOpenState();
// 1 when the window is not shown or fully open.
int AVG_IsMsgWindowIdle();
// Fade level 0..256 of the window's sprites.
void AVG_SetMsgWindowFade(int f);

// y -1: the window's text box; size -1: 20.
void AVG_ShowMessage(int id, const char* text, int whole, int waitMode, int y, int size);
void AVG_AppendMessage(int id, const char* text, int newLine, int waitMode);
void AVG_HideMessage();
void AVG_SetMessageAutoAdvance(int frames, int once);
int AVG_IsMessageShown();
int AVG_IsMessageDone();
int AVG_IsClickOrSkip();
int AVG_ShouldAdvance();
void AVG_SaveMessageState(SceneSnapshot* out);

// ---- backlog ------------------------------------------------------------------------

enum { AVG_BACKLOG_ENTRIES = 256, AVG_BACKLOG_TEXT = 1024 };

void AVG_PushBacklog(const char* text);
void AVG_UpdateBacklogKnob();
int AVG_SetBacklogPosition(int n);
int AVG_StartBacklogBack();
int AVG_UpdateBacklogBack();
int AVG_StartBacklogForward();
int AVG_UpdateBacklogForward();
int AVG_DragBacklogKnob();

// ---- free text lines -----------------------------------------------------------------

enum { AVG_FREE_LINES = 24 };

void AVG_SetFreeTextArea(int x, int y, int width, int height, int size);
void AVG_ShowFreeText(int i, const char* text);
int AVG_IsFreeTextDone(int i);
void AVG_ClearFreeText(int i);
void AVG_ClearAllFreeText();
void AVG_UpdateFreeText();

// ---- choices ---------------------------------------------------------------------------

enum { AVG_CHOICE_ITEMS = 5, AVG_CHOICE_TEXT = 64, AVG_CHOICE_LABEL = 6 };

void AVG_AddChoice(const char* text);
void AVG_AddChoiceLabel(const char* text, const char* label);
void AVG_StartChoice();
void AVG_UpdateChoice();
int AVG_GetChoiceResult();
// The label of the picked item, or null while none.
const char* AVG_GetChoiceLabel();
int AVG_IsChoiceOpen();
// 1 when the choice window is neither opening nor closing.
int AVG_IsChoiceIdle();
void AVG_HideChoice();
void AVG_ShowChoice();
void AVG_CloseChoice();
void AVG_SaveChoiceState(SceneSnapshot* out);
