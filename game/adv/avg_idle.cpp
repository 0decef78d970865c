// The idle screen of a main mode outside 1 to 5: the script stops, a few
// pictures and animations load, and two backgrounds blend into each other
// through a mask for ever.
#include "game/adv/avg.h"
#include "game/adv/mnu.h"
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/script/msg_font.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_util.h"

static void AVG_IdleEnter() { SCR_SetSystemScriptOn(0); }

static void AVG_IdleLoad() {
  static const char* const kAnimations[9] = {"e1000.ani", "e1001.ani", "e1001.ani", "e1010.ani", "e1011.ani",
                                             "e1012.ani", "e1020.ani", "e1021.ani", "e1022.ani"};
  for (int i = 0; i < 9; ++i) DSP_LoadAni(100 + i, kAnimations[i], nullptr, 256, -1);
  const int fmt = g_WorkDepth / 8 - 1;
  DSP_LoadBmp(0, fmt, "b06000.bmp", nullptr, 256);
  DSP_LoadBmp(1, fmt, "b09000.bmp", nullptr, 256);
  DSP_LoadBmp(2, 0, "f0007.bmp", nullptr, 256);
  // Sizes 8, 20 and 24.
  MSG_LoadFonts(1 << 0 | 1 << 3 | 1 << 4, g_Settings.msg_font);
}

static int AVG_IdleDraw() {
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  DSP_SetBmpSprite(1, 1, 1, 1, -1);
  DSP_SetSpriteSecondImage(1, 2, SYS_PingPong(4 * g_Tick60, 255));
  return 1;
}

void AVG_IdleStep() {
  switch (g_IdleSteps[0].step) {
    case 1:
      AVG_IdleLoad();
      AVG_IdleSetNextStep(0, 2);
      break;
    case 2: AVG_IdleDraw(); break;
    case 3: break;
    default:
      AVG_IdleEnter();
      AVG_IdleSetNextStep(0, 1);
      break;
  }
  AVG_IdleStepAdvance();
}
