// The fake back end's watcher of the file calls: counts opens by name and
// fails a chosen close.
#include "platform/fake/fake_file.h"
#include <map>
#include <vector>
#include "platform/common/plt_file_hook.h"
#include "platform/plt_file.h"

namespace {
// Watches the file layer through one hook, which logs opens, replaces and writes or makes chosen
// operations fail by returning false. An open stores its path under the descriptor, so that a
// later close, looked up by descriptor, can still be matched by name. The control functions fill
// the lists of names to fail and read the counts back. All of it lives in one state object without
// a lock.
struct FileState {
  std::vector<std::string> opened;       // game paths of every open, in order
  std::map<int, std::string> openFiles;  // descriptor -> game path
  std::vector<std::string> failClose;    // names whose next close fails
  int failedCloses = 0;
  std::vector<std::string> failOpen;     // names whose opens fail
  std::vector<std::string> failReplace;  // names whose next replace fails
  int failedReplaces = 0;
  std::vector<FakeFileWrite> writes;
};

// Built on first call, so it is ready even when the hook or a control function runs while other
// static objects are still being set up.
FileState& S() {
  static FileState s;
  return s;
}

// "\" and "/" alike, ASCII letters folded.
std::string fake_Normal(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = (unsigned char)s[i];
    // The second byte of a CP932 pair can equal a backslash or a letter, as in 0x83 0x5C. The pair
    // is copied whole, or that byte would turn into a false separator.
    if (PLT_IsCp932Lead(c) && i + 1 < s.size()) {
      out += s[i];
      out += s[++i];
      continue;
    }
    if (c == '\\') c = '/';
    else if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
    out += (char)c;
  }
  return out;
}

bool fake_Matches(const std::string& path, const std::string& name) {
  std::string p = fake_Normal(path), n = fake_Normal(name);
  // An empty name matches nothing, and the size check keeps the subtraction below from wrapping.
  if (n.empty() || p.size() < n.size()) return false;
  if (p.compare(p.size() - n.size(), n.size(), n) != 0) return false;
  // The tail must begin at a separator: "a.bmp" matches "pic/a.bmp" but not "pic/ba.bmp".
  return p.size() == n.size() || p[p.size() - n.size() - 1] == '/';
}

bool fake_FileHook(const PltFileEvent& e) {
  FileState& s = S();
  if (e.op == PLT_FILE_OP_OPEN) {
    std::string path = e.gamePath ? e.gamePath : "";
    // A refused open is neither counted nor given a descriptor entry. The name stays listed,
    // unlike the one-time failures for replace and close.
    for (const std::string& n : s.failOpen)
      if (fake_Matches(path, n)) return false;
    s.opened.push_back(path);
    s.openFiles[e.fd] = path;
    return true;
  }
  if (e.op == PLT_FILE_OP_REPLACE) {
    std::string path = e.gamePath ? e.gamePath : "";
    for (size_t i = 0; i < s.failReplace.size(); ++i) {
      if (fake_Matches(path, s.failReplace[i])) {
        // Used up by this failure, so a name pushed twice fails two replaces. The return follows
        // at once because the erase shifts the later indices.
        s.failReplace.erase(s.failReplace.begin() + (long)i);
        ++s.failedReplaces;
        return false;
      }
    }
    return true;
  }
  if (e.op == PLT_FILE_OP_WRITE_IN_PLACE || e.op == PLT_FILE_OP_WRITE_WHOLE) {
    s.writes.push_back(FakeFileWrite{e.gamePath ? e.gamePath : "", e.offset, e.length,
                                     e.op == PLT_FILE_OP_WRITE_IN_PLACE});
    return true;
  }
  if (e.op == PLT_FILE_OP_CLOSE) {
    auto it = s.openFiles.find(e.fd);
    if (it == s.openFiles.end()) return true;
    std::string path = it->second;
    // Forgotten before the failure check, so a close made to fail drops its descriptor too.
    s.openFiles.erase(it);
    for (size_t i = 0; i < s.failClose.size(); ++i) {
      if (fake_Matches(path, s.failClose[i])) {
        s.failClose.erase(s.failClose.begin() + (long)i);
        ++s.failedCloses;
        return false;
      }
    }
  }
  return true;
}

// The comma expression sets the hook as this object is initialised and then yields true.
const bool s_Installed = (plt_SetFileHook(fake_FileHook), true);
}  // namespace

int FakeFileOpens(const std::string& name) {
  (void)s_Installed;
  int n = 0;
  for (const std::string& p : S().opened)
    if (fake_Matches(p, name)) ++n;
  return n;
}

void FakeFailNextClose(const std::string& name) {
  (void)s_Installed;
  S().failClose.push_back(name);
}

int FakeFailedCloses() { return S().failedCloses; }

void FakeFailOpen(const std::string& name, bool on) {
  (void)s_Installed;
  std::vector<std::string>& f = S().failOpen;
  // Names are compared as spelled, so switching off needs the spelling used for switching on.
  // Switching on twice keeps one entry, which a single off removes.
  for (size_t i = 0; i < f.size(); ++i)
    if (f[i] == name) {
      if (!on) f.erase(f.begin() + (long)i);
      return;
    }
  if (on) f.push_back(name);
}

void FakeFailNextReplace(const std::string& name) {
  (void)s_Installed;
  S().failReplace.push_back(name);
}

int FakeFailedReplaces() { return S().failedReplaces; }

const std::vector<FakeFileWrite>& FakeFileWrites() {
  (void)s_Installed;
  return S().writes;
}

void FakeResetFiles() {
  // openFiles is kept: a file still open across the reset can then be matched by name when it
  // closes.
  FileState& s = S();
  s.opened.clear();
  s.failClose.clear();
  s.failedCloses = 0;
  s.failOpen.clear();
  s.failReplace.clear();
  s.failedReplaces = 0;
  s.writes.clear();
}
