// Bitmaps and the present through the replaceable blit entry.
#include <gtest/gtest.h>
#include <cstring>
#include "platform/fake/fake_control.h"
#include "platform/plt_present.h"
#include "platform/plt_window.h"

namespace {

PltLResult NullProc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

PltWindow MakeWindow() {
  PLT_RegisterWindowClass("present", NullProc);
  return PLT_CreateWindow("present", "x", 0, 0, 640, 480);
}

TEST(Bitmap, ZeroFilledTopDownPaddedRows) {
  PltBitmap b = PLT_CreateBitmap(3, 2, 24);
  ASSERT_NE(b, nullptr);
  PltBitmapInfo bi;
  ASSERT_EQ(PLT_GetBitmapInfo(b, &bi), 1);
  EXPECT_EQ(bi.width, 3);
  EXPECT_EQ(bi.height, 2);
  EXPECT_EQ(bi.pitch, 12);  // 9 bytes padded to 4
  for (int i = 0; i < 24; ++i) EXPECT_EQ(bi.bits[i], 0);
  PLT_DeleteBitmap(b);
  EXPECT_EQ(PLT_CreateBitmap(0, 10, 24), nullptr);
  EXPECT_EQ(PLT_CreateBitmap(10, 10, 12), nullptr);
}

TEST(Present, EachFrameIsRecorded) {
  PltWindow w = MakeWindow();
  PltBitmap b = PLT_CreateBitmap(640, 480, 24);
  PltBitmapInfo bi;
  PLT_GetBitmapInfo(b, &bi);
  bi.bits[0] = 1;                                  // B of the top-left pixel
  bi.bits[479 * bi.pitch + 639 * 3 + 2] = 9;       // R of the bottom-right pixel
  FakeSetTime(77);
  EXPECT_EQ(PLT_Blit(w, 0, 0, 640, 480, b, 0, 0), 1);
  ASSERT_EQ(FakeFrames().size(), 1u);
  const FakeFrame& f = FakeFrames()[0];
  EXPECT_EQ(f.at, 77u);
  EXPECT_EQ(f.width, 640);
  EXPECT_EQ(f.bgr.size(), 640u * 480u * 3u);
  EXPECT_EQ(f.bgr[0], 1);
  EXPECT_EQ(f.bgr.back(), 9);
  EXPECT_EQ(PLT_Blit(w, 0, 0, 640, 480, nullptr, 0, 0), 0);
  FakeRecordFrames(false);
  EXPECT_EQ(PLT_Blit(w, 0, 0, 640, 480, b, 0, 0), 1);
  EXPECT_EQ(FakeFrameCount(), 2);
  EXPECT_EQ(FakeFrames().size(), 1u);
  PLT_DeleteBitmap(b);
}

// A replacement entry draws into the picture, then chains to the previous one.
PltBlitFn g_Previous;
int HookBlit(PltWindow w, int x, int y, int cw, int ch, PltBitmap src, int sx, int sy) {
  PltBitmapInfo bi;
  PLT_GetBitmapInfo(src, &bi);
  memset(bi.bits, 0xEE, 3);
  return g_Previous(w, x, y, cw, ch, src, sx, sy);
}

TEST(Present, BlitEntryCanBeReplacedAndChained) {
  PltWindow w = MakeWindow();
  PltBitmap b = PLT_CreateBitmap(640, 480, 24);
  // The music library, when the program loads it, puts its subtitle hook
  // in the entry; this test starts from the back end's own blit.
  PLT_SetBlitEntry(nullptr);
  g_Previous = PLT_SetBlitEntry(HookBlit);
  EXPECT_EQ(g_Previous, &PLT_DefaultBlit);
  EXPECT_EQ(PLT_Blit(w, 0, 0, 640, 480, b, 0, 0), 1);
  ASSERT_EQ(FakeFrames().size(), 1u);
  EXPECT_EQ(FakeFrames()[0].bgr[0], 0xEE);
  EXPECT_EQ(FakeFrames()[0].bgr[3], 0);
  EXPECT_EQ(PLT_SetBlitEntry(nullptr), &HookBlit);  // null restores the default
  PLT_Blit(w, 0, 0, 640, 480, b, 0, 0);
  EXPECT_EQ(PLT_SetBlitEntry(nullptr), &PLT_DefaultBlit);
  PLT_DeleteBitmap(b);
}

}  // namespace
