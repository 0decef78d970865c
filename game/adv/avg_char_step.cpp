// The characters' step: idle characters drawn into the background and
// their sprites hidden, animating ones live; then each slot's animation
// (fade or slide in and out, pose cross-fade, move, brightness,
// translucency) one step on.
#include "game/adv/avg.h"
#include "game/adv/avg_char.h"
#include "game/adv/avg_char_state.h"
#include "game/adv/avg_effect.h"
#include "game/adv/avg_msg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_trace.h"

namespace {

uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }

int Sprite(int s) { return AVG_CHAR_SPRITE + s; }

bool Animating(const CharSlot& c) { return c.state >= AVG_CHAR_APPEARING && c.state <= AVG_CHAR_TRANSLUCENT; }

// The mode of a full-alpha fade: alpha, else dither or blinds.
int FadeMode() {
  if (g_Settings.level) return 10;
  return g_Settings.ami ? 12 : 29;
}

// The start x of a slide kind.
int SlideStart(int kind) { return kind == 1 ? -160 : 800; }

// c over n with n kept small enough for cubes in 64 bits; a duration of
// 0 or less (a negative script duration) is over.
void Scale(int64_t& c, int64_t& n) {
  if (n <= 0) {
    c = n = 1;
    return;
  }
  if (c < 0) c = 0;
  if (c > n) c = n;
  if (n > 65536) {
    c = c * 65536 / n;
    n = 65536;
  }
}

// from + (to - from) * (1 - (1 - c/n)^3): the cubic ease-out.
int EaseOut(int from, int to, int64_t c, int64_t n) {
  Scale(c, n);
  const int64_t n3 = n * n * n, r = n - c;
  return from + (int)((int64_t)(to - from) * (n3 - r * r * r) / n3);
}

// from + (to - from) * (1 - c/n)^3: the way back of a slide.
int EaseBack(int from, int to, int64_t c, int64_t n) {
  Scale(c, n);
  const int64_t n3 = n * n * n, r = n - c;
  return from + (int)((int64_t)(to - from) * (r * r * r) / n3);
}

int Ratio(int64_t c, int64_t n, int64_t v) {
  Scale(c, n);
  return (int)(c * v / n);
}

// (c * to + (n - c) * from) / n.
int Mix(int from, int to, int64_t c, int64_t n) {
  Scale(c, n);
  return (int)((c * to + (n - c) * from) / n);
}

// The converted duration of a slot's animation; leaving at once takes none.
int Duration(const CharSlot& c) {
  if (c.state == AVG_CHAR_LEAVING && c.kind == -1) return 0;
  return AVG_FramesScaledByWait(c.frames);
}

// Step 1: rebuild bitmap 0 when an animation needs it, then draw the idle
// characters into it and show the animating ones live.
void BakeIdle() {
  bool rebuild = false;
  if (!g_Scene.moveActive && !g_Scene.viewScaled)
    for (const CharSlot& c : g_CharSlots)
      if (c.used && c.state != AVG_CHAR_IDLE && c.baked) rebuild = true;
  if (g_Scene.forceRebake) {
    g_Scene.forceRebake = 0;
    rebuild = true;
  }
  if (rebuild) {
    AVG_BakeBgView(0);
    AVG_BakeLetterbox();
    for (CharSlot& c : g_CharSlots) c.baked = 0;
  }
  // An idle character drawn after an animating one stays live.
  for (int a = 0; a < AVG_CHAR_SLOTS; a++) {
    const CharSlot& ca = g_CharSlots[a];
    if (!ca.used || !Animating(ca)) continue;
    for (int s = 0; s < AVG_CHAR_SLOTS; s++) {
      CharSlot& c = g_CharSlots[s];
      if (c.used && c.state == AVG_CHAR_IDLE && c.layer * 4 + s > ca.layer * 4 + a) c.forcedLive = 1;
    }
  }
  // Where sprite 1 shows bitmap 0 from: a character goes in at that place.
  const int dx = g_Sprites[1].src[0].x, dy = g_Sprites[1].src[0].y;
  for (int layer = -2; layer <= 2; layer++) {
    for (int s = 0; s < AVG_CHAR_SLOTS; s++) {
      CharSlot& c = g_CharSlots[s];
      if (!c.used || c.layer != layer) continue;
      if (c.state != AVG_CHAR_IDLE || c.forcedLive) {
        if (c.state == AVG_CHAR_WAITING_BG) continue;
        c.forcedLive = 0;
        c.baked = 0;
        DSP_ShowSprite(Sprite(s), 1);
      } else if (!c.baked) {
        DSP_ShowSprite(Sprite(s), 1);
        AVG_DrawCharIntoBg(s, dx, dy);
        c.baked = 1;
      } else {
        DSP_ShowSprite(Sprite(s), 0);
      }
    }
  }
}

// Ends the animation of slot s; false when the slot is gone.
bool Finish(int s) {
  CharSlot& c = g_CharSlots[s];
  if (g_CharHidMsgWindow) {
    AVG_ShowMsgWindow(0, 0);
    g_CharHidMsgWindow = 0;
  }
  if (c.state == AVG_CHAR_LEAVING) {
    AVG_FreeCharSlot(s);
    if (g_ChipMode) {
      SYS_TRACED(AVG_ShowScene());
      DSP_ClearSprite(0);
      DSP_FreeSlot(8);
    }
    return false;
  }
  if (c.state == AVG_CHAR_POSING) {
    DSP_ClearSpriteSecondImage(Sprite(s));
    DSP_FreeSlot(AVG_CHAR_BITMAP + 2 * s + (c.toggle ^ 1));
  }
  c.state = AVG_CHAR_IDLE;
  return true;
}

}  // namespace

void AVG_ApplyCharLook(int s) {
  const CharSlot& c = g_CharSlots[s];
  const int sp = Sprite(s);
  const int64_t n = Duration(c), k = c.counter;
  uint32_t blend = Blend(10, c.alpha);
  int grey = c.brightness;
  const int x = AVG_CharPosX(c.position);
  switch (c.state) {
    case AVG_CHAR_APPEARING:
    case AVG_CHAR_LEAVING: {
      if (n == 0) break;
      const bool in = c.state == AVG_CHAR_APPEARING;
      if (c.kind != 0) {
        const int start = SlideStart(c.kind);
        DSP_SetSpritePos(sp, in ? EaseOut(start, x, k, n) : EaseBack(start, x, k, n), 0);
      } else if (c.alpha == 256) {
        const int up = Ratio(k, n, 256);
        blend = Blend(FadeMode(), in ? up : 256 - up);
      } else {
        const int up = Ratio(k, n, c.alpha);
        blend = Blend(10, in ? up : c.alpha - up);
      }
      break;
    }
    case AVG_CHAR_POSING:
      if (n != 0) DSP_SetSpriteBlend2(sp, Blend(c.alpha == 256 ? FadeMode() : 10, Ratio(k, n, 256)));
      break;
    case AVG_CHAR_MOVING:
      DSP_SetSpritePos(sp, n == 0 ? x : EaseOut(AVG_CharPosX(c.prevPosition), x, k, n), 0);
      break;
    case AVG_CHAR_BRIGHTENING:
      if (n != 0) grey = Mix(c.prevBrightness, c.brightness, k, n);
      break;
    case AVG_CHAR_TRANSLUCENT:
      if (n != 0) blend = Blend(10, Mix(c.prevAlpha, c.alpha, k, n));
      break;
    case AVG_CHAR_WAITING_BG:
      DSP_ShowSprite(sp, 0);
      break;
    default:
      break;
  }
  DSP_SetSpriteBlend(sp, blend);
  DSP_SetSpriteGray(sp, grey);
}

void AVG_UpdateChars() {
  if (g_Scene.bgPresent) BakeIdle();
  bool anyAnimating = false;
  for (int s = 0; s < AVG_CHAR_SLOTS; s++) {
    CharSlot& c = g_CharSlots[s];
    if (!c.used) continue;
    AVG_ApplyCharLook(s);
    if (Animating(c)) {
      if (AVG_GetMsgWindowOpenState() == 1) {
        AVG_HideMsgWindow(0);
        g_CharHidMsgWindow = 1;
      }
      if (c.counter >= Duration(c)) {
        if (!Finish(s)) return;
      } else {
        anyAnimating = true;
      }
    }
    c.counter += 1;
  }
  // A window hidden by an animation whose slot went another way comes back.
  if (g_CharHidMsgWindow && !anyAnimating) {
    AVG_ShowMsgWindow(0, 0);
    g_CharHidMsgWindow = 0;
  }
}
