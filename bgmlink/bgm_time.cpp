// timeGetTime forwards to the millisecond clock of the program that loaded
// the library (the platform layer's PLT_GetTicks, exported by the program),
// bound once when the library is loaded; without it the answer is 0.
#include "bgmlink/bgm_time.h"
#include <dlfcn.h>

typedef uint32_t (*bgm_ClockFn)(void);

static bgm_ClockFn s_SystemClock = nullptr;
static bool s_ClockBound = false;

static void bgm_BindClock() {
  s_SystemClock = reinterpret_cast<bgm_ClockFn>(dlsym(RTLD_DEFAULT, "PLT_GetTicks"));
  s_ClockBound = true;
}

__attribute__((constructor)) static void bgm_AttachClock() { bgm_BindClock(); }

extern "C" uint32_t timeGetTime(void) {
  // A program whose constructors ran before the library's own still gets
  // its clock bound on the first call.
  if (!s_ClockBound) bgm_BindClock();
  return s_SystemClock ? s_SystemClock() : 0;
}
