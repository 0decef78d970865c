// The refill thread of the streamed wave file. It wakes as each block has
// been played and rewrites that block with the next second of the file;
// once the data has ended it writes silence into every block that has been
// played and marks the stream finished. It ends on the stop notification,
// which the main thread also raises itself before it waits for the thread.
// The events belong to the main thread: the refill thread never closes them.
#include <cstring>
#include "game/sound/snd_stream.h"

static void SND_StreamSilenceBlock() {
  SoundStream& s = g_SoundStream;
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  const WAVEFORMATEX* f = (const WAVEFORMATEX*)s.format;
  if (PLT_SoundBufferLock(s.buffer, s.writePos, s.blockSize, &p1, &n1, &p2, &n2, 0) == DS_OK) {
    uint8_t silence = f->wBitsPerSample == 8 ? 0x80 : 0;
    memset(p1, silence, n1);
    if (p2 && n2) memset(p2, silence, n2);
    PLT_SoundBufferUnlock(s.buffer, p1, n1, p2, n2);
  }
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
