// Event commands of messages and choices, with the legacy forms 92 to 95.
// Handlers whose game operations are not built yet are stand-ins that
// complete at once (SCR_StandIn / SCR_StandInWait); their bodies are
// replaced when the operations land. The choice stand-in closes each choice
// at once on its first item.
#include <cstring>
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"

enum { kChoiceItems = 5 };
static char s_ChoiceLabels[kChoiceItems][256];
static int s_ChoiceCount;

static void scr_AddChoice(const char* label) {
  if (s_ChoiceCount == kChoiceItems) return;
  size_t n = strnlen(label, 255);
  memcpy(s_ChoiceLabels[s_ChoiceCount], label, n);
  s_ChoiceLabels[s_ChoiceCount][n] = 0;
  ++s_ChoiceCount;
}

void SCR_CmdChoiceAdd() {
  scr_AddChoice("");
  SCR_Advance();
}

void SCR_CmdChoiceAddLabel() {
  scr_AddChoice(g_ArgSlots[1].text);
  SCR_Advance();
}

void SCR_CmdChoiceRun() {
  SCR_BeginWait();
  g_ArgSlots[0].result = 0;
  s_ChoiceCount = 0;
  SCR_EndWait();
}

void SCR_CmdChoiceRunJump() {
  // Shares the started flag of 189; chains to the chosen item's label and
  // never moves pc. Without a labelled item the choice stays open.
  SCR_BeginWait();
  if (s_ChoiceCount == 0 || !s_ChoiceLabels[0][0]) return;
  *SCR_StartedFlag(190) = 0;
  char label[256];
  memcpy(label, s_ChoiceLabels[0], sizeof label);
  s_ChoiceCount = 0;
  SCR_LoadMemoScript(label);
}

void SCR_CmdWindowOpen() { SCR_StandInWait(); }  // 92, 176
void SCR_CmdWindowClose() { SCR_StandInWait(); }  // 93, 177
void SCR_CmdMsgAutoAdvance() { SCR_StandIn(); }  // 94, 184
void SCR_CmdWaitKey() { SCR_StandInWait(); }  // 95, 186
void SCR_CmdTextNumber() { SCR_StandIn(); }  // 175
void SCR_CmdMsgShow() { SCR_StandInWait(); }  // 178
void SCR_CmdMsgShowLong() { SCR_StandInWait(); }  // 179
void SCR_CmdMsgShowAt() { SCR_StandInWait(); }  // 180
void SCR_CmdMsgShowNoWait() { SCR_StandIn(); }  // 181
void SCR_CmdMsgAppend() { SCR_StandInWait(); }  // 182
void SCR_CmdMsgAppendLong() { SCR_StandInWait(); }  // 183
void SCR_CmdMsgClear() { SCR_StandIn(); }  // 185
void SCR_CmdFreeTextArea() { SCR_StandIn(); }  // 240
void SCR_CmdFreeTextShow() { SCR_StandInWait(); }  // 241
void SCR_CmdFreeTextClear() { SCR_StandIn(); }  // 242
