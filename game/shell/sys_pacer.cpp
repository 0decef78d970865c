// The frame pacer: wall-clock time in slots of 1000 / rate milliseconds,
// one logic step per slot (up to ten in the chip theatre while skipping),
// presents dropped while behind, resynchronisation after long operations.
// Clock readings are compared by signed difference, so the 32-bit wrap of
// the clock never stalls it. When no slot is due the call waits for the
// next slot, a timer or a message instead of spinning.
#include "bgmlink/bgm_time.h"
#include "game/adv/avg.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_pacer.h"
#include "platform/plt_clock.h"
#include "platform/plt_window.h"

int32_t g_MainState;
int32_t g_NextMainState;
int32_t g_MainMode;
int32_t g_QuitRequested;
int16_t g_ResyncRequest;
uint32_t g_NextTick;
uint32_t g_PacerNow;
uint32_t g_SecondStart;
int32_t g_StepsThisSecond, g_RendersThisSecond;
int32_t g_StepsPerSecond, g_RendersPerSecond;
int32_t g_FrameCount;
int32_t g_Tick60;
int32_t g_SkipFrames;
int32_t g_SystemScriptOn = 1;
int32_t g_PacerWaits = 1;

// The slot clock is seeded by the first call; after that a slot that lands
// exactly on 0 (at the clock's wrap) is a slot like any other.
static bool s_TickSeeded;

static void sys_RunStep(int rate) {
  SYS_MainStep();
  g_StepsThisSecond += 1;
  g_FrameCount += 1;
  g_Tick60 = (int32_t)((int64_t)g_FrameCount * 60 / rate);
}

static void sys_Resynchronise(uint32_t slot, uint32_t* late) {
  g_ResyncRequest = 2;
  g_SkipFrames = 0;
  *late = 0;
  g_NextTick = timeGetTime() + slot;
}

void SYS_IdleFrame() {
  uint32_t now = timeGetTime();
  g_PacerNow = now;
  if (g_SecondStart == 0) g_SecondStart = now;
  if (!s_TickSeeded) {
    g_NextTick = now;
    s_TickSeeded = true;
  }
  if (PLT_TickDiff(g_NextTick, now) >= 0) {
    // Nothing due: wait until the slot start is strictly past.
    if (g_PacerWaits) PLT_WaitMessage((uint32_t)PLT_TickDiff(g_NextTick, now) + 1);
    return;
  }
  uint32_t late = now - g_NextTick;
  int rate = g_FrameRate;
  if (g_ChipMode != 0 && g_ChipRateMode == 1) rate /= 4;
  if (rate < 1) rate = 1;
  if (g_ResyncRequest == 2) g_ResyncRequest = 0;
  uint32_t slot = (uint32_t)(1000 / rate);
  g_NextTick += slot;
  if (now - g_SecondStart >= 1000) {
    g_RendersPerSecond = g_RendersThisSecond;
    g_StepsPerSecond = g_StepsThisSecond;
    g_SecondStart = now;
    g_RendersThisSecond = 0;
    g_StepsThisSecond = 0;
  }
  bool fastForward = g_ChipMode != 0 && (g_SkipKeyHeld != 0 || (g_SkipRead != 0 && SAV_IsTextRead() != 0));
  if (fastForward) {
    for (int i = 0; i < 10; ++i) {
      sys_RunStep(rate);
      if (g_ResyncRequest != 0) {
        sys_Resynchronise(slot, &late);
        break;
      }
      if (g_QuitRequested) break;
      if (g_NextMainState == 2) {
        DBG_Log("NextMainStep\n");
        break;
      }
    }
  } else {
    sys_RunStep(rate);
    if (g_ResyncRequest != 0) sys_Resynchronise(slot, &late);
  }
  if (g_SkipFrames > 0) {
    g_SkipFrames -= 1;
  } else {
    int64_t skip = (int64_t)rate * late / 1000;
    g_SkipFrames = (int32_t)(skip > 10 ? 10 : skip);
    // More than half a second behind: the backlog of slots is dropped.
    if (PLT_TickDiff(g_PacerNow, g_NextTick + 500) > 0) g_NextTick = g_PacerNow + slot;
    g_RendersThisSecond += 1;
    SYS_PresentFrame();
  }
  g_MainState = g_NextMainState;
}
