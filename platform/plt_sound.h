// Sound output: a device with a primary buffer that sets the output format,
// and secondary sound buffers that a software mixer plays into it, with the
// original platform's names, flags, results and buffer behaviour.
//
// - The output plays one format at a time: 22050 Hz, 8 bits, stereo when
//   it opens, until the primary buffer is given another PCM format (1-2
//   channels, 8 or 16 bits, 100-200000 Hz; anything else is
//   DSERR_BADFORMAT). Setting the format reopens the output; the buffers
//   play on from where they were.
// - A secondary buffer holds PCM of those formats, DSBSIZE_MIN bytes and
//   more; a partial last frame never plays. It plays once (ending with its
//   cursor at 0) or looping; status is DSBSTATUS_PLAYING, with
//   DSBSTATUS_LOOPING when it loops. Stop keeps the cursor.
// - Volume is in hundredths of a decibel (-10000..0), pan -10000 (left) to
//   10000 (right), frequency 100..200000 Hz or DSBFREQUENCY_ORIGINAL.
// - Position notifications are set while the buffer is stopped; each
//   signals its event as the play cursor reaches or passes its offset (in
//   cursor order, across wraps too); DSBPN_OFFSETSTOP signals whenever
//   the playing buffer stops (a stop call or the end of a play-once).
//
// Mixing: output frame j after the start takes the source at j × f / R
// (f the buffer's frequency, R the output rate), linearly interpolated;
// 8-bit samples become (u - 128) × 256 and mono feeds both sides; the gain
// of a side is 10^((volume - attenuation) / 2000), where a positive pan
// attenuates the left side by pan and a negative pan the right by -pan,
// and -10000 or below is silence. The sum is clipped to 16 bits (8-bit
// output is (s >> 8) + 128). A voice at the output rate, volume 0 and pan
// 0 passes through unchanged.
//
// Every call is safe from any thread; handles are checked, so a released
// or unknown handle gives DSERR_INVALIDPARAM.
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"
#include "platform/plt_thread.h"
#include "platform/plt_types.h"

struct PltSoundDeviceRec;
struct PltSoundBufferRec;
typedef PltSoundDeviceRec* PltSoundDevice;
typedef PltSoundBufferRec* PltSoundBuffer;

enum : uint32_t {
  DSSCL_NORMAL = 1,
  DSSCL_PRIORITY = 2,
  DSSCL_EXCLUSIVE = 3,
  DSSCL_WRITEPRIMARY = 4,
};

enum : uint32_t {
  DSBCAPS_PRIMARYBUFFER = 0x00000001,
  DSBCAPS_STATIC = 0x00000002,
  DSBCAPS_LOCHARDWARE = 0x00000004,
  DSBCAPS_LOCSOFTWARE = 0x00000008,
  DSBCAPS_CTRL3D = 0x00000010,
  DSBCAPS_CTRLFREQUENCY = 0x00000020,
  DSBCAPS_CTRLPAN = 0x00000040,
  DSBCAPS_CTRLVOLUME = 0x00000080,
  DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100,
  DSBCAPS_CTRLFX = 0x00000200,
  DSBCAPS_STICKYFOCUS = 0x00004000,
  DSBCAPS_GLOBALFOCUS = 0x00008000,
  DSBCAPS_GETCURRENTPOSITION2 = 0x00010000,
  DSBCAPS_MUTE3DATMAXDISTANCE = 0x00020000,
  DSBCAPS_LOCDEFER = 0x00040000,
};

enum : uint32_t {
  DSBPLAY_LOOPING = 0x00000001,
  DSBSTATUS_PLAYING = 0x00000001,
  DSBSTATUS_BUFFERLOST = 0x00000002,
  DSBSTATUS_LOOPING = 0x00000004,
  DSBLOCK_FROMWRITECURSOR = 0x00000001,
  DSBLOCK_ENTIREBUFFER = 0x00000002,
  DSBPN_OFFSETSTOP = 0xFFFFFFFFu,
  DSBSIZE_MIN = 4,
  DSBSIZE_MAX = 0x0FFFFFFF,
  DSBFREQUENCY_ORIGINAL = 0,
  DSBFREQUENCY_MIN = 100,
  DSBFREQUENCY_MAX = 200000,
};

enum : int32_t {
  DSBVOLUME_MIN = -10000,
  DSBVOLUME_MAX = 0,
  DSBPAN_LEFT = -10000,
  DSBPAN_CENTER = 0,
  DSBPAN_RIGHT = 10000,
};

struct DSBUFFERDESC {
  uint32_t dwSize;  // sizeof(DSBUFFERDESC)
  uint32_t dwFlags;
  uint32_t dwBufferBytes;  // 0 for the primary buffer
  uint32_t dwReserved;
  WAVEFORMATEX* lpwfxFormat;  // null for the primary buffer
  uint8_t guid3DAlgorithm[16];
};

struct DSBPOSITIONNOTIFY {
  uint32_t dwOffset;  // a byte offset in the buffer, or DSBPN_OFFSETSTOP
  PltEvent hEventNotify;
};

// ---- device ------------------------------------------------------------------
// Opens the default output (DSERR_NODRIVER when there is none). The first
// device opens the output at 22050/8/2; the last release closes it.
HRESULT PLT_SoundCreate(PltSoundDevice* device);
// DSSCL_PRIORITY or above is needed to set the primary format.
HRESULT PLT_SoundSetCooperativeLevel(PltSoundDevice device, PltWindow window, uint32_t level);
// A primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format) or a
// secondary one.
HRESULT PLT_SoundCreateBuffer(PltSoundDevice device, const DSBUFFERDESC* desc, PltSoundBuffer* buffer);
// Releases the device and every buffer it still has; returns 0.
uint32_t PLT_SoundRelease(PltSoundDevice device);

// ---- buffers -----------------------------------------------------------------
uint32_t PLT_SoundBufferRelease(PltSoundBuffer buffer);
// The format (18 bytes); written receives the bytes copied.
HRESULT PLT_SoundBufferGetFormat(PltSoundBuffer buffer, WAVEFORMATEX* format, uint32_t size, uint32_t* written);
// Primary buffer only: changes the output format.
HRESULT PLT_SoundBufferSetFormat(PltSoundBuffer buffer, const WAVEFORMATEX* format);
HRESULT PLT_SoundBufferGetStatus(PltSoundBuffer buffer, uint32_t* status);
// Plays from the cursor, once or with DSBPLAY_LOOPING; on a playing buffer
// only the looping flag changes.
HRESULT PLT_SoundBufferPlay(PltSoundBuffer buffer, uint32_t flags);
HRESULT PLT_SoundBufferStop(PltSoundBuffer buffer);
// Byte offsets of the play cursor and of the first byte that is safe to
// write (the same offset: the mixer reads the buffer as it mixes).
HRESULT PLT_SoundBufferGetCurrentPosition(PltSoundBuffer buffer, uint32_t* play, uint32_t* write);
// Moves the cursor to the frame holding byte offset (below the size).
HRESULT PLT_SoundBufferSetCurrentPosition(PltSoundBuffer buffer, uint32_t offset);
// Gives direct access to bytes bytes from offset: one region, or two when
// the range wraps past the end (the second from offset 0). Without room
// for a second pointer only the first region is given.
HRESULT PLT_SoundBufferLock(PltSoundBuffer buffer, uint32_t offset, uint32_t bytes, void** region1,
                            uint32_t* bytes1, void** region2, uint32_t* bytes2, uint32_t flags);
HRESULT PLT_SoundBufferUnlock(PltSoundBuffer buffer, void* region1, uint32_t bytes1, void* region2,
                              uint32_t bytes2);
HRESULT PLT_SoundBufferSetVolume(PltSoundBuffer buffer, int32_t volume);
HRESULT PLT_SoundBufferGetVolume(PltSoundBuffer buffer, int32_t* volume);
HRESULT PLT_SoundBufferSetPan(PltSoundBuffer buffer, int32_t pan);
HRESULT PLT_SoundBufferGetPan(PltSoundBuffer buffer, int32_t* pan);
HRESULT PLT_SoundBufferSetFrequency(PltSoundBuffer buffer, uint32_t frequency);
HRESULT PLT_SoundBufferGetFrequency(PltSoundBuffer buffer, uint32_t* frequency);
// Replaces the buffer's notifications (count 0 removes them); only while
// it is stopped (DSERR_INVALIDCALL otherwise).
HRESULT PLT_SoundBufferSetNotificationPositions(PltSoundBuffer buffer, uint32_t count,
                                                const DSBPOSITIONNOTIFY* positions);
