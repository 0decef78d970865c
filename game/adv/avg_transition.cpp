// Background transitions: 22 kinds, each an old-screen rule (capture the
// last frame into bitmap 1 or draw over it) and a per-step rule over
// sprites 1-4.
#include "game/adv/avg.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_scene_state.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"

namespace {

// The mode goes in the low 16 bits and the level in the high 16.
uint32_t Blend(int mode, int level) { return (uint32_t)mode | ((uint32_t)level << 16); }
bool LevelOn() { return g_Settings.level != 0; }
bool BgBlack() { return g_Scene.bgR == 0 && g_Scene.bgG == 0 && g_Scene.bgB == 0; }

// Says when the old screen is kept as a copy on sprite b + 1: not at all, always, only with the
// level setting on, only when the background colour is not black, or always but above the new
// picture.
enum OldScreen { kNone, kCopy, kCopyWhenLevel, kCopyWhenColoured, kCopyAbove };

struct TransitionKind {
  // d is the progress from 0 to 255. f is the squared remainder, falling from 256 towards 0, for
  // motion that starts fast and ends slowly.
  OldScreen old;
  void (*step)(int b, int d, int f);  // b: the sprite of the new picture
};

void StepFade(int b, int d, int) {
  // From black there is no old picture to dim, so the new one brightens over the whole time.
  // Otherwise the old copy dims in the first half and the new picture brightens in the second.
  if (BgBlack()) {
    DSP_SetSpriteGray(b, d / 2);
  } else if (d < 128) {
    DSP_SetSpriteGray(b + 1, 128 - d);
  } else {
    DSP_ShowSprite(b + 1, 0);
    DSP_ShowSprite(b, 1);
    DSP_SetSpriteGray(b, d - 128);
  }
}
void StepAlpha(int b, int d, int) { DSP_SetSpriteBlend(b, Blend(LevelOn() ? 10 : 12, d)); }
template <int K>
void StepWipe(int b, int d, int) {
  // K is the transition kind, so kinds 2 to 7 use the modes 23 to 28 with the level setting on and
  // 29 to 34 with it off.
  DSP_SetSpriteBlend(b, Blend((LevelOn() ? 23 : 29) + K - 2, d));
}
template <int K>
void StepMask(int b, int d, int) {
  // Kinds 8 to 10 use the modes 38 to 40 with the level setting on, else 35 to 37.
  DSP_SetSpriteBlend(b, Blend((LevelOn() ? 38 : 35) + K - 8, d));
}
void StepZoomIn(int b, int d, int) {
  DSP_SetSpriteZoom(b, 320, 240, (256 - d) * (256 - d) / 256);
  if (LevelOn() && g_WorkDepth != 16)
    DSP_SetSpriteBlend(b, Blend(10, 128 - (256 - d * d / 256) / 2));
  else
    DSP_SetSpriteBlend(b, Blend(12, d * d / 256));
}
void StepSwell(int b, int, int f) {
  DSP_SetSpriteBlend(b, Blend(LevelOn() ? 10 : 12, 256 - f));
  DSP_SetSpriteZoom(b + 1, 320, 240, 512 - 2 * f);
}
void StepShrink(int b, int, int f) {
  if (LevelOn()) DSP_SetSpriteBlend(b + 1, Blend(10, f));
  DSP_SetSpriteZoom(b + 1, 320, 240, f - 256);
}
void StepGrow(int b, int d, int f) {
  DSP_SetSpriteZoom(b, 320, 240, -f);
  if (LevelOn() && g_WorkDepth != 16) DSP_SetSpriteBlend(b, Blend(10, 128 - (256 - d) / 2));
}
// Two half-strength copies of the old screen drift apart over the new picture. The left-moving one
// is cut in two: b + 1 is its blended part, b + 3 the solid part beneath the other copy. At d =
// 64, s is 160 and both left and rest are 320; from s = 320 on the solid part is gone.
void StepSplit(int b, int d, int) {
  const int s = d * 640 / 256;
  const int left = 2 * s < 640 ? 2 * s : 640;
  const int rest = 2 * (320 - s) > 0 ? 2 * (320 - s) : 0;
  // Undoes the layer 1 that AVG_StartTransitionOn gave the new picture, since b + 3 has to lie
  // above it.
  DSP_SetSpriteLayer(b, 0);
  DSP_SetSpriteRect(b, 0, 0, 0, 0, 640, 480);
  DSP_SetBmpSprite(b + 1, 1, 2, 1, -1);
  DSP_SetBmpSprite(b + 2, 1, 2, 1, -1);
  DSP_SetBmpSprite(b + 3, 1, 1, 1, -1);
  DSP_SetSpriteRect(b + 1, -s, 0, 0, 0, left, 480);
  DSP_SetSpriteRect(b + 2, s, 0, 0, 0, 640, 480);
  DSP_SetSpriteRect(b + 3, s, 0, left, 0, rest, 480);
  const uint32_t word = Blend(LevelOn() ? 10 : 12, 128);
  DSP_SetSpriteBlend(b + 1, word);
  DSP_SetSpriteBlend(b + 2, word);
}
template <int K>
void StepSlide(int b, int d, int) {
  if (LevelOn()) {
    DSP_SetSpriteBlend(b, Blend(10, d));
    DSP_SetSpriteBlend(b + 1, Blend(10, d));
  }
  // Squared easing: d = 128 leaves a quarter of the way, m = 160 and o = 120.
  const int m = (256 - d) * (256 - d) * 640 / 65536, o = (256 - d) * (256 - d) * 480 / 65536;
  int nx = 0, ny = 0, ox = 0, oy = 0;
  switch (K) {
    case 16: ny = -o; oy = 480 - o; break;
    case 17: ny = o; oy = o - 480; break;
    // Old and new stay exactly one screen apart so that their edges meet: with m = 160 the new
    // picture is at 160 and the old one at -480.
    case 18: nx = m; ox = m - 640; break;
    default: nx = -m; ox = 640 - m; break;
  }
  DSP_SetSpritePos(b, nx, ny);
  DSP_SetSpritePos(b + 1, ox, oy);
}
void StepDissolve(int b, int d, int) { DSP_SetSpriteBlend(b, Blend(13, d)); }
void StepWave(int b, int d, int f) {
  if (!LevelOn()) {
    StepDissolve(b, d, f);
    return;
  }
  // After the shift by 16 below, only the low 7 bits of the tick count survive, so the phase
  // repeats every 128 ticks.
  const uint32_t level = (uint32_t)(d < 255 ? d : 255) | ((uint32_t)g_Tick60 << 9);
  DSP_SetSpriteBlend(b + 1, 21u | (level << 16));
  DSP_SetSpriteBlend(b, Blend(10, d));
}

// Indexed by the transition kind. The template numbers must equal the row's index, because the
// steps derive their modes and directions from them.
const TransitionKind kKinds[22] = {
    {kCopyWhenColoured, StepFade}, {kCopyWhenLevel, StepAlpha},  {kCopyWhenLevel, StepWipe<2>},
    {kCopyWhenLevel, StepWipe<3>}, {kCopyWhenLevel, StepWipe<4>}, {kCopyWhenLevel, StepWipe<5>},
    {kCopyWhenLevel, StepWipe<6>}, {kCopyWhenLevel, StepWipe<7>}, {kNone, StepMask<8>},
    {kNone, StepMask<9>},          {kNone, StepMask<10>},        {kNone, StepZoomIn},
    {kCopy, StepSwell},            {kCopyAbove, StepShrink},      {kNone, StepGrow},
    {kCopy, StepSplit},            {kCopy, StepSlide<16>},        {kCopy, StepSlide<17>},
    {kCopy, StepSlide<18>},        {kCopy, StepSlide<19>},        {kCopy, StepWave},
    {kCopy, StepDissolve},
};

bool KindKnown(int kind) { return kind >= 0 && kind < 22; }

}  // namespace

void AVG_StartTransitionOn(int b, int kind, int frames) {
  // With an unknown kind or a length of 0 nothing is copied, but the transition is still marked
  // active: a length of 0 ends at the first step, an unknown kind just lets its time pass.
  if (KindKnown(kind) && AVG_FramesScaledByWait(frames) != 0) {
    const OldScreen old = kKinds[kind].old;
    const bool copy = old == kCopy || old == kCopyAbove || (old == kCopyWhenLevel && LevelOn()) ||
                      (old == kCopyWhenColoured && !BgBlack());
    if (copy) {
      // The chip stage's old screen is in bitmap 1 already.
      if (b == 1) DSP_CaptureScreen(1, g_WorkDepth);
      DSP_SetBmpSprite(b + 1, 1, old == kCopyAbove ? 1 : 0, 1, -1);
      if (old == kCopyWhenColoured)
        DSP_ShowSprite(b, 0);
      else if (old != kCopyAbove)
        DSP_SetSpriteLayer(b, 1);
    }
  }
  g_Scene.transActive = 1;
  g_Scene.transKind = kind;
  g_Scene.transCounter = 0;
  g_Scene.transFrames = frames;
}

void AVG_StartBgTransition(int kind, int frames) { AVG_StartTransitionOn(1, kind, frames); }

int AVG_IsBgTransition() { return g_Scene.transActive; }

int AVG_StepTransitionOn(int b) {
  const int kind = g_Scene.transKind;
  int n = AVG_FramesScaledByWait(g_Scene.transFrames);
  // A fade between two pictures has two halves, so its length is doubled to give each half the
  // full time.
  if ((kind == 0 && !BgBlack()) || (kind == 20 && g_Scene.transFrames == -2 && LevelOn())) n *= 2;
  g_Scene.transCounter += 1;
  if (g_Scene.transCounter < n) {
    if (!KindKnown(kind)) return 1;
    // The counter is at least 1 and below n, so d stays under 256: n = 4 gives 64, 128, 192, and f
    // gives 144, 64, 16.
    const int d = (int)((int64_t)g_Scene.transCounter * 256 / n);
    const int f = (256 - d) * (256 - d) / 256;
    kKinds[kind].step(b, d, f);
    return 1;
  }
  g_Scene.transActive = 0;
  g_ResyncRequest = 1;
  return 0;
}

void AVG_UpdateBgTransition() {
  if (!g_Scene.transActive) return;
  const int kind = g_Scene.transKind;
  if (AVG_StepTransitionOn(1)) return;
  // The copies go before bitmap 1, which they show, is freed.
  for (int s = 2; s <= 4; s++) DSP_ClearSprite(s);
  DSP_FreeSlot(1);
  // The steps leave sprite 1 zoomed, blended, moved or raised, and a fade cut short may leave it
  // hidden, so each of these is put back.
  DSP_ShowSprite(1, 1);
  DSP_SetSpriteZoom(1, 0, 0, 0);
  DSP_SetSpriteLayer(1, 0);
  DSP_SetSpriteBlend(1, 0);
  AVG_SetBgPos(g_Scene.viewX, g_Scene.viewY);
  if (kind == 0) {
    // The new picture now stands at full brightness, so the next fade of kind 0 no longer counts
    // as coming from black.
    g_Scene.bgR = g_Scene.bgG = g_Scene.bgB = 128;
    DSP_SetSpriteGray(1, 128);
  }
}
