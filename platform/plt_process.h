// The program among other programs: its own path and process id, whether
// another process still runs, the system time, starting a program that
// outlives the caller, and peer windows: small message endpoints by class
// name through which cooperating programs of the same user post to each
// other.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The full path of the running program (UTF-8), empty when unknown.
std::string PLT_GetProgramPath();
uint32_t PLT_GetProcessId();
// 1 while the process exists (also when it belongs to another user).
int PLT_IsProcessAlive(uint32_t pid);
// The system time in 100-ns units since 1601-01-01 UTC.
uint64_t PLT_GetSystemTimeAsFileTime();

// Starts path with argv (argv[0] included) in folder cwd, in its own
// session, with only the standard descriptors; the child is reaped when it
// ends and never waited for. 1 when it started.
int PLT_SpawnDetached(const std::string& path, const std::vector<std::string>& argv, const std::string& cwd);
// Gives a program just started time to set itself up: sleeps ms (the fake
// back end records the wait and returns at once).
void PLT_WaitForStartedProgram(uint32_t ms);

// ---- peer windows --------------------------------------------------------------
// A peer window is a datagram endpoint named after its class, in the
// single-instance lock's folder. A message is 24 bytes, little-endian: u32
// message, u32 0, u64 wParam, u64 lParam; datagrams of other sizes are
// dropped.
struct PltPeerWindowRec;
typedef PltPeerWindowRec* PltPeerWindow;

struct PltPeerMessage {
  uint32_t message;
  uint64_t wParam;
  uint64_t lParam;
};

// The endpoint's path for a class.
std::string PLT_PeerWindowPath(const char* className);
// 1 when a peer window of the class exists and takes messages.
int PLT_FindPeerWindow(const char* className);
// Posts without ever blocking; 1 when the message was handed over.
int PLT_PostPeerMessage(const char* className, uint32_t message, uint64_t wParam, uint64_t lParam);
// Opens the class's endpoint (replacing a stale one); null on failure.
PltPeerWindow PLT_CreatePeerWindow(const char* className);
// Waits up to timeoutMs for the next message: 1 with *out filled, 0 on
// the time-out or a closed window.
int PLT_ReceivePeerMessage(PltPeerWindow window, PltPeerMessage* out, uint32_t timeoutMs);
// Closes the endpoint and removes its file.
void PLT_DestroyPeerWindow(PltPeerWindow window);
