// Stand-ins of the screens the title opens, until they are built: they
// open nothing, record their calls, and close as a closed screen answers
// (see MnuScreensStandIn in avg_standin.h).
#include "game/adv/avg_standin.h"
#include "game/adv/mnu_screens.h"
#include <cstdarg>
#include <cstdio>

MnuScreensStandIn g_MnuScreensStandIn;
int32_t g_TitleLoaded;

static void mnu_Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void mnu_Record(const char* format, ...) {
  char text[160];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  g_MnuScreensStandIn.calls.push_back(text);
}

// A screen opened with its first call still to come: 1 at that call and
// the closeAfter - 1 after it, 0 at the next, then 1 for good.
static int mnu_OpenScreenStep(int* calls) {
  if (*calls < 0) return 1;
  int k = (*calls)++;
  if (k < g_MnuScreensStandIn.closeAfter) return 1;
  *calls = -1;
  return 0;
}

void MNU_OpenSaveLoad(int load, int S, int P, int T, int dimSprite, int F, int unused1, int unused2) {
  mnu_Record("MNU_OpenSaveLoad(%d,%d,%d,%d,%d,%d,%d,%d)", load, S, P, T, dimSprite, F, unused1, unused2);
  g_MnuScreensStandIn.saveLoadCalls = 0;
}
int MNU_SaveLoadStep() { return mnu_OpenScreenStep(&g_MnuScreensStandIn.saveLoadCalls); }

void MNU_OpenConfig(int S, int P, int T, int dimSprite, int F, int group, int returnGroup, int variant) {
  mnu_Record("MNU_OpenConfig(%d,%d,%d,%d,%d,%d,%d,%d)", S, P, T, dimSprite, F, group, returnGroup, variant);
  g_MnuScreensStandIn.configCalls = 0;
}
int MNU_ConfigStep() { return mnu_OpenScreenStep(&g_MnuScreensStandIn.configCalls); }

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
