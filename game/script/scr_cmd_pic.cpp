// Event commands of pictures, animations, movies, effects, waits and
// credits, with the legacy forms 106 to 111.
// Handlers whose game operations are not built yet are stand-ins that
// complete at once (SCR_StandIn / SCR_StandInWait); their bodies are
// replaced when the operations land.
#include "game/script/scr_cmd.h"

void SCR_CmdBurst() {
  // No started flag: the burst is stepped every poll and the command moves
  // on in the step in which it reports done (at once while it is a stand-in).
  SCR_Advance();
}

void SCR_CmdRainStartLegacy() { SCR_StandInWait(); }  // 106
void SCR_CmdRainParams() { SCR_StandInWait(); }  // 107, 202
void SCR_CmdRainStopLegacy() { SCR_StandInWait(); }  // 108
void SCR_CmdFlare() { SCR_StandIn(); }  // 109, 204
void SCR_CmdWaveLegacy() { SCR_StandInWait(); }  // 110
void SCR_CmdWaveOff() { SCR_StandIn(); }  // 111, 206
void SCR_CmdRainStart() { SCR_StandIn(); }  // 201
void SCR_CmdRainStop() { SCR_StandInWait(); }  // 203
void SCR_CmdWave() { SCR_StandInWait(); }  // 205
void SCR_CmdWait() { SCR_StandInWait(); }  // 207
void SCR_CmdPictureLoad() { SCR_StandIn(); }  // 208
void SCR_CmdPictureShow() { SCR_StandIn(); }  // 209
void SCR_CmdPrimSprite() { SCR_StandIn(); }  // 210
void SCR_CmdPictureFree() { SCR_StandIn(); }  // 211
void SCR_CmdPictureFreeAll() { SCR_StandIn(); }  // 212
void SCR_CmdAnimLoad() { SCR_StandIn(); }  // 213
void SCR_CmdAnimFree() { SCR_StandIn(); }  // 214
void SCR_CmdAnimWait() { SCR_StandInWait(); }  // 215
void SCR_CmdTitleMovie() { SCR_StandInWait(); }  // 216
void SCR_CmdEnding() { SCR_StandIn(); }  // 217
void SCR_CmdMoviePlay() { SCR_StandIn(); }  // 218
void SCR_CmdMovieStop() { SCR_StandIn(); }  // 219
void SCR_CmdMovieWait() { SCR_StandInWait(); }  // 220
void SCR_CmdOpeningMovie() { SCR_StandIn(); }  // 221
void SCR_CmdOpeningMovieWait() { SCR_StandInWait(); }  // 222
void SCR_CmdSpriteVisible() { SCR_StandIn(); }  // 223
void SCR_CmdSpriteLayer() { SCR_StandIn(); }  // 224
void SCR_CmdSpriteBlend() { SCR_StandIn(); }  // 225
void SCR_CmdSpriteColor() { SCR_StandIn(); }  // 226
void SCR_CmdSpritePos() { SCR_StandIn(); }  // 227
void SCR_CmdSpritePosRect() { SCR_StandIn(); }  // 228
void SCR_CmdSpriteRect() { SCR_StandIn(); }  // 229
void SCR_CmdSpriteZoom() { SCR_StandIn(); }  // 230
