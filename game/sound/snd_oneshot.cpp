// The one-shot pool: sixteen fire-and-forget sounds that free themselves
// through 100-ms window timers once they have finished. Entry 0 holds the
// looping one-shot; the oldest of entries 1..15 gives way when all are busy.
#include "game/shell/dbg.h"
#include "game/sound/snd.h"
#include "platform/plt_window.h"

// Starts one-shots and cleans up after them by polling. An entry number ties together a buffer, an
// age and a window timer, whose id is SND_ONESHOT_TIMER plus the entry. SND_PlayOneShot chooses an
// entry, frees what it held, then loads and plays; the timer later frees the entry once the buffer
// is silent.
PltSoundBuffer g_OneShotBuffers[16];
uint32_t g_OneShotAges[16];

static void SND_OneShotFree(int entry) {
  PLT_KillTimer(g_SoundWindow, (uintptr_t)(SND_ONESHOT_TIMER + entry));
  SND_BufferRelease(g_OneShotBuffers[entry]);
  g_OneShotBuffers[entry] = nullptr;
  g_OneShotAges[entry] = 0;
}

int SND_PlayOneShot(const char* file, int loop, int volume) {
  if (!g_DirectSound) return 0;
  int entry = loop ? 0 : SND_OneShotPickSlot();
  // The old sound goes before the load, so it ends even when the new file cannot be loaded.
  if (g_OneShotBuffers[entry]) SND_OneShotFree(entry);
  PltSoundBuffer b = SND_LoadWaveBuffer(file, nullptr);
  if (!b) return 0;
  g_OneShotBuffers[entry] = b;
  SND_BufferSetVolume(b, volume);
  SND_BufferPlay(b, loop ? (uint32_t)DSBPLAY_LOOPING : 0u);
  // Runs after the new buffer is stored, so the newest entry has age 1 and the others grow older
  // by one.
  SND_OneShotAgeAll();
  PLT_SetTimer(g_SoundWindow, (uintptr_t)(SND_ONESHOT_TIMER + entry), 100, SND_OneShotTimerProc);
  DBG_Log("%s-%d\n", file, SND_ONESHOT_TIMER + entry);
  return 1;
}

int SND_OneShotPickSlot() {
  for (int i = 1; i < 16; i++)
    if (g_OneShotBuffers[i] && !SND_BufferIsPlaying(g_OneShotBuffers[i])) SND_OneShotFree(i);
  for (int i = 1; i < 16; i++)
    if (!g_OneShotBuffers[i]) return i;
  int best = 1;
  // The highest age is the oldest sound; on a tie the lower entry gives way.
  for (int i = 2; i < 16; i++)
    if (g_OneShotAges[i] > g_OneShotAges[best]) best = i;
  return best;
}

void SND_OneShotAgeAll() {
  for (int i = 1; i < 16; i++)
    if (g_OneShotBuffers[i]) g_OneShotAges[i]++;
}

void SND_OneShotTimerProc(PltWindow, uint32_t, uintptr_t id, uint32_t) {
  if (id < SND_ONESHOT_TIMER || id >= SND_ONESHOT_TIMER + 16) return;
  int entry = (int)(id - SND_ONESHOT_TIMER);
  // While the sound plays the timer stays set and asks again 100 ms later.
  if (SND_BufferIsPlaying(g_OneShotBuffers[entry])) return;
  SND_OneShotFree(entry);
}

void SND_OneShotFreeAll() {
  for (int i = 0; i < 16; i++) SND_OneShotFree(i);
}
