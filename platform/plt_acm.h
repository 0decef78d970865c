// Audio compression streams with the published names, flags and results:
// MS ADPCM (tag 2) and IMA ADPCM (tag 0x11), mono or stereo, decode to
// 16-bit PCM of the same channels and rate.
//
// Use: open with ACM_STREAMOPENF_NONREALTIME (anything else, or any other
// pair of formats, gives ACMERR_NOTPOSSIBLE), ask the output size for the
// source length (never below what the conversion writes, less than one
// block's output more), prepare a header, convert once (a partial last
// block decodes to the samples it holds), unprepare, close. The source
// format's cbSize extra bytes are the codec's; nothing is read past the
// source's length.
#pragma once
#include <cstdint>
#include "platform/plt_mm.h"

struct PltAcmStreamRec;
typedef PltAcmStreamRec* HACMSTREAM;

enum : uint32_t {
  ACMERR_BASE = 512,
  ACMERR_NOTPOSSIBLE = 512,
  ACMERR_BUSY = 513,
  ACMERR_UNPREPARED = 514,
  ACMERR_CANCELED = 515,
};

enum : uint32_t {
  ACM_STREAMOPENF_QUERY = 0x00000001,
  ACM_STREAMOPENF_ASYNC = 0x00000002,
  ACM_STREAMOPENF_NONREALTIME = 0x00000004,
  ACM_STREAMSIZEF_SOURCE = 0x00000000,
  ACM_STREAMSIZEF_DESTINATION = 0x00000001,
  ACM_STREAMCONVERTF_BLOCKALIGN = 0x00000004,
  ACM_STREAMCONVERTF_START = 0x00000010,
  ACM_STREAMCONVERTF_END = 0x00000020,
  ACMSTREAMHEADER_STATUSF_DONE = 0x00010000,
  ACMSTREAMHEADER_STATUSF_PREPARED = 0x00020000,
  ACMSTREAMHEADER_STATUSF_INQUEUE = 0x00100000,
};

struct ACMSTREAMHEADER {
  uint32_t cbStruct;  // sizeof(ACMSTREAMHEADER)
  uint32_t fdwStatus;
  uintptr_t dwUser;
  uint8_t* pbSrc;
  uint32_t cbSrcLength;
  uint32_t cbSrcLengthUsed;
  uintptr_t dwSrcUser;
  uint8_t* pbDst;
  uint32_t cbDstLength;
  uint32_t cbDstLengthUsed;
  uintptr_t dwDstUser;
  uint32_t dwReservedDriver[sizeof(void*) == 8 ? 15 : 10];
};

MMRESULT PLT_AcmStreamOpen(HACMSTREAM* stream, void* driver, const WAVEFORMATEX* source,
                           const WAVEFORMATEX* destination, void* filter, uintptr_t callback, uintptr_t instance,
                           uint32_t flags);
MMRESULT PLT_AcmStreamSize(HACMSTREAM stream, uint32_t input, uint32_t* output, uint32_t flags);
MMRESULT PLT_AcmStreamPrepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags);
MMRESULT PLT_AcmStreamConvert(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags);
MMRESULT PLT_AcmStreamUnprepareHeader(HACMSTREAM stream, ACMSTREAMHEADER* header, uint32_t flags);
MMRESULT PLT_AcmStreamClose(HACMSTREAM stream, uint32_t flags);
