// Files and pak archives. Paths use the game's own form ("folder\name",
// CP932); the platform layer resolves them on disk case-insensitively.
// Buffers handed out are zero-filled, allocated with calloc, and freed by
// the caller with free(). Every function returns a byte count (0 when
// nothing was read or written); callers test it against what they need.
#pragma once
#include <cstdint>
#include "platform/plt_file.h"

// The one LZSS ring, shared with the movie-frame decoders. Every decode
// refills positions 0..4077 with spaces; the last 18 bytes keep what the
// previous decode left.
extern uint8_t g_LzssRing[4096];

// The whole resource: the loose file "folder\name" (an empty one counts as
// absent), then the member of "folder.pak", then of "pak\folder.pak". On
// failure the box "ファイルが開けません[%s,%s]" (or "[%s]" without a folder)
// and 0. A name that is absolute or climbs out with ".." is refused.
uint32_t FIL_LoadFile(const char* folder, const char* name, uint8_t** out);
// Non-zero exactly when FIL_LoadFile gives data for the resource: the
// 1-based directory index of a member of "folder.pak" or "pak\folder.pak"
// (tested first) whose entry and block head are sound, 1 for a loose file
// that is not empty.
int FIL_ResourceExists(const char* folder, const char* name);
// 1-based index of the first good entry of that name (any case), 0 when
// none, no archive, or the entry's member would not load (its declared size
// out of its stream's reach, or a stream that gives nothing).
int FIL_FindInPak(const char* pak, const char* name);
// Bytes decoded (never more than the buffer holds), 0 when the member is
// absent or broken; out is set only when the count is not 0. A member
// decoding to another size than it declares shows "デコーディングサイズと、
// 確保バッファサイズが同一ではありません。[%s]" and keeps its zero tail.
uint32_t FIL_LoadFromPak(const char* pak, const char* name, uint8_t** out);
// Bytes the stream decodes to; output past capacity is counted, not stored.
uint32_t FIL_DecodeLzss(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t srcLength);
// The file's size; the buffer is set only when the size is not 0.
uint32_t FIL_ReadWhole(const char* path, uint8_t** out);
// Bytes read from the start of the file (0 when it does not open).
uint32_t FIL_ReadHead(const char* path, void* buffer, uint32_t length);
// Bytes read from the offset, fewer when the file ends first (0 when it
// does not open or the offset lies at or past its end).
uint32_t FIL_ReadAt(const char* path, void* buffer, uint32_t offset, uint32_t length);
// Bytes written; the file is replaced atomically (0 when it cannot be
// written, or exists read-only).
uint32_t FIL_WriteFile(const char* path, const void* data, uint32_t length);
// Bytes appended; the file is created when missing (0 when it does not open).
uint32_t FIL_AppendFile(const char* path, const void* data, uint32_t length);
// Writes the data at the offset, extending the file with zeros when it is
// shorter, and writes the whole file back; returns the previous size (0 for
// a missing file). A file that exists but does not open is left alone.
// failed, when given, is set to 1 when the new contents are not in place,
// else to 0.
uint32_t FIL_PatchFile(const char* path, const void* data, uint32_t offset, uint32_t length,
                       int* failed = nullptr);
// One positioned write into the existing file, in place (never created,
// truncated or synced); bytes written. Nothing is written (0) when the file
// is missing, does not open, is shorter than partEnd, is read-only, or its
// identity is not *identity. *identity receives the file's identity after
// the write, or as it was found (all zero when the file is missing).
uint32_t FIL_OverwriteAt(const char* path, const void* data, uint32_t offset, uint32_t length, uint32_t partEnd,
                         PltFileId* identity);
// 1 and the identity when the file opens; 0 and all zero when it is
// missing; -1 and its identity when it exists but does not open.
int FIL_GetFileId(const char* path, PltFileId* identity);
// 1 when the file opens for reading, else 0 (a folder is no file).
int FIL_FileExists(const char* path);
// The text after the last ".", or null when there is none or it is the
// first character.
const char* FIL_GetExtension(const char* name);
void SCR_SetScriptDir(const char* folder);
