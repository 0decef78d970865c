// The streamed wave file: one looping ring of eight one-second blocks that
// the refill thread rewrites from the file as each block is played, or the
// whole file in one buffer when it is shorter than the ring.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"
#include "game/sound/snd_stream.h"

// Opens, fills, plays and closes the one streamed file, whose whole state is in this record.
// SND_StreamOpenFile chooses between the ring and a single buffer and records the choice in
// ringMode, on which play, stop and release depend. In ring mode the buffer is filled in advance,
// and SND_StreamPlay starts the thread that calls SND_StreamRefill. The main thread ends that
// thread before it rewinds or closes the stream, since both work on the same file, buffer and
// write position.
SoundStream g_SoundStream;

// Forgets the handles without closing them, so SND_StreamClose releases them first. The volume is
// left alone.
static void SND_StreamClear() {
  SoundStream& s = g_SoundStream;
  memset(s.format, 0, sizeof s.format);
  s.file = nullptr;
  memset(&s.data, 0, sizeof s.data);
  memset(&s.riff, 0, sizeof s.riff);
  s.refillEvent = s.stopEvent = nullptr;
  s.thread = nullptr;
  s.buffer = nullptr;
  s.notify = 0;
  s.ringSize = s.blockSize = s.writePos = 0;
  s.loop = 0;
  s.finished = 0;
  s.dataEnded = s.loaded = s.ringMode = 0;
  s.tailBytes = 0;
}

void SND_StreamReset(bool firstStart) {
  SND_StreamClear();
  if (firstStart) g_SoundStream.volume = 255;
}

void SND_MmioClose() {
  if (g_SoundStream.file) PLT_MmioClose(g_SoundStream.file, 0);
  g_SoundStream.file = nullptr;
}

int SND_StreamOpenRiff(const char* path) {
  SoundStream& s = g_SoundStream;
  MMIOINFO info = {};
  s.file = PLT_MmioOpen(path, &info, MMIO_READ | MMIO_ALLOCBUF);
  if (!s.file) return 0;
  s.riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  MMCKINFO fmt = {};
  fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
  // The format chunk must hold at least the 16 bytes of a PCM description and fit the 56 bytes of
  // s.format.
  if (PLT_MmioDescend(s.file, &s.riff, nullptr, 0) != 0 || s.riff.ckid != mmioFOURCC('R', 'I', 'F', 'F') ||
      s.riff.fccType != mmioFOURCC('W', 'A', 'V', 'E') ||
      PLT_MmioDescend(s.file, &fmt, &s.riff, MMIO_FINDCHUNK) != 0 || fmt.cksize < 16 || fmt.cksize > 56) {
    SND_MmioClose();
    return 0;
  }
  // Zeroed so that fields beyond a 16-byte chunk, such as cbSize, read as 0.
  memset(s.format, 0, sizeof s.format);
  if (PLT_MmioRead(s.file, (char*)s.format, (int32_t)fmt.cksize) != (int32_t)fmt.cksize ||
      PLT_MmioAscend(s.file, &fmt, 0) != 0) {
    SND_MmioClose();
    return 0;
  }
  return 1;
}

// Also serves as the rewind: it searches from the first chunk after the WAVE type and sets
// s.data.cksize back to the full data length. With the RIFF header at offset 0 the data offset is
// 8, so the search starts at byte 12.
int SND_StreamFindData() {
  SoundStream& s = g_SoundStream;
  if (!s.file || PLT_MmioSeek(s.file, (int32_t)(s.riff.dwDataOffset + 4), SEEK_SET) < 0) return 0;
  memset(&s.data, 0, sizeof s.data);
  s.data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  return PLT_MmioDescend(s.file, &s.data, &s.riff, MMIO_FINDCHUNK) == 0;
}

// A data chunk that runs past the end of the file ends there: the bytes
// read are kept and the chunk counts as read.
int SND_StreamRead(HMMIO file, uint8_t* dst, uint32_t length, MMCKINFO* data, uint32_t* got) {
  MMIOINFO info = {};
  *got = 0;
  if (PLT_MmioGetInfo(file, &info, 0) != 0) return 0;
  if (length > data->cksize) length = data->cksize;
  data->cksize -= length;
  uint32_t done = 0;
  while (done < length) {
    // The copy is made straight from the I/O buffer, which is refilled when used up. With 400
    // bytes left and 1000 wanted, 400 are copied, the buffer advances, and the other 600 follow.
    if (info.pchNext >= info.pchEndRead) {
      if (PLT_MmioAdvance(file, &info, MMIO_READ) != 0 || info.pchNext >= info.pchEndRead) {
        data->cksize = 0;
        break;
      }
    }
    uint32_t n = (uint32_t)(info.pchEndRead - info.pchNext);
    if (n > length - done) n = length - done;
    memcpy(dst + done, info.pchNext, n);
    info.pchNext += n;
    done += n;
  }
  // Hands the moved read pointer back, so the next read goes on from here.
  PLT_MmioSetInfo(file, &info, 0);
  *got = done;
  return 1;
}

uint8_t SND_StreamSilence() {
  const WAVEFORMATEX* f = (const WAVEFORMATEX*)g_SoundStream.format;
  return f->wBitsPerSample == 8 ? 0x80 : 0;
}

// Fills length bytes from the data; a looping stream starts the data again
// when it ends (a pass that gives nothing ends it); the rest is silence.
// Returns the bytes that came from the file.
static uint32_t SND_StreamFill(uint8_t* dst, uint32_t length) {
  SoundStream& s = g_SoundStream;
  uint32_t total = 0, got = 0;
  SND_StreamRead(s.file, dst, length, &s.data, &got);
  total = got;
  if (total < length && s.loop.load()) {
    // With 300 bytes of data left and 1000 wanted, the first read gives 300 and the remaining 700
    // come from the start of the data. Data shorter than the gap is repeated until it is full.
    while (total < length) {
      if (!SND_StreamFindData()) break;
      SND_StreamRead(s.file, dst + total, length - total, &s.data, &got);
      if (!got) break;
      total += got;
    }
  }
  if (total < length) memset(dst + total, SND_StreamSilence(), length - total);
  return total;
}

static void SND_StreamFillRegions(void* p1, uint32_t n1, void* p2, uint32_t n2, uint32_t* total, uint32_t* asked) {
  *asked = n1 + n2;
  *total = SND_StreamFill((uint8_t*)p1, n1);
  if (p2 && n2) {
    // The second region is read from the file only if the first was filled; otherwise it is
    // silence, as the data has already ended.
    if (*total == n1) *total += SND_StreamFill((uint8_t*)p2, n2);
    else memset(p2, SND_StreamSilence(), n2);
  }
}

int SND_StreamPrefill() {
  SoundStream& s = g_SoundStream;
  if (!s.buffer) return 0;
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (PLT_SoundBufferLock(s.buffer, 0, s.ringSize, &p1, &n1, &p2, &n2, 0) != DS_OK) return 0;
  uint32_t total, asked;
  SND_StreamFillRegions(p1, n1, p2, n2, &total, &asked);
  if (total < asked && !s.loop.load() && total < s.blockSize) s.dataEnded = 1;
  if (total < asked && s.loop.load()) s.dataEnded = 1;
  PLT_SoundBufferUnlock(s.buffer, p1, n1, p2, n2);
  // A lock of the whole ring brings the position back to 0, so the first refill rewrites block 0,
  // the first to have been played.
  s.writePos += asked;
  if (s.writePos >= s.ringSize) s.writePos -= s.ringSize;
  return 1;
}

// Carries the counts across the calls for one block, which may be locked as two regions. After a
// short region shortSeen turns the rest into silence.
struct SND_RefillCtx {
  uint32_t total;
  uint32_t asked;
  bool shortSeen;
};

static void SND_StreamRefillFill(uint8_t* p, uint32_t n, void* ctx) {
  SND_RefillCtx* c = (SND_RefillCtx*)ctx;
  c->asked += n;
  if (c->shortSeen) {
    memset(p, SND_StreamSilence(), n);
    return;
  }
  uint32_t got = SND_StreamFill(p, n);
  c->total += got;
  if (got < n) c->shortSeen = true;
}

// Runs on the refill thread. A failed lock leaves the write position and the end mark as they
// were.
int SND_StreamRefill() {
  SoundStream& s = g_SoundStream;
  if (!s.buffer) return 0;
  SND_RefillCtx c = {0, 0, false};
  if (!SND_StreamWriteBlock(SND_StreamRefillFill, &c)) return 0;
  if (c.total < c.asked) s.dataEnded = 1;
  // With blocks of 176400 bytes the ring has 1411200, so after the last block, at 1234800, the
  // position returns to 0.
  s.writePos = (s.writePos + s.blockSize) % s.ringSize;
  return 1;
}

void SND_StreamClose() {
  SoundStream& s = g_SoundStream;
  // The thread has to be gone before the buffer and the file it uses are released.
  SND_StreamEndThread();
  if (s.buffer && g_DirectSound) SND_BufferRelease(s.buffer);
  s.buffer = nullptr;
  s.notify = 0;
  SND_MmioClose();
  uint8_t volume = s.volume;
  SND_StreamClear();
  s.volume = volume;
}

int SND_StreamOpenFile(const char* path) {
  SoundStream& s = g_SoundStream;
  SND_StreamClose();
  if (!SND_StreamOpenRiff(path)) {
    DBG_ErrorBox(nullptr, SJ("サウンドストリームファイルが開けません。[%s]"), path);
    return 0;
  }
  if (!SND_StreamFindData()) {
    SND_StreamClose();
    return 0;
  }
  const WAVEFORMATEX* f = (const WAVEFORMATEX*)s.format;
  // Worked out in 64 bits, because the header's values could overflow 32 bits. 16-bit stereo at
  // 44100 Hz gives a block of 176400 bytes and a ring of 1411200.
  uint64_t block = (uint64_t)f->nBlockAlign * f->nSamplesPerSec;
  uint64_t ring = block * 8;
  if (ring > DSBSIZE_MAX) ring = 0;  // refused as a buffer below
  s.blockSize = (uint32_t)block;
  s.ringSize = (uint32_t)ring;
  // A file shorter than the ring is closed and loaded whole; DirectSound then does any looping
  // itself, with no refill thread. A ring size of 0 does not get in here and fails at the buffer
  // creation below.
  if (s.riff.cksize < ring) {
    SND_StreamClose();
    uint8_t* file = nullptr;
    uint32_t size = FIL_ReadWhole(path, &file);
    PltSoundBuffer b = size ? SND_LoadWaveMemory(path, file, size, nullptr) : nullptr;
    free(file);
    if (!b) {
      if (!size) DBG_ErrorBox(nullptr, SJ("%s が読み込めませんでした。"), path);
      return 0;
    }
    s.buffer = b;
    s.writePos = 0;
    s.loop = 0;
    s.dataEnded = 0;
    s.finished = 0;
    s.loaded = 1;
    s.ringMode = 0;
    SND_BufferSetVolume(s.buffer, s.volume);
    return 1;
  }
  s.buffer = ring ? SND_CreateBuffer(nullptr, s.ringSize, SND_BUFFER_FLAGS, f) : nullptr;
  if (!s.buffer) {
    DBG_ErrorBox(nullptr, SJ("セカンダリバッファを生成できません。"));
    SND_StreamClose();
    return 0;
  }
  s.notify = 1;
  s.dataEnded = 0;
  s.writePos = 0;
  s.loop = 0;
  SND_StreamPrefill();
  s.finished = 0;
  s.ringMode = 1;
  s.loaded = 1;
  return 1;
}

int SND_StreamOpen(const char* path) {
  if (!g_DirectSound) return 0;
  if (!SND_StreamOpenFile(path)) return 0;
  g_SoundStream.finished = 0;
  return 1;
}

// Leaves a ring stream stopped and filled from the start of the data, ready for SND_StreamPlay.
void SND_StreamRewind() {
  SoundStream& s = g_SoundStream;
  if (!g_DirectSound) return;
  SND_StreamEndThread();
  s.writePos = 0;
  s.loop = 0;
  s.dataEnded = 0;
  s.finished = 0;
  // A held-back frame belongs to the old contents and must not be written over the newly filled
  // ring.
  s.tailBytes = 0;
  if (!s.loaded) return;
  SND_BufferStop(s.buffer);
  if (!s.ringMode) return;
  if (!SND_StreamFindData()) {
    SND_StreamClose();
    return;
  }
  SND_StreamPrefill();
}

int SND_StreamPlay(int loop) {
  SoundStream& s = g_SoundStream;
  if (!g_DirectSound || !s.loaded || !s.buffer) return 0;
  SND_StreamRewind();
  // Asked again because the rewind closes the stream when the data chunk cannot be found.
  if (!s.loaded || !s.buffer) return 0;
  if (!s.ringMode) return SND_BufferPlay(s.buffer, loop ? (uint32_t)DSBPLAY_LOOPING : 0u);
  // Comes before the play call, since DirectSound accepts notification positions only on a stopped
  // buffer.
  SND_StreamStartThread();
  SND_BufferSetPosition(s.buffer, 0);
  // The ring is played looping even for a single pass; the end of the piece is found by the refill
  // thread, not by the buffer.
  if (!SND_BufferPlay(s.buffer, DSBPLAY_LOOPING)) return 0;
  // Set after the rewind, which clears it.
  s.loop = loop;
  return 1;
}

// A stopped ring stream reports not playing until it is played again.
int SND_StreamStop() {
  SoundStream& s = g_SoundStream;
  if (!g_DirectSound || !s.loaded) return 0;
  if (!s.ringMode) return SND_BufferStop(s.buffer);
  SND_StreamRewind();
  // The rewind has cleared the mark, so it is set again afterwards.
  if (s.loaded) s.finished = 1;
  return 1;
}

int SND_StreamIsPlaying() {
  const SoundStream& s = g_SoundStream;
  return g_DirectSound && s.loaded && s.buffer && !s.finished.load() ? 1 : 0;
}

// A ring is closed entirely, while a whole-file stream loses just its buffer and stays marked as
// loaded. That is why playing and asking for the state test the buffer as well.
void SND_StreamRelease() {
  SoundStream& s = g_SoundStream;
  if (!g_DirectSound) return;
  if (s.ringMode) {
    SND_StreamClose();
    return;
  }
  SND_BufferStop(s.buffer);
  SND_BufferRelease(s.buffer);
  s.buffer = nullptr;
}

void SND_StreamSetVolume(int volume) {
  if (!g_DirectSound) return;
  if (volume < 0) volume = 0;
  if (volume > 255) volume = 255;
  // Remembered even with no stream open.
  g_SoundStream.volume = (uint8_t)volume;
  if (g_SoundStream.buffer) SND_BufferSetVolume(g_SoundStream.buffer, volume);
}
