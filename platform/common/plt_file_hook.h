// A watcher of the file calls of platform/plt_file.h (platform code only).
// No back end needs one; the fake back end sets it so that tests can see
// which files the game opens and make a chosen call fail as a broken disk
// or a network share would.
#pragma once
#include <cstdint>

enum PltFileOp {
  PLT_FILE_OP_OPEN = 1,   // a file was opened for reading (fd is valid)
  PLT_FILE_OP_CLOSE = 2,  // a file is about to be closed
  PLT_FILE_OP_WRITE_IN_PLACE = 3,  // bytes were written into an existing file (reported only)
  PLT_FILE_OP_WRITE_WHOLE = 4,     // a whole file was replaced (reported only)
  PLT_FILE_OP_REPLACE = 5,  // a whole file's new contents are written and synced, the rename comes next
};

struct PltFileEvent {
  PltFileOp op;
  const char* gamePath;  // the name the game gave; null when it is not known (close)
  const char* hostPath;  // the host file; null when it is not known (close)
  int fd;                // the descriptor concerned, or -1
  uint64_t offset;       // writes: where they began
  uint64_t length;       // writes: the bytes written
};

// Called on each operation. Returning false makes the operation fail as
// the host's would: an open gives -1 (its descriptor is closed), a close
// reports failure (the descriptor is closed all the same), a replace fails
// before its rename (the temporary file removed, the old file kept). The
// answer to a write's report is not used.
typedef bool (*PltFileHook)(const PltFileEvent& event);
void plt_SetFileHook(PltFileHook hook);
