// Stand-ins of the extras screens the title opens, until they are built:
// they open nothing, record their calls, and close as a closed screen
// answers (see MnuScreensStandIn in avg_standin.h).
#include "game/adv/avg_standin.h"
#include "game/adv/mnu_screens.h"
#include <cstdarg>
#include <cstdio>

MnuScreensStandIn g_MnuScreensStandIn;

static void mnu_Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void mnu_Record(const char* format, ...) {
  char text[160];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  g_MnuScreensStandIn.calls.push_back(text);
}

void MNU_OpenGallery(int S, int P, int unused, int group) {
  mnu_Record("MNU_OpenGallery(%d,%d,%d,%d)", S, P, unused, group);
}
int MNU_GalleryStep() { return 0; }

void MNU_OpenReplay(int S, int P, int unused, int group, int capture) {
  mnu_Record("MNU_OpenReplay(%d,%d,%d,%d,%d)", S, P, unused, group, capture);
}
int MNU_ReplayStep() { return g_MnuScreensStandIn.replayAnswer; }

void MNU_OpenMusicRoom(int S, int P, int unused, int group) {
  mnu_Record("MNU_OpenMusicRoom(%d,%d,%d,%d)", S, P, unused, group);
}
int MNU_MusicRoomStep() { return 0; }
