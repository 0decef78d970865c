// The music room: the game's pieces in three columns, played once,
// repeating, in sequence or shuffled, even with the music switched off;
// the 23rd piece is offered once it is unlocked.
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu_extras.h"
#include "game/adv/mnu_screens.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "game/sound/cda.h"

MusicRoom g_MusicRoom = {0, 0, 0, 0, -1, {}};

enum {
  SLOT_BACKGROUND = 1,  // "t3000.bmp", "t3001.bmp" with the extra piece
  SLOT_CELLS = 41,      // "t3100.bmp": the track cells' faces
  SLOT_TITLES = 42,     // "t3101.bmp"
  SLOT_LABELS = 43,     // "t3102.bmp"
  SLOT_BACK = 44,       // "t3103.bmp"
  SLOT_MODES = 45,      // "t3104.bmp"
  SLOT_INDICATOR = 46,  // "t3105.bmp"
  SPR_BACKGROUND = 1,
  SPR_HOVER = 15,
  SPR_PLAYING = 16,
  SPR_INDICATOR = 17,
  SPR_TITLE = 18,
  SPR_LABEL = 19,
  AREA_REPEAT = 24,
  AREA_BACK = 27,
  FACE_HOVERED = 0,
  FACE_STARTED = 192,
  FACE_PLAYING = 384,
  FACE_HOVERED_PLAYING = 576,
  FACE_STOPPING = 768,
  TRACK_H = 38,
  MODE_ONCE = 0,
  MODE_REPEAT = 1,
  MODE_SEQUENCE = 2,
  MODE_SHUFFLE = 3,
};

int MNU_MusicExtraTracks() { return SAV_GetSysVar(11) != 0 ? MNU_TRACKS + 1 : MNU_TRACKS; }

static void mnu_TrackPos(int k, int* x, int* y) {
  const int c = k / 8, j = k % 8;
  *x = 5 + 192 * c + 8 * j;
  *y = 73 + 38 * j;
}

void MNU_DefineMusicAreas() {
  const int g = g_ExtrasBases.group;
  const bool extra = MNU_MusicExtraTracks() > MNU_TRACKS;
  INP_ClearAreaGroup(g);
  for (int k = 0; k < MNU_TRACKS; ++k) {
    int x = 0, y = 0;
    mnu_TrackPos(k, &x, &y);
    INP_DefineArea(g, k, x, y, 192, 38, 1);
  }
  INP_DefineArea(g, MNU_EXTRA_TRACK, 445, 339, 192, 38, extra);
  INP_DefineArea(g, AREA_REPEAT, 45, 434, 76, 18, 1);
  INP_DefineArea(g, AREA_REPEAT + 1, 121, 434, 76, 18, 1);
  INP_DefineArea(g, AREA_REPEAT + 2, 197, 434, 76, 18, 1);
  INP_DefineArea(g, AREA_BACK, 516, 430, 100, 28, 1);
}

// ---- playing -----------------------------------------------------------------------------

int MNU_MusicPieceEnded() {
  if (g_Settings.sound == 0) return CDA_GetState() == 0;
  return g_BgmChannels[g_MainBgmChannel].state == AVG_BGM_IDLE;
}

// A piece the room goes on to by itself: from its start, without fade.
static void mnu_PlayNext(int track) {
  g_MusicRoom.current = track;
  AVG_PlayBgmEx(track + 2, 0, 0, 255, 1, 1);
}

static void mnu_ClearPlayed() {
  for (int32_t& p : g_MusicRoom.played) p = 0;
}

// Shuffle: the (r mod left)-th piece not yet played, in order; all again
// once every one has played. The extra piece is never chosen.
static int mnu_ShufflePick() {
  MusicRoom& M = g_MusicRoom;
  int left = 0;
  for (int k = 0; k < MNU_TRACKS; ++k) left += M.played[k] == 0;
  if (left == 0) {
    mnu_ClearPlayed();
    left = MNU_TRACKS;
  }
  int n = SYS_Rand() % left;
  for (int k = 0; k < MNU_TRACKS; ++k) {
    if (M.played[k]) continue;
    if (n-- == 0) {
      M.played[k] = 1;
      return k;
    }
  }
  return 0;
}

static void mnu_PieceEnded() {
  MusicRoom& M = g_MusicRoom;
  switch (M.mode) {
    case MODE_REPEAT: mnu_PlayNext(M.current); break;
    case MODE_SEQUENCE: mnu_PlayNext((M.current + 1) % MNU_MusicExtraTracks()); break;
    case MODE_SHUFFLE: mnu_PlayNext(mnu_ShufflePick()); break;
    default:
      M.current = -1;
      AVG_StopBgm(0);
      break;
  }
}

// A click on a track: the playing one stops, another starts.
static void mnu_ClickTrack(int k) {
  MusicRoom& M = g_MusicRoom;
  const int s = g_ExtrasBases.P + SPR_HOVER;
  AVG_PlaySE(999, 255);
  g_ResyncRequest = 1;
  if (k == M.current) {
    M.current = -1;
    AVG_StopBgm(1);
    DSP_SetSpriteSrcPos(s, FACE_STOPPING, k * TRACK_H);
    return;
  }
  if (M.mode == MODE_SHUFFLE && k < MNU_TRACKS) {
    int left = 0;
    for (int i = 0; i < MNU_TRACKS; ++i) left += M.played[i] == 0;
    if (left == 0) mnu_ClearPlayed();
    M.played[k] = 1;
  }
  // The title's music is the piece of track 2: asked for again it would
  // only go on looping, so it starts over, once, like any other.
  AVG_PlayBgmEx(k + 2, 1, 0, 255, g_CurrentBgm == k + 2, 1);
  DSP_SetSpriteSrcPos(s, FACE_STARTED, k * TRACK_H);
  M.current = k;
}

// ---- the list ------------------------------------------------------------------------------

// Where the arrows send the cursor from the hovered area (-1 none), or -1.
static int mnu_MusicKeyTarget(int hovered, int n) {
  const AvgInput& in = g_AvgInput;
  const bool back = in.left || in.up, on = in.right || in.down;
  if (!back && !on) return -1;
  if (hovered < 0) return in.right ? 7 : 0;
  if (hovered < n) {
    if (in.up) return hovered > 0 ? hovered - 1 : 0;
    if (in.down) return hovered == n - 1 ? AREA_REPEAT : hovered + 1;
    if (in.left) return hovered - 8 >= 0 ? hovered - 8 : -1;
    return hovered + 8 <= n - 1 ? hovered + 8 : -1;
  }
  if (back) return hovered - 1 < AREA_REPEAT ? n - 1 : hovered - 1;
  return hovered + 1 > AREA_BACK ? AREA_BACK : hovered + 1;
}

static void mnu_ShowFace(int sprite, int slot, int x, int y, int sx, int sy, int w, int h, int layer, int key) {
  const int s = g_ExtrasBases.P + sprite;
  DSP_SetBmpSprite(s, g_ExtrasBases.S + slot, layer, 1, key);
  DSP_SetSpriteRect(s, x, y, sx, sy, w, h);
}

static void mnu_ShowPlaying() {
  const MusicRoom& M = g_MusicRoom;
  const int P = g_ExtrasBases.P;
  if (M.current >= 0) {
    int x = 0, y = 0;
    mnu_TrackPos(M.current, &x, &y);
    mnu_ShowFace(SPR_PLAYING, SLOT_CELLS, x, y, FACE_PLAYING, M.current * TRACK_H, 192, TRACK_H, 9, -1);
    mnu_ShowFace(SPR_TITLE, SLOT_TITLES, 70, 398, 0, M.current * 20, 180, 20, 10, -1);
    mnu_ShowFace(SPR_LABEL, SLOT_LABELS, 317, 418, 0, M.current * 32, 148, 32, 10, -1);
  } else {
    DSP_ClearSprite(P + SPR_PLAYING);
    DSP_ClearSprite(P + SPR_TITLE);
    DSP_ClearSprite(P + SPR_LABEL);
  }
  static const int kIndicatorX[4] = {0, 60, 128, 196};
  if (M.mode > MODE_ONCE && M.mode <= MODE_SHUFFLE)
    mnu_ShowFace(SPR_INDICATOR, SLOT_INDICATOR, kIndicatorX[M.mode], 418, 0, (M.mode - 1) * 12, 68, 12, 10, -1);
  else
    DSP_ClearSprite(P + SPR_INDICATOR);
}

int MNU_MusicRoomInput() {
  MusicRoom& M = g_MusicRoom;
  const int P = g_ExtrasBases.P, group = g_ExtrasBases.group;
  const int n = MNU_MusicExtraTracks();
  int hovered = INP_GetClickedAreaOfGroup(-1, group);
  // 1. The arrows.
  const int target = mnu_MusicKeyTarget(hovered, n);
  if (target >= 0 && INP_IsAreaEnabled(group, target)) {
    INP_WarpCursorToArea(g_MainWindow, group, target);
    hovered = target;
  }
  // 2. Back: the music stops as the room closes.
  if (g_AvgInput.cancel || (hovered == AREA_BACK && g_AvgInput.decide)) {
    AVG_PlaySE(997, 255);
    mnu_ShowFace(SPR_HOVER, SLOT_BACK, 516, 430, 0, 28, 100, 28, 10, -1);
    mnu_ClearPlayed();
    M.mode = MODE_ONCE;
    M.current = -1;
    return 0;
  }
  // 3. The playing piece and the mode.
  mnu_ShowPlaying();
  // 4. A track under the cursor.
  if (hovered >= 0 && hovered < n) {
    int x = 0, y = 0;
    mnu_TrackPos(hovered, &x, &y);
    const int face = hovered == M.current ? FACE_HOVERED_PLAYING : FACE_HOVERED;
    mnu_ShowFace(SPR_HOVER, SLOT_CELLS, x, y, face, hovered * TRACK_H, 192, TRACK_H, 10, -1);
    if (g_AvgInput.decide) mnu_ClickTrack(hovered);
  } else if (hovered >= AREA_REPEAT && hovered < AREA_BACK) {
    // 5. The mode buttons: on, or off again when already on.
    static const int kFaceX[3] = {41, 117, 192};
    const int b = hovered - AREA_REPEAT;
    if (g_AvgInput.decide) {
      AVG_PlaySE(997, 255);
      mnu_ShowFace(SPR_HOVER, SLOT_MODES, kFaceX[b], 434, 0, 36 * b + 18, 84, 18, 10, 0xFF00);
      M.mode = M.mode == b + 1 ? MODE_ONCE : b + 1;
      mnu_ShowPlaying();
    } else {
      mnu_ShowFace(SPR_HOVER, SLOT_MODES, kFaceX[b], 434, 0, 36 * b, 84, 18, 10, 0xFF00);
    }
  } else if (hovered == AREA_BACK) {
    mnu_ShowFace(SPR_HOVER, SLOT_BACK, 516, 430, 0, 0, 100, 28, 10, -1);
  } else {
    DSP_ClearSprite(P + SPR_HOVER);
  }
  // 6. The end of a piece.
  if (M.current >= 0 && MNU_MusicPieceEnded()) mnu_PieceEnded();
  return 1;
}

// ---- the screen ----------------------------------------------------------------------------

void MNU_OpenMusicRoom(int S, int P, int unused, int group) {
  (void)unused;
  g_ExtrasBases = ExtrasBases{S, P, group};
  g_MusicRoom = MusicRoom{0, 0, 0, MODE_ONCE, -1, {}};
  DSP_CaptureScreen(S, g_WorkDepth);
  DSP_SetBmpSprite(P, S, 0, 1, -1);
  MNU_DefineMusicAreas();
  INP_SetAreaGroup(group);
}

static void mnu_MusicSetUp() {
  const int S = g_ExtrasBases.S, P = g_ExtrasBases.P, fmt = MNU_WorkFormat();
  DSP_LoadBmp(S + SLOT_BACKGROUND, fmt, MNU_MusicExtraTracks() > MNU_TRACKS ? "t3001.bmp" : "t3000.bmp", nullptr,
              256);
  static const char* const kPictures[] = {"t3100.bmp", "t3101.bmp", "t3102.bmp",
                                          "t3103.bmp", "t3104.bmp", "t3105.bmp"};
  for (int i = 0; i < 6; ++i) DSP_LoadBmp(S + SLOT_CELLS + i, fmt, kPictures[i], nullptr, 256);
  MNU_LoadWipeMask();
  DSP_SetBmpSprite(P + SPR_BACKGROUND, S + SLOT_BACKGROUND, 0, 1, -1);
  DSP_SetSpriteLayer(P, 2);
}

static int mnu_MusicRun() { return MNU_MusicRoomInput() == 0 ? MNU_FRAME_LEAVE : MNU_FRAME_RUNNING; }

// The room's music stops as it closes; the title's comes back.
static void mnu_MusicRelease() {
  AVG_StopBgm(0);
  MNU_PlayTitleMusic();
}

int MNU_MusicRoomStep() {
  static const ExtrasFrame kFrame = {mnu_MusicSetUp, MNU_WipeIn, mnu_MusicRun, mnu_MusicRelease, SLOT_BACKGROUND};
  MusicRoom& M = g_MusicRoom;
  return MNU_ExtrasFrameStep(&M.state, &M.next, &M.counter, kFrame) == 1 ? 0 : 1;
}
