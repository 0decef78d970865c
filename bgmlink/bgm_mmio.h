// The buffered RIFF file routines the game takes from the music library,
// under their published names.
#pragma once
#include "platform/plt_mm.h"

extern "C" {
HMMIO mmioOpenA(char* name, MMIOINFO* info, uint32_t flags);
MMRESULT mmioClose(HMMIO file, uint32_t flags);
int32_t mmioRead(HMMIO file, char* buffer, int32_t length);
int32_t mmioSeek(HMMIO file, int32_t offset, int origin);
MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags);
MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, uint32_t flags);
MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, uint32_t flags);
MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, uint32_t flags);
MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, uint32_t flags);
}
