// Files and pak archives. Paths use the game's own form ("folder\name");
// the platform layer resolves them on disk. Buffers handed out are
// zero-filled, allocated with calloc, and freed by the caller with free().
#pragma once
#include <cstdint>

extern uint8_t g_LzssRing[4096];

uint32_t FIL_LoadFile(const char* folder, const char* name, uint8_t** out);
int FIL_ResourceExists(const char* folder, const char* name);
int FIL_FindInPak(const char* pak, const char* name);
uint32_t FIL_LoadFromPak(const char* pak, const char* name, uint8_t** out);
uint32_t FIL_DecodeLzss(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t srcLength);
uint32_t FIL_ReadWhole(const char* path, uint8_t** out);
uint32_t FIL_ReadHead(const char* path, void* buffer, uint32_t length);
uint32_t FIL_ReadAt(const char* path, void* buffer, uint32_t offset, uint32_t length);
uint32_t FIL_WriteFile(const char* path, const void* data, uint32_t length);
uint32_t FIL_AppendFile(const char* path, const void* data, uint32_t length);
uint32_t FIL_PatchFile(const char* path, const void* data, uint32_t offset, uint32_t length);
int FIL_FileExists(const char* path);
const char* FIL_GetExtension(const char* name);
void SCR_SetScriptDir(const char* folder);
