// Control of the file calls from tests: a named file's opens counted, and
// the next close of a named file made to fail.
//
// A name matches a file when it equals the game's path of the file, or its
// last names ("a.bmp", "mov\a.mov"), with ASCII letters folded and "\" and
// "/" alike.
#pragma once
#include <string>

// Opens of files matching name since the start (or the last reset).
int FakeFileOpens(const std::string& name);
// The next close of a file matching name reports failure (once).
void FakeFailNextClose(const std::string& name);
// Closes made to fail so far.
int FakeFailedCloses();
// Forgets the counts and the pending failures.
void FakeResetFiles();
