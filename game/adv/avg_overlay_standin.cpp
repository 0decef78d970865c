// Stand-in of the overlay animations and movies until they land: every
// call is recorded (g_OverlayStandIn), animations and movies count as
// done at once, the title movie's update as ended. The placement of
// overlay sprites is the real one.
#include "game/adv/avg.h"
#include "game/adv/avg_overlay.h"
#include "game/adv/avg_standin.h"
#include "game/display/dsp.h"

// Records calls as text in g_OverlayStandIn and answers the polls from one counter, pollsLeft,
// which the three done polls and the title update share and lower. The placement functions are not
// recorded: they work on the display list, with the chip mode shift and clip. The file defines
// functions that avg_overlay.cpp defines too, so a program can link just one of the two.
AvgOverlayStandIn g_OverlayStandIn;

static void avg_Record(std::string call) { g_OverlayStandIn.calls.push_back(std::move(call)); }
// Joins the numbers with a comma and a space, the separator being left out while the string is
// still empty: {3, 8} gives "3, 8".
static std::string avg_Args(std::initializer_list<int> v) {
  std::string s;
  for (int a : v) s += (s.empty() ? "" : ", ") + std::to_string(a);
  return s;
}

void AVG_LoadOverlayAnime(int slot, int format, const char* file, int loops, int layer, int key) {
  // The file name goes in without quotes, so slot 2, format 0, file a, loops 1, layer 5 and key 0
  // read LoadOverlayAnime(2, 0, a, 1, 5, 0).
  avg_Record("LoadOverlayAnime(" + avg_Args({slot, format}) + ", " + file + ", " + avg_Args({loops, layer, key}) + ")");
}
void AVG_FreeOverlayAnime(int slot) { avg_Record("FreeOverlayAnime(" + avg_Args({slot}) + ")"); }
int AVG_IsOverlayAnimeDone(int slot) {
  avg_Record("IsOverlayAnimeDone(" + avg_Args({slot}) + ")");
  // With pollsLeft 2 the answers are 0, 0 and then 1. The comma expression lowers the counter and
  // yields 0, and the test before it keeps the counter from going below zero.
  return g_OverlayStandIn.pollsLeft > 0 ? (--g_OverlayStandIn.pollsLeft, 0) : 1;
}
void AVG_PlayMovie(int movieSlot, int layer, int width, int height, int priority, const char* file) {
  avg_Record("PlayMovie(" + avg_Args({movieSlot, layer, width, height, priority}) + ", " + file + ")");
}
void AVG_StopMovie(int movieSlot) { avg_Record("StopMovie(" + avg_Args({movieSlot}) + ")"); }
int AVG_IsMovieStopped(int movieSlot) {
  avg_Record("IsMovieStopped(" + avg_Args({movieSlot}) + ")");
  return g_OverlayStandIn.pollsLeft > 0 ? (--g_OverlayStandIn.pollsLeft, 0) : 1;
}
void AVG_StartTitleMovie() { avg_Record("StartTitleMovie()"); }
int AVG_UpdateTitleMovie() {
  avg_Record("UpdateTitleMovie()");
  // The other way round from the done polls: 1 means still running, so this yields 1 while polls
  // are left and 0 afterwards.
  return g_OverlayStandIn.pollsLeft > 0 ? (--g_OverlayStandIn.pollsLeft, 1) : 0;
}
void AVG_PlayOpeningMovie() { avg_Record("PlayOpeningMovie()"); }
int AVG_IsOpeningMovieDone() {
  avg_Record("IsOpeningMovieDone()");
  return g_OverlayStandIn.pollsLeft > 0 ? (--g_OverlayStandIn.pollsLeft, 0) : 1;
}

static void avg_ClipPlaced(int s) {
  // The clip follows the shift of avg_StageY: rows 32 to 383 in chip mode, the whole 640 by 480
  // screen otherwise.
  if (g_ChipMode) DSP_SetSpriteClip(s, 0, 32, 640, 352);
  else DSP_SetSpriteClip(s, 0, 0, 640, 480);
}
static int avg_StageY(int y) { return g_ChipMode ? y + 32 : y; }

void AVG_SetSpritePos(int s, int x, int y) {
  DSP_SetSpritePos(s, x, avg_StageY(y));
  avg_ClipPlaced(s);
}
void AVG_SetSpriteSrc(int s, int x, int y, int sx, int sy, int w, int h) {
  DSP_SetSpriteRect(s, x, avg_StageY(y), sx, sy, w, h);
  avg_ClipPlaced(s);
}
void AVG_SetSpriteRect(int s, int x, int y, int w, int h) {
  // A picture is scaled into the rectangle; a primitive takes it as its own.
  if (g_Sprites[s].kind == DSP_KIND_BMP) DSP_SetSpriteZoomFull(s, x, avg_StageY(y), w, h);
  else DSP_SetSpritePosSize(s, x, avg_StageY(y), w, h);
  avg_ClipPlaced(s);
}
void AVG_SetSpriteZoom(int s, int cx, int cy, int zoom) {
  // Just the centre is shifted, so the zoom factor means the same in both modes.
  DSP_SetSpriteZoom(s, cx, avg_StageY(cy), zoom);
  avg_ClipPlaced(s);
}
