// The table of open palette-and-index movies: opening, closing, starting
// and continuing. The file stays open from open to close and is read
// sequentially from the handle's own position.
#include <cstdlib>
#include <cstring>

#include "bgmlink/bgm_time.h"
#include "game/display/mov.h"
#include "game/shell/dbg.h"
#include "platform/plt_file.h"
#include "platform/plt_text.h"

BmpAnimeHandle g_BmpAnimeHandles[MOV_HANDLES];

static uint32_t mov_U32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static BmpAnimeHandle* mov_Open(int handle) {
  if (handle < 0 || handle >= MOV_HANDLES || !g_BmpAnimeHandles[handle].open) return nullptr;
  return &g_BmpAnimeHandles[handle];
}

// Clears a handle (closing its file and freeing its buffer); tone back to
// neutral. A file that does not close is told once; the handle is cleared
// all the same.
static void mov_Reset(BmpAnimeHandle* h) {
  free(h->frame);
  if (h->open && h->fd >= 0 && !PLT_Close(h->fd)) DBG_ErrorBox(nullptr, SJ("動画ファイルが閉じません"));
  memset(h, 0, sizeof *h);
  h->fd = -1;
  h->toneR = h->toneG = h->toneB = 128;
}

int MOV_OpenBmpAnime(const char* path) {
  int handle = -1;
  for (int i = 0; i < MOV_HANDLES; i++) {
    if (!g_BmpAnimeHandles[i].open) {
      handle = i;
      break;
    }
  }
  if (handle < 0) return -1;
  BmpAnimeHandle* h = &g_BmpAnimeHandles[handle];
  mov_Reset(h);

  int fd = PLT_OpenRead(path);
  uint8_t head[MOV_HEADER_SIZE + 8];
  bool good = fd >= 0 && PLT_ReadAt(fd, head, sizeof head, 0) == sizeof head;
  uint32_t w = good ? mov_U32(head + 8) : 0;
  uint32_t hh = good ? mov_U32(head + 12) : 0;
  // A header of no movie (no size, a size past what a movie can be, no
  // frame rate) is refused like a file that does not open.
  if (good && (w == 0 || hh == 0 || w > MOV_MAX_SIDE || hh > MOV_MAX_SIDE || head[5] == 0)) good = false;
  if (!good) {
    if (fd >= 0) PLT_Close(fd);
    DBG_ErrorBox(nullptr, SJ("動画ファイルオープン失敗[%s]"), path);
    return -2;
  }
  h->open = 1;
  h->fd = fd;
  memcpy(h->header, head, MOV_HEADER_SIZE);
  h->width = w;
  h->height = hh;
  h->rate = head[5];
  h->overlay = head[6] != 0;
  h->chunkSize = mov_U32(head + 16);
  h->chunkFlags = mov_U32(head + 20);
  h->pos = MOV_HEADER_SIZE + 8;
  h->frameCapacity = w * hh + MOV_CHUNK_EXTRA;
  h->frame = (uint8_t*)calloc(h->frameCapacity, 1);
  h->framesRead = 0;
  h->state = MOV_STATE_OPENED;
  h->loops = 1;
  h->startTime = 0;
  return handle;
}

int MOV_CloseBmpAnime(int handle) {
  if (handle < 0 || handle >= MOV_HANDLES) return 1;
  mov_Reset(&g_BmpAnimeHandles[handle]);
  return 1;
}

int MOV_CloseAllBmpAnime() {
  for (int i = 0; i < MOV_HANDLES; i++) MOV_CloseBmpAnime(i);
  return 1;
}

int MOV_Release() { return MOV_CloseAllBmpAnime(); }

void MOV_GetBmpAnimeSize(int handle, int* width, int* height) {
  BmpAnimeHandle* h = mov_Open(handle);
  if (width) *width = h ? (int)h->width : 0;
  if (height) *height = h ? (int)h->height : 0;
}

int MOV_GetBmpAnimeState(int handle) {
  BmpAnimeHandle* h = mov_Open(handle);
  return h ? h->state : 0;
}

int MOV_GetBmpAnimeLoops(int handle) {
  BmpAnimeHandle* h = mov_Open(handle);
  return h ? h->loops : 0;
}

int MOV_StartBmpAnime(int handle, int state, int loops) {
  BmpAnimeHandle* h = mov_Open(handle);
  if (!h) return 0;
  h->framesRead = 0;
  h->startTime = timeGetTime();
  h->state = state;
  h->loops = loops;
  uint8_t next[8];
  if (PLT_ReadAt(h->fd, next, 8, MOV_HEADER_SIZE) == 8) {
    h->chunkSize = mov_U32(next);
    h->chunkFlags = mov_U32(next + 4);
  } else {
    h->chunkSize = 0;
    h->chunkFlags = 0;
  }
  h->pos = MOV_HEADER_SIZE + 8;
  return 1;
}

int MOV_ContinueBmpAnime(int handle, int loops) {
  BmpAnimeHandle* h = mov_Open(handle);
  if (!h || h->state == MOV_STATE_PLAYING) return 0;
  // The start time held the time already played (0 for a movie never
  // started), so the movie goes on from where its file stands.
  h->startTime = timeGetTime() - h->startTime;
  h->state = MOV_STATE_PLAYING;
  h->loops = loops;
  return 1;
}
