// The cache of parsed animation headers. The loaders look in it and the
// preloader offers its header, but an offer is declined: a cached header
// would lack the picture names a load resolves, so every load parses its
// file and the cache stays empty.
#include <cstdlib>
#include <cstring>

#include "game/display/ani.h"

AniHeaderEntry g_AniHeaderCache[ANI_HEADERS];

void ANI_CacheHeader(AniSlot*, const char*) {}

int ANI_FindCached(const char* name) {
  for (int i = 0; i < ANI_HEADERS; i++) {
    const AniHeaderEntry& e = g_AniHeaderCache[i];
    if (e.used && e.name && strcmp(e.name, name) == 0) return i;
  }
  return -1;
}

int ANI_FreeCached(int entry) {
  AniHeaderEntry* e = &g_AniHeaderCache[entry];
  ANI_FreeRecords(&e->header);
  memset(e, 0, sizeof *e);
  return 1;
}

void ANI_FreeAllCached() {
  for (int i = 0; i < ANI_HEADERS; i++) {
    AniHeaderEntry* e = &g_AniHeaderCache[i];
    if (!e->used) continue;
    e->used = 0;
    free(e->name);
    e->name = nullptr;
    ANI_FreeCached(i);
  }
}

void DSP_FreeAniCache() { ANI_FreeAllCached(); }
