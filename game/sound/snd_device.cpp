// The sound device: start-up, release, the output format and the buffer
// operations every other sound routine uses.
#include <cmath>
#include <cstring>
#include "game/shell/dbg.h"
#include "platform/plt_text.h"
#include "game/sound/snd.h"

// Owns the DirectSound device and its primary buffer and wraps the operations on secondary buffers
// for the slots, the one-shots and the stream. SND_Init builds the device, its priority level and
// the primary buffer in that order, and a failure at any of these steps goes through SND_Shutdown.
// A null g_DirectSound means no sound: the buffer wrappers test it and answer 0 or null.
// SND_CreateBuffer hands a buffer to its caller, who gives it back through SND_BufferRelease while
// the device still exists.
PltSoundDevice g_DirectSound;
PltSoundBuffer g_PrimaryBuffer;
WAVEFORMATEX g_PrimaryFormat;
const char* g_SoundDir;
PltWindow g_SoundWindow;
// Lets the stream volume be set to its default on the first successful start only, so a restart
// keeps the volume in use.
static int s_FirstStartDone;

void SND_SetSoundDir(const char* name) { g_SoundDir = name; }

int SND_Init(PltWindow window) {
  if (PLT_SoundCreate(&g_DirectSound) != DS_OK) {
    // Nulled first, so that SND_Shutdown and the later guards see no device.
    g_DirectSound = nullptr;
    DBG_ErrorBox(nullptr, SJ("DirectSoundの初期化に失敗しました。"));
    SND_Shutdown();
    return 0;
  }
  if (PLT_SoundSetCooperativeLevel(g_DirectSound, window, DSSCL_PRIORITY) != DS_OK) {
    DBG_ErrorBox(nullptr, SJ("DirectSoundの優先レベルの設定に失敗しました。"));
    SND_Shutdown();
    return 0;
  }
  // Size and format stay zero and null, as DirectSound demands for a primary buffer.
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_LOCSOFTWARE;
  if (PLT_SoundCreateBuffer(g_DirectSound, &desc, &g_PrimaryBuffer) != DS_OK) {
    g_PrimaryBuffer = nullptr;
    DBG_ErrorBox(nullptr, SJ("DirectSoundのPRIMARYBUFFERの生成に失敗しました。"));
    SND_Shutdown();
    return 0;
  }
  memset(&g_PrimaryFormat, 0, sizeof g_PrimaryFormat);
  PLT_SoundBufferGetFormat(g_PrimaryBuffer, &g_PrimaryFormat, sizeof g_PrimaryFormat, nullptr);
  // The handles are zeroed, not released, so a restart has to come after SND_Shutdown.
  memset(g_SlotBuffers, 0, sizeof g_SlotBuffers);
  memset(g_OneShotBuffers, 0, sizeof g_OneShotBuffers);
  memset(g_OneShotAges, 0, sizeof g_OneShotAges);
  SND_StreamReset(!s_FirstStartDone);
  g_SoundWindow = window;
  s_FirstStartDone = 1;
  return 1;
}

// The buffers go before the device, because SND_BufferRelease does nothing once g_DirectSound is
// null. The stream comes first, as closing it ends the refill thread. It also cleans up after a
// start that got only part of the way.
void SND_Shutdown() {
  SND_StreamClose();
  for (int i = 0; i < 16; i++) {
    SND_BufferRelease(g_SlotBuffers[i]);
    g_SlotBuffers[i] = nullptr;
  }
  SND_OneShotFreeAll();
  if (g_PrimaryBuffer) {
    PLT_SoundBufferRelease(g_PrimaryBuffer);
    g_PrimaryBuffer = nullptr;
  }
  if (g_DirectSound) {
    PLT_SoundRelease(g_DirectSound);
    g_DirectSound = nullptr;
  }
}

// Null for success and for codes not listed, which then raise no error box.
static const char* SND_FormatErrorName(HRESULT hr) {
  switch (hr) {
    case DSERR_UNSUPPORTED: return "DSERR_UNSUPPORTED";
    case DSERR_OUTOFMEMORY: return "DSERR_OUTOFMEMORY";
    case DSERR_INVALIDPARAM: return "DSERR_INVALIDPARAM";
    case DSERR_INVALIDCALL: return "DSERR_INVALIDCALL";
    case DSERR_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    case DSERR_BADFORMAT: return "DSERR_BADFORMAT";
    default: return nullptr;
  }
}

int SND_SetPrimaryFormat(int channels, int rate, int bits) {
  if (!g_DirectSound) return 0;
  WAVEFORMATEX& f = g_PrimaryFormat;
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = (uint16_t)channels;
  f.nSamplesPerSec = (uint32_t)rate;
  f.wBitsPerSample = (uint16_t)bits;
  // For 16-bit stereo at 44100 Hz a frame has 16 / 8 * 2 = 4 bytes, and a second 4 * 44100 =
  // 176400.
  f.nBlockAlign = (uint16_t)(bits / 8 * channels);
  f.nAvgBytesPerSec = f.nBlockAlign * (uint32_t)rate;
  f.cbSize = 0;
  HRESULT hr = PLT_SoundBufferSetFormat(g_PrimaryBuffer, &f);
  if (const char* name = SND_FormatErrorName(hr)) DBG_ErrorBox(nullptr, "%s", name);
  return hr;
}

// v is clamped to 0..255 first: callers may pass script volumes as they
// stand, and the logarithm of a negative ratio has no value.
int32_t SND_VolumeToDb(int v) {
  if (v <= 0) return DSBVOLUME_MIN;
  if (v > 255) v = 255;
  const float k = 1.0f / 255.0f;
  // DirectSound counts in hundredths of a decibel, hence 2000 rather than 20. 255 gives 0, 128
  // gives -598 and 1 gives -4813; 0 has been answered above with DSBVOLUME_MIN.
  return (int32_t)(2000.0 * std::log10((double)v * (double)k));
}

// With null data the buffer is created but not filled, which is how the stream gets its ring. A
// failed lock releases the buffer again, so the caller gets either a filled buffer or null.
PltSoundBuffer SND_CreateBuffer(const void* data, uint32_t length, uint32_t flags, const WAVEFORMATEX* format) {
  if (!g_DirectSound) return nullptr;
  DSBUFFERDESC desc = {};
  desc.dwSize = sizeof desc;
  desc.dwFlags = flags;
  desc.dwBufferBytes = length;
  desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
  PltSoundBuffer b = nullptr;
  if (PLT_SoundCreateBuffer(g_DirectSound, &desc, &b) != DS_OK || !b) return nullptr;
  if (data) {
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (PLT_SoundBufferLock(b, 0, length, &p1, &n1, &p2, &n2, 0) != DS_OK) {
      PLT_SoundBufferRelease(b);
      return nullptr;
    }
    const uint8_t* src = (const uint8_t*)data;
    // The lock may return two regions; both copies are capped so that together they read no more
    // than length bytes from data.
    if (n1 > length) n1 = length;
    memcpy(p1, src, n1);
    if (p2 && n2) memcpy(p2, src + n1, n2 > length - n1 ? length - n1 : n2);
    PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
  }
  PLT_SoundBufferSetCurrentPosition(b, 0);
  PLT_SoundBufferSetPan(b, 0);
  return b;
}

// A missing device, a null buffer and a failed query all give 0, which callers read as not
// playing.
uint32_t SND_BufferStatus(PltSoundBuffer buffer) {
  if (!g_DirectSound || !buffer) return 0;
  uint32_t status = 0;
  if (PLT_SoundBufferGetStatus(buffer, &status) != DS_OK) return 0;
  return status;
}

int SND_BufferIsPlaying(PltSoundBuffer buffer) { return (SND_BufferStatus(buffer) & DSBSTATUS_PLAYING) ? 1 : 0; }

int SND_BufferSetPosition(PltSoundBuffer buffer, uint32_t pos) {
  if (!g_DirectSound || !buffer) return 0;
  return PLT_SoundBufferSetCurrentPosition(buffer, pos) == DS_OK;
}

int SND_BufferSetPan(PltSoundBuffer buffer, int pan) {
  if (!g_DirectSound || !buffer) return 0;
  return PLT_SoundBufferSetPan(buffer, pan) == DS_OK;
}

// Takes the game's linear 0..255 scale, not decibels.
int SND_BufferSetVolume(PltSoundBuffer buffer, int v) {
  if (!g_DirectSound || !buffer) return 0;
  return PLT_SoundBufferSetVolume(buffer, SND_VolumeToDb(v)) == DS_OK;
}

int SND_BufferPlay(PltSoundBuffer buffer, uint32_t flags) {
  if (!g_DirectSound || !buffer) return 0;
  return PLT_SoundBufferPlay(buffer, flags) == DS_OK;
}

int SND_BufferStop(PltSoundBuffer buffer) {
  if (!g_DirectSound || !buffer) return 0;
  return PLT_SoundBufferStop(buffer) == DS_OK;
}

// The caller must clear its own copy of the handle afterwards.
void SND_BufferRelease(PltSoundBuffer buffer) {
  if (!g_DirectSound || !buffer) return;
  PLT_SoundBufferStop(buffer);
  PLT_SoundBufferRelease(buffer);
}
