// The chip characters' step: the timed move and the velocity, the sprite
// placed by the camera and toned by the colour fade, and the sounds the
// animation's events raise, panned by where the character stands.
#include <cstdint>

#include "game/adv/avg.h"
#include "game/adv/avg_chip.h"
#include "game/adv/avg_movie.h"
#include "game/adv/avg_scene_state.h"
#include "game/adv/avg_sound.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_trace.h"

// Advances each registered character by one step while chip mode is on and the scene is not
// hidden. Motion changes the stage position first, then the camera is subtracted to place the
// sprite, and the screen position in turn pans the sound of an animation event. The camera has to
// be stepped before this, as AVG_UpdateChipSteps does, or the characters would lag behind the
// chips.
int AVG_ChipCharTone(int c, int f) {
  const int64_t C = c, F = f;
  // A fade of 128 leaves the colour as it is, lower values scale it toward 0 and higher ones
  // toward 255: colour 100 gives 50 at fade 64 and 177 at fade 192.
  const int64_t v = F < 128 ? C * F / 128 : C + (255 - C) * (F - 128) / 128;
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : (int)v;
}

static void avg_StepMotion(ChipCharRecord& c) {
  if (c.motion & AVG_CHIP_MOVING) {
    const int64_t n = AVG_Frames(c.frames);
    // The counter is used before it is raised, so the first step still shows the start: from 0 to
    // 100 with n = 4 the steps give 0, 25, 50, 75, then 100.
    if (c.counter < n) {
      const double k = c.counter, rest = (double)(n - c.counter);
      c.x = (float)((k * c.targetX + rest * c.startX) / (double)n);
      c.y = (float)((k * c.targetY + rest * c.startY) / (double)n);
      c.counter += 1;
    } else {
      c.x = c.targetX;
      c.y = c.targetY;
      c.frames = 0;
      c.motion &= ~AVG_CHIP_MOVING;
    }
  }
  if (c.motion & AVG_CHIP_DRIFTING) {
    const int64_t n = AVG_Frames(c.frames);
    if (c.counter < n) {
      const double k = c.counter, rest = (double)(n - c.counter);
      c.velX = (float)((c.targetX * k + c.startX * rest) / (double)n);
      c.velY = (float)((c.targetY * k + c.startY * rest) / (double)n);
      c.counter += 1;
    } else {
      c.velX = c.targetX;
      c.velY = c.targetY;
      c.frames = 0;
      // Only a target velocity of zero ends the drift; with another one the flag stays and the
      // character keeps moving at that speed.
      if (c.targetX == 0 && c.targetY == 0) {
        c.motion &= ~AVG_CHIP_DRIFTING;
        c.counter = 0;
      }
    }
    c.x += c.velX;
    c.y += c.velY;
  }
}

// The event's next sound, played at the character's place on the screen.
static void avg_PlayEventSound(ChipCharRecord& c, int e, int screenX) {
  if (e < 0 || e >= AVG_CHIP_EVENTS) {
    DBG_Log("chip character %d: event %d outside 0..999\n", c.number, e);
    return;
  }
  // Also keeps the remainders below from dividing by zero.
  if (c.listLength <= 0) return;
  // In turn, the index moves on before use: after a list of three is set, the order is 1, 2, 0.
  const int i = c.random ? SYS_Rand() % c.listLength : (c.turn + 1) % c.listLength;
  c.turn = i;
  const int s = c.se[e][i];
  if (s == -1) return;
  // An entry of 0 means the event's own number: event 57 then plays sound 57.
  const int number = s != 0 ? s : e;
  const int volume = c.volume[e][i];
  SYS_TraceCall("AVG_PlaySEPanned(%d, 0, %d, %d)", number, volume, screenX);
  AVG_PlaySEPanned(number, 0, volume, screenX);
}

void AVG_UpdateChipChars() {
  if (!g_ChipMode || g_SceneHidden) return;
  for (int r = 0; r < AVG_CHIP_CHARS; r++) {
    ChipCharRecord& c = g_ChipChars[r];
    if (!c.used) continue;
    const int slot = AVG_CHIP_CHAR_ANI + r;
    c.aniState = DSP_GetAniStopState(slot);
    avg_StepMotion(c);
    const int x = AVG_ChipTrunc((double)c.x - g_ChipCameraX);
    const int y = AVG_ChipTrunc((double)c.y - g_ChipCameraY + (int)AVG_CHIP_TOP);
    // Used when there is no sprite. x already fits an int, so subtracting 320 can only pass the
    // lower limit.
    int soundX = (int)((int64_t)x - 320 < INT32_MIN ? INT32_MIN : (int64_t)x - 320);
    if (c.sprite != 0) {
      DSP_SetSpritePos(c.sprite, x, y);
      DSP_SetSpriteBlend(c.sprite, c.blend);
      DSP_SetSpriteColor(c.sprite, AVG_ChipCharTone(c.r, g_Scene.fadeR), AVG_ChipCharTone(c.g, g_Scene.fadeG),
                         AVG_ChipCharTone(c.b, g_Scene.fadeB));
      int w = 0, h = 0;
      DSP_GetSpriteImageSize(c.sprite, &w, &h);
      int sx = 0, sy = 0;
      DSP_GetSpritePos(c.sprite, &sx, &sy);
      // Middle of the sprite relative to the middle of the 640 pixel screen: width 80 at x 100
      // gives -180.
      const int64_t at = (int64_t)w / 2 + sx - 320;
      soundX = (int)(at < INT32_MIN ? INT32_MIN : at > INT32_MAX ? INT32_MAX : at);
    }
    const int e = DSP_TakeAniEvent(slot);
    if (e != 0) avg_PlayEventSound(c, e, soundX);
  }
}
