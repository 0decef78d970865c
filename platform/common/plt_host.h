// What the shared message queue needs of a back end, and the window record
// every back end shares. Only platform code includes this.
#pragma once
#include <cstdint>
#include <string>
#include "platform/plt_window.h"

struct PltHost {
  // Moves pending host events into the queue; never blocks.
  void (*pump)();
  // Blocks until a host event arrives, plt_WakeHost is called or timeoutMs
  // has passed.
  void (*wait)(uint32_t timeoutMs);
  // Interrupts wait; safe from any thread and from inside a signal handler.
  void (*wake)();
  // The back end's millisecond clock (PLT_GetTicks).
  uint32_t (*ticks)();
};

struct PltWindowRec {
  std::string className;
  std::string caption;  // CP932
  PltWindowProc proc;
  int x, y;
  int clientWidth, clientHeight;
  int fullscreen;
  void* host;  // the back end's own window
};

// Installs the back end's hooks (done when a window class is registered).
void plt_SetHost(const PltHost& host);
// Adds a class to the shared table (0 when the name is taken).
int plt_RegisterClass(const char* className, PltWindowProc proc);
// The procedure registered for a class, or null.
PltWindowProc plt_FindClassProc(const char* className);
// Creates the shared record of a window and sends it PLT_WM_GETMINMAXINFO
// and PLT_WM_CREATE once the back end has filled in host.
PltWindowRec* plt_NewWindow(const char* className, const char* caption, int x, int y, int w, int h);
void plt_AnnounceWindow(PltWindowRec* window);
// The first window created (the game has one).
PltWindowRec* plt_MainWindow();
// Watcher of every message handed to a procedure (sent or dispatched); the
// fake back end records them for tests.
typedef void (*PltMessageObserver)(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);
void plt_SetMessageObserver(PltMessageObserver observer);
// Watcher of every posted message (the quit message included).
void plt_SetPostObserver(PltMessageObserver observer);
// Watcher of every message posted to a thread that has a queue.
typedef void (*PltThreadPostObserver)(uint32_t threadId, uint32_t message, PltWParam wParam, PltLParam lParam);
void plt_SetThreadPostObserver(PltThreadPostObserver observer);
// SIGINT or SIGTERM arrived and the main loop has not taken it yet (a loop
// that runs inside the event pump, like the menu's, leaves on it).
bool plt_TerminatePending();
// Wakes a waiting loop from another thread.
void plt_WakeHost();
// Drops every queued message, timer and class (tests).
void plt_ResetQueue();
