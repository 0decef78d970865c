// Whole wave files: reading the RIFF WAVE file, and loading it into one
// buffer, converting compressed data to 16-bit PCM.
#include <cstdlib>
#include <cstring>
#include "game/shell/dbg.h"
#include "game/shell/fil.h"
#include "platform/plt_text.h"
#include "game/sound/snd.h"
#include "platform/plt_acm.h"
#include "platform/plt_box.h"

static uint32_t SND_Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// The offset of the first id at or after from whose 4 bytes and size field
// lie inside the file, or -1.
static int64_t SND_FindId(const uint8_t* file, uint32_t size, uint32_t from, const char* id) {
  for (uint64_t i = from; i + 8 <= size; i++)
    if (memcmp(file + i, id, 4) == 0) return (int64_t)i;
  return -1;
}

// The search stays inside the file: without "fmt " or "data" the file is
// refused; a fmt body longer than 56 bytes gives its first 56, one running
// past the end is refused; an extra-byte count past the bytes kept is cut
// to them; a data size past the end is cut to the bytes that are there.
static uint8_t* SND_ParseWave(const uint8_t* file, uint32_t size, uint32_t* length, uint8_t* format56) {
  memset(format56, 0, 56);
  if (size < 12 || memcmp(file, "RIFF", 4) != 0 || memcmp(file + 8, "WAVE", 4) != 0) return nullptr;
  int64_t fmt = SND_FindId(file, size, 8, "fmt ");
  if (fmt < 0) return nullptr;
  uint32_t fmtSize = SND_Le32(file + fmt + 4);
  uint32_t body = (uint32_t)fmt + 8;
  if (fmtSize > size - body) return nullptr;
  const uint32_t held = fmtSize > 56 ? 56 : fmtSize;
  memcpy(format56, file + body, held);
  // The codec reads cbSize extra bytes after the 18-byte record: never more
  // than the record holds.
  const uint32_t extra = held > 18 ? held - 18 : 0;
  const uint32_t cbSize = format56[16] | format56[17] << 8;
  if (cbSize > extra) {
    format56[16] = (uint8_t)extra;
    format56[17] = 0;
  }
  int64_t data = SND_FindId(file, size, body, "data");
  if (data < 0) return nullptr;
  uint32_t start = (uint32_t)data + 8;
  uint32_t n = SND_Le32(file + data + 4);
  if (n > size - start) n = size - start;
  uint8_t* out = (uint8_t*)calloc(n ? n : 1, 1);
  if (!out) return nullptr;
  memcpy(out, file + start, n);
  *length = n;
  return out;
}

uint8_t* SND_ReadWaveFile(const char* name, uint32_t* length, uint8_t* format56) {
  uint8_t* file = nullptr;
  uint32_t size = FIL_LoadFile(g_SoundDir, name, &file);
  if (!size) return nullptr;
  uint8_t* out = SND_ParseWave(file, size, length, format56);
  free(file);
  return out;
}

uint32_t SND_AcmOutputSize(const WAVEFORMATEX* src, uint32_t srcLength, const WAVEFORMATEX* dst) {
  HACMSTREAM s = nullptr;
  if (PLT_AcmStreamOpen(&s, nullptr, src, dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) return 0;
  uint32_t n = 0;
  MMRESULT r = PLT_AcmStreamSize(s, srcLength, &n, ACM_STREAMSIZEF_SOURCE);
  PLT_AcmStreamClose(s, 0);
  return r == 0 ? n : 0;
}

uint32_t SND_AcmConvert(const WAVEFORMATEX* src, const uint8_t* data, uint32_t srcLength, const WAVEFORMATEX* dst,
                        uint8_t* out, uint32_t outLength) {
  HACMSTREAM s = nullptr;
  if (PLT_AcmStreamOpen(&s, nullptr, src, dst, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) != 0) {
    SYS_MessageBox(nullptr, PLT_MB_OK, SJ("Codecエラー"),
                   "%s", SJ("ADPCMのCodecが見つかりません。\n「コントロールパネル」の「アプリケーションの追加と削除」の「"
                             "Windowsファイル」から\n「オーディオ圧縮」をインストールしてください。"));
    return 0;
  }
  uint32_t n = 0;
  if (PLT_AcmStreamSize(s, srcLength, &n, ACM_STREAMSIZEF_SOURCE) != 0 || n == 0) {
    DBG_ErrorBox(nullptr, SJ("ACM変換に失敗しました。"));
    PLT_AcmStreamClose(s, 0);
    return 0;
  }
  if (n > outLength) n = outLength;
  ACMSTREAMHEADER h = {};
  h.cbStruct = sizeof h;
  h.pbSrc = const_cast<uint8_t*>(data);
  h.cbSrcLength = srcLength;
  h.pbDst = out;
  h.cbDstLength = n;
  PLT_AcmStreamPrepareHeader(s, &h, 0);
  PLT_AcmStreamConvert(s, &h, 0);
  PLT_AcmStreamUnprepareHeader(s, &h, 0);
  PLT_AcmStreamClose(s, 0);
  return n;
}

// Makes the buffer from the data (freed here) and its format.
static PltSoundBuffer SND_BufferFromWave(uint8_t* data, uint32_t n, const uint8_t* format56, uint32_t* length) {
  WAVEFORMATEX src;
  memcpy(&src, format56, sizeof src);
  if (src.wFormatTag == WAVE_FORMAT_PCM) {
    PltSoundBuffer b = SND_CreateBuffer(data, n, SND_BUFFER_FLAGS, &src);
    free(data);
    if (b && length) *length = n;
    return b;
  }
  // The codec reads its own extra bytes after the record.
  WAVEFORMATEX dst = {};
  dst.wFormatTag = WAVE_FORMAT_PCM;
  dst.nChannels = src.nChannels;
  dst.nSamplesPerSec = src.nSamplesPerSec;
  dst.wBitsPerSample = 16;
  dst.nBlockAlign = (uint16_t)(2 * src.nChannels);
  dst.nAvgBytesPerSec = 2u * src.nChannels * src.nSamplesPerSec;
  const WAVEFORMATEX* srcp = (const WAVEFORMATEX*)format56;
  uint32_t size = SND_AcmOutputSize(srcp, n, &dst);
  uint8_t* out = (uint8_t*)calloc(size ? size : 1, 1);
  uint32_t got = out ? SND_AcmConvert(srcp, data, n, &dst, out, size) : 0;
  free(data);
  if (!got) {
    free(out);
    return nullptr;
  }
  // The length follows the two byte rates; without a source rate it is
  // what the conversion gave.
  uint64_t L = got;
  if (src.nAvgBytesPerSec) {
    long double l = (long double)dst.nAvgBytesPerSec * (long double)n / (long double)src.nAvgBytesPerSec;
    L = (uint64_t)l;
  }
  if (L > got) L = got;
  PltSoundBuffer b = SND_CreateBuffer(out, (uint32_t)L, SND_BUFFER_FLAGS, &dst);
  free(out);
  if (b && length) *length = (uint32_t)L;
  return b;
}

PltSoundBuffer SND_LoadWaveMemory(const char* name, const uint8_t* file, uint32_t size, uint32_t* length) {
  if (!g_DirectSound) return nullptr;
  uint8_t format56[56];
  uint32_t n = 0;
  uint8_t* data = SND_ParseWave(file, size, &n, format56);
  if (!data) {
    DBG_ErrorBox(nullptr, SJ("%s が読み込めませんでした。"), name);
    return nullptr;
  }
  return SND_BufferFromWave(data, n, format56, length);
}

PltSoundBuffer SND_LoadWaveBuffer(const char* name, uint32_t* length) {
  if (!g_DirectSound) return nullptr;
  uint8_t format56[56];
  uint32_t n = 0;
  uint8_t* data = SND_ReadWaveFile(name, &n, format56);
  if (!data) {
    DBG_ErrorBox(nullptr, SJ("%s が読み込めませんでした。"), name);
    return nullptr;
  }
  return SND_BufferFromWave(data, n, format56, length);
}
