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
// Makes a running refill thread end and waits for it, then closes the
// events.
void SND_StreamEndThread();
