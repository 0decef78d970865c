// What the game shows through the fake back end: presented frames, message
// boxes and debug output, all recorded for tests.
#include "platform/common/plt_bitmap_rec.h"
#include "platform/common/plt_host.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_box.h"
#include "platform/plt_clock.h"
#include "platform/plt_debug.h"
#include "platform/plt_present.h"
#include "platform/plt_text.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {
std::vector<FakeFrame> s_Frames;
int s_FrameCount = 0;
bool s_RecordFrames = true;
std::vector<FakeBox> s_Boxes;
// Scripted answers are used first in, first out, one for each message box.
std::deque<int> s_Answers;
std::vector<std::string> s_Log;
// Stays non-null, since PLT_SetBlitEntry turns null into the default; PLT_Blit calls it without a
// test.
PltBlitFn s_BlitEntry = PLT_DefaultBlit;
}  // namespace

const std::vector<FakeFrame>& FakeFrames() { return s_Frames; }
int FakeFrameCount() { return s_FrameCount; }
void FakeRecordFrames(bool on) { s_RecordFrames = on; }
const std::vector<FakeBox>& FakeBoxes() { return s_Boxes; }
void FakePushBoxAnswer(int answer) { s_Answers.push_back(answer); }
const std::vector<std::string>& FakeLogLines() { return s_Log; }
void FakeClearLogLines() { s_Log.clear(); }

// Returns the entry it replaces, so a caller can put that one back afterwards.
PltBlitFn PLT_SetBlitEntry(PltBlitFn entry) {
  PltBlitFn old = s_BlitEntry;
  s_BlitEntry = entry ? entry : PLT_DefaultBlit;
  return old;
}

int PLT_Blit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  return s_BlitEntry(window, x, y, w, h, source, sx, sy);
}

int PLT_DefaultBlit(PltWindow window, int x, int y, int w, int h, PltBitmap source, int sx, int sy) {
  PltBitmapInfo bi;
  if (!window || !PLT_GetBitmapInfo(source, &bi)) return 0;
  // Sections of other depths are shown as their 24-bit picture (an 8-bit
  // one through its colour table).
  std::vector<uint8_t> converted;
  // A bottom-up section is converted even at 24 bits, because the row copy below needs three-byte
  // pixels with the top row first.
  if ((bi.bitsPerPixel != 24 || source->bottomUp) && !plt_BitmapToBgr(source, &converted, &bi)) return 0;
  // A source rectangle that leaves the bitmap is refused, not clipped: with a width of 640 and sx
  // 600, w 40 passes and w 41 fails. An empty rectangle passes and counts as a frame.
  if (sx < 0 || sy < 0 || w < 0 || h < 0 || sx + w > bi.width || sy + h > bi.height) return 0;
  // Counted before the recording test, so the count goes on rising while FakeFrames stays as it
  // is.
  ++s_FrameCount;
  if (!s_RecordFrames) return 1;
  // The recorded rows are packed without padding: a width of 5 takes 15 bytes a row, whatever the
  // source's pitch.
  FakeFrame f{PLT_GetTicks(), x, y, w, h, std::vector<uint8_t>((size_t)w * (size_t)h * 3)};
  for (int row = 0; row < h; ++row)
    memcpy(&f.bgr[(size_t)row * (size_t)w * 3], bi.bits + (size_t)(sy + row) * bi.pitch + (size_t)sx * 3,
           (size_t)w * 3);
  s_Frames.push_back(std::move(f));
  return 1;
}

int PLT_MessageBox(PltWindow owner, const char* text, const char* caption, unsigned type) {
  s_Boxes.push_back(FakeBox{owner, type, PLT_Utf8FromCp932(caption ? caption : ""),
                            PLT_Utf8FromCp932(text ? text : "")});
  if (!s_Answers.empty()) {
    int a = s_Answers.front();
    s_Answers.pop_front();
    return a;
  }
  // With no scripted answer left, a yes/no box gets No and every other type gets OK.
  return (type & PLT_MB_TYPEMASK) == PLT_MB_YESNO ? PLT_IDNO : PLT_IDOK;
}

void PLT_DebugOutput(const char* text) {
  std::string s = PLT_Utf8FromCp932(text ? text : "");
  // The environment is read once, at the first call, so changing the variable later has no effect.
  static const bool echo = [] {
    const char* e = getenv("FAKE_ECHO_LOG");
    return e && e[0] == '1';
  }();
  if (echo) fputs(s.c_str(), stderr);
  s_Log.push_back(std::move(s));
}
