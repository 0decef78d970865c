// Control of the fake back end from tests: the scripted clock, scripted
// actions at given times (events, signals), scripted box answers, the
// desktop and processor the game sees, and what the game produced:
// presented frames, boxes, debug-output lines, messages and waits.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "platform/plt_clock.h"
#include "platform/plt_window.h"

// ---- clock ----------------------------------------------------------------
// Each move wakes the waits on the clock (plt_thread.h) that fall due and
// returns once the clock workers among their threads wait again (at most
// 2 s of real time).
void FakeSetTime(uint32_t ms);
void FakeAdvanceTime(uint32_t ms);
uint32_t FakeTime();
// The local time PLT_GetLocalTime answers with, from now on; cleared, the
// host's own.
void FakeSetLocalTime(const PltLocalTime& t);
void FakeClearLocalTime();
// Real time: the clock follows the system's monotonic clock and waits
// really wait (benchmarks, loop tests across threads).
void FakeUseRealClock(bool on);
// Simulated time: a wait of the main loop moves the scripted clock on by
// its timeout (or to the next scripted action, when that comes first).
void FakeSetWaitAdvancesClock(bool on);

// ---- the program among others (platform/plt_process.h) ----------------------
void FakeSetProgramPath(const std::string& path);
// What PLT_GetSystemTimeAsFileTime gives from now on.
void FakeSetFileTime(uint64_t fileTime);
struct FakeSpawn {
  std::string path;
  std::vector<std::string> argv;
  std::string cwd;
};
// Detached starts asked for (none is made), and the result they give (1).
std::vector<FakeSpawn> FakeSpawns();
void FakeSetSpawnResult(int result);
// The waits for a started program (PLT_WaitForStartedProgram), in order;
// none is slept.
std::vector<uint32_t> FakeSpawnWaits();

// ---- scripted actions ------------------------------------------------------
// Runs action once the clock has reached ms, when the loop next takes host
// events in (actions run in time order).
void FakeAt(uint32_t ms, std::function<void()> action);
// Shorthand: posts a message to the main window at that time.
void FakePostAt(uint32_t ms, uint32_t message, PltWParam wParam, PltLParam lParam);

// ---- waits -----------------------------------------------------------------
struct FakeWait {
  uint32_t at;       // clock when the wait began
  uint32_t timeout;  // asked for
};
const std::vector<FakeWait>& FakeWaits();

// ---- desktop and processor -------------------------------------------------
void FakeSetDesktop(int width, int height, int bitsPerPixel);
void FakeSetCpuId(uint32_t eax, uint32_t ebx, uint32_t ecx, uint32_t edx);
// Full-screen calls the game made (1 on, 0 off), in order.
const std::vector<int>& FakeFullscreenCalls();

// ---- presents ----------------------------------------------------------------
struct FakeFrame {
  uint32_t at;
  int x, y, width, height;
  std::vector<uint8_t> bgr;  // width x height x 3, top-down, packed
};
// Every blit through the default entry; frames are kept while recording is
// on (it is by default), otherwise only counted.
const std::vector<FakeFrame>& FakeFrames();
int FakeFrameCount();
void FakeRecordFrames(bool on);

// ---- boxes -----------------------------------------------------------------
struct FakeBox {
  PltWindow owner;
  unsigned type;
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
};
const std::vector<FakeBox>& FakeBoxes();
// Next answers, in order; without one a box answers IDOK, or IDNO for a
// yes/no box.
void FakePushBoxAnswer(int answer);

// ---- debug output ------------------------------------------------------------
// Each PLT_DebugOutput call as UTF-8; also echoed to stderr when
// FAKE_ECHO_LOG=1.
const std::vector<std::string>& FakeLogLines();
// Forgets the recorded lines (long benchmarks that log every step).
void FakeClearLogLines();

// ---- messages ----------------------------------------------------------------
struct FakeMessage {
  PltWindow window;
  uint32_t message;
  PltWParam wParam;
  PltLParam lParam;
};
// Every message handed to a window procedure (sent or dispatched).
const std::vector<FakeMessage>& FakeMessages();
// Every post, with the clock when it was made (the first 65536 kept): to
// a window (or with a null window to the main loop's queue), thread 0; or
// to a thread's own queue (PLT_PostThreadMessage), window null. A post to
// the main loop's thread through PLT_PostThreadMessage is recorded once,
// with its thread.
struct FakePost {
  uint32_t at;
  PltWindow window;
  uint32_t thread;
  uint32_t message;
  PltWParam wParam;
  PltLParam lParam;
};
std::vector<FakePost> FakePosts();
void FakeClearPosts();
// The quit message has been queued (by PLT_PostQuitMessage).
bool FakeQuitPosted();
// The window created by the game, or null.
PltWindow FakeMainWindow();
// Window creation fails from now on (as without a display).
void FakeFailWindowCreation(bool on);

// ---- system libraries ----------------------------------------------------------
// The folder PLT_GetWow64Folder answers with (empty: none, the default).
void FakeSetWow64Folder(const std::string& hostFolder);
// The folder PLT_GetLibraryFolder answers with for any address (empty: the
// loaded file's own folder, the default).
void FakeSetLibraryFolder(const std::string& hostFolder);

// ---- the stand-in multimedia library (winmm.so) -------------------------------
// Published names of its calls, in order (recorded from the start).
std::vector<std::string> FakeWinmmCalls();
void FakeWinmmClearCalls();
// Mixer device 0: absent; its open refused with code; a line (0 the CD
// line, 1 the line-in) dropped; its volume control disabled; every query
// by line id failing with code (0 clears the fault).
void FakeMixerAbsent(bool on);
void FakeMixerFailOpen(uint32_t code);
void FakeMixerDropLine(int line, bool on);
void FakeMixerDisableControl(int line, bool on);
void FakeMixerFailLineId(uint32_t code);
// Only the queries by the line id of that line (0 or 1) fail with code.
void FakeMixerFailLineIdOf(int line, uint32_t code);

// ---- drives (platform/plt_drive.h) --------------------------------------------
// One CD-ROM drive at letter with that volume label (CP932); letter 0: none
// (the default).
void FakeSetCdDrive(char letter, const std::string& label);
// The letters of every drive-kind query so far, in order.
std::string FakeDriveQueries();

// The waveOut call of that published name ("waveOutWrite", ...) gives
// code instead of acting (0: it acts again).
void FakeWaveOutFail(const char* name, uint32_t code);

// ---- the audio session (platform/plt_audio.h) -----------------------------------
#include "platform/plt_audio.h"
// From now on the step gives code instead of acting (0: acts again).
void FakeAudioFail(PltAudioStep step, HRESULT code);
// The device period in 100-ns units (10 ms by default).
void FakeAudioSetPeriod(int64_t period);
// The session ids given to client initialisations, in order.
std::vector<PltGuid> FakeAudioSessions();
// The largest padding (frames written, not yet taken) any client held right
// after a release since the last call; the call starts the count again.
uint32_t FakeAudioTakeMostPadding();
