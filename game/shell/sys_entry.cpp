// The program's run: the single-instance guard, start-up, the message loop
// and the release after it.
#include "game/shell/dbg.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_main.h"
#include "game/shell/sys_pacer.h"
#include "game/shell/sys_trace.h"
#include "platform/plt_instance.h"
#include "platform/plt_text.h"

int WinMain(PltInstance instance, PltInstance, const char*, int) {
  // A second copy ends at once: no window, no message.
  PltInstanceLock* lock = SYS_TRACED(PLT_AcquireInstanceLock(SYS_MutexName()));
  if (!lock) return 0;
  PLT_InstallTerminateHandler();
  SYS_TRACED(SYS_SetClassName(SJ("せつりん"), instance));
  SYS_TRACED(SYS_DetectCpu());
  SYS_TRACED(SYS_Init());
  int exitCode = 1;
  if (g_MainWindow) {
    SYS_TRACED(PLT_ShowWindow(g_MainWindow));
    exitCode = SYS_MessageLoop();
  }
  SYS_TRACED(SYS_Cleanup());
  SYS_TRACED(SYS_SetDisplayMode(-1, -1));
  SYS_TRACED(PLT_ReleaseInstanceLock(lock));
  return exitCode;
}

int SYS_MessageLoop() {
  for (;;) {
    // A terminate signal quits as the quit command would, without its
    // question, so that the shutdown step still runs.
    if (PLT_TakeTerminateRequest()) SYS_RequestQuit();
    PltMessage m;
    if (PLT_PeekMessage(&m)) {
      if (!PLT_GetMessage(&m)) return (int)m.wParam;
      PLT_DispatchMessage(&m);
    } else {
      SYS_IdleFrame();
    }
  }
}
