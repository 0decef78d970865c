// Event commands of pictures, animations, movies, effects, waits and
// credits, with the legacy forms 106 to 111. Free pictures use bitmaps
// 59 + i (i 0..19) and sprites 483 + i (i 0..29).
#include "game/adv/avg.h"
#include "game/adv/avg_credits.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_movie.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/script/scr.h"
#include "game/script/scr_cmd.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

namespace {

// Sprites outnumber pictures, so sprites 20 to 29 have no bitmap of the same number. They can show
// any picture through 209, or a primitive through 210.
enum { kPictures = 20, kSprites = 30 };

int A(int i) { return SCR_Arg(i); }
// S and B turn a script index into a display slot: index 3 is sprite 486 and bitmap 62. Neither
// checks its index, so callers test it first with SpriteIndex or PictureIndex.
int S(int i) { return AVG_OVERLAY_SPRITE + i; }
int B(int i) { return AVG_OVERLAY_BITMAP + i; }

// An index the free pictures or sprites do not have is logged and refused.
bool PictureIndex(int i) {
  // A refused index makes the handler skip its work but still advance, so a bad number in a script
  // cannot hang it on the command.
  if (i >= 0 && i < kPictures) return true;
  DBG_Log("picture %d is outside 0..19\n", i);
  return false;
}
bool SpriteIndex(int i) {
  if (i >= 0 && i < kSprites) return true;
  DBG_Log("sprite %d is outside 0..29\n", i);
  return false;
}

// Start and wait: the action starts on the first execution; every
// execution (the first too) moves on once busy() reports 0.
template <typename Start>
void StartThenPoll(Start start, int (*busy)()) {
  if (SCR_BeginWait()) start();
  if (!busy()) SCR_EndWait();
}

// StartThenPoll wants a function that is non-zero while the work goes on, whereas these layers
// report when it is done; hence the negations.
int RainRunning() { return !AVG_IsRainStopped(); }
int WaveRunning() { return !AVG_IsBgWaveDone(); }
int WaitRunning() { return !AVG_IsWaitDone(); }
// The poll is also the update: each execution of 216 calls it once, so it must stay a call made
// every time and not a cached state.
int TitleMovieRunning() { return AVG_UpdateTitleMovie(); }
int MovieRunning() { return !AVG_IsMovieStopped(0); }
int OpeningMovieRunning() { return !AVG_IsOpeningMovieDone(); }

// The picture format of a format code: 0 8-bit, 2 with alpha (16-bit at
// the working depth 16, else 32-bit), any other the working depth's own.
int PictureFormat(int code) {
  if (code == 0) return IMG_FMT_B;
  if (code == 2) return g_WorkDepth == 16 ? IMG_FMT_H : IMG_FMT_T;
  // Gives 1 for a depth of 16, 2 for 24 and 3 for 32, so it depends on the numbering of the
  // IMG_FMT values.
  return g_WorkDepth / 8 - 1;
}

}  // namespace

// The legacy form fixes the first value at 0; 201 takes it from the script and moves the other
// three up by one argument.
void SCR_CmdRainStartLegacy() {  // 106
  AVG_StartRain(0, A(0), A(1), A(2));
  SCR_Advance();
}
void SCR_CmdRainParams() {  // 107, 202
  AVG_SetRainWind(A(0));
  AVG_SetRainSpeed(A(1));
  AVG_SetRainCount(A(2));
  SCR_Advance();
}
void SCR_CmdRainStopLegacy() { StartThenPoll(AVG_StopRain, RainRunning); }  // 108
void SCR_CmdFlare() {  // 109, 204
  AVG_StartFlare(A(0), A(1), A(2));
  SCR_Advance();
}
void SCR_CmdWaveLegacy() {  // 110
  StartThenPoll([] { AVG_StartBgWave(A(0), A(1)); }, WaveRunning);
}
void SCR_CmdWaveOff() {  // 111, 206
  AVG_StopBgWave();
  SCR_Advance();
}
void SCR_CmdRainStart() {  // 201
  AVG_StartRain(A(0), A(1), A(2), A(3));
  SCR_Advance();
}
void SCR_CmdRainStop() { StartThenPoll(AVG_StopRain, RainRunning); }  // 203
void SCR_CmdWave() {  // 205
  StartThenPoll([] { AVG_StartBgWave(A(0), A(1)); }, WaveRunning);
}
void SCR_CmdWait() {  // 207
  StartThenPoll([] { AVG_StartWait(-1, A(0)); }, WaitRunning);
}

// Picture i is loaded into bitmap i and shown on sprite i. One index check covers both, as every
// picture number is also a sprite number.
void SCR_CmdPictureLoad() {  // 208
  int i = A(0);
  if (PictureIndex(i)) {
    int format = PictureFormat(A(1));
    const char* file = g_ArgSlots[2].text;
    // An empty text means no curve, and the intensity is then 0 whatever argument 6 says.
    const char* curve = g_ArgSlots[5].text[0] ? g_ArgSlots[5].text : nullptr;
    int intensity = curve ? SCR_ArgOr(6, 0) : 0;
    int tone = SCR_ArgOr(7, 128);
    // The 8-bit format is loaded without toning, so argument 7 has no effect on it. Otherwise one
    // tone serves red, green and blue, with 128 when left out.
    if (format == IMG_FMT_B) DSP_LoadBmp(B(i), format, file, curve, intensity);
    else DSP_LoadBmpToned(B(i), format, file, curve, intensity, tone, tone, tone, 0);
    DSP_SetBmpSprite(S(i), B(i), A(3), 1, A(4));
    // The position returns to 0, 0 at each load, so a script has to place the picture again with
    // 227 afterwards.
    AVG_SetSpritePos(S(i), 0, 0);
    g_ResyncRequest = 1;
  }
  SCR_Advance();
}

void SCR_CmdPictureShow() {  // 209
  // The second test runs only if the first passes, so two bad numbers log just the sprite.
  if (SpriteIndex(A(0)) && PictureIndex(A(1))) {
    DSP_SetBmpSprite(S(A(0)), B(A(1)), A(2), 1, A(3));
    AVG_SetSpritePos(S(A(0)), 0, 0);
  }
  SCR_Advance();
}

void SCR_CmdPrimSprite() {  // 210
  if (SpriteIndex(A(0))) {
    DSP_SetPrimSprite(S(A(0)), A(1), A(2), A(3), 1);
    // Covers the full 640 x 480 screen until 229 gives it another rectangle.
    AVG_SetSpriteRect(S(A(0)), 0, 0, 640, 480);
    g_ResyncRequest = 1;
  }
  SCR_Advance();
}

void SCR_CmdPictureFree() {  // 211
  if (PictureIndex(A(0))) {
    DSP_FreeSlot(B(A(0)));
    DSP_ClearSprite(S(A(0)));
  }
  SCR_Advance();
}

void SCR_CmdPictureFreeAll() {  // 212
  for (int i = 0; i < kPictures; ++i) DSP_FreeSlot(B(i));
  for (int i = 0; i <= kPictures; ++i) AVG_FreeOverlayAnime(i);
  // Goes through all 30 sprites, since those from 20 on can be in use without a picture of their
  // own number.
  for (int i = 0; i < kSprites; ++i) DSP_ClearSprite(S(i));
  SCR_Advance();
}

void SCR_CmdAnimLoad() {  // 213
  // The argument order changes on the way: argument 4 goes ahead of arguments 2 and 3.
  AVG_LoadOverlayAnime(A(0), 0, g_ArgSlots[1].text, A(4), A(2), A(3));
  SCR_Advance();
}

// The overlay freed as its owner takes the slot; its sprite cleared when
// the slot has one.
static void scr_FreeOverlay(int slot) {
  AVG_FreeOverlayAnime(slot);
  // Tested without SpriteIndex, so a slot that has no sprite is passed over without a log line.
  if (slot >= 0 && slot < kSprites) DSP_ClearSprite(S(slot));
}

void SCR_CmdAnimFree() {  // 214
  scr_FreeOverlay(A(0));
  SCR_Advance();
}

void SCR_CmdAnimWait() {  // 215
  // Once the animation is done the wait also frees it and clears its sprite, so no 214 is needed
  // afterwards.
  if (!AVG_IsOverlayAnimeDone(A(0))) return;
  scr_FreeOverlay(A(0));
  SCR_Advance();
}

void SCR_CmdTitleMovie() { StartThenPoll(AVG_StartTitleMovie, TitleMovieRunning); }  // 216

void SCR_CmdEnding() {  // 217
  AVG_StartEndingCredits(A(0), A(1));
  // Argument 0 is both the credits' first value and the number of the system variable set to 1. It
  // is set as the credits start, not when they end.
  SAV_SetSysVar(A(0), 1);
  SCR_Advance();
}

void SCR_CmdMoviePlay() {  // 218
  AVG_PlayMovie(0, A(0), A(1), A(2), A(3), g_ArgSlots[4].text);
  SCR_Advance();
}
void SCR_CmdMovieStop() {  // 219
  AVG_StopMovie(0);
  SCR_Advance();
}
void SCR_CmdMovieWait() {  // 220
  if (!MovieRunning()) SCR_Advance();
}
void SCR_CmdOpeningMovie() {  // 221
  AVG_PlayOpeningMovie();
  SCR_Advance();
}
void SCR_CmdOpeningMovieWait() {  // 222
  if (!OpeningMovieRunning()) SCR_Advance();
}

void SCR_CmdSpriteVisible() {  // 223
  if (SpriteIndex(A(0))) DSP_ShowSprite(S(A(0)), A(1));
  SCR_Advance();
}
void SCR_CmdSpriteLayer() {  // 224
  if (SpriteIndex(A(0))) DSP_SetSpriteLayer(S(A(0)), A(1));
  SCR_Advance();
}
void SCR_CmdSpriteBlend() {  // 225
  // Packed as the chip commands do it: mode 1 with level 128 gives 0x00800001. The shift binds
  // tighter than the or.
  if (SpriteIndex(A(0))) DSP_SetSpriteBlend(S(A(0)), (uint32_t)A(1) | (uint32_t)SCR_ArgOr(2, 0) << 16);
  SCR_Advance();
}
void SCR_CmdSpriteColor() {  // 226
  if (SpriteIndex(A(0))) {
    int r = A(1);
    // Left-out green and blue take the red value, so a single 200 gives the grey 200, 200, 200.
    // Each value keeps its low 8 bits only.
    DSP_SetSpriteColor(S(A(0)), (uint8_t)r, (uint8_t)SCR_ArgOr(2, r), (uint8_t)SCR_ArgOr(3, r));
  }
  SCR_Advance();
}
void SCR_CmdSpritePos() {  // 227
  if (SpriteIndex(A(0))) AVG_SetSpritePos(S(A(0)), A(1), A(2));
  SCR_Advance();
}
void SCR_CmdSpritePosRect() {  // 228
  if (SpriteIndex(A(0))) AVG_SetSpriteSrc(S(A(0)), A(1), A(2), A(3), A(4), A(5), A(6));
  SCR_Advance();
}
void SCR_CmdSpriteRect() {  // 229
  if (SpriteIndex(A(0))) AVG_SetSpriteRect(S(A(0)), A(1), A(2), A(3), A(4));
  SCR_Advance();
}
void SCR_CmdSpriteZoom() {  // 230
  if (SpriteIndex(A(0))) AVG_SetSpriteZoom(S(A(0)), A(1), A(2), A(3));
  SCR_Advance();
}

void SCR_CmdBurst() {  // 237: no started flag; stepped at every poll
  // The call does one step and tells whether the effect is over, so the arguments are read afresh
  // at every execution.
  if (AVG_BurstEffect(SCR_ArgOr(0, 2), SCR_ArgOr(1, 5), SCR_ArgOr(2, 128))) SCR_Advance();
}
