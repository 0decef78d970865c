// Data files on the host. The game names files as it did on its original
// system: CP932 text, "\" (or "/") between names, relative to the current
// directory, letters in any case. These functions find the host file that
// such a name means and write files so that a crash never leaves a torn one.
//
// Lookup, one name at a time from the current directory (or from "/" for a
// path that begins with "/"): an entry whose name is exactly the UTF-8 form
// or exactly the raw bytes of the game's name is taken first; otherwise the
// entries are compared with ASCII letters folded, and the first in byte
// order wins. Directories are found the same way. Folding and splitting
// skip the second byte of a two-byte CP932 character (0x40..0xFC), so "\"
// and letters inside Japanese characters stay what they are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// First byte of a two-byte CP932 character.
inline bool PLT_IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Equality of two CP932 names with single-byte ASCII letters folded
// (the game's case-insensitive name compare).
bool PLT_NameEqualNoCase(const char* a, const char* b);

// Splits a game path into its names ("\" and "/" separate, empty names are
// dropped). A leading separator is reported through absolute.
void PLT_SplitGamePath(const char* gamePath, std::string* names, size_t maxNames, size_t* count,
                       bool* absolute);

// True when a name taken from data is safe to look up below a folder: not
// absolute ("\x", "/x", "C:..."), no ".." name among its parts.
bool PLT_IsContainedName(const char* name);

// The host path of an existing file or directory; false when none matches.
bool PLT_ResolvePath(const char* gamePath, std::string* hostPath);

// The host path to create or replace: the folders must exist (they are
// looked up as above); an existing entry of the last name is reused,
// otherwise the name is created in its UTF-8 form (its raw bytes when it
// has no UTF-8 form).
bool PLT_ResolveNewPath(const char* gamePath, std::string* hostPath);

// Identity of an open file, used to tell whether a cached reading of it is
// still good.
struct PltFileId {
  uint64_t device;
  uint64_t inode;
  uint64_t size;
  int64_t mtimeNs;
};

// The identity of an existing file or directory without opening it; false
// (and all zero) when none matches.
bool PLT_GetFileId(const char* gamePath, PltFileId* id);

// Opens an existing regular file for reading (shared). Returns a descriptor
// or -1. id, when given, receives the file's identity.
int PLT_OpenRead(const char* gamePath, PltFileId* id = nullptr);
// Reads up to length bytes at offset; returns the bytes read (short at the
// end of the file), retrying interrupted reads.
size_t PLT_ReadAt(int fd, void* buffer, size_t length, uint64_t offset);
// Closes a descriptor of PLT_OpenRead. False when the close failed (the
// descriptor is released all the same) or fd is no descriptor.
bool PLT_Close(int fd);

// Replaces (or creates) the whole file atomically: a temporary file in the
// same folder, written, flushed to disk, then renamed over the target. A
// replaced file keeps its mode. A target that exists but is read-only, or
// is no regular file, is left alone and the write fails. Returns true when
// the new contents are in place.
bool PLT_WriteFileAtomic(const char* gamePath, const void* data, size_t length);

// One positioned write of length bytes at offset into an existing regular
// file: never created or truncated, no temporary file, no sync. Nothing is
// written (0) when the file is missing or does not open, is shorter than
// minSize, is read-only (refused as by PLT_WriteFileAtomic, also for a user
// who may override the mode) or its identity is not *identity. On return
// *identity holds the file's identity after the write, or as it was found
// (all zero when the file is missing). Returns the bytes written.
long PLT_WriteInPlace(const char* gamePath, const void* data, uint64_t offset, size_t length, uint64_t minSize,
                      PltFileId* identity);

// Appends to the file, creating it when missing. Returns the bytes written,
// or -1 when the file does not open.
long PLT_AppendFile(const char* gamePath, const void* data, size_t length);

// Atomic replacement of a host file by its host path (used by the settings
// store too).
bool PLT_WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t length);
// 1 when something (not a folder) exists at the host path.
int PLT_HostFileExists(const std::string& hostPath);

// One entry of a folder listing: its host name (as stored, normally
// UTF-8) and whether it is a folder itself.
struct PltFolderEntry {
  std::string name;
  bool isFolder;
};
// The entries of a folder named by a game path ("" or "." for the current
// directory), without "." and ".."; false when the folder does not exist.
// The order is the host's byte order of the names.
bool PLT_ListFolder(const char* gamePath, std::vector<PltFolderEntry>* entries);
