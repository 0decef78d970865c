// The fake back end's program path, system time, detached starts (recorded,
// never made) and the wait after a start (recorded, not slept).
#include <mutex>
#include <unistd.h>
#include "platform/fake/fake_control.h"
#include "platform/plt_process.h"
#include "platform/plt_thread.h"

namespace {
// Allocated and never freed, so a thread still running while static objects are destroyed can go
// on using the lock and the lists.
std::mutex& s_Lock = *new std::mutex;
std::string& s_ProgramPath = *new std::string;
bool s_ProgramPathSet = false;
// This time stands still until FakeSetFileTime changes it.
uint64_t s_FileTime = 0x01D0000000000000ull;
auto& s_Spawns = *new std::vector<FakeSpawn>;
int s_SpawnResult = 1;
auto& s_Sleeps = *new std::vector<uint32_t>;

}  // namespace

void FakeSetProgramPath(const std::string& path) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_ProgramPath = path;
  s_ProgramPathSet = true;
}

std::string PLT_GetProgramPath() {
  {
    std::lock_guard<std::mutex> g(s_Lock);
    // The flag decides, not the text, so a path scripted as empty is returned as empty.
    if (s_ProgramPathSet) return s_ProgramPath;
  }
  char buf[4096];
  // readlink writes no terminator, so the string is built from the returned length; a failure
  // gives an empty string.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

void FakeSetFileTime(uint64_t fileTime) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_FileTime = fileTime;
}

uint64_t PLT_GetSystemTimeAsFileTime() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_FileTime;
}

int PLT_SpawnDetached(const std::string& path, const std::vector<std::string>& argv, const std::string& cwd) {
  std::lock_guard<std::mutex> g(s_Lock);
  // The start is recorded even when the scripted result reports a failure.
  s_Spawns.push_back(FakeSpawn{path, argv, cwd});
  return s_SpawnResult;
}

// Returns a copy made under the lock, so the caller can walk it while other threads add starts.
std::vector<FakeSpawn> FakeSpawns() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_Spawns;
}

void FakeSetSpawnResult(int result) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_SpawnResult = result;
}

void PLT_WaitForStartedProgram(uint32_t ms) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_Sleeps.push_back(ms);
}

std::vector<uint32_t> FakeSpawnWaits() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_Sleeps;
}
