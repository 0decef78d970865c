// The sixteen numbered sound slots and the reset of the whole sound state.
#include "bgmlink/bgm_time.h"
#include "game/sound/snd.h"

// Keeps two parallel arrays: the settings of each slot and the buffer it plays. SND_SlotValid
// guards the slot functions against a missing device or a number outside 0..15. Playing loads the
// file into the slot, replacing its old buffer, and then applies the volume. The settings outlive
// the buffer, so they can be read from an empty slot.
SoundSlot g_SoundSlots[16];
PltSoundBuffer g_SlotBuffers[16];

static bool SND_SlotValid(int slot) { return g_DirectSound && slot >= 0 && slot < 16; }

int SND_SlotPlay(int slot, const char* file, int loop, int volume) {
  if (!SND_SlotValid(slot)) return 0;
  // Written before the load, so the loop flag and start time change even when the file fails to
  // load.
  g_SoundSlots[slot].loop = loop;
  g_SoundSlots[slot].startTime = timeGetTime();
  if (!SND_SlotLoad(slot, file)) return 0;
  SND_SlotSetVolume(slot, volume);
  return SND_BufferPlay(g_SlotBuffers[slot], loop ? (uint32_t)DSBPLAY_LOOPING : 0u);
}

int SND_SlotLoad(int slot, const char* file) {
  if (!SND_SlotValid(slot)) return 0;
  // The old sound is freed first; a failed load leaves the slot empty.
  SND_SlotFree(slot);
  g_SlotBuffers[slot] = SND_LoadWaveBuffer(file, nullptr);
  return g_SlotBuffers[slot] ? 1 : 0;
}

void SND_SlotFree(int slot) {
  if (!SND_SlotValid(slot)) return;
  SND_BufferRelease(g_SlotBuffers[slot]);
  g_SlotBuffers[slot] = nullptr;
}

int SND_SlotStop(int slot) {
  if (!SND_SlotValid(slot)) return 0;
  return SND_BufferStop(g_SlotBuffers[slot]);
}

int SND_SlotSetVolume(int slot, int volume) {
  if (!SND_SlotValid(slot)) return 0;
  // The clamped value is what gets recorded: 300 is kept as 255 and -5 as 0.
  if (volume < 0) volume = 0;
  if (volume > 255) volume = 255;
  g_SoundSlots[slot].volume = volume;
  return SND_BufferSetVolume(g_SlotBuffers[slot], volume);
}

int SND_SlotSetPan(int slot, int pan) {
  if (!SND_SlotValid(slot)) return 0;
  g_SoundSlots[slot].pan = pan;
  return SND_BufferSetPan(g_SlotBuffers[slot], pan);
}

int SND_SlotExists(int slot) { return SND_SlotValid(slot) && g_SlotBuffers[slot] ? 1 : 0; }

int SND_SlotIsPlaying(int slot) { return SND_SlotValid(slot) ? SND_BufferIsPlaying(g_SlotBuffers[slot]) : 0; }

int SND_SlotIsLooping(int slot) { return SND_SlotValid(slot) ? g_SoundSlots[slot].loop : 0; }

uint32_t SND_SlotStartTime(int slot) { return SND_SlotValid(slot) ? g_SoundSlots[slot].startTime : 0; }

void SND_StopAll() {
  // Stopping comes before the release; the device itself stays up for new sounds.
  SND_StreamStop();
  SND_StreamRelease();
  SND_OneShotFreeAll();
  for (int i = 0; i < 16; i++) {
    SND_SlotStop(i);
    SND_SlotFree(i);
  }
}
