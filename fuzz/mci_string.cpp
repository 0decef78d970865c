// Fuzz target: arbitrary bytes as MCI command strings through both entry
// points (ANSI as they are, wide as UTF-16 code units), in an empty
// temporary folder (no music, so nothing plays and no wait lasts), and as
// text for the integer parser.
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <string>
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mci_string.h"
#include "platform/fake/fake_control.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    char tmpl[] = "/tmp/mcifuzz-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d && chdir(d) != 0) return false;
    FakeSetTime(1000);
    LoadSystemLibraryW(u"winmm");
    return true;
  }();
  (void)ready;
  const std::string ansi((const char*)data, size);
  char reply[64];
  mciSendStringABridge(ansi.c_str(), reply, (uint32_t)(size ? data[0] % (sizeof reply + 1) : 0), nullptr);
  std::u16string wide;
  for (size_t i = 0; i + 1 < size; i += 2) wide.push_back((char16_t)(data[i] | data[i + 1] << 8));
  WCHAR wreply[64];
  mciSendStringWBridge(wide.c_str(), wreply, (uint32_t)(size ? data[size - 1] % (sizeof wreply / sizeof(WCHAR) + 1) : 0), nullptr);
  uint32_t value = 0;
  ParseMciInteger(wide.c_str(), &value);
  WCHAR time[16];
  FormatTimeString(size ? data[0] : 0, value, time, (uint32_t)(size % 17));
  return 0;
}
