// Sound output: the device, whole wave files, the sixteen numbered slots,
// the one-shot pool and the one streamed wave file. Without a device every
// call does nothing and returns 0 (or null).
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"
#include "platform/plt_sound.h"
#include "platform/plt_types.h"

// ---- device (main thread) ----------------------------------------------------
extern PltSoundDevice g_DirectSound;
extern PltSoundBuffer g_PrimaryBuffer;
extern WAVEFORMATEX g_PrimaryFormat;
extern const char* g_SoundDir;
extern PltWindow g_SoundWindow;

// Every secondary buffer's capabilities.
constexpr uint32_t SND_BUFFER_FLAGS = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                                      DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_LOCSOFTWARE | DSBCAPS_GLOBALFOCUS |
                                      DSBCAPS_GETCURRENTPOSITION2;

// The folder or pak stem of whole wave files; the pointer is kept.
void SND_SetSoundDir(const char* name);
// Starts sound output for the window: 1, or 0 after a box and a full
// release (the game then runs silently).
int SND_Init(PltWindow window);
// Releases the stream, the slots, the pool, the primary buffer and the
// device; a second call does nothing.
void SND_Shutdown();
// Sets the output to that PCM format; returns the result code (0 done), and
// shows a box naming the six known failures.
int SND_SetPrimaryFormat(int channels, int rate, int bits);

// The device volume (hundredths of a decibel) of a game volume 0..255;
// values outside are clamped first.
int32_t SND_VolumeToDb(int v);

// ---- buffers (safe on null and without a device: 0) ------------------------
PltSoundBuffer SND_CreateBuffer(const void* data, uint32_t length, uint32_t flags, const WAVEFORMATEX* format);
uint32_t SND_BufferStatus(PltSoundBuffer buffer);
int SND_BufferIsPlaying(PltSoundBuffer buffer);
int SND_BufferSetPosition(PltSoundBuffer buffer, uint32_t pos);
int SND_BufferSetPan(PltSoundBuffer buffer, int pan);
int SND_BufferSetVolume(PltSoundBuffer buffer, int v);
int SND_BufferPlay(PltSoundBuffer buffer, uint32_t flags);
int SND_BufferStop(PltSoundBuffer buffer);
void SND_BufferRelease(PltSoundBuffer buffer);

// ---- whole wave files --------------------------------------------------------
// The data chunk's bytes (calloc'd, the caller frees them) with the fmt body
// (at most 56 bytes) in format; null when the file does not load or is no
// RIFF WAVE file with "fmt " and "data".
uint8_t* SND_ReadWaveFile(const char* name, uint32_t* length, uint8_t* format56);
// A new buffer holding the whole sound (non-PCM converted to 16-bit PCM),
// at 0, pan 0, stopped; null on failure. length may be null.
PltSoundBuffer SND_LoadWaveBuffer(const char* name, uint32_t* length);
// The same from bytes already in memory (the stream's whole-file mode).
PltSoundBuffer SND_LoadWaveMemory(const char* name, const uint8_t* file, uint32_t size, uint32_t* length);
uint32_t SND_AcmOutputSize(const WAVEFORMATEX* src, uint32_t srcLength, const WAVEFORMATEX* dst);
uint32_t SND_AcmConvert(const WAVEFORMATEX* src, const uint8_t* data, uint32_t srcLength, const WAVEFORMATEX* dst,
                        uint8_t* out, uint32_t outLength);

// ---- numbered slots ----------------------------------------------------------
struct SoundSlot {
  int32_t loop;
  int32_t volume;
  int32_t pan;
  uint32_t startTime;
};
extern SoundSlot g_SoundSlots[16];
extern PltSoundBuffer g_SlotBuffers[16];

int SND_SlotPlay(int slot, const char* file, int loop, int volume);
int SND_SlotLoad(int slot, const char* file);
void SND_SlotFree(int slot);
int SND_SlotStop(int slot);
int SND_SlotSetVolume(int slot, int volume);
int SND_SlotSetPan(int slot, int pan);
int SND_SlotExists(int slot);
int SND_SlotIsPlaying(int slot);
int SND_SlotIsLooping(int slot);
uint32_t SND_SlotStartTime(int slot);

// ---- one-shot pool -------------------------------------------------------------
extern PltSoundBuffer g_OneShotBuffers[16];
extern uint32_t g_OneShotAges[16];
constexpr int SND_ONESHOT_TIMER = 9000;

int SND_PlayOneShot(const char* file, int loop, int volume);
int SND_OneShotPickSlot();
void SND_OneShotAgeAll();
void SND_OneShotTimerProc(PltWindow window, uint32_t message, uintptr_t id, uint32_t time);
void SND_OneShotFreeAll();

// Stops and releases the stream, the pool and every slot.
void SND_StopAll();

// ---- the streamed wave file ----------------------------------------------------
int SND_StreamOpen(const char* path);
int SND_StreamPlay(int loop);
int SND_StreamStop();
int SND_StreamIsPlaying();
void SND_StreamRelease();
void SND_StreamSetVolume(int volume);
void SND_StreamClose();
void SND_StreamRewind();
// Clears the record at start-up; the first start-up also sets the volume.
void SND_StreamReset(bool firstStart);
