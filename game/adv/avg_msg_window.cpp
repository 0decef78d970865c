// The message window: its frame and five buttons on bitmap 109, opened and
// closed at once or by a fade and zoom over the wait-scaled duration.
#include "game/adv/avg.h"
#include "game/adv/avg_msg_data.h"
#include "game/display/dsp.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"

// A small state machine on g_Msg: opening and closing set windowState, and AVG_UpdateMsgWindow
// counts windowCounter up with each call and passes a strength to the fade until the window is
// open or closed. The instant forms go straight to the end state. The click areas of group 0 are
// defined when the open state is reached and disabled as soon as closing or hiding begins. Hiding
// keeps windowShown and the sprites, so the window can be shown again without being rebuilt.
struct WinRect {
  // x and y are the place on the screen, sx and sy the corner in the bitmap, w and h the size.
  int x, y, sx, sy, w, h;
};
// Sprites 63 to 70: body, left and right parts, the five buttons.
static const WinRect kWinRects[8] = {
    {50, 360, 50, 0, 540, 120},  {5, 360, 5, 0, 45, 120},    {588, 360, 588, 0, 48, 120},
    {14, 370, 1, 122, 31, 76},   {14, 446, 1, 198, 31, 24},  {604, 370, 33, 122, 22, 50},
    {604, 420, 33, 172, 22, 50}, {592, 451, 192, 120, 10, 20},
};

static int avg_WindowSteps() { return AVG_FramesScaledByWait(10 * g_Settings.wait); }

// The word for win_bld 1 is 192 in the upper half and 10 in the lower, which is what
// AVG_SetMsgWindowFade(256) gives when level is not 0, so the look does not jump when the fade
// ends.
static uint32_t avg_BodyBlend() {
  switch (g_Settings.win_bld) {
    case 0: return 0;
    case 1: return 0xC0000A;
    default: return 0x80000C;
  }
}

static int avg_SteadyFrameKey() { return (g_Settings.level != 0 && g_Settings.win_bld == 1) ? -2 : 0; }

static void avg_DefineButtons() {
  for (int i = 0; i < 4; ++i) {
    const WinRect& r = kWinRects[3 + i];
    INP_DefineArea(0, i, r.x, r.y, r.w, r.h, 1);
  }
  // The knob's place comes from g_Backlog.knobY and not from the table, so this area holds the
  // value of the moment it was defined.
  INP_DefineArea(0, 4, 592, g_Backlog.knobY, 10, 20, 1);
  // The column behind the knob: it ends at 369 + 102 = 471, the lower edge of the knob at its
  // table place, 451 + 20.
  INP_DefineArea(0, 5, 592, 369, 10, 102, 1);
}

static void avg_DisableButtons() {
  for (int i = 0; i < 6; ++i) INP_DisableArea(0, i);
}

static void avg_ClearWindowSprites() {
  for (int s = 63; s <= 71; ++s) DSP_ClearSprite(s);
}

// Runs on each update in the open state, so a change of win_bld or level shows at the next one.
static void avg_SetSteadyLook() {
  DSP_SetSpriteBlend(AVG_SPR_WIN_BODY, avg_BodyBlend());
  for (int s = 64; s <= 70; ++s) DSP_SetSpriteBlend(s, 0);
  for (int s = 63; s <= 65; ++s) DSP_SetSpriteColorKey(s, avg_SteadyFrameKey());
  const WinRect& b = kWinRects[0];
  DSP_SetSpriteRect(AVG_SPR_WIN_BODY, b.x, b.y, b.sx, b.sy, b.w, b.h);
}

// f is the strength from 0 to 256. With win_bld set the body stops at three quarters of it: f 128
// gives 96, f 256 gives 192.
void AVG_SetMsgWindowFade(int f) {
  int m = g_Settings.level != 0 ? 10 : 12;
  for (int s = 63; s <= 65; ++s) DSP_SetSpriteColorKey(s, 0);
  uint32_t body = g_Settings.win_bld != 0 ? (uint32_t)(f * 192 / 256) << 16 | (uint32_t)m : (uint32_t)f << 16 | (uint32_t)m;
  DSP_SetSpriteBlend(AVG_SPR_WIN_BODY, body);
  for (int s = 64; s <= 70; ++s) DSP_SetSpriteBlend(s, (uint32_t)f << 16 | (uint32_t)m);
  // f enters squared, so the zoom changes slowly at first and faster toward 256: f 128 gives 256 -
  // 64 = 192, f 256 gives 0.
  if (g_Settings.level != 0)
    for (int s = 63; s <= 70; ++s) DSP_SetSpriteZoom(s, 320, 420, 256 - f * f / 256);
}

void AVG_OpenMsgWindow(int instant) {
  g_Msg.windowShown = 1;
  g_Msg.windowCounter = 0;
  for (int i = 0; i < 8; ++i) {
    const WinRect& r = kWinRects[i];
    int s = 63 + i;
    DSP_SetBmpSprite(s, AVG_SLOT_WINDOW, i < 3 ? 21 : 22, 1, 0);
    DSP_SetSpriteRect(s, r.x, r.y, r.sx, r.sy, r.w, r.h);
  }
  DSP_SetSpritePos(AVG_SPR_KNOB, 592, g_Backlog.knobY);
  DSP_SetSpriteBlend(AVG_SPR_WIN_BODY, avg_BodyBlend());
  if (instant) {
    g_Msg.windowState = AVG_WIN_OPEN;
    for (int s = 63; s <= 65; ++s) DSP_SetSpriteColorKey(s, avg_SteadyFrameKey());
    for (int s = 66; s <= 70; ++s) DSP_SetSpriteColorKey(s, -1);
    avg_DefineButtons();
    g_ResyncRequest = 1;
  } else {
    // No click areas yet: AVG_UpdateMsgWindow defines them when the opening ends.
    g_Msg.windowState = AVG_WIN_OPENING;
    for (int s = 63; s <= 70; ++s) DSP_SetSpriteColorKey(s, 0);
  }
}

void AVG_CloseMsgWindow(int instant) {
  AVG_HideMessage();
  avg_DisableButtons();
  if (instant) {
    g_Msg.windowShown = 0;
    g_Msg.windowState = AVG_WIN_CLOSED;
    avg_ClearWindowSprites();
    g_ResyncRequest = 1;
  } else {
    // windowShown stays 1 here, as AVG_UpdateMsgWindow returns at once without it and the closing
    // would not run.
    g_Msg.windowState = AVG_WIN_CLOSING;
    g_Msg.windowCounter = 0;
  }
}

void AVG_UpdateMsgWindow() {
  if (!g_Msg.windowShown) return;
  int n = avg_WindowSteps();
  switch (g_Msg.windowState) {
    case AVG_WIN_OPENING:
      ++g_Msg.windowCounter;
      // With n 10 the fifth update fades at 5 * 256 / 10 = 128. A click outside the areas, or
      // win_eff off, ends the opening in this same call.
      if (g_Msg.windowCounter < n) {
        g_Msg.complete = AVG_IsClickOutsideAreas();
        if (!g_Msg.complete && g_Settings.win_eff) {
          AVG_SetMsgWindowFade(g_Msg.windowCounter * 256 / n);
          return;
        }
      }
      avg_DefineButtons();
      g_Msg.windowState = AVG_WIN_OPEN;
      AVG_SetMsgWindowFade(256);
      break;
    case AVG_WIN_OPEN:
      avg_SetSteadyLook();
      break;
    case AVG_WIN_CLOSING:
      ++g_Msg.windowCounter;
      // The opening in reverse: with n 10 the third update gives 256 - 76 = 180.
      if (g_Msg.windowCounter < n && !AVG_IsClickOutsideAreas() && g_Settings.win_eff) {
        AVG_SetMsgWindowFade(256 - g_Msg.windowCounter * 256 / n);
        return;
      }
      g_Msg.windowShown = 0;
      g_Msg.windowState = AVG_WIN_CLOSED;
      avg_ClearWindowSprites();
      break;
    default: break;
  }
}

int AVG_IsMsgWindowSettled() {
  return (g_Msg.windowState == AVG_WIN_CLOSED || g_Msg.windowState == AVG_WIN_OPEN) ? 1 : 0;
}

int AVG_GetMsgWindowOpenState() {
  if (g_Msg.windowState == AVG_WIN_OPEN) return 1;
  if (g_Msg.windowState == AVG_WIN_CLOSED) return 0;
  return -1;
}

// Unlike AVG_IsMsgWindowSettled this goes by windowShown, so a window put away by
// AVG_HideMsgWindow is settled but not idle.
int AVG_IsMsgWindowIdle() { return (!g_Msg.windowShown || g_Msg.windowState == AVG_WIN_OPEN) ? 1 : 0; }

void AVG_ShowMsgWindow(int withTexts, int force) {
  if (!g_Msg.windowShown && !force) return;
  g_Msg.windowState = AVG_WIN_OPEN;
  // Unused sprites are passed over; the range goes beyond the window's own eight, to 72.
  for (int s = 63; s <= 72; ++s)
    if (DSP_IsSpriteUsed(s)) DSP_ShowSprite(s, 1);
  if (withTexts)
    for (int t = 4; t <= 8; ++t) DSP_ShowText(t, 1);
  avg_DefineButtons();
}

void AVG_HideMsgWindow(int force) {
  if (!g_Msg.windowShown && !force) return;
  // The state alone changes; windowShown is left set so that AVG_ShowMsgWindow works later without
  // force.
  g_Msg.windowState = AVG_WIN_CLOSED;
  for (int s = 63; s <= 72; ++s) DSP_ShowSprite(s, 0);
  for (int t = 4; t <= 8; ++t) DSP_ShowText(t, 0);
  avg_DisableButtons();
}
