// waveOut devices of the stand-in multimedia library: each is a voice of
// the software mixer that plays its queue of headers, and a thread of its
// own that sends their WOM_DONE callbacks in queue order.
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include "platform/common/plt_mixer.h"
#include "platform/common/plt_winmm_host.h"
#include "platform/plt_sound.h"
#include "platform/plt_winmm.h"

// Callers append headers they own to a device's queue, and the mixer's render pass resamples their
// 16-bit frames into its accumulator and moves used-up headers to the done list. The device's
// event then wakes its thread, which takes that list and runs the callbacks. Queue, position,
// pause state and header flags are shared under plt_MixerLock(), while the deliver mutex, taken
// before that lock where both are needed, keeps callbacks in order. A separate map turns handle
// numbers into device records.
int plt_SoundLiveDevices();

struct PltWaveOutRec : PltMixVoice {
  uintptr_t id = 0;
  // block is the bytes per frame, 2 for mono and 4 for stereo; open admits no other value, so
  // Frames can divide by it.
  uint32_t rate = 0, channels = 0, block = 0;
  PltWaveOutProc proc = nullptr;
  DWORD_PTR instance = 0;
  PltSoundDevice device = nullptr;  // keeps the output open
  // Under the mixer lock:
  std::deque<WAVEHDR*> queue;
  uint32_t cur = 0;   // frame of the front header
  uint32_t frac = 0;  // 32-bit fraction between cur and cur + 1
  bool paused = false;
  std::vector<WAVEHDR*> done;  // taken, WOM_DONE not yet sent
  // The callback thread:
  PltEvent doneEvent = nullptr;
  PltThread thread = nullptr;
  std::atomic<bool> quit{false};
  std::mutex deliver;  // one delivery at a time, in order

  // Samples are interleaved: in stereo, frame 3 of channel 1 is sample 7. The index is not
  // checked, so i must be below Frames(h).
  int16_t Frame(const WAVEHDR* h, uint32_t i, uint32_t c) const {
    return ((const int16_t*)h->lpData)[(size_t)i * channels + c];
  }
  // Rounds down, so a trailing partial frame is not played: 10 bytes at 4 per frame give 2 frames.
  uint32_t Frames(const WAVEHDR* h) const { return h->dwBufferLength / block; }
  // Needs a non-empty queue and the mixer lock. The flags change here, before WOM_DONE is sent, so
  // a caller polling WHDR_DONE can see it ahead of the callback.
  void Finish() {
    WAVEHDR* h = queue.front();
    queue.pop_front();
    h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    done.push_back(h);
  }
  // Carries the overshoot into the next header: cur 7 with a front header of 5 frames becomes cur
  // 2 in its successor. An empty header finishes at once, and a drained queue resets the position
  // so that the next write starts at its first frame.
  void DropEmpty() {
    while (!queue.empty() && cur >= Frames(queue.front())) {
      cur -= Frames(queue.front());
      Finish();
    }
    if (queue.empty()) cur = frac = 0;
  }

  void Mix(int32_t* acc, uint32_t frames, uint32_t outRate) override {
    if (paused || outRate == 0) return;
    DropEmpty();
    // Source frames per output frame in 32.32 fixed point: 22050 Hz into 44100 Hz gives
    // 0x80000000, half a frame.
    const uint64_t step = ((uint64_t)rate << 32) / outRate;
    for (uint32_t j = 0; j < frames && !queue.empty(); ++j) {
      const WAVEHDR* h = queue.front();
      int32_t s[2];
      for (uint32_t c = 0; c < channels; ++c) {
        int32_t a = Frame(h, cur, c);
        if (frac) {
          int32_t b = a;
          // The last frame of a header blends into the first of the next one, so the join has no
          // jump. With no next frame, b stays equal to a and the sample is held.
          if (cur + 1 < Frames(h))
            b = Frame(h, cur + 1, c);
          else if (queue.size() > 1 && Frames(queue[1]) > 0)
            b = Frame(queue[1], 0, c);
          // The product needs 64 bits, as a 17-bit difference is scaled by a 32-bit fraction. From
          // 100 to 200 at frac 0x80000000 the result is 150.
          a += (int32_t)(((int64_t)(b - a) * frac) >> 32);
        }
        s[c] = a;
      }
      acc[2 * j] += s[0];
      acc[2 * j + 1] += channels == 2 ? s[1] : s[0];
      // The carry out of the fraction moves cur: 0xC0000000 plus a step of 0x80000000 advances one
      // frame and leaves 0x40000000.
      const uint64_t t = (uint64_t)frac + step;
      cur += (uint32_t)(t >> 32);
      frac = (uint32_t)t;
      DropEmpty();
    }
  }
  // Output frames until the front header is used up, rounded up: 3 frames left at a step of one
  // half give 6. UINT32_MAX means that no header can end, and an empty front header gives 1, not
  // 0.
  uint32_t FramesBeforeEvent(uint32_t outRate) override {
    if (paused || queue.empty() || outRate == 0 || rate == 0) return UINT32_MAX;
    const uint64_t step = ((uint64_t)rate << 32) / outRate;
    const uint32_t left = Frames(queue.front()) > cur ? Frames(queue.front()) - cur : 0;
    const uint64_t need = ((uint64_t)left << 32) - frac;
    const uint64_t n = step ? (need + step - 1) / step : UINT32_MAX;
    return n == 0 ? 1 : n > UINT32_MAX ? UINT32_MAX : (uint32_t)n;
  }
  // Leaves the done list alone, so the event is handed out again until the callback thread has
  // emptied it; an extra wake-up finds nothing to send.
  void TakeEvents(std::vector<PltEvent>* out) override {
    if (!done.empty()) out->push_back(doneEvent);
  }
};

namespace {

// Built on first use, never destroyed (the music library's exit routine may
// close devices after the program's static objects are gone).
struct WaveState {
  std::mutex lock;
  std::map<uintptr_t, PltWaveOutRec*> devices;
  // Handles count upwards and are not reused, so a closed one fails the lookup instead of reaching
  // a deleted record.
  uintptr_t next = 0x57560001;
};
WaveState& W() {
  static WaveState* w = new WaveState;
  return *w;
}

PltWaveOutRec* Find(HWAVEOUT h) {
  WaveState& w = W();
  std::lock_guard<std::mutex> g(w.lock);
  auto it = w.devices.find((uintptr_t)h);
  return it == w.devices.end() ? nullptr : it->second;
}

// Call this without the mixer lock: a callback may write the next header, which takes that same
// non-recursive lock.
void Send(PltWaveOutRec* d, const std::vector<WAVEHDR*>& headers) {
  if (!d->proc) return;
  for (WAVEHDR* h : headers) d->proc((HWAVEOUT)d->id, WOM_DONE, d->instance, (DWORD_PTR)h, 0);
}

uint32_t CallbackThread(void* arg) {
  PltWaveOutRec* d = (PltWaveOutRec*)arg;
  while (!d->quit.load()) {
    PLT_WaitEvent(d->doneEvent, PLT_INFINITE);
    // Close sets quit before it signals, so this wake-up must leave without delivering; close
    // sends the remainder after joining.
    if (d->quit.load()) break;
    // Held from the swap through the sending, so that a reset on another thread cannot send later
    // headers in between.
    std::lock_guard<std::mutex> g(d->deliver);
    std::vector<WAVEHDR*> due;
    {
      std::lock_guard<std::mutex> m(plt_MixerLock());
      due.swap(d->done);
    }
    Send(d, due);
  }
  return 0;
}

// Returns a scripted error from the enclosing function before it looks at its arguments; 0 lets
// the call go on.
#define PLT_WAVE_FAULT(name)                           \
  do {                                                 \
    if (uint32_t f_ = plt_WaveOutFault(name)) return f_; \
  } while (0)

}  // namespace

uint32_t plt_WaveOutFault(const char* name) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  for (const auto& f : s.waveOutFaults)
    if (f.first == name) return f.second;
  return 0;
}

extern "C" uint32_t PLT_WinmmWaveOutGetNumDevs(void) { return 1; }

extern "C" MMRESULT PLT_WinmmWaveOutOpen(HWAVEOUT* device, uint32_t id, const WAVEFORMATEX* format, DWORD_PTR callback,
                                         DWORD_PTR instance, uint32_t flags) {
  PLT_WAVE_FAULT("waveOutOpen");
  if (!device || !format) return MMSYSERR_INVALPARAM;
  *device = nullptr;
  if (id != WAVE_MAPPER && id != 0) return MMSYSERR_BADDEVICEID;
  const uint32_t kind = flags & CALLBACK_TYPEMASK;
  if (kind != CALLBACK_FUNCTION && kind != CALLBACK_NULL) return MMSYSERR_INVALFLAG;
  const WAVEFORMATEX& f = *format;
  // Frame reads int16_t samples and Mix holds at most two channels, so other formats have to be
  // refused here.
  if (f.wFormatTag != WAVE_FORMAT_PCM || f.wBitsPerSample != 16 || f.nChannels < 1 || f.nChannels > 2 ||
      f.nSamplesPerSec < 100 || f.nSamplesPerSec > 200000 || f.nBlockAlign != f.nChannels * 2)
    return WAVERR_BADFORMAT;
  PltWaveOutRec* d = new PltWaveOutRec;
  d->rate = f.nSamplesPerSec;
  d->channels = f.nChannels;
  d->block = f.nBlockAlign;
  d->proc = kind == CALLBACK_FUNCTION ? (PltWaveOutProc)callback : nullptr;
  d->instance = instance;
  if (PLT_SoundCreate(&d->device) != DS_OK) {
    delete d;
    return MMSYSERR_NODRIVER;
  }
  if (plt_SoundLiveDevices() == 1) {  // the first device sets the output
    // Failures in this setup are ignored, because Mix converts to whatever output rate it is
    // given.
    PltSoundBuffer primary = nullptr;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    WAVEFORMATEX out = {WAVE_FORMAT_PCM, 2, d->rate, d->rate * 4, 4, 16, 0};
    if (PLT_SoundSetCooperativeLevel(d->device, nullptr, DSSCL_PRIORITY) == DS_OK &&
        PLT_SoundCreateBuffer(d->device, &desc, &primary) == DS_OK)
      PLT_SoundBufferSetFormat(primary, &out);
  }
  d->doneEvent = PLT_CreateEvent(0, 0);
  if (d->doneEvent) d->thread = PLT_CreateThread(CallbackThread, d);
  // Covers a failed event as well, since the thread is then never started and stays null.
  if (!d->thread) {
    if (d->doneEvent) PLT_CloseEvent(d->doneEvent);
    PLT_SoundRelease(d->device);
    delete d;
    return MMSYSERR_NOMEM;
  }
  {
    WaveState& w = W();
    std::lock_guard<std::mutex> g(w.lock);
    // Set before the mixer can play the voice, because each WOM_DONE carries this id.
    d->id = w.next++;
    w.devices[d->id] = d;
  }
  plt_MixerAdd(d);
  *device = (HWAVEOUT)d->id;
  if (d->proc) d->proc(*device, WOM_OPEN, d->instance, 0, 0);
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutClose(HWAVEOUT device) {
  PLT_WAVE_FAULT("waveOutClose");
  PltWaveOutRec* d = Find(device);
  if (!d) return MMSYSERR_INVALHANDLE;
  {
    std::lock_guard<std::mutex> m(plt_MixerLock());
    // Paused headers count too; a reset empties the queue so that close can succeed.
    if (!d->queue.empty()) return WAVERR_STILLPLAYING;
  }
  {
    WaveState& w = W();
    std::lock_guard<std::mutex> g(w.lock);
    w.devices.erase(d->id);
  }
  // The voice leaves the mixer first, so that no render pass adds to done or asks for the event
  // while both are torn down.
  plt_MixerRemove(d);
  d->quit.store(true);
  PLT_SetEvent(d->doneEvent);
  PLT_WaitThread(d->thread, PLT_INFINITE);
  PLT_CloseThread(d->thread);
  PLT_CloseEvent(d->doneEvent);
  {
    // What was taken but not yet sent goes out before the close message.
    std::lock_guard<std::mutex> g(d->deliver);
    Send(d, d->done);
    d->done.clear();
  }
  if (d->proc) d->proc(device, WOM_CLOSE, d->instance, 0, 0);
  PLT_SoundRelease(d->device);
  delete d;
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutPrepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  PLT_WAVE_FAULT("waveOutPrepareHeader");
  if (!Find(device)) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> m(plt_MixerLock());
  header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutUnprepareHeader(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  PLT_WAVE_FAULT("waveOutUnprepareHeader");
  if (!Find(device)) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> m(plt_MixerLock());
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutWrite(HWAVEOUT device, WAVEHDR* header, uint32_t size) {
  PLT_WAVE_FAULT("waveOutWrite");
  PltWaveOutRec* d = Find(device);
  if (!d) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  std::lock_guard<std::mutex> m(plt_MixerLock());
  // Flags are tested under the lock because the render pass changes them. Refusing WHDR_INQUEUE
  // keeps one header from standing in the queue twice.
  if (!(header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  d->queue.push_back(header);
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutPause(HWAVEOUT device) {
  PLT_WAVE_FAULT("waveOutPause");
  PltWaveOutRec* d = Find(device);
  if (!d) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> m(plt_MixerLock());
  // The position is kept, so a restart goes on at the same fraction of a frame.
  d->paused = true;
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutRestart(HWAVEOUT device) {
  PLT_WAVE_FAULT("waveOutRestart");
  PltWaveOutRec* d = Find(device);
  if (!d) return MMSYSERR_INVALHANDLE;
  std::lock_guard<std::mutex> m(plt_MixerLock());
  d->paused = false;
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmWaveOutReset(HWAVEOUT device) {
  PLT_WAVE_FAULT("waveOutReset");
  PltWaveOutRec* d = Find(device);
  if (!d) return MMSYSERR_INVALHANDLE;
  // Same lock order as the callback thread, deliver and then mixer; the reverse could deadlock
  // with it.
  std::lock_guard<std::mutex> g(d->deliver);
  std::vector<WAVEHDR*> back;
  {
    std::lock_guard<std::mutex> m(plt_MixerLock());
    while (!d->queue.empty()) d->Finish();
    // Headers that finished earlier but were not yet sent stand before the ones just dropped,
    // which keeps the callbacks in queue order.
    back.swap(d->done);
    d->cur = d->frac = 0;
    d->paused = false;
  }
  Send(d, back);
  return MMSYSERR_NOERROR;
}
