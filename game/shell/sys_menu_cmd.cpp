// The menu commands 40004 to 40045: the settings word each one sets, its
// check and gray states, and its side call.
#include "game/adv/avg.h"
#include "game/script/msg_font.h"
#include "game/shell/cfg.h"
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_menu.h"
#include "game/shell/sys_menu_choice.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "game/shell/sys_wndproc.h"
#include "game/sound/snd.h"
#include "platform/plt_box.h"
#include "platform/plt_display.h"
#include "platform/plt_menu.h"
#include "platform/plt_shell.h"
#include "platform/plt_text.h"

// Menu commands arrive in SYS_OnMenuCommand, where the low word of wParam is the id. Ids with
// behaviour of their own are handled in its switch; the rest are looked up in the choice table and
// passed to SYS_CommandChoice. Settings are written straight into the shared globals, and the
// check marks are updated in the same call so that menu and settings agree.
const char g_MakerUrl[] = "https://yukimori.example.org/";

// Output formats of 40039-40044: rate and bits, two channels.
static const int g_PcmRates[6] = {44100, 22050, 11025, 44100, 22050, 11025};
// Both tables are indexed by the value of a SYS_CHOICE_PCMFMT row, which must stay within 0 to 5.
// Command 40043 has value 4, hence 22050 Hz at 8 bits.
static const int g_PcmBits[6] = {16, 16, 16, 8, 8, 8};


// The item of the mode just entered is both checked and grayed, so it can't be picked again;
// SYS_CommandWindow does the reverse.
static void SYS_CommandFullScreen(PltMenu menu) {
  g_ScreenMode = 1;
  SYS_TraceCall("SYS_SetDisplayMode(640, 480)");
  SYS_SetDisplayMode(640, 480);
  PLT_EnableMenuItem(menu, 40004, PLT_MF_GRAYED);
  PLT_EnableMenuItem(menu, 40005, PLT_MF_ENABLED);
  PLT_CheckMenuItem(menu, 40004, PLT_MF_CHECKED);
  PLT_CheckMenuItem(menu, 40005, PLT_MF_UNCHECKED);
}

static void SYS_CommandWindow(PltMenu menu) {
  // A desktop whose own mode is 640 wide is always played full screen.
  PltDisplayMode registry = {};
  PLT_EnumDisplayMode(PLT_ENUM_REGISTRY_SETTINGS, &registry);
  // This return comes before the mode switch and the menu updates, so only g_ScreenMode is
  // touched.
  if (registry.width == 640) {
    g_ScreenMode = 1;
    return;
  }
  g_ScreenMode = 0;
  SYS_TraceCall("SYS_SetDisplayMode(-1, -1)");
  SYS_SetDisplayMode(-1, -1);
  PLT_EnableMenuItem(menu, 40004, PLT_MF_ENABLED);
  PLT_EnableMenuItem(menu, 40005, PLT_MF_GRAYED);
  PLT_CheckMenuItem(menu, 40004, PLT_MF_UNCHECKED);
  PLT_CheckMenuItem(menu, 40005, PLT_MF_CHECKED);
}

// With g_Debug set the quit is requested without asking; otherwise only the Yes answer requests
// it.
static void SYS_CommandQuit() {
  if (g_Debug) {
    SYS_RequestQuit();
    return;
  }
  if (SYS_MessageBox(g_MainWindow, PLT_MB_YESNO | PLT_MB_SYSTEMMODAL | PLT_MB_SETFOREGROUND, SJ("終了"),
                     SJ("%s を、終了してもよろしいですか？"), SJ("雪森 -ゆきもり-")) == PLT_IDYES)
    SYS_RequestQuit();
}

// A command of a choice group: the word, the checks and the side call.
static void SYS_CommandChoice(const MenuChoice& c) {
  // The word is stored before the side call, so code reached from there already reads the new
  // value. The BGM group has no word and hands its value to AVG_SetBgmSource instead.
  if (int32_t* word = SYS_ChoiceWord(c.group)) *word = c.value;
  switch (c.group) {
    case SYS_CHOICE_MSGFONT:
      SYS_TraceCall("MSG_ReloadFonts(%d)", (int)c.value);
      MSG_ReloadFonts(c.value);
      break;
    case SYS_CHOICE_BGM:
      SYS_TraceCall("AVG_SetBgmSource(%d)", (int)c.value);
      AVG_SetBgmSource(c.value);
      break;
    case SYS_CHOICE_PCMFMT:
      SYS_TraceCall("SND_SetPrimaryFormat(2, %d, %d)", g_PcmRates[c.value], g_PcmBits[c.value]);
      SND_SetPrimaryFormat(2, g_PcmRates[c.value], g_PcmBits[c.value]);
      break;
    default: break;
  }
  SYS_CheckChoice(c.group, c.id);
}

void SYS_OnMenuCommand(PltWindow window, PltWParam wParam) {
  PltMenu menu = PLT_GetMenu(window);
  unsigned id = PLT_LoWord(wParam);
  switch (id) {
    case 40004: SYS_CommandFullScreen(menu); return;
    case 40005: SYS_CommandWindow(menu); return;
    case 40006: SYS_CommandQuit(); return;
    case 40014:
      g_SkipRead = g_SkipRead ? 0 : 1;
      PLT_CheckMenuItem(menu, 40014, g_SkipRead == 1 ? PLT_MF_CHECKED : PLT_MF_UNCHECKED);
      return;
    case 40027:
      // The mark is the inverse of the word, because the item's text says that some effects are
      // not shown: going from 1 to 0 checks it.
      g_Settings.win_eff = g_Settings.win_eff ? 0 : 1;
      PLT_CheckMenuItem(menu, 40027, g_Settings.win_eff == 0 ? PLT_MF_CHECKED : PLT_MF_UNCHECKED);
      return;
    case 40035:
      PLT_DialogBoxParam(SYS_DialogResource(SYS_DLG_ABOUT), g_MainWindow, SYS_AboutDlgProc, 0);
      return;
    case 40036: PLT_ShellOpen(g_MakerUrl); return;
    case 40037: PLT_ShellOpen("help\\help.html"); return;
    case 40045: SYS_OpenVolumeControl(); return;
    default: break;
  }
  // An id that has neither a case above nor a row in the table is ignored.
  if (const MenuChoice* c = SYS_FindChoice(id)) SYS_CommandChoice(*c);
}
