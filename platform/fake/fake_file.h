// Control of the file calls from tests: a named file's opens counted, and
// the next close of a named file made to fail.
//
// A name matches a file when it equals the game's path of the file, or its
// last names ("a.bmp", "mov\a.mov"), with ASCII letters folded and "\" and
// "/" alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Opens of files matching name since the start (or the last reset).
int FakeFileOpens(const std::string& name);
// The next close of a file matching name reports failure (once).
void FakeFailNextClose(const std::string& name);
// Closes made to fail so far.
int FakeFailedCloses();
// Every open of a file matching name fails while on (as a file the user
// may not read), writes in place included.
void FakeFailOpen(const std::string& name, bool on);

// The next atomic replace of a file matching name fails just before its
// rename, as a full disk or a crash would leave it (once).
void FakeFailNextReplace(const std::string& name);
// Replaces made to fail so far.
int FakeFailedReplaces();

// The files written: in place (only the bytes written) or replaced whole.
struct FakeFileWrite {
  std::string path;  // the game's path
  uint64_t offset;
  uint64_t length;
  bool inPlace;
};
const std::vector<FakeFileWrite>& FakeFileWrites();

// Forgets the counts, the writes and the pending failures.
void FakeResetFiles();
