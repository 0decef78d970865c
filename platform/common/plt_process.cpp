// Process ids and whether a process still runs.
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include "platform/plt_process.h"

uint32_t PLT_GetProcessId() { return (uint32_t)getpid(); }

int PLT_IsProcessAlive(uint32_t pid) {
  if (pid == 0 || pid > 0x7FFFFFFFu) return 0;
  return kill((pid_t)pid, 0) == 0 || errno == EPERM;
}
