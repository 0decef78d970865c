// The settings store of the current user, in place of a system registry:
// keys ("\"-separated paths) holding named, typed values. Key paths and
// value names are UTF-8 and compared with ASCII letters folded. Types and
// error codes keep the original platform's numbers.
//
// The SDL back end keeps the store in one text file a person can read and
// edit ($XDG_CONFIG_HOME/yukimori/registry.txt, ~/.config when the variable
// is unset or empty); every change is a read-modify-write under a file lock,
// so programs sharing the store never lose each other's values. The fake
// back end keeps the store in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t {
  PLT_REG_NONE = 0,
  PLT_REG_SZ = 1,
  PLT_REG_EXPAND_SZ = 2,
  PLT_REG_BINARY = 3,
  PLT_REG_DWORD = 4,
  PLT_REG_QWORD = 11,
};

enum : int32_t {
  PLT_REG_OK = 0,
  PLT_REG_ERR_NOT_FOUND = 2,
  PLT_REG_ERR_ACCESS = 5,
  PLT_REG_ERR_INVALID = 87,
  PLT_REG_ERR_MORE_DATA = 234,
};

// PLT_REG_OK when the key exists, PLT_REG_ERR_NOT_FOUND otherwise.
int32_t PLT_RegOpenKey(const char* key);
// Creates the key (and nothing else) when missing.
int32_t PLT_RegCreateKey(const char* key);
// Reads a value. type may be null. With data null, *size receives the
// value's length. With a buffer smaller than the value, *size receives the
// length needed and the result is PLT_REG_ERR_MORE_DATA; otherwise the value
// is copied and *size is set to its length.
int32_t PLT_RegQueryValue(const char* key, const char* name, uint32_t* type, void* data, uint32_t* size);
// Writes a value, creating the key when missing.
int32_t PLT_RegSetValue(const char* key, const char* name, uint32_t type, const void* data, uint32_t size);
int32_t PLT_RegDeleteValue(const char* key, const char* name);
// Arms a one-shot change notification: the event (auto or manual reset) is
// signalled once when the key's value names, types or data differ from
// what they were at arming (a key created or removed counts). Closing the
// event drops the arm. PLT_REG_OK when armed.
struct PltEventRec;
int32_t PLT_RegNotifyChange(const char* key, PltEventRec* event);

// ---- the store model, shared by the back ends -------------------------------

struct PltRegValue {
  std::string name;
  uint32_t type;
  std::vector<uint8_t> data;
};

struct PltRegKey {
  std::string path;  // as first written, separators normalised
  std::vector<PltRegValue> values;
};

struct PltRegStore {
  std::vector<PltRegKey> keys;
};

// Key path with empty parts dropped ("\\a\\\\b\\" -> "a\\b").
std::string PLT_RegNormaliseKey(const char* key);
bool PLT_RegNameEqual(const std::string& a, const std::string& b);

PltRegKey* PLT_RegFindKey(PltRegStore* store, const char* key);
int32_t PLT_RegStoreQuery(PltRegStore* store, const char* key, const char* name, uint32_t* type, void* data,
                          uint32_t* size);
int32_t PLT_RegStoreSet(PltRegStore* store, const char* key, const char* name, uint32_t type, const void* data,
                        uint32_t size);
int32_t PLT_RegStoreDelete(PltRegStore* store, const char* key, const char* name);

// The text form: lines "[key]", then "name"=dword:0000003c, qword:...,
// hex:01,02,..., a quoted string, or hex(type):... for other types. Blank
// lines and lines starting with ";" or "#" are skipped. Parse returns false
// (with the line number in *errorLine) on any other line.
bool PLT_RegParse(const std::string& text, PltRegStore* store, int* errorLine);
std::string PLT_RegFormat(const PltRegStore& store);

// ---- the file store -----------------------------------------------------------

// $XDG_CONFIG_HOME/yukimori/registry.txt (~/.config when unset or empty).
std::string PLT_RegDefaultStorePath();
// The same operations on the store file at path. A file that cannot be
// parsed is renamed aside ("<path>.bad-<time>") with a debug-output line and
// the store starts empty.
int32_t PLT_RegFileOpenKey(const std::string& path, const char* key);
int32_t PLT_RegFileCreateKey(const std::string& path, const char* key);
int32_t PLT_RegFileQuery(const std::string& path, const char* key, const char* name, uint32_t* type, void* data,
                         uint32_t* size);
int32_t PLT_RegFileSet(const std::string& path, const char* key, const char* name, uint32_t type, const void* data,
                       uint32_t size);
int32_t PLT_RegFileDelete(const std::string& path, const char* key, const char* name);
// The notification on the store file at path. A thread watches the file's
// folder and compares the key after each change of the file, also one
// made by another process; a file that cannot be read (or parsed) signals
// nothing and is never renamed aside here.
int32_t PLT_RegFileNotifyChange(const std::string& path, const char* key, PltEventRec* event);
