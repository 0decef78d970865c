// AudioEngineAdapter: the audio facade's state, its start and reset, the
// buffer modes, the volumes and the common part of PlayRange.
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_adapter_state.h"
#include "bgmlink/bgm_wasapi.h"

BgmFacade& BGM_Facade() {
  static BgmFacade* f = new BgmFacade;
  return *f;
}

// Recursive because entry points call one another with the lock already held: PlayRange calls
// InitializeIfNeeded, and Seek calls StopAll.
std::recursive_mutex& BGM_FacadeLock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

float Clamp01(float v) {
  if (v < 0) return 0;
  if (v > 1) return 1;
  return v;
}

// The full reset (Shutdown and a buffer-mode change across stream and full
// modes).
void FullReset() {
  // Volumes, mutes, the buffer mode and the cue survive the reset; InitializeIfNeeded hands the
  // volumes and mutes to the engine again.
  BgmFacade& f = BGM_Facade();
  BGM_StopEngine();
  BGM_Wasapi().Shutdown();
  f.everPlayed = false;
  f.statusTrack.store(1, std::memory_order_relaxed);
  f.curTrack = -1;
  f.rangeToTrack = 1;
  f.rangeToMs = 0;
  f.inited = false;
}

}  // namespace

// Rounds to the nearest frame: 10 ms at 22050 Hz is (220500 + 500) / 1000 = 221. The product needs
// 64 bits, since 100000 ms at 44100 Hz already exceeds 32.
uint32_t BGM_MsToFrames(uint32_t ms, uint32_t rate) { return (uint32_t)(((uint64_t)ms * rate + 500) / 1000); }

void BGM_StopEngine() {
  BgmFacade& f = BGM_Facade();
  WasapiAudioEngine& e = BGM_Wasapi();
  e.Stop();
  // Asked only after Stop. A thread still running reads the stream record or the PCM samples, so
  // deleting them would pull memory from under it.
  const bool keep = e.StopLeftAThread();
  if (!keep) {
    delete f.stream;
    delete f.pcm;
  }
  // Kept tables belong to the thread still reading them from now on.
  f.stream = nullptr;
  f.pcm = nullptr;
  f.frames = 0;
  f.fmtFull = AD_Format{};
  f.fmtInitFull = false;
  f.fullCount = 0;
}

void BGM_ApplyVolumes() {
  BgmFacade& f = BGM_Facade();
  WasapiAudioEngine& e = BGM_Wasapi();
  e.SetVolume(f.masterVol);
  e.SetSubVolume(f.subVolLeft, f.subVolRight);
  e.SetChannelMute(f.muteLeft, f.muteRight);
}

namespace AudioEngine {

bool InitializeIfNeeded(void* window) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  if (f.inited) return true;
  // A null window stands for the desktop's.
  if (!BGM_Wasapi().Initialize(window)) return false;
  // Set only on success, so the next play tries again after a failure.
  f.inited = true;
  f.everPlayed = false;
  f.statusTrack.store(1, std::memory_order_relaxed);
  BGM_ApplyVolumes();
  return true;
}

void Shutdown() {
  Guard g(BGM_FacadeLock());
  if (BGM_Facade().inited) FullReset();
}

void SetBufferMode(int mode) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  if (mode < 0 || mode > 3) mode = 0;
  // Going from 1 to 0 returns here, so BufferMode still answers 1, while 0 to 1 is stored.
  if (mode == f.bufferOverride || (f.bufferOverride == 1 && mode == 0)) return;
  const bool wasFull = f.bufferOverride >= 2, isFull = mode >= 2;
  // Position queries pick the stream or the decoded tables by the mode, so a range playing across
  // this switch would be looked up in the wrong ones. From 2 to 3 it may play on, as its rate is
  // kept in fmtFull.
  if (f.inited && wasFull != isFull) FullReset();
  f.bufferOverride = mode;
}

int BufferMode() {
  Guard g(BGM_FacadeLock());
  return BGM_Facade().bufferOverride;
}

void SetEngineOverride(int) {}

bool PlayTrack(int track, int loop, void* window) { return PlayRange(track, 0, track, kBgmWhole, loop, window); }

bool PlayRange(int fromTrack, uint32_t fromMs, int toTrack, uint32_t toMs, int loop, void* window) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  // The cue is dropped before any check, so a rejected range clears it too.
  f.isCued = false;
  if (!f.inited && !InitializeIfNeeded(window)) return false;
  if (toTrack < fromTrack || fromTrack < 1 || toTrack < 1) return false;
  // Across several tracks a toMs of 0 stays 0: 2 to 4 ending at 0 gives track 4 no frames, and
  // playback ends with track 3.
  const uint32_t end = (fromTrack == toTrack && fromMs == 0 && toMs == 0) ? kBgmWhole : toMs;
  InitializeTrackPath();
  if (toTrack > TrackCount()) return false;
  BGM_StopEngine();
  f.loop = loop != 0 ? 1 : 0;
  f.curTrack = fromTrack;
  // Set before the play step, which lowers rangeToMs to the real end of the last piece when that
  // comes earlier.
  f.rangeToTrack = toTrack;
  f.rangeToMs = end;
  if (f.bufferOverride >= 2) return BGM_PlayFull(fromTrack, fromMs, toTrack, end);
  return BGM_PlayStream(fromTrack, fromMs, toTrack, end);
}

void SetMasterVolume(float v) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  f.masterVol = Clamp01(v);
  // Before the engine is up the value is only stored; InitializeIfNeeded applies it.
  if (f.inited) BGM_ApplyVolumes();
}

float GetMasterVolume() {
  Guard g(BGM_FacadeLock());
  return BGM_Facade().masterVol;
}

void SetSubVolume(float left, float right) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  f.subVolLeft = Clamp01(left);
  f.subVolRight = Clamp01(right);
  if (f.inited) BGM_ApplyVolumes();
}

void GetSubVolume(float* left, float* right) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  if (left) *left = f.subVolLeft;
  if (right) *right = f.subVolRight;
}

void SetChannelMute(int left, int right) {
  Guard g(BGM_FacadeLock());
  BgmFacade& f = BGM_Facade();
  f.muteLeft = left;
  f.muteRight = right;
  if (f.inited) BGM_ApplyVolumes();
}

}  // namespace AudioEngine
