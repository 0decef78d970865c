// mcistr: reads MCI command strings from standard input, one a line, and
// sends each through the exported mciSendStringA on the fake back end with
// a 256-byte reply buffer (emptied before each call) and a null window.
// Prints "ERROR<TAB>REPLY" per line: the error in decimal, the reply as the
// device gave it (possibly empty). Run it in a folder with music files.
#include <cstdio>
#include <cstring>
#include <string>
#include "bgmlink/bgm_forward.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_mm.h"

extern "C" MCIERROR mciSendStringA(const char* command, char* reply, uint32_t length, void* window);

int main(int argc, char** argv) {
  if (argc > 1) {
    fprintf(stderr, "usage: mcistr < commands\n");
    return 2;
  }
  FakeSetTime(1000);
  if (!LoadSystemLibraryW(u"winmm")) fprintf(stderr, "mcistr: the system library did not load\n");
  std::string line;
  int c;
  for (;;) {
    line.clear();
    while ((c = getchar()) != EOF && c != '\n') line += (char)c;
    if (c == EOF && line.empty()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    char reply[256];
    memset(reply, 0, sizeof reply);
    const MCIERROR error = mciSendStringA(line.c_str(), reply, sizeof reply, nullptr);
    printf("%u\t%s\n", error, reply);
    fflush(stdout);
    if (c == EOF) break;
  }
  return 0;
}
