// The audio session on the software mixer: each client is a voice that
// plays what its owner pushed into its buffer.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <new>
#include "platform/common/plt_audio_host.h"
#include "platform/common/plt_mixer.h"
#include "platform/plt_sound.h"

// Plays PCM that clients push into ring buffers, resampled and added to the software mixer's
// output. An owner takes an endpoint, activates and initialises a client, asks for the render
// service, then repeats get buffer, fill, release buffer; after start, Mix drains the ring. The
// mixer lock guards client fields, and the session lock guards the endpoint count, the shared
// device and the client list. Where both are held, the session lock is taken first. Releases wake
// plt_AudioAwaitFeed, which holds back a render until the fed clients have enough data.
std::atomic<HRESULT (*)(PltAudioStep)> plt_AudioFault{nullptr};
std::atomic<uint32_t> plt_AudioMostPadding{0};

namespace {

HRESULT Forced(PltAudioStep s) {
  HRESULT (*f)(PltAudioStep) = plt_AudioFault.load(std::memory_order_relaxed);
  // Zero means that the step goes on; another value, even a success code, becomes the caller's
  // result at once.
  return f ? f(s) : 0;
}

// Built on first use, never destroyed (threads of the music library may
// use the session while the program's static objects go away).
struct SessionState {
  std::mutex lock;  // endpoints, the session record, thread set-ups
  std::condition_variable fed;
  std::vector<PltGuid> sessions;
  PltSoundDevice device = nullptr;
  PltSoundBuffer primary = nullptr;
  // The device and the primary buffer exist while this count is above zero.
  int endpoints = 0;
  // Holds clients from the end of their initialisation until their release; plt_AudioAwaitFeed
  // looks at no others.
  std::vector<PltAudioClientRec*> clients;
};
SessionState& S() {
  static SessionState* s = new SessionState;
  return *s;
}

// Counted per thread, so a nested set-up can be told from the first one.
thread_local int t_Inits = 0;

}  // namespace

int plt_SoundLiveDevices();

namespace {

}  // namespace

struct PltAudioEndpointRec {
  int alive;
};

// The voice of one client; its fields are guarded by the mixer lock.
struct PltAudioClientRec : PltMixVoice {
  bool initialized = false, started = false, render = false, clock = false;
  bool halted = false;  // stopped by its owner after a start (a pause)
  uint32_t rate = 0, channels = 0, capacity = 0;  // frames
  int16_t* ring = nullptr;
  // read is the oldest frame still held. There is no write index: new data goes to (read + filled)
  // % capacity.
  uint32_t read = 0, filled = 0;  // frames
  int16_t* pending = nullptr;     // the buffer handed out by GetBuffer
  // Nonzero while a buffer is handed out, which bars a second PLT_AudioGetBuffer until the
  // release.
  uint32_t pendingFrames = 0;
  uint64_t taken = 0;  // frames played
  uint64_t phase = 0;  // 32.32 fraction of the next source frame
  bool added = false;

  // A client whose owner feeds it: set up for rendering and not halted
  // (a client not yet started is about to be).
  bool Awaited() const { return initialized && render && !halted; }

  // i counts from the oldest frame and must be below filled; past that lie stale samples.
  int16_t At(uint32_t i, uint32_t c) const { return ring[(size_t)((read + i) % capacity) * channels + c]; }

  void Mix(int32_t* acc, uint32_t frames, uint32_t outRate) override {
    if (!started || filled == 0 || outRate == 0) return;
    // Source frames per output frame in 32.32 fixed point. At 22050 Hz into 44100 Hz the step is
    // one half, so every second output frame lies midway between two source frames.
    const uint64_t step = ((uint64_t)rate << 32) / outRate;
    uint64_t pos = phase;
    uint32_t j = 0;
    for (; j < frames; ++j) {
      const uint32_t i = (uint32_t)(pos >> 32);
      const uint32_t frac = (uint32_t)pos;
      // A position between two frames needs both of them. At a step of one half with two frames
      // held, positions 0, 0.5 and 1 are played and 1.5 stops the loop; frame 1 then stays in the
      // ring until its neighbour arrives.
      if (i >= filled || (frac && i + 1 >= filled)) break;
      int32_t s[2];
      for (uint32_t c = 0; c < channels; ++c) {
        int32_t a = At(i, c);
        // Linear interpolation. The product is 64-bit because a sample difference times a 32-bit
        // fraction does not fit in 32.
        if (frac) a += (int32_t)(((int64_t)(At(i + 1, c) - a) * frac) >> 32);
        s[c] = a;
      }
      acc[2 * j] += s[0];
      // The accumulator is stereo, so a mono client is added to both sides.
      acc[2 * j + 1] += channels == 2 ? s[1] : s[0];
      pos += step;
    }
    // With a step above one the position can jump past the data: a step of 2 over three frames
    // ends at 4. The cut to filled keeps the subtraction below from wrapping.
    const uint32_t used = (uint32_t)(pos >> 32) < filled ? (uint32_t)(pos >> 32) : filled;
    read = (read + used) % capacity;
    filled -= used;
    taken += used;
    // The whole frames have left the ring, so only the fraction carries over, and the next call
    // goes on without a jump in phase.
    phase = pos & 0xFFFFFFFFu;
  }
};

HRESULT PLT_AudioThreadInit(int) {
  if (HRESULT f = Forced(PltAudioStep::ThreadInit)) return f;
  // The first set-up on a thread gives PLT_S_OK and nested ones PLT_S_FALSE. Both need a matching
  // PLT_AudioThreadUninit.
  return t_Inits++ ? PLT_S_FALSE : PLT_S_OK;
}

void PLT_AudioThreadUninit() {
  if (t_Inits > 0) --t_Inits;
}

HRESULT PLT_AudioGetDefaultEndpoint(PltAudioEndpoint* endpoint) {
  if (!endpoint) return PLT_E_POINTER;
  *endpoint = nullptr;
  if (HRESULT f = Forced(PltAudioStep::Endpoint)) return f;
  SessionState& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  // The first endpoint creates the device and later ones share it. If creation fails the count is
  // still zero, so the next request tries again.
  if (s.endpoints == 0) {
    PltSoundDevice dev = nullptr;
    if (PLT_SoundCreate(&dev) != DS_OK) return AUDCLNT_E_DEVICE_INVALIDATED;
    // The first device of the process decides the output format; then the
    // music plays at CD quality rather than at the output's start format.
    if (plt_SoundLiveDevices() == 1) {
      PltSoundBuffer primary = nullptr;
      DSBUFFERDESC desc = {};
      desc.dwSize = sizeof desc;
      desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
      WAVEFORMATEX f = {WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
      // Setting the format is optional: if a step here fails, primary stays null and the endpoint
      // is still given out.
      if (PLT_SoundSetCooperativeLevel(dev, nullptr, DSSCL_PRIORITY) == DS_OK &&
          PLT_SoundCreateBuffer(dev, &desc, &primary) == DS_OK) {
        PLT_SoundBufferSetFormat(primary, &f);
        s.primary = primary;
      }
    }
    s.device = dev;
  }
  ++s.endpoints;
  *endpoint = new PltAudioEndpointRec{1};
  return PLT_S_OK;
}

void PLT_AudioEndpointRelease(PltAudioEndpoint endpoint) {
  if (!endpoint) return;
  delete endpoint;
  SessionState& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  // The last endpoint takes the primary buffer down before the device it was created on. Clients
  // are not touched here and need their own release.
  if (--s.endpoints == 0) {
    if (s.primary) PLT_SoundBufferRelease(s.primary);
    s.primary = nullptr;
    if (s.device) PLT_SoundRelease(s.device);
    s.device = nullptr;
  }
}

HRESULT PLT_AudioActivateClient(PltAudioEndpoint endpoint, PltAudioClient* client) {
  if (!client) return PLT_E_POINTER;
  *client = nullptr;
  if (!endpoint) return PLT_E_INVALIDARG;
  if (HRESULT f = Forced(PltAudioStep::Activate)) return f;
  *client = new (std::nothrow) PltAudioClientRec;
  return *client ? PLT_S_OK : PLT_E_OUTOFMEMORY;
}

// The limit of two channels is what lets Mix keep one frame in a two-element array.
static bool plt_Pcm16(const WAVEFORMATEX* f) {
  return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) && f->wBitsPerSample == 16 &&
         f->nSamplesPerSec >= 1000 && f->nSamplesPerSec <= 384000 && f->nBlockAlign == f->nChannels * 2;
}

HRESULT PLT_AudioIsFormatSupported(PltAudioClient client, const WAVEFORMATEX* format, WAVEFORMATEX** closest) {
  // No alternative format is ever offered: closest stays null, and an unfit format is simply
  // reported as unsupported.
  if (closest) *closest = nullptr;
  if (!client || !format) return PLT_E_POINTER;
  if (HRESULT f = Forced(PltAudioStep::IsFormatSupported)) return f;
  return plt_Pcm16(format) ? PLT_S_OK : AUDCLNT_E_UNSUPPORTED_FORMAT;
}

HRESULT PLT_AudioInitialize(PltAudioClient c, uint32_t, int64_t duration, int64_t, const WAVEFORMATEX* format,
                            const PltGuid* session) {
  if (!c || !format) return PLT_E_POINTER;
  if (HRESULT f = Forced(PltAudioStep::Initialize)) return f;
  if (!plt_Pcm16(format)) return AUDCLNT_E_UNSUPPORTED_FORMAT;
  // The duration is in 100-ns units: 5000000 at 44100 Hz gives 22050 frames. Zero and negative
  // durations give no frames and are refused below.
  const uint64_t frames = (uint64_t)format->nSamplesPerSec * (uint64_t)(duration > 0 ? duration : 0) / 10000000u;
  if (frames == 0 || frames > (1u << 24)) return AUDCLNT_E_BUFFER_TOO_LARGE;
  // Both buffers have the full capacity, since an empty ring may be handed out whole. They are
  // allocated before the mixer lock is taken, which keeps the allocation from holding up mixing.
  int16_t* ring = (int16_t*)calloc((size_t)frames * format->nChannels, sizeof(int16_t));
  int16_t* pending = (int16_t*)calloc((size_t)frames * format->nChannels, sizeof(int16_t));
  if (!ring || !pending) {
    free(ring);
    free(pending);
    return PLT_E_OUTOFMEMORY;
  }
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    // A second initialisation drops its new buffers and leaves the running ones alone.
    if (c->initialized) {
      free(ring);
      free(pending);
      return AUDCLNT_E_ALREADY_INITIALIZED;
    }
    c->initialized = true;
    c->rate = format->nSamplesPerSec;
    c->channels = format->nChannels;
    c->capacity = (uint32_t)frames;
    c->ring = ring;
    c->pending = pending;
  }
  {
    SessionState& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    // A missing session id is recorded as a zero one, keeping one entry per initialisation that
    // gets this far.
    s.sessions.push_back(session ? *session : PltGuid{});
  }
  // The ring and format must be in place by now, because Mix may be called from here on. It adds
  // nothing until the client is started and has data.
  plt_MixerAdd(c);
  c->added = true;
  {
    SessionState& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    s.clients.push_back(c);
  }
  return PLT_S_OK;
}

// Returns from the calling function. It stands before the forced-failure check, so a null client
// gives PLT_E_POINTER either way.
#define PLT_NEED_CLIENT(c)                                   \
  do {                                                       \
    if (!(c)) return PLT_E_POINTER;                          \
  } while (0)

HRESULT PLT_AudioGetBufferSize(PltAudioClient c, uint32_t* frames) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::GetBufferSize)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized) return AUDCLNT_E_NOT_INITIALIZED;
  if (!frames) return PLT_E_POINTER;
  *frames = c->capacity;
  return PLT_S_OK;
}

HRESULT PLT_AudioGetRenderService(PltAudioClient c) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::RenderService)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized) return AUDCLNT_E_NOT_INITIALIZED;
  // From here the client is awaited by plt_AudioAwaitFeed even before its start, which gives the
  // owner time for a first fill.
  c->render = true;
  return PLT_S_OK;
}

HRESULT PLT_AudioGetClockService(PltAudioClient c) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::ClockService)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized) return AUDCLNT_E_NOT_INITIALIZED;
  c->clock = true;
  return PLT_S_OK;
}

HRESULT PLT_AudioGetDevicePeriod(PltAudioClient c, int64_t* defaultPeriod, int64_t* minimumPeriod) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::DevicePeriod)) return f;
  // Both periods are the same value, and the client need not be initialised.
  if (defaultPeriod) *defaultPeriod = plt_AudioPeriod.load(std::memory_order_relaxed);
  if (minimumPeriod) *minimumPeriod = plt_AudioPeriod.load(std::memory_order_relaxed);
  return PLT_S_OK;
}

HRESULT PLT_AudioStart(PltAudioClient c) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::Start)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized) return AUDCLNT_E_NOT_INITIALIZED;
  if (c->started) return AUDCLNT_E_OUT_OF_ORDER;
  c->started = true;
  // A resumed client must be fed again, so renders go back to waiting for it.
  c->halted = false;
  return PLT_S_OK;
}

HRESULT PLT_AudioStop(PltAudioClient c) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::Stop)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized) return AUDCLNT_E_NOT_INITIALIZED;
  if (!c->started) return PLT_S_FALSE;
  // The ring and phase are kept, so a later start continues where the sound stopped. The halted
  // mark keeps renders from waiting for a paused owner.
  c->started = false;
  c->halted = true;
  return PLT_S_OK;
}

HRESULT PLT_AudioGetCurrentPadding(PltAudioClient c, uint32_t* frames) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::Padding)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized) return AUDCLNT_E_NOT_INITIALIZED;
  if (!frames) return PLT_E_POINTER;
  *frames = c->filled;
  return PLT_S_OK;
}

HRESULT PLT_AudioGetBuffer(PltAudioClient c, uint32_t frames, uint8_t** data) {
  PLT_NEED_CLIENT(c);
  if (!data) return PLT_E_POINTER;
  *data = nullptr;
  if (HRESULT f = Forced(PltAudioStep::GetBuffer)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized || !c->render) return AUDCLNT_E_NOT_INITIALIZED;
  if (c->pendingFrames) return AUDCLNT_E_OUT_OF_ORDER;
  // The limit is the free space: with a capacity of 22050 and 20000 frames held, 2050 may be asked
  // for. Mixing only lowers filled, so the space is still there at the release.
  if (frames > c->capacity - c->filled) return AUDCLNT_E_BUFFER_TOO_LARGE;
  c->pendingFrames = frames;
  *data = (uint8_t*)c->pending;
  return PLT_S_OK;
}

HRESULT PLT_AudioReleaseBuffer(PltAudioClient c, uint32_t frames, uint32_t) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::ReleaseBuffer)) return f;
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    // Fewer frames than were asked for may be released, and zero gives the buffer back unused.
    if (!c->initialized || frames > c->pendingFrames) return PLT_E_INVALIDARG;
    for (uint32_t i = 0; i < frames; ++i) {
      // Copied frame by frame, since the free space may wrap around the end of the ring.
      const uint32_t at = (c->read + c->filled + i) % c->capacity;
      memcpy(c->ring + (size_t)at * c->channels, c->pending + (size_t)i * c->channels, c->channels * sizeof(int16_t));
    }
    c->filled += frames;
    c->pendingFrames = 0;
    uint32_t most = plt_AudioMostPadding.load(std::memory_order_relaxed);
    // Raises the recorded maximum. A failed exchange reloads most, and the loop ends once a value
    // at least as large is stored.
    while (c->filled > most && !plt_AudioMostPadding.compare_exchange_weak(most, c->filled, std::memory_order_relaxed)) {
    }
  }
  // The session lock is taken and dropped before the wake-up. A waiter holds it from its check
  // until it sleeps, so the notification cannot fall in between and be lost.
  SessionState& s = S();
  { std::lock_guard<std::mutex> g(s.lock); }
  s.fed.notify_all();
  return PLT_S_OK;
}

HRESULT PLT_AudioGetPosition(PltAudioClient c, uint64_t* position, uint64_t* counter) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::Position)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized || !c->clock) return AUDCLNT_E_NOT_INITIALIZED;
  if (!position) return PLT_E_POINTER;
  *position = c->taken;
  if (counter) *counter = 0;
  return PLT_S_OK;
}

HRESULT PLT_AudioGetFrequency(PltAudioClient c, uint64_t* frequency) {
  PLT_NEED_CLIENT(c);
  if (HRESULT f = Forced(PltAudioStep::Frequency)) return f;
  std::lock_guard<std::mutex> g(plt_MixerLock());
  if (!c->initialized || !c->clock) return AUDCLNT_E_NOT_INITIALIZED;
  if (!frequency) return PLT_E_POINTER;
  *frequency = c->rate;
  return PLT_S_OK;
}

void PLT_AudioFree(void* memory) { free(memory); }

void PLT_AudioClientRelease(PltAudioClient c) {
  if (!c) return;
  {
    SessionState& s = S();
    std::lock_guard<std::mutex> g(s.lock);
    // The client leaves the list first, so a feed wait can no longer reach it. The index steps
    // back after an erase because the next entry moves into its place.
    for (size_t i = 0; i < s.clients.size(); ++i)
      if (s.clients[i] == c) s.clients.erase(s.clients.begin() + (long)i--);
  }
  // It must be out of the mixer before the buffers that Mix reads are freed.
  if (c->added) plt_MixerRemove(c);
  free(c->ring);
  free(c->pending);
  delete c;
  // A render may be waiting for this very client, so waiters are woken to check the shorter list.
  SessionState& s = S();
  { std::lock_guard<std::mutex> g(s.lock); }
  s.fed.notify_all();
}

std::vector<PltGuid> plt_AudioSessions() {
  SessionState& s = S();
  std::lock_guard<std::mutex> g(s.lock);
  return s.sessions;
}

uint32_t plt_AudioAwaitFeed(uint32_t frames, uint32_t outRate, uint32_t timeoutMs) {
  SessionState& s = S();
  std::unique_lock<std::mutex> g(s.lock);
  bool any = false;
  {
    std::lock_guard<std::mutex> m(plt_MixerLock());
    for (PltAudioClientRec* c : s.clients) any = any || c->Awaited();
  }
  if (!any || outRate == 0) return frames;
  // At 44100 Hz a request for 1024 frames is cut to 441. The caller has to go by the returned
  // count and ask again for the rest.
  const uint32_t pass = frames < outRate / 100 ? frames : (outRate / 100 ? outRate / 100 : 1);
  auto fed = [&] {
    std::lock_guard<std::mutex> m(plt_MixerLock());
    for (PltAudioClientRec* c : s.clients) {
      if (!c->Awaited()) continue;
      // At a different rate the need is rounded up, with one more frame for interpolation: 441
      // output frames at 44100 Hz need 221 + 1 = 222 at 22050 Hz.
      uint64_t need = c->rate == outRate ? pass : ((uint64_t)pass * c->rate + outRate - 1) / outRate + 1;
      // A ring smaller than the need could never satisfy it, so being full is enough.
      if (need > c->capacity) need = c->capacity;
      if (c->filled < need) return false;
    }
    return true;
  };
  // The session lock is released while sleeping, so owners can get through to wake it. The outcome
  // is ignored: after a timeout the pass is rendered with whatever the clients hold.
  s.fed.wait_for(g, std::chrono::milliseconds(timeoutMs), fed);
  return pass;
}
