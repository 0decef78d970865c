// Event commands of backgrounds, fades and characters, with the legacy
// forms 64 to 91.
// Handlers whose game operations are not built yet are stand-ins that
// complete at once (SCR_StandIn / SCR_StandInWait); their bodies are
// replaced when the operations land.
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"

void SCR_CmdBgNone() {
  // First execution: a frame resync only; the second clears the background.
  if (SCR_BeginWait()) {
    SCR_RequestResync();
    return;
  }
  SCR_EndWait();
}

void SCR_CmdBgLoadLegacy() { SCR_StandInWait(); }  // 64
void SCR_CmdSceneClear() { SCR_StandIn(); }  // 65
void SCR_CmdBgLoadKeepLegacy() { SCR_StandInWait(); }  // 66
void SCR_CmdBgLoadNegaLegacy() { SCR_StandInWait(); }  // 67
void SCR_CmdBgLoadTimeLegacy() { SCR_StandInWait(); }  // 68
void SCR_CmdCgVLoadLegacy() { SCR_StandInWait(); }  // 69
void SCR_CmdCgHLoadLegacy() { SCR_StandInWait(); }  // 70
void SCR_CmdBgMove() { SCR_StandInWait(); }  // 71, 159
void SCR_CmdBgMoveRect() { SCR_StandInWait(); }  // 72, 160
void SCR_CmdFadeNeutralDefLegacy() { SCR_StandInWait(); }  // 73
void SCR_CmdFadeNeutralLegacy() { SCR_StandInWait(); }  // 74
void SCR_CmdFadeBlackDefLegacy() { SCR_StandInWait(); }  // 75
void SCR_CmdFadeBlackLegacy() { SCR_StandInWait(); }  // 76
void SCR_CmdFadeColorLegacy() { SCR_StandInWait(); }  // 77
void SCR_CmdPatternFadeNeutralLegacy() { SCR_StandInWait(); }  // 78
void SCR_CmdPatternFadeBlackLegacy() { SCR_StandInWait(); }  // 79
void SCR_CmdPatternFadeAltLegacy() { SCR_StandInWait(); }  // 80
void SCR_CmdPatternFadeWhiteLegacy() { SCR_StandInWait(); }  // 81
void SCR_CmdQuakeLegacy() { SCR_StandInWait(); }  // 82
void SCR_CmdTint() { SCR_StandInWait(); }  // 83, 168
void SCR_CmdCharShowLegacy() { SCR_StandIn(); }  // 84
void SCR_CmdCharHideLegacy() { SCR_StandIn(); }  // 85
void SCR_CmdCharPose() { SCR_StandIn(); }  // 86, 171
void SCR_CmdCharMove() { SCR_StandIn(); }  // 87, 172
void SCR_CmdCharLayer() { SCR_StandIn(); }  // 88, 173
void SCR_CmdCharBright() { SCR_StandIn(); }  // 89
void SCR_CmdCharAlpha() { SCR_StandIn(); }  // 90
void SCR_CmdCharWait() { SCR_StandInWait(); }  // 91, 174
void SCR_CmdTimeOfDay() { SCR_StandIn(); }  // 119
void SCR_CmdBgVariant() { SCR_StandIn(); }  // 120
void SCR_CmdCharTone() { SCR_StandIn(); }  // 121
void SCR_CmdSceneHide() { SCR_StandIn(); }  // 124
void SCR_CmdSceneShow() { SCR_StandIn(); }  // 125
void SCR_CmdBgLoad() { SCR_StandInWait(); }  // 153
void SCR_CmdBgLoadFull() { SCR_StandInWait(); }  // 154
void SCR_CmdCgLoad() { SCR_StandInWait(); }  // 155
void SCR_CmdCgLoadFull() { SCR_StandInWait(); }  // 156
void SCR_CmdBgViewPos() { SCR_StandIn(); }  // 157
void SCR_CmdBgViewRect() { SCR_StandIn(); }  // 158
void SCR_CmdLetterbox() { SCR_StandIn(); }  // 161
void SCR_CmdLetterboxWait() { SCR_StandInWait(); }  // 162
void SCR_CmdAutoLetterboxOff() { SCR_StandIn(); }  // 163
void SCR_CmdFadeNeutral() { SCR_StandInWait(); }  // 164
void SCR_CmdFadeBlack() { SCR_StandInWait(); }  // 165
void SCR_CmdFadeColor() { SCR_StandInWait(); }  // 166
void SCR_CmdQuake() { SCR_StandInWait(); }  // 167
void SCR_CmdCharShow() { SCR_StandIn(); }  // 169
void SCR_CmdCharHide() { SCR_StandIn(); }  // 170
void SCR_CmdFadeCoversBars() { SCR_StandIn(); }  // 243
