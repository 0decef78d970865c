// Program entry: hands over to the shell. The command line is ignored.
// GAME_PACER_SPIN=1 turns the pacer's waiting off (for measurements).
#include <cstdlib>
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"

int main() {
  const char* spin = getenv("GAME_PACER_SPIN");
  if (spin && spin[0] == '1') g_PacerWaits = 0;
  return WinMain(nullptr, nullptr, "", 1);
}
