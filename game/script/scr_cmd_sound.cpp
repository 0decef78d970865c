// Event commands of sound: background music on the main and the two extra
// channels, one-shot sound effects and the script sound-effect slots, with
// the legacy forms 96 to 105. A -1 argument means the default only where a
// handler says so; every other argument goes to the layer as given.
#include "game/adv/avg_sound.h"
#include "game/script/scr_cmd.h"

// Script channels 1 and 2 are the stream channels 2 and 3; any other
// number is the main BGM (-1).
static int scr_ExtraChannel(int channel) { return channel == 1 || channel == 2 ? channel + 1 : -1; }

void SCR_CmdBgmPlayLegacy() {  // 96
  AVG_PlayBgm(SCR_Arg(0), SCR_ArgOr(1, 30), SCR_ArgOr(2, 1), SCR_ArgOr(3, 255), 0);
  SCR_Advance();
}

void SCR_CmdBgmStopLegacy() {  // 97
  AVG_StopBgm(SCR_ArgOr(0, 30));
  SCR_Advance();
}

void SCR_CmdBgmVolume() {  // 98, 195
  AVG_SetBgmVolume(SCR_Arg(0), SCR_Arg(1));
  SCR_Advance();
}

void SCR_CmdBgmWait() {  // 99
  if (AVG_IsBgmFadeDone()) SCR_Advance();
}

void SCR_CmdSePlayLegacy() {  // 100
  AVG_PlaySE(SCR_Arg(0), SCR_ArgOr(1, 255));
  SCR_Advance();
}

void SCR_CmdSeSlotPlay() {  // 101, 198
  AVG_PlaySE2(SCR_Arg(0), SCR_Arg(1), SCR_Arg(2), SCR_Arg(3), SCR_Arg(4));
  SCR_Advance();
}

void SCR_CmdSeSlotStop() {  // 102, 199
  AVG_StopSE2(SCR_Arg(0), SCR_Arg(1));
  SCR_Advance();
}

void SCR_CmdSeSlotWait() {  // 103
  if (!AVG_IsSE2Playing(SCR_Arg(0))) SCR_Advance();
}

void SCR_CmdSeSlotVolume() {  // 104, 200
  AVG_FadeSE2(SCR_Arg(0), SCR_Arg(1), SCR_Arg(2));
  SCR_Advance();
}

void SCR_CmdSeSlotVolumeWait() {  // 105
  if (AVG_IsSE2FadeDone(SCR_Arg(0))) SCR_Advance();
}

void SCR_CmdBgmPlay() {  // 191
  AVG_PlayBgm(SCR_Arg(0), SCR_ArgOr(1, 30), 1, 255, 0);
  SCR_Advance();
}

void SCR_CmdBgmPlayChannel() {  // 192
  int extra = scr_ExtraChannel(SCR_Arg(0));
  if (extra >= 0) AVG_PlayBgmStream(extra, SCR_Arg(1), SCR_Arg(2), SCR_Arg(3), SCR_Arg(4), 0);
  else AVG_PlayBgm(SCR_Arg(1), SCR_ArgOr(2, 30), SCR_ArgOr(3, 1), SCR_ArgOr(4, 255), 0);
  SCR_Advance();
}

void SCR_CmdBgmStop() {  // 193
  AVG_StopBgm(SCR_ArgOr(0, 30));
  SCR_Advance();
}

void SCR_CmdBgmStopChannel() {  // 194
  int extra = scr_ExtraChannel(SCR_Arg(0));
  if (extra >= 0) AVG_FadeOutBgmChannel(extra, SCR_Arg(1));
  else AVG_StopBgm(SCR_ArgOr(1, 30));
  SCR_Advance();
}

void SCR_CmdBgmVolumeChannel() {  // 196
  int extra = scr_ExtraChannel(SCR_Arg(0));
  if (extra >= 0) AVG_FadeBgmChannelTo(extra, SCR_Arg(1), SCR_Arg(2));
  else AVG_SetBgmVolume(SCR_Arg(1), SCR_Arg(2));
  SCR_Advance();
}

void SCR_CmdSePlay() {  // 197
  AVG_PlaySE(SCR_Arg(0), 255);
  SCR_Advance();
}
