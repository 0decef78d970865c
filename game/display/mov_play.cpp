// Playback of palette-and-index movies by wall-clock time: the frames due
// since the start are read (late ones skipped by seeking where the movie
// allows it), the last one decoded, and the end of the file loops or ends
// the movie as its loop count says.
#include <climits>
#include <cstdint>

#include "bgmlink/bgm_time.h"
#include "game/display/mov.h"
#include "platform/plt_file.h"

static uint32_t mov_U32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// A chunk must hold a palette and the next chunk's size and flags, and fit
// the frame buffer.
static bool mov_ChunkSizeGood(const BmpAnimeHandle* h, uint32_t size) {
  return size >= MOV_PALETTE_SIZE + 8 && size <= h->frameCapacity;
}

static bool mov_Flagged(uint32_t flags) { return (flags & 0x7FFFFFFFu) != 0; }

// Reads the next chunk whole and decodes its frame. Returns 1 when the
// whole chunk came (the next chunk's size and flags are then taken), 0 at
// the end of the file: the short last chunk is still decoded when its
// frame data came.
static int mov_ReadChunk(int handle, BmpAnimeHandle* h, void* target, int bpp, int doubled) {
  uint32_t size = h->chunkSize;
  if (!mov_ChunkSizeGood(h, size)) return 0;
  size_t got = PLT_ReadAt(h->fd, h->frame, size, h->pos);
  h->pos += got;
  h->framesRead++;
  if (got < size) {
    uint32_t length = (uint32_t)got < size - 8 ? (uint32_t)got : size - 8;
    if (length >= MOV_PALETTE_SIZE) MOV_DecodeBmpAnimeFrame(handle, target, bpp, doubled, length);
    return 0;
  }
  h->chunkSize = mov_U32(h->frame + size - 8);
  h->chunkFlags = mov_U32(h->frame + size - 4);
  MOV_DecodeBmpAnimeFrame(handle, target, bpp, doubled, size - 8);
  return 1;
}

int MOV_ReadBmpAnimeFrames(int handle, void* target, int bpp, int doubled, int n) {
  if (handle < 0 || handle >= MOV_HANDLES) return 0;
  BmpAnimeHandle* h = &g_BmpAnimeHandles[handle];
  if (!h->open) return 0;
  if (h->overlay) {
    // Every frame of an overlay movie is drawn, in order.
    for (int i = 0; i < n; i++) {
      uint32_t flags = h->chunkFlags;
      if (!mov_ReadChunk(handle, h, target, bpp, doubled)) return 0;
      if (mov_Flagged(flags)) return 1;
    }
    return 1;
  }
  for (int i = 1; i < n && !mov_Flagged(h->chunkFlags); i++) {
    // Skip a late frame: seek over its data, read the next size and flags.
    uint32_t size = h->chunkSize;
    if (!mov_ChunkSizeGood(h, size)) return 0;
    uint8_t next[8];
    if (PLT_ReadAt(h->fd, next, 8, h->pos + size - 8) < 8) {
      // The last frame of the file: read and decode it after all.
      return mov_ReadChunk(handle, h, target, bpp, doubled);
    }
    h->pos += size;
    h->framesRead++;
    h->chunkSize = mov_U32(next);
    h->chunkFlags = mov_U32(next + 4);
  }
  return mov_ReadChunk(handle, h, target, bpp, doubled);
}

int MOV_UpdateBmpAnime(int handle, void* target, int bpp, int doubled) {
  if (handle < 0 || handle >= MOV_HANDLES) return 0;
  BmpAnimeHandle* h = &g_BmpAnimeHandles[handle];
  if (!h->open || h->state != MOV_STATE_PLAYING) return h->state;
  // The time played is the 32-bit difference of two clock readings (right
  // across the wrap), then widened; frame k is due at k * 1000 / rate ms.
  int64_t elapsed = (int32_t)(timeGetTime() - h->startTime);
  int64_t due = (int64_t)h->framesRead * 1000 / h->rate - elapsed;
  if (due > 0) return h->state;
  int64_t n = 1 + (-due) * h->rate / 1000;
  if (n > INT_MAX) n = INT_MAX;
  if (!MOV_ReadBmpAnimeFrames(handle, target, bpp, doubled, (int)n)) {
    if (h->loops == 0) MOV_StartBmpAnime(handle, MOV_STATE_PLAYING, 1);
    else if (h->loops == 1) MOV_StartBmpAnime(handle, MOV_STATE_ENDED, 0);
    else MOV_StartBmpAnime(handle, MOV_STATE_PLAYING, h->loops > INT_MIN ? h->loops - 1 : h->loops);
  }
  return h->state;
}
