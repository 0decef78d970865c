// The fake back end's menu bar: nothing is drawn; tests choose commands.
#include "platform/common/plt_host.h"
#include "platform/common/plt_menu_host.h"
#include "platform/fake/fake_menu.h"

namespace {
int s_BarDraws = 0;
std::vector<FakeMenuCall> s_Calls;

void fake_ObserveMenu(int op, PltMenu, unsigned item, unsigned flags, unsigned answer) {
  s_Calls.push_back(FakeMenuCall{op, item, flags, answer});
}

void fake_BarChanged(PltWindow) { ++s_BarDraws; }

// The comma expression registers both hooks while static objects are being built, so a test needs
// no set-up call. s_Calls is defined above it and is therefore already built when the first item
// call can arrive.
const bool s_Installed = (plt_SetMenuObserver(fake_ObserveMenu), plt_SetMenuBarHook(fake_BarChanged), true);
}  // namespace

const std::vector<FakeMenuCall>& FakeMenuCalls() {
  (void)s_Installed;
  return s_Calls;
}
void FakeClearMenuCalls() { s_Calls.clear(); }


// Goes to the main window's bar only, whichever windows exist.
bool FakeChooseMenuCommand(unsigned id) { return plt_ChooseMenuCommand(plt_MainWindow(), id) != 0; }
int FakeMenuBarDraws() {
  (void)s_Installed;
  return s_BarDraws;
}
