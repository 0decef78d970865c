// The chip theatre's characters: registration with their animation and
// sprite, looks (blend, colour, mirror), motion requests, the animation
// controls and the sound tables. The step is in avg_chip_char_step.cpp.
#include <cstdio>
#include <cstring>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/render/render.h"
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "game/shell/sys_trace.h"
#include "platform/plt_text.h"

// Keeps up to eight characters in a fixed array, found by character number through
// g_ChipCharLookup. A record's index fixes its animation slot, while its sprite is claimed from
// the last eight entries of g_ChipWork. Adding a character loads its animation before taking a
// record, and removing it gives sprite, slot and lookup entry back. Motion, blend and colour
// requests only store values here; AVG_UpdateChipChars applies them in its next step.
ChipCharRecord g_ChipChars[AVG_CHIP_CHARS];

ChipCharRecord* AVG_ChipChar(int n) {
  if (n < 0 || n >= AVG_CHIP_CHAR_IDS) {
    DBG_Log("chip character %d: not a character number (0..99)\n", n);
    return nullptr;
  }
  const int r = g_ChipCharLookup[n];
  // The empty mark 255 fails the range test first, so g_ChipChars is not read beyond its eight
  // records.
  if (r >= AVG_CHIP_CHARS || !g_ChipChars[r].used) return nullptr;
  return &g_ChipChars[r];
}

// Valid only for a pointer into g_ChipChars; record 3 gives animation slot 53.
static int avg_Index(const ChipCharRecord* c) { return (int)(c - g_ChipChars); }
static int avg_Slot(const ChipCharRecord* c) { return AVG_CHIP_CHAR_ANI + avg_Index(c); }

const char* AVG_ChipCharCurve(int* intensity) {
  const int dim = g_TimeOfDay == 4 ? 0 : 256;
  if (g_CharToneOverride != -1) {
    *intensity = dim;
    return AVG_ChipCurveOf(g_CharToneOverride);
  }
  // AVG_StartChipStage writes this name without looking for the file, so its existence is tested
  // here before it is used.
  if (g_Scene.bgCurve[0] && FIL_ResourceExists(g_ImageDir, g_Scene.bgCurve)) {
    *intensity = 256;
    return g_Scene.bgCurve;
  }
  *intensity = dim;
  return AVG_ChipCurveOf(g_TimeOfDay);
}

static void avg_CharFile(char (&file)[64], int n, int animation) {
  // Character 7 with animation 12 gives "tc0700012.ani".
  snprintf(file, sizeof file, "tc%02d0%04d.ani", n, animation);
}

static int avg_LoadCharAnime(int slot, int n, int animation) {
  char file[64];
  avg_CharFile(file, n, animation);
  int intensity = 0;
  const char* curve = AVG_ChipCharCurve(&intensity);
  SYS_TraceCall("DSP_LoadAni(%d, %s, %s, %d, -2)", slot, file, curve ? curve : "-", intensity);
  return DSP_LoadAni(slot, file, curve, intensity, -2);
}

// Name, curve and intensity are worked out as in avg_LoadCharAnime, so a later load under the same
// tone settings asks for the same data.
void AVG_PreloadChipCharAnime(int n, int animation) {
  if (!AVG_ChipChar(n)) return;
  char file[64];
  avg_CharFile(file, n, animation);
  int intensity = 0;
  const char* curve = AVG_ChipCharCurve(&intensity);
  DSP_PreloadAni(file, curve, intensity);
}

void AVG_ReleaseAnimeCache() { DSP_FreeAniCache(); }

void AVG_RemoveChipChar(int n) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c) return;
  if (c->sprite != 0) {
    // The work table is indexed by sprite number minus 1. The sprite must be released before the
    // record is zeroed, since the number is kept only there.
    g_ChipWork[c->sprite - 1] = 0;
    DSP_ClearSprite(c->sprite);
  }
  DSP_FreeAni(avg_Slot(c));
  g_ChipCharLookup[n] = AVG_CHIP_NO_CHAR;
  memset(c, 0, sizeof *c);
}

int AVG_AddChipChar(int n, int animation, int x, int y, int hold, int repeat, int layer) {
  if (n < 0 || n >= AVG_CHIP_CHAR_IDS) {
    AVG_ChipChar(n);  // the log line
    return 0;
  }
  // Adding a registered number again replaces it; without this the old record would stay used with
  // no lookup entry leading to it. The old character is gone even when the load below fails.
  AVG_RemoveChipChar(n);
  int r = -1;
  for (int i = 0; i < AVG_CHIP_CHARS && r < 0; i++)
    if (!g_ChipChars[i].used) r = i;
  if (r < 0) {
    DBG_ErrorBox(nullptr, SJ("チップキャラクターの登録数が多過ぎます。[最大%d]"), (int)AVG_CHIP_CHARS);
    return 0;
  }
  // The record is still unmarked here, so a failed load leaves it free for the next character.
  if (!avg_LoadCharAnime(AVG_CHIP_CHAR_ANI + r, n, animation)) return 0;
  g_ChipCharLookup[n] = (uint8_t)r;
  ChipCharRecord& c = g_ChipChars[r];
  memset(&c, 0, sizeof c);
  c.used = 1;
  c.x = c.targetX = (float)x;
  c.y = c.targetY = (float)y;
  c.aniState = 1;
  c.number = n;
  c.hold = hold;
  c.repeat = repeat;
  // With the sound table zeroed, a list of one entry makes each event play its own number until
  // sounds are set.
  c.listLength = 1;
  c.r = c.g = c.b = 128;
  memset(c.volume, 255, sizeof c.volume);
  // Entries 50 to 57 stand for sprites 51 to 58. If none is free, sprite stays 0 and the character
  // is still registered, which is why the other functions test for 0.
  for (int i = AVG_CHIPS; i < AVG_CHIP_WORK; i++) {
    if (g_ChipWork[i]) continue;
    g_ChipWork[i] = 1;
    c.sprite = i + 1;
    DSP_SetAniSprite(c.sprite, AVG_CHIP_CHAR_ANI + r, layer + 6, 1, hold, repeat, 0);
    DSP_SetSpriteClip(c.sprite, 0, AVG_CHIP_TOP, 640, AVG_CHIP_H);
    DSP_SetSpritePos(c.sprite, x, AVG_ChipTrunc((double)y + (int)AVG_CHIP_TOP));
    break;
  }
  return 1;
}

int AVG_SetChipCharAnime(int n, int animation, int hold, int repeat) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c) return 0;
  // The new animation goes into the same slot, so sprite, position and motion carry on. After a
  // failed load, hold and repeat keep their old values.
  if (!avg_LoadCharAnime(avg_Slot(c), n, animation)) return 0;
  DSP_PlayAni(avg_Slot(c), hold, repeat, 0);
  c->hold = hold;
  c->repeat = repeat;
  return 1;
}

void AVG_SetChipCharBlend(int n, uint32_t blend) {
  if (ChipCharRecord* c = AVG_ChipChar(n)) c->blend = blend;
}

void AVG_SetChipCharColor(int n, int r, int g, int b) {
  if (ChipCharRecord* c = AVG_ChipChar(n)) {
    c->r = r;
    c->g = g;
    c->b = b;
  }
}

void AVG_SetChipCharMirror(int n, int on) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c) return;
  c->mirror = on;
  // Set at once, because the step refreshes position, blend and colour but not the flags.
  if (c->sprite != 0) DSP_SetSpriteFlags(c->sprite, on ? 16 : 0);
}

void AVG_ShowChipCharSprites(int visible) {
  for (const ChipCharRecord& c : g_ChipChars)
    if (c.used && c.sprite != 0) DSP_ShowSprite(c.sprite, visible);
}

// ---- motion requests ---------------------------------------------------------------

static void avg_MoveTo(ChipCharRecord* c, double x, double y, int frames) {
  // Start, target, counter and frames serve both a timed move and a velocity change, so a new
  // request overwrites the values of the last one.
  if (frames != 0) {
    c->startX = c->x;
    c->startY = c->y;
    c->targetX = (float)x;
    c->targetY = (float)y;
    c->counter = 0;
    c->frames = frames;
    c->motion |= AVG_CHIP_MOVING;
  } else {
    c->x = c->targetX = (float)x;
    c->y = c->targetY = (float)y;
    c->counter = c->frames = 0;
    // velX and velY keep their values, but the step adds them only while the drifting flag is set.
    c->motion &= ~(AVG_CHIP_MOVING | AVG_CHIP_DRIFTING);
  }
}

void AVG_SetChipCharPos(int n, int x, int y, int frames) {
  if (ChipCharRecord* c = AVG_ChipChar(n)) avg_MoveTo(c, x, y, frames);
}

void AVG_MoveChipCharBy(int n, int dx, int dy, int frames) {
  // The offset counts from where the character is now, not from a pending target: at 150 on the
  // way to 200, a dx of 10 leads to 160.
  if (ChipCharRecord* c = AVG_ChipChar(n)) avg_MoveTo(c, (double)c->x + dx, (double)c->y + dy, frames);
}

void AVG_SetChipCharVelocity(int n, int vx, int vy, int frames) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c) return;
  // A request of 150 becomes 1.5 pixels per step.
  const float tx = (float)(vx * 0.01), ty = (float)(vy * 0.01);
  if (frames != 0) {
    // The change starts from the present velocity, so a drifting character speeds up or slows down
    // without a jump.
    c->startX = c->velX;
    c->startY = c->velY;
    c->targetX = tx;
    c->targetY = ty;
    c->counter = 0;
    c->frames = frames;
    c->motion |= AVG_CHIP_DRIFTING;
  } else {
    c->velX = c->targetX = tx;
    c->velY = c->targetY = ty;
    c->counter = c->frames = 0;
    // Zero velocity without a duration stops a timed move as well as a drift.
    if (vx != 0 || vy != 0)
      c->motion |= AVG_CHIP_DRIFTING;
    else
      c->motion &= ~(AVG_CHIP_MOVING | AVG_CHIP_DRIFTING);
  }
}

void AVG_GetChipCharPos(int n, int* x, int* y) {
  const ChipCharRecord* c = AVG_ChipChar(n);
  *x = c ? AVG_ChipTrunc(c->x) : 0;
  *y = c ? AVG_ChipTrunc(c->y) : 0;
}

void AVG_GetChipCharVelocity(int n, int* vx, int* vy) {
  // The result is in whole pixels per step, cut toward zero, not in the hundredths the setter
  // takes: 150 set reads back as 1.
  const ChipCharRecord* c = AVG_ChipChar(n);
  *vx = c ? AVG_ChipTrunc(c->velX) : 0;
  *vy = c ? AVG_ChipTrunc(c->velY) : 0;
}

void AVG_CopyChipCharPos(int n, int from) {
  ChipCharRecord* c = AVG_ChipChar(n);
  const ChipCharRecord* o = AVG_ChipChar(from);
  if (!c || !o) return;
  c->x = c->targetX = o->x;
  c->y = c->targetY = o->y;
  c->counter = c->frames = 0;
}

int AVG_IsChipCharMoving(int n) {
  const ChipCharRecord* c = AVG_ChipChar(n);
  // Returns the flags themselves: 1 for a move, 4 for a drift, 5 for both.
  return c ? c->motion : 0;
}

// ---- the animation ---------------------------------------------------------------------

void AVG_RestartChipCharAnime(int n) {
  if (ChipCharRecord* c = AVG_ChipChar(n)) DSP_BreakAniLoop(avg_Slot(c));
}

void AVG_LoopChipCharAnime(int n) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c) return;
  c->hold = c->repeat = 1;
  DSP_SetAniRepeat(avg_Slot(c), 1, 1);
}

void AVG_StopChipCharAnime(int n) {
  if (ChipCharRecord* c = AVG_ChipChar(n)) DSP_RequestAniStop(avg_Slot(c));
}

int AVG_IsChipCharAnimePlaying(int n) {
  const ChipCharRecord* c = AVG_ChipChar(n);
  return c && DSP_GetAniStopState(avg_Slot(c)) != 2 ? 1 : 0;
}

int AVG_PollChipCharAnime(int n) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c) return 0;
  // Polling is not a plain query: it changes the repeat setting, in the record and in the slot,
  // before it reads the stop state.
  c->repeat = 1;
  DSP_SetAniRepeat(avg_Slot(c), c->hold, 1);
  return DSP_GetAniStopState(avg_Slot(c));
}

// ---- sounds -------------------------------------------------------------------------------

static bool avg_EventOk(int event) {
  if (event >= 0 && event < AVG_CHIP_EVENTS) return true;
  DBG_Log("chip character sounds: event %d outside 0..999\n", event);
  return false;
}

void AVG_SetChipCharSE(int n, int event, int s0, int s1, int s2, int s3, int random) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c || !avg_EventOk(event)) return;
  const int s[AVG_CHIP_SE_LIST] = {s0, s1, s2, s3};
  // Counts the entries before the first -1: 12, 0, -1, 5 gives a length of 2, and the 5 is stored
  // but not picked.
  int length = 0;
  while (length < AVG_CHIP_SE_LIST && s[length] != -1) length++;
  for (int i = 0; i < AVG_CHIP_SE_LIST; i++) c->se[event][i] = (int16_t)s[i];
  // These three belong to the character, not to the event, so the latest call sets them for all
  // its events.
  c->random = random;
  c->turn = 0;
  c->listLength = length;
}

void AVG_SetChipCharSEVolume(int n, int event, int index, int volume) {
  ChipCharRecord* c = AVG_ChipChar(n);
  if (!c || !avg_EventOk(event)) return;
  if (index < -1 || index >= AVG_CHIP_SE_LIST) {
    DBG_Log("chip character sounds: entry %d outside -1..3\n", index);
    return;
  }
  // Index -1 sets all four entries of the event.
  for (int i = 0; i < AVG_CHIP_SE_LIST; i++)
    if (index == -1 || index == i) c->volume[event][i] = (uint8_t)volume;
}
