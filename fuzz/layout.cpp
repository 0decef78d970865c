// Fuzz target: the message layout over arbitrary (mostly malformed) marked-up
// text, drawn onto 24-, 32- and 16-bit targets with clipping, measured, and
// scanned for its widest line; the string drawing over the same bytes.
// The first 8 bytes choose the layout's arguments; the rest is the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>

#include "game/render/render.h"
#include "game/script/msg_font.h"
#include "game/script/msg_layout.h"
#include "game/script/msg_notice.h"
#include "game/shell/sys_display.h"
#include "platform/fake/fake_control.h"

namespace {

void InstallFont(int size) {
  uint32_t n = MSG_FontFileSize(size);
  // The largest size gets a short file: reads past its end must draw nothing.
  if (size == 40) n /= 3;
  uint8_t* data = static_cast<uint8_t*>(calloc(1, n));
  for (uint32_t i = 0; i < n; ++i) data[i] = (uint8_t)(i * 37 + (i >> 7));
  g_FontGlyphs[MSG_FontSlot(size)] = data;
  g_FontBytes[MSG_FontSlot(size)] = n;
}

bool Setup() {
  // Log lines look for "err\debug.txt" in the current folder: an empty one
  // keeps that look-up short.
  char dir[] = "/tmp/fuzz_layoutXXXXXX";
  if (mkdtemp(dir) && chdir(dir) == 0) atexit([] {
      char here[4096];
      if (getcwd(here, sizeof here) && chdir("/") == 0) rmdir(here);
    });
  DRW_InitTables();
  DRW_SetHighColor555();
  for (int s : {8, 12, 20, 24, 40}) InstallFont(s);  // 16 and 32 stay unloaded
  return true;
}

// The fake back end keeps every log line and box; over millions of inputs
// that would only grow, so the harness drops them after each input.
void DropRecords() {
  const_cast<std::vector<std::string>&>(FakeLogLines()).clear();
  const_cast<std::vector<FakeBox>&>(FakeBoxes()).clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Setup();
  (void)ready;
  if (size < 8) return 0;
  static const int kBases[] = {8, 12, 16, 20, 24, 32, 40, 48, 64, 80, 10, 0};
  static const int kDepths[] = {24, 32, 16, 24};
  const int depth = kDepths[data[0] & 3];
  const int base = kBases[(data[0] >> 2) % 12];
  const int columns = data[1] % 40;
  const int rows = data[2] % 12;
  const int visible = (int)data[3] - 64;  // -64..191; -1 all
  const int page = (int)(data[4] % 6) - 1;
  const int alpha = data[5] == 255 ? -1 : data[5] * 257 / 255;
  const int shadow = data[6] & 3;
  const int colour = (data[6] >> 2) % 20;  // two beyond the table
  const int gaps = data[7];
  std::string text(reinterpret_cast<const char*>(data + 8), size - 8);
  text = text.c_str();  // up to the first terminator, as the game's texts

  MSG_ForgetNotices();
  g_WorkDepth = (int16_t)depth;
  constexpr int W = 96, H = 64;
  std::vector<uint8_t> px((size_t)W * H * 4, 0x5A);
  ImageF f{px.data(), W, H};
  ImageT t{px.data(), W, H};
  ImageH h{reinterpret_cast<uint16_t*>(px.data()), nullptr, W, H};
  void* target = depth == 24 ? (void*)&f : depth == 32 ? (void*)&t : (void*)&h;
  ClipArea clip{(gaps & 7) - 3, (gaps >> 3 & 7) - 3, W - (gaps & 7), H - (gaps >> 5)};
  const ClipArea* clips[4] = {nullptr, &clip, DRW_NO_CLIP, &clip};
  int ex = 0, ey = 0;
  MSG_LayoutText(target, (gaps & 15) - 8, (gaps >> 4) - 4, columns, rows, gaps & 3, gaps >> 6, &ex, &ey,
                 clips[gaps >> 6], base, text.c_str(), colour, visible, page, data[1], data[2], data[3], alpha,
                 shadow, 0);
  MSG_LayoutText(nullptr, 0, 0, columns, rows, 0, 0, nullptr, nullptr, nullptr, base, text.c_str(), colour, visible,
                 page, 128, 128, 128, alpha, shadow, 1);
  MSG_CountTextSteps(text.c_str(), page);
  MSG_MeasureWidestLine(text.c_str());
  MSG_DrawString(target, depth, (gaps & 31) - 16, 8, gaps & 3, 2, text.c_str(), base, clips[gaps & 3], 255, 128, 0,
                 alpha < 0 ? 256 : alpha, shadow);
  DropRecords();
  return 0;
}
