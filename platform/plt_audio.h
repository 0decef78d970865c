// A shared-mode audio session on the platform's one sound output, with the
// shape of the original platform's audio-client calls (our names): the
// default endpoint, a client initialised with a PCM format, a buffer
// duration and a session id, its buffer that the caller fills (padding =
// frames written and not yet played), start and stop (a stopped client
// keeps its frames and its clock stands), and a clock that counts the
// frames played, at the stream's rate. A client is one voice of the
// software mixer (platform/common/plt_mixer.h): at the output rate and full
// gain its frames pass bit for bit; another rate is linearly interpolated
// (output frame j takes the stream at j × rate / output rate).
//
// Results are HRESULTs: negative on failure, PLT_S_FALSE counts as success.
// Every call is safe from any thread.
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"

struct PltAudioEndpointRec;
struct PltAudioClientRec;
typedef PltAudioEndpointRec* PltAudioEndpoint;
typedef PltAudioClientRec* PltAudioClient;

struct PltGuid {
  uint32_t data1;
  uint16_t data2, data3;
  uint8_t data4[8];
};

constexpr HRESULT PLT_S_OK = 0;
constexpr HRESULT PLT_S_FALSE = 1;
constexpr HRESULT PLT_E_POINTER = (HRESULT)0x80004003;
constexpr HRESULT PLT_E_FAIL = (HRESULT)0x80004005;
constexpr HRESULT PLT_E_OUTOFMEMORY = (HRESULT)0x8007000E;
constexpr HRESULT PLT_E_INVALIDARG = (HRESULT)0x80070057;
constexpr HRESULT AUDCLNT_E_NOT_INITIALIZED = (HRESULT)0x88890001;
constexpr HRESULT AUDCLNT_E_ALREADY_INITIALIZED = (HRESULT)0x88890002;
constexpr HRESULT AUDCLNT_E_BUFFER_TOO_LARGE = (HRESULT)0x88890006;
constexpr HRESULT AUDCLNT_E_UNSUPPORTED_FORMAT = (HRESULT)0x88890008;
constexpr HRESULT AUDCLNT_E_DEVICE_INVALIDATED = (HRESULT)0x88890004;
constexpr HRESULT AUDCLNT_E_OUT_OF_ORDER = (HRESULT)0x88890007;
constexpr uint32_t AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM = 0x80000000u;

// The steps a test back end can make fail (platform/fake/fake_control.h).
enum class PltAudioStep {
  ThreadInit,
  Endpoint,
  Activate,
  IsFormatSupported,
  Initialize,
  GetBufferSize,
  RenderService,
  ClockService,
  DevicePeriod,
  Start,
  Stop,
  Padding,
  GetBuffer,
  ReleaseBuffer,
  Position,
  Frequency,
  Count
};

// The per-thread set-up the calls need (multithreaded or not); PLT_S_FALSE
// when the thread had it already. Every success is matched by an Uninit.
HRESULT PLT_AudioThreadInit(int multithreaded);
void PLT_AudioThreadUninit();

// The default render endpoint; it keeps the sound output open until it is
// released (opening it at 44100 Hz, 16 bits, stereo when nothing else has).
HRESULT PLT_AudioGetDefaultEndpoint(PltAudioEndpoint* endpoint);
void PLT_AudioEndpointRelease(PltAudioEndpoint endpoint);

HRESULT PLT_AudioActivateClient(PltAudioEndpoint endpoint, PltAudioClient* client);
// Shared-mode PCM of 1-2 channels and 16 bits is supported (PLT_S_OK, no
// closest match); anything else AUDCLNT_E_UNSUPPORTED_FORMAT.
HRESULT PLT_AudioIsFormatSupported(PltAudioClient client, const WAVEFORMATEX* format, WAVEFORMATEX** closest);
// The buffer holds the duration (100-ns units) in frames; the session id
// is recorded.
HRESULT PLT_AudioInitialize(PltAudioClient client, uint32_t streamFlags, int64_t bufferDuration, int64_t periodicity,
                            const WAVEFORMATEX* format, const PltGuid* session);
HRESULT PLT_AudioGetBufferSize(PltAudioClient client, uint32_t* frames);
// The render and clock services of an initialised client (their calls
// below take the client itself).
HRESULT PLT_AudioGetRenderService(PltAudioClient client);
HRESULT PLT_AudioGetClockService(PltAudioClient client);
// 100-ns units; 10 ms unless the fake sets another.
HRESULT PLT_AudioGetDevicePeriod(PltAudioClient client, int64_t* defaultPeriod, int64_t* minimumPeriod);
HRESULT PLT_AudioStart(PltAudioClient client);
HRESULT PLT_AudioStop(PltAudioClient client);
HRESULT PLT_AudioGetCurrentPadding(PltAudioClient client, uint32_t* frames);
// Room for frames frames after the padding; the data goes in on release.
HRESULT PLT_AudioGetBuffer(PltAudioClient client, uint32_t frames, uint8_t** data);
HRESULT PLT_AudioReleaseBuffer(PltAudioClient client, uint32_t frames, uint32_t flags);
// Frames played since the client started, and the clock's frequency (the
// stream's rate).
HRESULT PLT_AudioGetPosition(PltAudioClient client, uint64_t* position, uint64_t* counter);
HRESULT PLT_AudioGetFrequency(PltAudioClient client, uint64_t* frequency);
void PLT_AudioFree(void* memory);
// Stops the client and releases it with its services.
void PLT_AudioClientRelease(PltAudioClient client);
