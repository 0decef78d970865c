// The refill thread of the streamed wave file. It wakes as each block has
// been played and rewrites that block with the next second of the file;
// once the data has ended it writes silence into every block that has been
// played and marks the stream finished. It ends on the stop notification,
// which the main thread also raises itself before it waits for the thread.
// The events belong to the main thread: the refill thread never closes them.
#include <cstring>
#include "game/sound/snd_stream.h"

int SND_StreamWriteBlock(void (*fill)(uint8_t* p, uint32_t n, void* ctx), void* ctx) {
  SoundStream& s = g_SoundStream;
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (PLT_SoundBufferLock(s.buffer, s.writePos, s.blockSize, &p1, &n1, &p2, &n2, 0) != DS_OK) return 0;
  const WAVEFORMATEX* f = (const WAVEFORMATEX*)s.format;
  uint32_t align = f->nBlockAlign ? f->nBlockAlign : 1;
  bool last = s.writePos + s.blockSize == s.ringSize && !p2 && align <= sizeof s.tail && n1 >= align;
  uint8_t old[sizeof s.tail];
  if (last) memcpy(old, (uint8_t*)p1 + n1 - align, align);
  fill((uint8_t*)p1, n1, ctx);
  if (p2 && n2) fill((uint8_t*)p2, n2, ctx);
  if (last) {
    memcpy(s.tail, (uint8_t*)p1 + n1 - align, align);
    memcpy((uint8_t*)p1 + n1 - align, old, align);
    s.tailBytes = align;
  }
  PLT_SoundBufferUnlock(s.buffer, p1, n1, p2, n2);
  return 1;
}

void SND_StreamFlushTail() {
  SoundStream& s = g_SoundStream;
  if (!s.tailBytes) return;
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (PLT_SoundBufferLock(s.buffer, s.ringSize - s.tailBytes, s.tailBytes, &p1, &n1, &p2, &n2, 0) == DS_OK) {
    memcpy(p1, s.tail, n1 < s.tailBytes ? n1 : s.tailBytes);
    PLT_SoundBufferUnlock(s.buffer, p1, n1, p2, n2);
  }
  s.tailBytes = 0;
}

static void SND_StreamSilenceFill(uint8_t* p, uint32_t n, void*) { memset(p, SND_StreamSilence(), n); }

// A failed lock leaves the block as it was.
static void SND_StreamSilenceBlock() {
  SoundStream& s = g_SoundStream;
  SND_StreamWriteBlock(SND_StreamSilenceFill, nullptr);
  // After the finished mark each played block is silenced in turn, so the
  // ring never replays the last seconds of the piece.
  if (s.finished.load()) s.writePos = (s.writePos + s.blockSize) % s.ringSize;
}

uint32_t SND_StreamThreadProc(void*) {
  SoundStream& s = g_SoundStream;
  PltEvent events[2] = {s.refillEvent, s.stopEvent};
  for (;;) {
    uint32_t r = PLT_WaitEvents(2, events, PLT_INFINITE);
    if (r == PLT_WAIT_OBJECT_0) {
      SND_StreamFlushTail();
      if (s.finished.load()) {
        SND_StreamSilenceBlock();
      } else if (!s.dataEnded) {
        SND_StreamRefill();
      } else {
        SND_StreamSilenceBlock();
        s.finished = 1;
      }
    } else if (r == PLT_WAIT_OBJECT_0 + 1) {
      s.finished = 1;
      PLT_SoundBufferStop(s.buffer);
      return 0;
    } else {
      return 0;
    }
  }
}

int SND_StreamStartThread() {
  SoundStream& s = g_SoundStream;
  s.refillEvent = PLT_CreateEvent(0, 0);
  s.stopEvent = PLT_CreateEvent(0, 0);
  DSBPOSITIONNOTIFY pos[9];
  for (int k = 0; k < 7; k++) pos[k] = {s.blockSize * (uint32_t)(k + 1), s.refillEvent};
  pos[7] = {s.blockSize * 8 - 1, s.refillEvent};
  pos[8] = {DSBPN_OFFSETSTOP, s.stopEvent};
  if (s.refillEvent && s.stopEvent && s.notify &&
      PLT_SoundBufferSetNotificationPositions(s.buffer, 9, pos) == DS_OK) {
    s.thread = PLT_CreateThread(SND_StreamThreadProc, nullptr);
    if (s.thread) return 1;
    PLT_SoundBufferSetNotificationPositions(s.buffer, 0, nullptr);
  }
  if (s.refillEvent) PLT_CloseEvent(s.refillEvent);
  if (s.stopEvent) PLT_CloseEvent(s.stopEvent);
  s.refillEvent = s.stopEvent = nullptr;
  return 0;
}

void SND_StreamEndThread() {
  SoundStream& s = g_SoundStream;
  if (s.thread) {
    if (s.buffer) PLT_SoundBufferStop(s.buffer);
    PLT_SetEvent(s.stopEvent);
    PLT_WaitThread(s.thread, PLT_INFINITE);
    PLT_CloseThread(s.thread);
    s.thread = nullptr;
  }
  if (s.buffer && s.notify) PLT_SoundBufferSetNotificationPositions(s.buffer, 0, nullptr);
  if (s.refillEvent) PLT_CloseEvent(s.refillEvent);
  if (s.stopEvent) PLT_CloseEvent(s.stopEvent);
  s.refillEvent = s.stopEvent = nullptr;
}
