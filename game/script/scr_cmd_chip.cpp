// Event commands of the chip theatre: stage, chips, camera and chip
// characters.
// Handlers whose game operations are not built yet are stand-ins that
// complete at once (SCR_StandIn / SCR_StandInWait); their bodies are
// replaced when the operations land.
#include "game/adv/avg.h"
#include "game/script/scr_cmd.h"

void SCR_CmdChipRateMode() {
  g_ChipRateMode = (int16_t)SCR_Arg(0);
  SCR_Advance();
}

void SCR_CmdChipCharGetPos() {
  g_ArgSlots[1].result = g_ArgSlots[2].result = 0;  // stand-in: no chip characters yet
  SCR_Advance();
}

void SCR_CmdChipCharGetVel() {
  g_ArgSlots[1].result = g_ArgSlots[2].result = 0;
  SCR_Advance();
}

void SCR_CmdChipTransition() { SCR_StandInWait(); }  // 123
void SCR_CmdChipStage() { SCR_StandIn(); }  // 126
void SCR_CmdChipBgAdd() { SCR_StandIn(); }  // 127
void SCR_CmdChipCamMove() { SCR_StandIn(); }  // 128
void SCR_CmdChipCamMoveRel() { SCR_StandIn(); }  // 129
void SCR_CmdChipCamVelocity() { SCR_StandIn(); }  // 130
void SCR_CmdChipCamWait() { SCR_StandInWait(); }  // 131
void SCR_CmdChipCamVelocityWait() { SCR_StandInWait(); }  // 132
void SCR_CmdChipCharAnimLoad() { SCR_StandIn(); }  // 133
void SCR_CmdChipCharAnimFree() { SCR_StandIn(); }  // 134
void SCR_CmdChipCharAdd() { SCR_StandIn(); }  // 135
void SCR_CmdChipCharAnime() { SCR_StandIn(); }  // 136
void SCR_CmdChipCharRemove() { SCR_StandIn(); }  // 137
void SCR_CmdChipCharBlend() { SCR_StandIn(); }  // 138
void SCR_CmdChipCharColor() { SCR_StandIn(); }  // 139
void SCR_CmdChipCharMove() { SCR_StandIn(); }  // 140
void SCR_CmdChipCharMoveRel() { SCR_StandIn(); }  // 141
void SCR_CmdChipCharVelocity() { SCR_StandIn(); }  // 142
void SCR_CmdChipCharCopyPos() { SCR_StandIn(); }  // 145
void SCR_CmdChipCharMirror() { SCR_StandIn(); }  // 146
void SCR_CmdChipCharAnimStart() { SCR_StandIn(); }  // 147
void SCR_CmdChipCharAnimPlayWait() { SCR_StandInWait(); }  // 148
void SCR_CmdChipCharAnimWait() { SCR_StandInWait(); }  // 149
void SCR_CmdChipCharAnimLoopWait() { SCR_StandInWait(); }  // 150
void SCR_CmdChipCharMoveWait() { SCR_StandInWait(); }  // 151
void SCR_CmdChipCharSeTable() { SCR_StandIn(); }  // 235
void SCR_CmdChipCharSeVolume() { SCR_StandIn(); }  // 236
