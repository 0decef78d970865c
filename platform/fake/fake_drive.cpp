// Drives on the fake back end: none, or one scripted CD-ROM drive with its
// volume label.
#include <cstring>
#include <mutex>
#include <string>
#include "platform/fake/fake_control.h"
#include "platform/plt_drive.h"

namespace {
// Plays a machine with at most one CD-ROM drive, whose letter and label a test sets. Type and
// label queries share one root check, and one mutex guards the letter, the label and the log of
// queries.
std::mutex s_DriveLock;
char s_Letter = 0;  // 0: no CD-ROM drive
std::string s_Label;
std::string s_Queried;

// Call with s_DriveLock held. Only the bare form matches: with letter D, "d:" and "D:" do, but a
// root with a trailing backslash does not.
bool fake_IsCdRoot(const char* root) {
  if (!root || !s_Letter) return false;
  char c = root[0];
  if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  return c == s_Letter && root[1] == ':' && root[2] == 0;
}
}  // namespace

void FakeSetCdDrive(char letter, const std::string& label) {
  std::lock_guard<std::mutex> g(s_DriveLock);
  if (letter >= 'a' && letter <= 'z') letter = (char)(letter - 'a' + 'A');
  s_Letter = (letter >= 'A' && letter <= 'Z') ? letter : 0;
  s_Label = label;
}

std::string FakeDriveQueries() {
  std::lock_guard<std::mutex> g(s_DriveLock);
  return s_Queried;
}

uint32_t PLT_GetDriveType(const char* root) {
  std::lock_guard<std::mutex> g(s_DriveLock);
  // Logged as the caller wrote it, without case folding, whether or not the drive exists.
  if (root && root[0]) s_Queried += root[0];
  return fake_IsCdRoot(root) ? PLT_DRIVE_CDROM : PLT_DRIVE_NO_ROOT_DIR;
}

bool PLT_GetVolumeName(const char* root, char* name, size_t size) {
  std::lock_guard<std::mutex> g(s_DriveLock);
  if (!name || !size) return false;
  name[0] = 0;
  if (!fake_IsCdRoot(root)) return false;
  // Leaves room for the terminator: a size of 4 keeps 3 bytes of a longer label. The zero-size
  // check above keeps size - 1 from wrapping.
  size_t n = s_Label.size() < size - 1 ? s_Label.size() : size - 1;
  memcpy(name, s_Label.data(), n);
  name[n] = 0;
  return true;
}
