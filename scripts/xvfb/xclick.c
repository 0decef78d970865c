/* Pointer and key input for screenshots under Xvfb: moves the pointer,
 * clicks and types through the XTest extension (loaded at run time, so no
 * development package is needed beyond Xlib).
 *   xclick move X Y | click X Y | key KEYSYM-NAME | sleep MS ...  */
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int (*MotionFn)(Display*, int, int, int, unsigned long);
typedef int (*ButtonFn)(Display*, unsigned, Bool, unsigned long);
typedef int (*KeyFn)(Display*, unsigned, Bool, unsigned long);

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "xclick: no display\n");
    return 1;
  }
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  if (!xtst) {
    fprintf(stderr, "xclick: libXtst.so.6 missing\n");
    return 1;
  }
  MotionFn motion = (MotionFn)dlsym(xtst, "XTestFakeMotionEvent");
  ButtonFn button = (ButtonFn)dlsym(xtst, "XTestFakeButtonEvent");
  KeyFn key = (KeyFn)dlsym(xtst, "XTestFakeKeyEvent");
  for (int i = 1; i < argc; ++i) {
    if (!strcmp(argv[i], "move") && i + 2 < argc) {
      motion(d, -1, atoi(argv[i + 1]), atoi(argv[i + 2]), 0);
      i += 2;
    } else if (!strcmp(argv[i], "click") && i + 2 < argc) {
      motion(d, -1, atoi(argv[i + 1]), atoi(argv[i + 2]), 0);
      XFlush(d);
      usleep(50000);
      button(d, 1, True, 0);
      XFlush(d);
      usleep(50000);
      button(d, 1, False, 0);
      i += 2;
    } else if (!strcmp(argv[i], "key") && i + 1 < argc) {
      KeyCode k = XKeysymToKeycode(d, XStringToKeysym(argv[i + 1]));
      key(d, k, True, 0);
      key(d, k, False, 0);
      i += 1;
    } else if (!strcmp(argv[i], "sleep") && i + 1 < argc) {
      XFlush(d);
      usleep((useconds_t)atoi(argv[i + 1]) * 1000);
      i += 1;
    }
    XFlush(d);
    usleep(100000);
  }
  XCloseDisplay(d);
  return 0;
}
