// The burst: small additive animations scattered at random over a black
// screen for a number of steps, the scene hidden meanwhile. Its command
// calls it once per step until it reports the end.
#include <cstdio>
#include "game/adv/avg.h"
#include "game/adv/avg_effect.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_rand.h"
#include "game/shell/sys_trace.h"

BurstState g_Burst;

static void avg_BurstSpawn(int kind) {
  int64_t kinds = 3 * (int64_t)kind + 3;
  if (kinds < 1) kinds = 1;  // a negative kind shows the first animation
  int64_t a = SYS_Rand() % kinds;
  int r1 = SYS_Rand();
  int r2 = SYS_Rand();
  char name[48];
  snprintf(name, sizeof name, "e10%lld%lld.ani", (long long)(a / 3), (long long)(a % 3));
  int slot = g_Burst.slot;
  int s = AVG_SPR_FX_FIRST + slot;
  DSP_LoadAni(slot, name, nullptr, 0, 0);
  DSP_SetAniSprite(s, slot, 1, 1, 0, 0, 0);
  DSP_SetSpritePos(s, r2 % 640, r1 % 480);
  DSP_SetSpriteBlend(s, 1);
  if (g_ChipMode) DSP_SetSpriteClip(s, 0, 32, 640, 352);
  else DSP_SetSpriteClip(s, 0, 0, 640, 480);
  g_Burst.slot = (slot + 1) % AVG_BURST_SLOTS;
}

int AVG_BurstEffect(int kind, int rate, int steps) {
  switch (g_Burst.state) {
    case 0: {
      SYS_TRACED(AVG_HideScene());
      for (int i = 0; i < 9; ++i) {
        char name[16];
        snprintf(name, sizeof name, "e10%d%d.ani", i / 3, i % 3);
        DSP_PreloadAni(name, nullptr, 0);
      }
      int s = AVG_SPR_FX_FIRST;
      DSP_SetPrimSprite(s, DSP_SHADE_FLAT, DSP_SHAPE_RECT, 0, 1);
      DSP_SetSpritePosSize(s, 0, 0, 640, 480);
      DSP_SetSpriteColor(s, 0, 0, 0);
      if (g_ChipMode) DSP_SetSpriteClip(s, 0, 32, 640, 352);
      g_Burst.slot = 0;
      g_Burst.count = 0;
      g_ResyncRequest = 1;
      g_Burst.state = 1;
      return 0;
    }
    case 1:
      DSP_ClearSprite(AVG_SPR_FX_FIRST);  // the black frame stays in the back buffer
      g_Burst.state = 2;
      [[fallthrough]];
    case 2: {
      int64_t chance = (int64_t)rate + 2;
      if (chance < 1) chance = 1;
      if (SYS_Rand() % chance == 0) avg_BurstSpawn(kind);
      g_Burst.count += 1;
      if ((int64_t)g_Burst.count >= (int64_t)steps - 1) g_Burst.state = 3;
      return 0;
    }
    default:
      for (int i = 0; i < AVG_BURST_SLOTS; ++i) DSP_FreeAni(i);
      for (int s = AVG_SPR_FX_FIRST; s < AVG_SPR_FX_FIRST + AVG_BURST_SLOTS; ++s) DSP_ClearSprite(s);
      DSP_FreeAniCache();
      SYS_TRACED(AVG_ShowScene());
      g_Burst = BurstState{};
      return 1;
  }
}
