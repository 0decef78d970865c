// The record of the streamed wave file, shared by the main thread's
// operations and the refill thread.
#pragma once
#include <atomic>
#include <cstdint>
#include "game/sound/snd.h"
#include "platform/plt_mmio.h"
#include "platform/plt_thread.h"

struct SoundStream {
  uint8_t format[56];
  HMMIO file;
  MMCKINFO data;  // cksize counts the bytes still to read
  MMCKINFO riff;
  PltEvent refillEvent;
  PltEvent stopEvent;
  PltThread thread;
  PltSoundBuffer buffer;
  int notify;  // the ring's notifications may be set
  uint32_t ringSize;
  uint32_t blockSize;
  uint32_t writePos;
  std::atomic<int> loop;
  std::atomic<int> finished;
  int dataEnded;
  int loaded;
  int ringMode;
  uint8_t volume;
  // The ring's last frame as the refill of the last block wrote it, held
  // back until the cursor has come round (tailBytes 0: none).
  uint8_t tail[64];
  uint32_t tailBytes;
};
extern SoundStream g_SoundStream;

int SND_StreamOpenFile(const char* path);
int SND_StreamOpenRiff(const char* path);
int SND_StreamFindData();
int SND_StreamRead(HMMIO file, uint8_t* dst, uint32_t length, MMCKINFO* data, uint32_t* got);
int SND_StreamPrefill();
int SND_StreamRefill();
int SND_StreamStartThread();
uint32_t SND_StreamThreadProc(void*);
void SND_MmioClose();
// 0x80 for 8-bit samples, else 0.
uint8_t SND_StreamSilence();
// The thread's write of one block at the write position: fill writes the
// locked regions. The ring's last frame is still to be played when the
// last notification fires, so its new bytes wait for the next wake-up.
int SND_StreamWriteBlock(void (*fill)(uint8_t* p, uint32_t n, void* ctx), void* ctx);
// Puts a held-back last frame in place.
void SND_StreamFlushTail();
// Makes a running refill thread end and waits for it, then closes the
// events.
void SND_StreamEndThread();
