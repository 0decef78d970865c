// SIGINT and SIGTERM only raise a flag; the main loop notices it within one
// slot of the pacer (its waits are never longer) and asks the game to quit.
#include "platform/common/plt_host.h"
#include <csignal>

static volatile sig_atomic_t s_TerminateFlag = 0;

static void plt_OnTerminate(int) { s_TerminateFlag = 1; }

void PLT_InstallTerminateHandler() {
  struct sigaction sa = {};
  sa.sa_handler = plt_OnTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked wait returns early
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

bool plt_TerminatePending() { return s_TerminateFlag != 0; }

int PLT_TakeTerminateRequest() {
  if (!s_TerminateFlag) return 0;
  s_TerminateFlag = 0;
  return 1;
}
