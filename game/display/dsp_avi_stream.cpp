// AVI streams: opening a file through the platform's AVI library, its
// frame decompressor, and the frame shown by wall-clock time from the
// start. Frames that fall between two renders are skipped by index.
#include <cstdlib>
#include <cstring>

#include "bgmlink/bgm_time.h"
#include "game/display/mov.h"
#include "game/shell/dbg.h"
#include "platform/plt_text.h"

AviStream g_AviStreams[MOV_AVI_STREAMS];

static AviStream* avi_InUse(int handle) {
  if (handle < 0 || handle >= MOV_AVI_STREAMS || !g_AviStreams[handle].inUse) return nullptr;
  return &g_AviStreams[handle];
}

static void avi_Clear(AviStream* s) {
  memset(s, 0, sizeof *s);
  s->audioStream = -1;
  s->videoStream = -1;
  s->lastFetched = -1;
}

static void avi_OpenBox(int32_t result) {
  switch (result) {
    case PLT_AVIERR_FILEREAD: DBG_ErrorBox(nullptr, SJ("ファイルの読み取り中にディスク エラーが発生しました。")); break;
    case PLT_AVIERR_NOHANDLER:
      DBG_ErrorBox(nullptr, SJ("AVIFileOpen 関数で指定されたファイルタイプを持つハンドラが、レジストリに見つかりませんでした "));
      break;
    case PLT_AVIERR_BADFORMAT:
      DBG_ErrorBox(nullptr, SJ("ファイルが破損しているか、Codecがインストールされていないため、読み取りできませんでした。"));
      break;
    case PLT_AVIERR_MEMORY: DBG_ErrorBox(nullptr, SJ("メモリ不足のため、ファイルを開けませんでした。")); break;
    case PLT_AVIERR_FILEOPEN: DBG_ErrorBox(nullptr, SJ("ファイルのオープン中にディスク エラーが発生しました。")); break;
    default:
      DBG_ErrorBox(nullptr, SJ("何らかの原因により AVIFileOpen関数が失敗しました[%08x] "), (unsigned)result);
      break;
  }
}

// Fetches a frame into the stream's current pixels; false when none came.
static bool avi_Fetch(AviStream* s, int32_t frame) {
  if (!s->getFrame) return false;
  uint32_t size = 0;
  const uint8_t* px = PLT_AviGetFrame(s->getFrame, frame, &size);
  if (!px) return false;
  s->pixels = px;
  s->imageSize = size;
  return true;
}

int MOV_OpenAvi(const char* path, int width, int height, int bitCount) {
  int handle = -1;
  for (int i = 0; i < MOV_AVI_STREAMS; i++) {
    if (!g_AviStreams[i].inUse) {
      handle = i;
      break;
    }
  }
  if (handle < 0) {
    DBG_ErrorBox(nullptr, SJ("AVIストリームが多過ぎます[4つまで]"));
    return -1;
  }
  AviStream* s = &g_AviStreams[handle];
  avi_Clear(s);
  int32_t r = PLT_AviFileOpen(path, &s->file);
  if (r != PLT_AVI_OK) {
    avi_OpenBox(r);
    avi_Clear(s);
    return -1;
  }
  PltAviFileInfo info;
  if (PLT_AviFileInfo(s->file, &info) != PLT_AVI_OK) {
    DBG_ErrorBox(nullptr, SJ("AVI情報の取得に失敗しました()"));
    PLT_AviFileRelease(s->file);
    avi_Clear(s);
    return -1;
  }
  // The streams in file order: the last video stream is the one shown;
  // the first audio stream is refused with its message (the scan goes on,
  // so that a video stream after it is still found).
  bool audioSeen = false;
  for (uint32_t i = 0; i < info.streams; i++) {
    PltAviStreamInfo si;
    if (PLT_AviStreamInfo(s->file, i, &si) != PLT_AVI_OK) continue;
    if (si.type == PLT_AVI_VIDS) {
      s->videoInfo = si;
      s->videoStream = (int32_t)i;
    } else if (si.type == PLT_AVI_AUDS && !audioSeen) {
      audioSeen = true;
      s->audioInfo = si;
      s->audioStream = (int32_t)i;
      PLT_AviReadAudioFormat(s->file, i, &s->audioFormat);
      if (s->audioFormat.formatTag == 1) DBG_ErrorBox(nullptr, SJ("AVI音声は未サポートです"));
      else DBG_ErrorBox(nullptr, SJ("PCM以外のフォーマットはサポートしていません。"));
      s->hasAudio = 0;
    }
  }
  s->inUse = 1;
  int d = MOV_OpenAviDecoder(handle, width, height, bitCount, nullptr);
  if (d == 0) {
    s->decoderReady = 1;
  } else if (d == 1) {
    DBG_Log(SJ("指定フォーマットで描画できません。標準フォーマットで再生します。\n"));
    s->decoderReady = 1;
  } else {
    DBG_ErrorBox(nullptr, SJ("AVIが描画できません。\nCodecがインストールされていないと思われます。\nCD内の[iv5setup.exe]を実行して、インストール作業を行って下さい。"));
  }
  if (!avi_Fetch(s, 0)) return handle;
  s->playing = 0;
  s->current = 0;
  s->lastFetched = -1;
  s->startTime = timeGetTime();
  s->msPerFrame = s->videoInfo.rate ? (float)(s->videoInfo.scale * 1000.0 / s->videoInfo.rate) : 0.0f;
  return handle;
}

int MOV_CloseAvi(int handle) {
  if (handle < 0 || handle >= MOV_AVI_STREAMS) return 1;
  AviStream* s = &g_AviStreams[handle];
  if (s->inUse) {
    if (s->getFrame) PLT_AviGetFrameClose(s->getFrame);
    if (s->file) PLT_AviFileRelease(s->file);
  }
  avi_Clear(s);
  return 1;
}

int MOV_OpenAviDecoder(int handle, int width, int height, int bitCount, PltAviFrameFormat* out) {
  AviStream* s = avi_InUse(handle);
  if (!s) return -1;
  PltAviFrameFormat& cur = s->format;
  if ((bitCount == cur.bitCount || bitCount == 0) && (width == cur.width || width == 0) &&
      (height == cur.height || height == 0)) {
    if (out) *out = cur;
    return 2;
  }
  PltAviFrameFormat want = {};
  want.size = 40;
  want.width = width ? width : cur.width;
  want.height = height ? height : cur.height;
  want.planes = 1;
  want.bitCount = (uint16_t)(bitCount ? bitCount : cur.bitCount);
  want.compression = 0;
  want.imageSize = (uint32_t)(want.bitCount / 8) * (uint32_t)want.width * (uint32_t)want.height;
  int result = 0;
  PltAviGetFrame* g = s->videoStream >= 0 ? PLT_AviGetFrameOpen(s->file, (uint32_t)s->videoStream, &want) : nullptr;
  if (!g) {
    DBG_Log(SJ("Codecが古いっす\n"));
    if (s->videoStream < 0 || PLT_AviReadVideoFormat(s->file, (uint32_t)s->videoStream, &want) != PLT_AVI_OK)
      return -1;
    want.compression = 0;
    if (want.height < 0) want.height = -want.height;
    want.imageSize = (uint32_t)(want.bitCount / 8) * (uint32_t)want.width * (uint32_t)want.height;
    want.xPelsPerMeter = want.yPelsPerMeter = 0;
    want.clrUsed = want.clrImportant = 0;
    g = PLT_AviGetFrameOpen(s->file, (uint32_t)s->videoStream, &want);
    if (!g) return -1;
    result = 1;
  }
  // The previous decompressor goes; its frame is fetched again from the
  // new one, so that the pixels handed out stay valid and of the new
  // format.
  PltAviGetFrame* old = s->getFrame;
  s->getFrame = g;
  cur = want;
  if (old) {
    PLT_AviGetFrameClose(old);
    s->pixels = nullptr;
    s->imageSize = 0;
    avi_Fetch(s, s->lastFetched >= 0 ? s->lastFetched : 0);
  }
  if (out) *out = cur;
  return result;
}

uint32_t MOV_GetAviFrameBits(int handle, const uint8_t** pixels, int* width, int* height, int* bitCount) {
  AviStream* s = avi_InUse(handle);
  if (!s || !s->decoderReady || !s->pixels) {
    if (pixels) *pixels = nullptr;
    return 0;
  }
  if (pixels) *pixels = s->pixels;
  if (width) *width = s->format.width;
  if (height) *height = s->format.height < 0 ? -s->format.height : s->format.height;
  if (bitCount) *bitCount = s->format.bitCount;
  return s->imageSize;
}

int MOV_GetAviState(int handle) {
  AviStream* s = avi_InUse(handle);
  return s ? s->playing : -1;
}
int MOV_GetAviFrame(int handle) {
  AviStream* s = avi_InUse(handle);
  return s ? s->current : -1;
}
int MOV_GetAviLength(int handle) {
  AviStream* s = avi_InUse(handle);
  return s ? (int)s->videoInfo.length : -1;
}

int MOV_RestartAvi(int handle) {
  AviStream* s = avi_InUse(handle);
  if (!s) return 0;
  // A movie whose frames cannot be had reports stopped at once, so that
  // nothing waits for it.
  s->playing = s->decoderReady && s->pixels ? 1 : 0;
  s->current = 0;
  s->lastFetched = -1;
  s->startTime = timeGetTime();
  return 1;
}

int MOV_AdvanceAvi(int handle) {
  AviStream* s = avi_InUse(handle);
  if (!s || !s->decoderReady || !s->playing) return 1;
  const uint64_t scale = s->videoInfo.scale, rate = s->videoInfo.rate;
  if (scale == 0 || rate == 0) {
    s->playing = 0;  // no frame rate: nothing can be timed
    return 0;
  }
  // Frame i is shown while start + i * T < now <= start + (i + 1) * T with
  // T = 1000 * scale / rate ms, compared exactly on the widened 32-bit
  // difference of the clock.
  const int64_t elapsed = (int32_t)(timeGetTime() - s->startTime);
  const __int128 unit = (__int128)1000 * scale;
  if ((__int128)(s->current + 1) * unit >= (__int128)elapsed * rate) return 1;
  // The smallest i with (i + 1) * T >= elapsed.
  __int128 due = ((__int128)elapsed * rate + unit - 1) / unit - 1;
  if (due >= (__int128)s->videoInfo.length) {
    s->current = (int32_t)s->videoInfo.length;
    s->playing = 0;
    return 0;
  }
  s->current = (int32_t)due;
  if (!avi_Fetch(s, s->current)) {
    s->playing = 0;  // a frame that cannot be had ends the movie
    return 0;
  }
  s->lastFetched = s->current;
  return 1;
}
