// Windows and messages. A window belongs to a class that names its window
// procedure; the procedure receives the messages below, which keep the
// numbers and meanings of the original platform's window messages so that
// a native back end can pass them through unchanged.
//
// Messages reach a procedure in two ways: PLT_SendMessage calls it at once
// on the calling thread; PLT_PostMessage queues the message (from any
// thread, waking a waiting loop) and the main loop later retrieves and
// dispatches it. Timers fire on the main thread as PLT_WM_TIMER messages
// when the loop looks at an otherwise empty queue.
#pragma once
#include <cstdint>
#include "platform/plt_types.h"

typedef uintptr_t PltWParam;
typedef intptr_t PltLParam;
typedef intptr_t PltLResult;
typedef PltLResult (*PltWindowProc)(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);

enum : uint32_t {
  PLT_WM_NULL = 0x0000,
  PLT_WM_CREATE = 0x0001,
  PLT_WM_DESTROY = 0x0002,
  PLT_WM_ACTIVATE = 0x0006,         // LOWORD(wParam): 0 inactive, 1 active, 2 activated by a click
  PLT_WM_PAINT = 0x000F,
  PLT_WM_CLOSE = 0x0010,
  PLT_WM_QUIT = 0x0012,             // wParam: exit code
  PLT_WM_GETMINMAXINFO = 0x0024,    // lParam: PltMinMaxInfo*
  PLT_WM_DISPLAYCHANGE = 0x007E,    // wParam: bits per pixel; lParam: width | height << 16
  PLT_WM_KEYDOWN = 0x0100,          // wParam: virtual-key code
  PLT_WM_COMMAND = 0x0111,          // LOWORD(wParam): command id
  PLT_WM_TIMER = 0x0113,            // wParam: timer id
  PLT_WM_MOUSEMOVE = 0x0200,        // lParam: x | y << 16, signed 16-bit halves
  PLT_WM_LBUTTONUP = 0x0202,        // lParam: x | y << 16; the game leaves it to the default handling
  PLT_WM_MOUSEWHEEL = 0x020A,       // HIWORD(wParam): signed delta, 120 per notch
  PLT_MM_MCINOTIFY = 0x03B9,
  PLT_WM_USER = 0x0400,
};

enum { PLT_WA_INACTIVE = 0, PLT_WA_ACTIVE = 1, PLT_WA_CLICKACTIVE = 2 };

struct PltPoint {
  int32_t x, y;
};

// What PLT_WM_GETMINMAXINFO hands the procedure to read and change.
struct PltMinMaxInfo {
  PltPoint reserved;
  PltPoint maxSize;
  PltPoint maxPosition;
  PltPoint minTrackSize;
  PltPoint maxTrackSize;
};

struct PltMessage {
  PltWindow window;
  uint32_t message;
  PltWParam wParam;
  PltLParam lParam;
};

inline uint16_t PLT_LoWord(uintptr_t v) { return (uint16_t)(v & 0xFFFF); }
inline uint16_t PLT_HiWord(uintptr_t v) { return (uint16_t)((v >> 16) & 0xFFFF); }
inline PltLParam PLT_MakeLParam(int lo, int hi) {
  return (PltLParam)(uint32_t)(((uint32_t)(uint16_t)lo) | ((uint32_t)(uint16_t)hi << 16));
}

// Window classes: a name and its procedure. Registering opens the host's
// display; the result is non-zero on success.
int PLT_RegisterWindowClass(const char* className, PltWindowProc proc);
int PLT_UnregisterWindowClass(const char* className);

// Creates a window of a registered class with a client area of the given
// size; the caption is CP932. The procedure receives PLT_WM_GETMINMAXINFO
// and PLT_WM_CREATE before this returns. Null on failure.
PltWindow PLT_CreateWindow(const char* className, const char* caption, int x, int y, int clientWidth,
                           int clientHeight);
// 1 for a window of this program that exists, and for null (the desktop).
int PLT_IsWindow(PltWindow window);
// Shows the window, raises it, gives it the keyboard focus and keeps the
// input method off.
void PLT_ShowWindow(PltWindow window);
// The client area's size in pixels.
void PLT_GetClientSize(PltWindow window, int* width, int* height);

// Desktop of the screen the window is on (or the primary one): returns
// bits per pixel and fills width and height.
int PLT_GetDesktopMode(int* width, int* height);
// Full screen (the picture scaled into the whole screen, letterboxed) or
// back to a window. Returns 0 on success.
int PLT_SetFullscreen(PltWindow window, int on);

PltLResult PLT_SendMessage(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);
// Queues a message; safe from any thread. Returns 1 when queued.
int PLT_PostMessage(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);
// As PLT_PostMessage, but only to a window that exists: 0 for a null
// pointer or anything else. Safe from any thread.
int PLT_PostWindowMessage(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);
// Thread messages. The thread that registered the first window class owns
// the main loop's queue: a message posted to it arrives there with a null
// window and is dispatched to no procedure. Any other thread has a queue
// once it asks for one. Thread ids are PLT_GetCurrentThreadId's.
// Returns 1 when queued, 0 when the thread has no queue.
int PLT_PostThreadMessage(uint32_t threadId, uint32_t message, PltWParam wParam, PltLParam lParam);
// Gives the calling thread a queue of its own (the main loop's thread has
// one already). Returns 1.
int PLT_CreateThreadQueue();
// Removes the next message of the calling thread's own queue into out; 0
// when there is none.
int PLT_TakeThreadMessage(PltMessage* out);
// Queues the quit message with the exit code; the loop sees it after the
// messages already waiting.
void PLT_PostQuitMessage(int exitCode);

// 1 when a message is waiting (host events are taken in first, due timers
// count); the message is left in the queue and copied to out when given.
int PLT_PeekMessage(PltMessage* out);
// Removes the next message into out, waiting for one when the queue is
// empty; returns 0 for the quit message, else 1.
int PLT_GetMessage(PltMessage* out);
PltLResult PLT_DispatchMessage(const PltMessage* message);
PltLResult PLT_DefWindowProc(PltWindow window, uint32_t message, PltWParam wParam, PltLParam lParam);

// Blocks until a message is waiting, a timer is due or timeoutMs has passed.
void PLT_WaitMessage(uint32_t timeoutMs);

// A timer procedure: called by PLT_DispatchMessage with the window,
// PLT_WM_TIMER, the timer id and the clock (PLT_GetTicks) in place of the
// window procedure.
typedef void (*PltTimerProc)(PltWindow window, uint32_t message, uintptr_t id, uint32_t time);

// A window timer: PLT_WM_TIMER with the id every periodMs milliseconds;
// the message carries the procedure, if any, in lParam. Setting an id
// again restarts it with the new period and procedure. Returns 1.
int PLT_SetTimer(PltWindow window, uintptr_t id, uint32_t periodMs, PltTimerProc proc = nullptr);
int PLT_KillTimer(PltWindow window, uintptr_t id);

// SIGINT and SIGTERM set a flag, nothing more; the main loop takes it.
void PLT_InstallTerminateHandler();
// 1 once after a terminate signal arrived (the flag is cleared).
int PLT_TakeTerminateRequest();
