// Event commands of sound: background music on the main and the two extra
// channels, one-shot sound effects and the script sound-effect slots, with
// the legacy forms 96 to 105.
// Handlers whose game operations are not built yet are stand-ins that
// complete at once (SCR_StandIn / SCR_StandInWait); their bodies are
// replaced when the operations land.
#include "game/script/scr_cmd.h"

void SCR_CmdBgmPlayLegacy() { SCR_StandIn(); }  // 96
void SCR_CmdBgmStopLegacy() { SCR_StandIn(); }  // 97
void SCR_CmdBgmVolume() { SCR_StandIn(); }  // 98, 195
void SCR_CmdBgmWait() { SCR_StandInWait(); }  // 99
void SCR_CmdSePlayLegacy() { SCR_StandIn(); }  // 100
void SCR_CmdSeSlotPlay() { SCR_StandIn(); }  // 101, 198
void SCR_CmdSeSlotStop() { SCR_StandIn(); }  // 102, 199
void SCR_CmdSeSlotWait() { SCR_StandInWait(); }  // 103
void SCR_CmdSeSlotVolume() { SCR_StandIn(); }  // 104, 200
void SCR_CmdSeSlotVolumeWait() { SCR_StandInWait(); }  // 105
void SCR_CmdBgmPlay() { SCR_StandIn(); }  // 191
void SCR_CmdBgmPlayChannel() { SCR_StandIn(); }  // 192
void SCR_CmdBgmStop() { SCR_StandIn(); }  // 193
void SCR_CmdBgmStopChannel() { SCR_StandIn(); }  // 194
void SCR_CmdBgmVolumeChannel() { SCR_StandIn(); }  // 196
void SCR_CmdSePlay() { SCR_StandIn(); }  // 197
