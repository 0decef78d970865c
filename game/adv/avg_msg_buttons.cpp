// The message window's buttons and keys while a message waits: hiding the
// window, read-text skip, and the backlog's back, forward, knob and track,
// with Enter, the wheel, Page Up / Down, Home and End.
#include "game/adv/avg.h"
#include "game/adv/avg_msg_data.h"
#include "game/adv/avg_sound.h"
#include "game/adv/sav.h"
#include "game/display/dsp.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/inp.h"
#include "game/shell/sys_pacer.h"

// Turns the clicked area or a key into one number, redraws the button faces for it and carries it
// out by changing g_Msg.state. It runs from the wait step, so typing, scrolling and dragging never
// reach it. The state to come back to is stored before the view changes, and
// AVG_UpdateMessageLayer restores it later.
static void avg_SetFaces(int hovered) {
  int read = SAV_IsTextRead();
  DSP_SetSpriteSrcPos(66, 1 + (hovered == 0 ? 64 : 0), 122);
  int b1 = 1;
  if (g_SkipRead) b1 += 128;
  else if (read && hovered == 1 && !g_AutoMode) b1 += 64;
  else if (read) b1 += 192;
  DSP_SetSpriteSrcPos(67, b1, 198);
  DSP_SetSpriteSrcPos(68, 33 + (hovered == 2 ? 64 : 0), 122);
  DSP_SetSpriteSrcPos(69, 33 + (hovered == 3 ? 64 : 0), 172);
  DSP_SetSpriteSrcPos(AVG_SPR_KNOB, 192 + (hovered == 4 ? 10 : 0), 120);
}

static void avg_SaveState() {
  // Moving on inside the backlog keeps the first saved state: SHOWN, BACK, BACKLOG, BACK still
  // returns to SHOWN.
  if (g_Msg.state != AVG_MSG_BACKLOG) g_Msg.savedState = g_Msg.state;
}

void AVG_UpdateMsgButtons() {
  const AvgInput& in = g_AvgInput;
  int r = INP_GetClickedAreaOfGroup(-1, 0);
  g_Msg.hovered = r;
  int click = in.decide;
  // stepCounter is 1 on the first wait step, so keys and wheel count from the second; mouse clicks
  // on the areas are not held back.
  if (!in.skip2 && !in.cancel && g_Msg.windowShown && g_Msg.state != AVG_MSG_HIDDEN && g_Msg.stepCounter > 1) {
    if (in.enter) {
      r = 0;
      click = 1;
    }
    int v = in.pageDown ? -1 : in.pageUp ? 1 : INP_GetWheel();
    if (in.home) {
      avg_SaveState();
      g_SkipRead = 0;
      AVG_SetBacklogPosition(1 - g_Backlog.count);
      AVG_UpdateBacklogKnob();
      g_Msg.state = AVG_MSG_BACKLOG;
      SCR_SetSystemScriptOn(0);
      return;
    }
    if (g_Msg.state == AVG_MSG_BACKLOG && (in.end || (click && r == -1))) {
      g_SkipRead = 0;
      // The state stays BACKLOG here; the next message step finds position 0, restores the saved
      // state and switches the script on.
      AVG_SetBacklogPosition(0);
      AVG_UpdateBacklogKnob();
      return;
    }
    if (v != 0) {
      r = v > 0 ? 2 : 3;
      click = 1;
    }
  }
  avg_SetFaces(r);
  if (!click) return;
  g_ResyncRequest = 1;
  switch (r) {
    case 0:
      AVG_PlaySE(999, 255);
      // Hiding from the backlog makes savedState BACKLOG itself, so the state beneath it must
      // survive in savedBefore.
      g_Msg.savedBefore = g_Msg.savedState;
      g_Msg.savedState = g_Msg.state;
      g_Msg.state = AVG_MSG_HIDDEN;
      AVG_HideMsgWindow(1);
      SCR_SetSystemScriptOn(0);
      break;
    case 1:
      if (SAV_IsTextRead()) AVG_PlaySE(999, 255);
      g_SkipRead = 1;
      break;
    case 2:
      if (AVG_StartBacklogBack()) {
        AVG_PlaySE(999, 255);
        avg_SaveState();
        g_Msg.state = AVG_MSG_BACK;
        SCR_SetSystemScriptOn(0);
        DSP_SetSpriteSrcPos(68, 33 + 128, 122);
      }
      break;
    case 3:
      if (AVG_StartBacklogForward()) {
        AVG_PlaySE(999, 255);
        avg_SaveState();
        g_Msg.state = AVG_MSG_FORWARD;
        DSP_SetSpriteSrcPos(69, 33 + 128, 172);
      }
      break;
    case 4:
      // The script stays off while the backlog is away from the newest entry.
      AVG_PlaySE(999, 255);
      DSP_SetSpriteSrcPos(AVG_SPR_KNOB, 192 + 20, 120);
      avg_SaveState();
      g_Msg.state = AVG_MSG_DRAG;
      g_Backlog.dragStartY = g_Backlog.knobY;
      SCR_SetSystemScriptOn(0);
      break;
    case 5: {
      AVG_PlaySE(999, 255);
      int x = 0, y = 0;
      INP_GetCursorPos(&x, &y);
      avg_SaveState();
      // Positions run from 0 at the newest entry down to 1 - count. From -10, a click below the
      // knob asks for -6, one above it for -14.
      AVG_SetBacklogPosition(g_Backlog.position + (y > g_Backlog.knobY ? 4 : -4));
      AVG_UpdateBacklogKnob();
      g_Msg.state = AVG_MSG_BACKLOG;
      SCR_SetSystemScriptOn(0);
      break;
    }
    default: break;
  }
}
