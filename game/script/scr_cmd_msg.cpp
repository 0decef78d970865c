// Event commands of messages and choices, with the legacy forms 92 to 95:
// the window, messages with their text numbers, the waits for the reader,
// choices (with the chain to the picked item's "memo" script) and the free
// text lines.
#include <cstring>
#include "game/adv/avg_msg.h"
#include "game/adv/sav.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"

void SCR_CmdWindowOpen() {  // 92, 176
  if (SCR_BeginWait()) AVG_OpenMsgWindow(SCR_ArgOr(0, 0));
  if (AVG_IsMsgWindowSettled()) SCR_EndWait();
}

void SCR_CmdWindowClose() {  // 93, 177
  if (SCR_BeginWait()) AVG_CloseMsgWindow(SCR_ArgOr(0, 0));
  if (AVG_IsMsgWindowSettled()) SCR_EndWait();
}

void SCR_CmdMsgAutoAdvance() {  // 94, 184
  // One argument: the once flag is 0, the frames stay until switched off.
  AVG_SetMessageAutoAdvance(SCR_Arg(0), 0);
  SCR_Advance();
}

void SCR_CmdWaitKey() {  // 95, 186
  if (AVG_IsClickOrSkip()) SCR_Advance();
}

void SCR_CmdTextNumber() {  // 175
  SAV_SetTextRead(SCR_Arg(0));
  SCR_Advance();
}

static void scr_WaitMessage() {
  if (AVG_IsMessageDone()) SCR_EndWait();
}

void SCR_CmdMsgShow() {  // 178
  if (SCR_BeginWait()) {
    AVG_ShowMessage(SCR_Arg(0), g_ArgSlots[1].text, 0, 0, -1, -1);
    SAV_SetTextRead(SCR_Arg(2));
  }
  scr_WaitMessage();
}

void SCR_CmdMsgShowLong() {  // 179
  if (SCR_BeginWait()) {
    AVG_ShowMessage(0, g_ArgSlots[0].text, 0, SCR_Arg(1), -1, -1);
    SAV_SetTextRead(SCR_Arg(2));
  }
  scr_WaitMessage();
}

void SCR_CmdMsgShowAt() {  // 180
  if (SCR_BeginWait()) {
    AVG_ShowMessage(0, g_ArgSlots[2].text, 0, SCR_Arg(3), SCR_Arg(0), SCR_Arg(1));
    SAV_SetTextRead(SCR_Arg(4));
  }
  scr_WaitMessage();
}

void SCR_CmdMsgShowNoWait() {  // 181
  AVG_ShowMessage(0, g_ArgSlots[0].text, 0, 0, -1, -1);
  SAV_SetTextRead(SCR_Arg(1));
  SCR_Advance();
}

void SCR_CmdMsgAppend() {  // 182
  if (SCR_BeginWait()) AVG_AppendMessage(SCR_Arg(0), g_ArgSlots[1].text, 0, 0);
  scr_WaitMessage();
}

void SCR_CmdMsgAppendLong() {  // 183
  if (SCR_BeginWait()) AVG_AppendMessage(0, g_ArgSlots[0].text, 0, SCR_Arg(1));
  scr_WaitMessage();
}

void SCR_CmdMsgClear() {  // 185
  AVG_HideMessage();
  SCR_Advance();
}

void SCR_CmdChoiceAdd() {  // 187
  AVG_AddChoice(g_ArgSlots[0].text);
  SCR_Advance();
}

void SCR_CmdChoiceAddLabel() {  // 188
  AVG_AddChoiceLabel(g_ArgSlots[0].text, g_ArgSlots[1].text);
  SCR_Advance();
}

void SCR_CmdChoiceRun() {  // 189
  if (SCR_BeginWait()) AVG_StartChoice();
  g_ArgSlots[0].result = AVG_GetChoiceResult();
  if (g_ArgSlots[0].result != -1) SCR_EndWait();
}

void SCR_CmdChoiceRunJump() {  // 190, with the started flag of 189; pc never moves
  if (SCR_BeginWait()) AVG_StartChoice();
  const char* label = AVG_GetChoiceLabel();
  if (!label) return;
  *SCR_StartedFlag(190) = 0;
  char name[AVG_CHOICE_LABEL];
  memcpy(name, label, sizeof name);
  SCR_LoadMemoScript(name);
}

void SCR_CmdFreeTextArea() {  // 240
  AVG_SetFreeTextArea(SCR_Arg(0), SCR_Arg(1), SCR_Arg(2), SCR_Arg(3), SCR_Arg(4));
  SCR_Advance();
}

void SCR_CmdFreeTextShow() {  // 241
  if (SCR_BeginWait()) AVG_ShowFreeText(SCR_Arg(0), g_ArgSlots[1].text);
  if (AVG_IsFreeTextDone(SCR_Arg(0))) SCR_EndWait();
}

void SCR_CmdFreeTextClear() {  // 242
  AVG_ClearAllFreeText();
  SCR_Advance();
}
