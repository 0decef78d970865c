// Sound devices and buffers over the mixer. Every buffer call takes the
// mixer lock, checks the handle and acts; events that fall due (a stop
// notification) are signalled after the lock is given back.
#include "platform/plt_sound.h"
#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_set>
#include "platform/common/plt_sound_fault.h"
#include "platform/common/plt_sound_host.h"
#include "platform/common/plt_sound_voice.h"

// Null by default, so plt_SoundForced gives 0 and operations run normally.
int32_t (*plt_SoundFault)(PltSoundOp op) = nullptr;

namespace {

// Device-level changes (create, release, format) are serialised by their
// own lock, taken before the mixer's and held while the output reopens.
std::mutex& s_DeviceLock = *new std::mutex;
// A handle is the record's own address, valid only while it is in its set. The device set belongs
// to s_DeviceLock. Both sets are heap-allocated and never destroyed, so threads still running at
// exit can use them.
auto& s_Devices = *new std::unordered_set<PltSoundDeviceRec*>;
auto& s_Buffers = *new std::unordered_set<PltSoundBufferRec*>;  // mixer lock
// Written only with both locks held, so either lock is enough to read it.
PltMixFormat s_Format = {22050, 2, 8};                           // mixer lock

const PltMixFormat kStartFormat = {22050, 2, 8};

// Callers turn a failure here into DSERR_BADFORMAT, but one in plt_Consistent into
// DSERR_INVALIDPARAM, so this check must come first.
bool plt_ValidPcm(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

// For 2 channels of 16 bits at 22050 Hz, nBlockAlign must be 4 and nAvgBytesPerSec 88200. A format
// that passes both checks has a block of 1 to 4 bytes, so dividing by it later cannot fail.
bool plt_Consistent(const WAVEFORMATEX& f) {
  return f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nAvgBytesPerSec == f.nBlockAlign * f.nSamplesPerSec;
}

// Needs the mixer lock. The pointer is looked up before anything reads through it, so null and
// released handles give null.
PltSoundBufferRec* plt_Find(PltSoundBuffer b) { return b && s_Buffers.count(b) ? b : nullptr; }

// Runs op on a live buffer under the mixer lock, then signals what fell
// due; a forced failure or a bad handle gives its code first.
template <typename F>
HRESULT plt_WithBuffer(PltSoundBuffer buffer, PltSoundOp op, F&& act) {
  // Declared outside the locked block so that the events outlive the lock.
  std::vector<PltEvent> events;
  HRESULT r;
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    PltSoundBufferRec* b = plt_Find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    // A forced result replaces the operation: act does not run.
    r = plt_SoundForced(op);
    if (r != 0) return r;
    r = act(*b);
    // Taken even when act failed. TakeEvents empties the due list, so an event is not signalled
    // twice.
    b->TakeEvents(&events);
  }
  plt_MixerSignal(events, false);
  return r;
}

// The caller holds the mixer lock. The destructor also frees the samples.
void plt_ReleaseLocked(PltSoundBufferRec* b) {
  s_Buffers.erase(b);
  delete b;
}

}  // namespace

// For the mixer (under its lock).
PltMixFormat plt_SoundOutputFormatLocked() { return s_Format; }
void plt_MixerRateChangedLocked(uint32_t oldRate, uint32_t newRate);

// Counts primary buffers too, although these are never added to the mixer.
int plt_SoundLiveBuffers() {
  std::lock_guard<std::mutex> g(plt_MixerLock());
  return (int)s_Buffers.size();
}

int plt_SoundLiveDevices() {
  std::lock_guard<std::mutex> g(s_DeviceLock);
  return (int)s_Devices.size();
}

// The first device opens the output; later ones share it in whatever format it has by then.
HRESULT PLT_SoundCreate(PltSoundDevice* device) {
  if (!device) return DSERR_INVALIDPARAM;
  *device = nullptr;
  std::lock_guard<std::mutex> d(s_DeviceLock);
  HRESULT forced = plt_SoundForced(PltSoundOp::Create);
  if (forced != 0) return forced;
  // An earlier device may have left another format behind, so the format is reset each time the
  // set is empty.
  if (s_Devices.empty()) {
    {
      std::lock_guard<std::mutex> g(plt_MixerLock());
      plt_MixerRateChangedLocked(s_Format.rate, kStartFormat.rate);
      s_Format = kStartFormat;
    }
    // Called after the mixer lock is given back, as the back end's render calls take that lock. On
    // failure no device is registered, so the next create tries to open again.
    if (!plt_SoundHostOpen(&kStartFormat)) return DSERR_NODRIVER;
  }
  PltSoundDeviceRec* rec = new (std::nothrow) PltSoundDeviceRec;
  if (!rec) return DSERR_OUTOFMEMORY;
  s_Devices.insert(rec);
  *device = rec;
  return DS_OK;
}

HRESULT PLT_SoundSetCooperativeLevel(PltSoundDevice device, PltWindow window, uint32_t level) {
  std::lock_guard<std::mutex> d(s_DeviceLock);
  if (!device || !s_Devices.count(device)) return DSERR_INVALIDPARAM;
  HRESULT forced = plt_SoundForced(PltSoundOp::CooperativeLevel);
  if (forced != 0) return forced;
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  // PLT_SoundBufferSetFormat reads this under the same device lock and refuses levels below
  // DSSCL_PRIORITY.
  device->level = level;
  return DS_OK;
}

HRESULT PLT_SoundCreateBuffer(PltSoundDevice device, const DSBUFFERDESC* desc, PltSoundBuffer* buffer) {
  if (!buffer) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  // Held to the end, so the device cannot be released while a buffer is being made for it.
  std::lock_guard<std::mutex> d(s_DeviceLock);
  if (!device || !s_Devices.count(device) || !desc) return DSERR_INVALIDPARAM;
  // Two sizes of the structure are accepted: the full one, and the shorter one that ends before
  // guid3DAlgorithm.
  if (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != offsetof(DSBUFFERDESC, guid3DAlgorithm))
    return DSERR_INVALIDPARAM;
  bool primary = (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0;
  HRESULT forced = plt_SoundForced(primary ? PltSoundOp::CreatePrimary : PltSoundOp::CreateBuffer);
  if (forced != 0) return forced;
  // Until it enters s_Buffers no other thread can see the record, so its fields are filled without
  // the mixer lock.
  auto* b = new (std::nothrow) PltSoundBufferRec;
  if (!b) return DSERR_OUTOFMEMORY;
  b->device = device;
  b->primary = primary;
  b->caps = desc->dwFlags;
  if (primary) {
    // A primary buffer stands for the output itself: it has no samples and takes its format from
    // s_Format, so a size or format here is an error.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) {
      delete b;
      return DSERR_INVALIDPARAM;
    }
  } else {
    if (!desc->lpwfxFormat || desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX) {
      delete b;
      return DSERR_INVALIDPARAM;
    }
    const WAVEFORMATEX& f = *desc->lpwfxFormat;
    if (!plt_ValidPcm(f)) {
      delete b;
      return DSERR_BADFORMAT;
    }
    if (!plt_Consistent(f)) {
      delete b;
      return DSERR_INVALIDPARAM;
    }
    // Copied, so the caller's description need not outlive the call.
    b->format = f;
    b->format.cbSize = 0;
    b->bytes = desc->dwBufferBytes;
    b->align = f.nBlockAlign;
    // Rounds down: 1001 bytes in blocks of 4 give 250 playable frames, though all 1001 bytes are
    // allocated and can be locked.
    b->frames = b->bytes / b->align;
    b->frequency = f.nSamplesPerSec;
    b->data = new (std::nothrow) uint8_t[b->bytes];
    if (!b->data) {
      delete b;
      return DSERR_OUTOFMEMORY;
    }
    // Silence: 8-bit PCM is unsigned with its middle at 0x80, 16-bit PCM is signed around 0.
    memset(b->data, f.wBitsPerSample == 8 ? 0x80 : 0, b->bytes);
  }
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    s_Buffers.insert(b);
  }
  if (!primary) plt_MixerAdd(b);
  *buffer = b;
  return DS_OK;
}

// Releasing a device also releases the buffers made from it, and the last device closes the
// output.
uint32_t PLT_SoundRelease(PltSoundDevice device) {
  std::lock_guard<std::mutex> d(s_DeviceLock);
  if (!device || !s_Devices.erase(device)) return 0;
  // Collected first: PLT_SoundBufferRelease takes the mixer lock itself and erases from s_Buffers,
  // which would deadlock or break the loop over the set.
  std::vector<PltSoundBufferRec*> mine;
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    for (PltSoundBufferRec* b : s_Buffers)
      if (b->device == device) mine.push_back(b);
  }
  for (PltSoundBufferRec* b : mine) PLT_SoundBufferRelease(b);
  // Deleted after its buffers, which point to it.
  delete device;
  if (s_Devices.empty()) plt_SoundHostClose();
  return 0;
}

uint32_t PLT_SoundBufferRelease(PltSoundBuffer buffer) {
  // The mixer must let go of the voice before the record is deleted. An unknown handle is then
  // ignored.
  plt_MixerRemove(buffer);
  std::lock_guard<std::mutex> g(plt_MixerLock());
  PltSoundBufferRec* b = plt_Find(buffer);
  if (b) plt_ReleaseLocked(b);
  return 0;
}

// With a null format, written receives the full size needed. Otherwise at most size bytes are
// copied: a size of 16 gives every field but cbSize.
HRESULT PLT_SoundBufferGetFormat(PltSoundBuffer buffer, WAVEFORMATEX* format, uint32_t size, uint32_t* written) {
  return plt_WithBuffer(buffer, PltSoundOp::GetFormat, [&](PltSoundBufferRec& b) -> HRESULT {
    if (!format && !written) return DSERR_INVALIDPARAM;
    WAVEFORMATEX f = b.format;
    // The record's own format stays zero for a primary buffer, so the answer is built from the
    // output's current format.
    if (b.primary) {
      f = WAVEFORMATEX{WAVE_FORMAT_PCM, s_Format.channels, s_Format.rate, s_Format.rate * s_Format.BytesPerFrame(),
                       (uint16_t)s_Format.BytesPerFrame(), s_Format.bits, 0};
    }
    uint32_t n = std::min<uint32_t>(size, sizeof f);
    if (format) memcpy(format, &f, n);
    if (written) *written = format ? n : (uint32_t)sizeof f;
    return DS_OK;
  });
}

// Changes the output format for all buffers. The device lock spans the whole call because the
// mixer lock has to be dropped around the back end's close and open; no other format change can
// slip in between.
HRESULT PLT_SoundBufferSetFormat(PltSoundBuffer buffer, const WAVEFORMATEX* format) {
  std::lock_guard<std::mutex> d(s_DeviceLock);
  PltMixFormat next, old;
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    PltSoundBufferRec* b = plt_Find(buffer);
    if (!b) return DSERR_INVALIDPARAM;
    HRESULT forced = plt_SoundForced(PltSoundOp::SetFormat);
    if (forced != 0) return forced;
    if (!b->primary) return DSERR_INVALIDCALL;
    if (!b->device || b->device->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!format) return DSERR_INVALIDPARAM;
    if (!plt_ValidPcm(*format)) return DSERR_BADFORMAT;
    if (!plt_Consistent(*format)) return DSERR_INVALIDPARAM;
    // Kept so that a failed open can be undone.
    old = s_Format;
    next = PltMixFormat{format->nSamplesPerSec, format->nChannels, format->wBitsPerSample};
  }
  // The old output closes before the format changes, so that it never
  // renders in the new one.
  plt_SoundHostClose();
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    // Voices count their phase in units of 1/R, so it must be rescaled with the rate: 11025 at
    // 22050 Hz, half a frame, becomes 22050 at 44100 Hz.
    plt_MixerRateChangedLocked(old.rate, next.rate);
    s_Format = next;
  }
  // If the new format is refused, the rate and s_Format are put back before the old output is
  // reopened.
  if (plt_SoundHostOpen(&next)) return DS_OK;
  {
    std::lock_guard<std::mutex> g(plt_MixerLock());
    plt_MixerRateChangedLocked(next.rate, old.rate);
    s_Format = old;
  }
  plt_SoundHostOpen(&old);
  return DSERR_GENERIC;
}

HRESULT PLT_SoundBufferGetStatus(PltSoundBuffer buffer, uint32_t* status) {
  return plt_WithBuffer(buffer, PltSoundOp::GetStatus, [&](PltSoundBufferRec& b) -> HRESULT {
    // Looping is reported only while playing, since the flag keeps its last value after a stop.
    if (!status) return DSERR_INVALIDPARAM;
    *status = b.playing ? (DSBSTATUS_PLAYING | (b.looping ? DSBSTATUS_LOOPING : 0u)) : 0u;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferPlay(PltSoundBuffer buffer, uint32_t flags) {
  return plt_WithBuffer(buffer, PltSoundOp::Play, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary) return DS_OK;  // the output always runs
    // Playing a buffer that already plays does not restart it. One that was stopped resumes at its
    // cursor, which Stop leaves in place.
    if (!b.playing) {
      b.playing = true;
      b.phase = 0;
    }
    // Also takes effect during play: a call without the flag lets a looping buffer run to its end
    // and stop.
    b.looping = (flags & DSBPLAY_LOOPING) != 0;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferStop(PltSoundBuffer buffer) {
  return plt_WithBuffer(buffer, PltSoundOp::Stop, [&](PltSoundBufferRec& b) -> HRESULT {
    // Queues the stop events only if the buffer was playing, so a second stop signals nothing.
    b.StopPlaying();
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferGetCurrentPosition(PltSoundBuffer buffer, uint32_t* play, uint32_t* write) {
  return plt_WithBuffer(buffer, PltSoundOp::GetPosition, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary) return DSERR_INVALIDCALL;
    // Whole frames in bytes: frame 100 with blocks of 4 gives 400. The play and write positions
    // are the same.
    uint32_t at = b.cursor * b.align;
    if (play) *play = at;
    if (write) *write = at;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferSetCurrentPosition(PltSoundBuffer buffer, uint32_t offset) {
  return plt_WithBuffer(buffer, PltSoundOp::SetPosition, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary) return DSERR_INVALIDCALL;
    if (offset >= b.bytes) return DSERR_INVALIDPARAM;
    // Rounds down to a frame and keeps off a partial last one: with 1001 bytes in blocks of 4,
    // offset 1000 gives 250 and is held to 249.
    b.cursor = std::min(offset / b.align, b.frames ? b.frames - 1 : 0);
    b.phase = 0;
    return DS_OK;
  });
}

// Hands out pointers straight into the samples. The mixer lock is given back on return, so mixing
// goes on while the caller writes.
HRESULT PLT_SoundBufferLock(PltSoundBuffer buffer, uint32_t offset, uint32_t bytes, void** region1,
                            uint32_t* bytes1, void** region2, uint32_t* bytes2, uint32_t flags) {
  return plt_WithBuffer(buffer, PltSoundOp::Lock, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary) return DSERR_PRIOLEVELNEEDED;
    if (!region1 || !bytes1) return DSERR_INVALIDPARAM;
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = b.cursor * b.align;
    // Changes only the length; the regions still start at offset.
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = b.bytes;
    if (offset >= b.bytes || bytes == 0 || bytes > b.bytes) return DSERR_INVALIDPARAM;
    // A range past the end wraps: 300 bytes from offset 900 of 1000 give 100 in the first region
    // and 200 from the start in the second.
    uint32_t first = std::min(bytes, b.bytes - offset);
    *region1 = b.data + offset;
    *bytes1 = first;
    if (region2) *region2 = first < bytes ? b.data : nullptr;
    if (bytes2) *bytes2 = region2 && first < bytes ? bytes - first : 0;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferUnlock(PltSoundBuffer buffer, void* region1, uint32_t bytes1, void* region2,
                              uint32_t bytes2) {
  return plt_WithBuffer(buffer, PltSoundOp::Unlock, [&](PltSoundBufferRec& b) -> HRESULT {
    // Nothing is copied back, as the caller wrote in place; only the regions are checked. A null
    // region passes only with length 0, and the length is compared with the bytes left, so no sum
    // can overflow.
    auto inside = [&](void* p, uint32_t n) {
      if (!p) return n == 0;
      uint8_t* q = static_cast<uint8_t*>(p);
      return q >= b.data && q <= b.data + b.bytes && n <= (uint32_t)(b.data + b.bytes - q);
    };
    return inside(region1, bytes1) && inside(region2, bytes2) ? DS_OK : DSERR_INVALIDPARAM;
  });
}

HRESULT PLT_SoundBufferSetVolume(PltSoundBuffer buffer, int32_t volume) {
  return plt_WithBuffer(buffer, PltSoundOp::SetVolume, [&](PltSoundBufferRec& b) -> HRESULT {
    if (!(b.caps & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    b.volume = volume;
    // Mixing reads only the gains, so they must follow each change. Volume -2000 with pan 0 gives
    // 6554 of 65536 on both sides.
    b.UpdateGains();
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferGetVolume(PltSoundBuffer buffer, int32_t* volume) {
  // The getters for volume, pan and frequency share the GetStatus fault.
  return plt_WithBuffer(buffer, PltSoundOp::GetStatus, [&](PltSoundBufferRec& b) -> HRESULT {
    if (!(b.caps & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (!volume) return DSERR_INVALIDPARAM;
    *volume = b.volume;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferSetPan(PltSoundBuffer buffer, int32_t pan) {
  return plt_WithBuffer(buffer, PltSoundOp::SetPan, [&](PltSoundBufferRec& b) -> HRESULT {
    if (!(b.caps & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    b.pan = pan;
    // Pan only attenuates the far side: pan 2000 at volume 0 gives 6554 left and 65536 right.
    b.UpdateGains();
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferGetPan(PltSoundBuffer buffer, int32_t* pan) {
  return plt_WithBuffer(buffer, PltSoundOp::GetStatus, [&](PltSoundBufferRec& b) -> HRESULT {
    if (!(b.caps & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (!pan) return DSERR_INVALIDPARAM;
    *pan = b.pan;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferSetFrequency(PltSoundBuffer buffer, uint32_t frequency) {
  return plt_WithBuffer(buffer, PltSoundOp::SetFrequency, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary || !(b.caps & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // Resolved before the range check, which would refuse the special value. The phase needs no
    // change, being in units of the output rate.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = b.format.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    b.frequency = frequency;
    return DS_OK;
  });
}

HRESULT PLT_SoundBufferGetFrequency(PltSoundBuffer buffer, uint32_t* frequency) {
  return plt_WithBuffer(buffer, PltSoundOp::GetStatus, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary || !(b.caps & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (!frequency) return DSERR_INVALIDPARAM;
    *frequency = b.frequency;
    return DS_OK;
  });
}

// Replaces the whole list; a count of 0 clears it.
HRESULT PLT_SoundBufferSetNotificationPositions(PltSoundBuffer buffer, uint32_t count,
                                                const DSBPOSITIONNOTIFY* positions) {
  return plt_WithBuffer(buffer, PltSoundOp::SetNotify, [&](PltSoundBufferRec& b) -> HRESULT {
    if (b.primary || !(b.caps & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_CONTROLUNAVAIL;
    if (b.playing) return DSERR_INVALIDCALL;
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    // Built aside, so that a bad entry leaves the old notifications untouched.
    std::vector<PltSoundBufferRec::Note> notes;
    std::vector<PltEvent> stops;
    for (uint32_t i = 0; i < count; ++i) {
      const DSBPOSITIONNOTIFY& p = positions[i];
      if (!p.hEventNotify) return DSERR_INVALIDPARAM;
      if (p.dwOffset == DSBPN_OFFSETSTOP) {
        stops.push_back(p.hEventNotify);
        continue;
      }
      if (p.dwOffset >= b.bytes) return DSERR_INVALIDPARAM;
      // The cursor frame at which the offset is reached; offset 0 (and the
      // bytes of a partial last frame) are reached at the wrap.
      uint32_t frame = (p.dwOffset + b.align - 1) / b.align;
      if (frame == 0 || frame > b.frames) frame = b.frames;
      notes.push_back({frame, p.dwOffset, p.hEventNotify});
    }
    // Cursor order: by the frame that reaches them, then by offset, with
    // offset 0 (reached as the cursor comes round) after the last bytes.
    auto key = [](const PltSoundBufferRec::Note& n) { return n.offset == 0 ? UINT32_MAX : n.offset; };
    // FramesBeforeEvent takes the first note past the cursor, and the front one for the next lap,
    // so the order matters. Equal entries stay as given.
    std::stable_sort(notes.begin(), notes.end(),
                     [&](const PltSoundBufferRec::Note& x, const PltSoundBufferRec::Note& y) {
                       return x.frame < y.frame || (x.frame == y.frame && key(x) < key(y));
                     });
    b.notes = std::move(notes);
    b.stopEvents = std::move(stops);
    return DS_OK;
  });
}
