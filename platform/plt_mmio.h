// Buffered RIFF file routines with the original platform's semantics and
// error numbers (MMIOERR_*), for reading wave files chunk by chunk.
//
// Files are opened for reading by a CP932 game path, looked up as every
// data file is (platform/plt_file.h). With MMIO_ALLOCBUF (or a buffer
// size in the info record) reads go through an I/O buffer that the caller
// may also walk directly: mmioGetInfo hands out the buffer pointers, the
// caller reads from pchNext up to pchEndRead, mmioAdvance refills the
// buffer from the current position, and mmioSetInfo gives the pointers
// back. Offsets are 32-bit, as published.
//
// The routines have C linkage so that the music library can bind them by
// name from the program (bgmlink serves them as mmioOpenA ... mmioAdvance).
#pragma once
#include "platform/plt_mm.h"

extern "C" {

// Opens a file for reading (MMIO_READ, with MMIO_ALLOCBUF or not); other
// access modes, custom I/O procedures and memory files are refused. Null
// on failure; the reason goes to info->wErrorRet when info is given
// (MMIOERR_FILENOTFOUND, MMIOERR_ACCESSDENIED, MMIOERR_CANNOTOPEN,
// MMIOERR_OUTOFMEMORY). info->cchBuffer, when non-zero, sizes the buffer;
// otherwise MMIO_ALLOCBUF takes MMIO_DEFAULTBUFFER bytes.
HMMIO PLT_MmioOpen(const char* name, MMIOINFO* info, uint32_t flags);
MMRESULT PLT_MmioClose(HMMIO file, uint32_t flags);
// Bytes read (0 at the end of the file), -1 on a failed read.
int32_t PLT_MmioRead(HMMIO file, char* buffer, int32_t length);
// The new offset, -1 when it would be negative or the origin is unknown.
// Seeking past the end is allowed; reads there give nothing.
int32_t PLT_MmioSeek(HMMIO file, int32_t offset, int origin);
// Reads the chunk header at the current offset, or with MMIO_FINDCHUNK,
// MMIO_FINDRIFF or MMIO_FINDLIST skips chunks (and their pad bytes) until
// one matches chunk->ckid, or "RIFF"/"LIST" with chunk->fccType. With a
// parent only chunks whose header lies inside the parent's declared size
// are looked at. Leaves the file at the chunk's data (after the form type
// of a RIFF or LIST chunk); MMIOERR_CHUNKNOTFOUND when none is found.
MMRESULT PLT_MmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags);
// Moves to the end of the chunk (its declared size, then the pad byte of
// an odd size). MMIOERR_CANNOTSEEK when that fails; MMIOERR_CANNOTWRITE
// for a chunk marked MMIO_DIRTY (files are read-only).
MMRESULT PLT_MmioAscend(HMMIO file, MMCKINFO* chunk, uint32_t flags);
MMRESULT PLT_MmioGetInfo(HMMIO file, MMIOINFO* info, uint32_t flags);
// Takes back pchNext and pchEndRead after direct buffer access
// (MMSYSERR_INVALPARAM when they lie outside the buffer).
MMRESULT PLT_MmioSetInfo(HMMIO file, const MMIOINFO* info, uint32_t flags);
// With MMIO_READ: takes back info's pointers, refills the buffer from the
// current offset and updates info. At the end of the file the buffer is
// empty (pchNext == pchEndRead) and the result is still 0.
// MMIOERR_UNBUFFERED without a buffer, MMIOERR_CANNOTREAD when the read
// fails, MMIOERR_CANNOTWRITE with MMIO_WRITE.
MMRESULT PLT_MmioAdvance(HMMIO file, MMIOINFO* info, uint32_t flags);

}  // extern "C"
