// Platform pieces of the screen on the fake back end: bitmap sections with
// packed rows and their colour tables shown through the present, palettes
// and their ranges, and the dialog protocol (initialisation parameter, OK,
// the check box, close, a procedure that never ends its dialog).
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_display.h"
#include "platform/plt_bitmap.h"
#include "platform/plt_dialog.h"
#include "platform/plt_palette.h"
#include "platform/plt_window.h"

namespace {

PltLResult Proc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

PltWindow MakeWindow() {
  PLT_RegisterWindowClass("displaytest", Proc);
  return PLT_CreateWindow("displaytest", "t", 0, 0, 640, 480);
}

// The colour table has to follow the header directly, since the section is created from a single
// pointer to both.
struct Header8 {
  PltBitmapInfoHeader h;
  uint32_t colors[256];
};

TEST(DibSection, EightBitRowsArePackedAndShownThroughTheColourTable) {
  PltWindow w = MakeWindow();
  // The negative height makes the rows run from the top down, so the first bytes in memory are the
  // top row.
  Header8 info = {{40, 3, -2, 1, 8, PLT_BI_RGB, 0, 0, 0, 256, 0}, {}};
  // Red rises with the index while blue falls and green stays 0. Entry 200, for example, is red
  // 200 and blue 55.
  for (int i = 0; i < 256; ++i) info.colors[i] = (uint32_t)i << 16 | (uint32_t)(255 - i);
  void* bits = nullptr;
  PltBitmap bm = PLT_CreateDIBSection(w, &info, PLT_DIB_RGB_COLORS, &bits);
  ASSERT_NE(bm, nullptr);
  PltBitmapInfo bi;
  ASSERT_EQ(PLT_GetBitmapInfo(bm, &bi), 1);
  // Three pixels take three bytes, without the padding to four that Windows gives its bitmap rows.
  // That is why the six indexes can be copied below in one piece.
  EXPECT_EQ(bi.pitch, 3);
  EXPECT_EQ(bi.bits, bits);
  uint8_t* p = static_cast<uint8_t*>(bits);
  const uint8_t idx[6] = {0, 1, 2, 200, 254, 255};
  memcpy(p, idx, 6);
  ASSERT_EQ(PLT_Blit(w, 0, 0, 3, 2, bm, 0, 0), 1);
  // A reference into the list of frames, so it is read before the next blit adds one; the later
  // check fetches the last frame anew.
  const FakeFrame& f = FakeFrames().back();
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(f.bgr[i * 3 + 0], 255 - idx[i]) << i;
    EXPECT_EQ(f.bgr[i * 3 + 1], 0);
    EXPECT_EQ(f.bgr[i * 3 + 2], idx[i]);
  }
  uint32_t red = 0x00FF0000;
  // Only the table changes, not the pixels. The first pixel has index 0, whose red was 0, and the
  // next blit must show it with red 255.
  EXPECT_EQ(PLT_SetDIBColorTable(bm, 0, 1, &red), 1);
  ASSERT_EQ(PLT_Blit(w, 0, 0, 3, 2, bm, 0, 0), 1);
  EXPECT_EQ(FakeFrames().back().bgr[2], 255);
  PLT_DeleteBitmap(bm);
}

TEST(DibSection, SixteenAndThirtyTwoBitsShowTheirColours) {
  PltWindow w = MakeWindow();
  struct {
    PltBitmapInfoHeader h;
    // With bit fields the three colour masks stand right behind the header, in the order red,
    // green, blue.
    uint32_t masks[3];
  } info16 = {{40, 2, -1, 1, 16, PLT_BI_BITFIELDS, 0, 0, 0, 0, 0}, {0x7C00, 0x03E0, 0x001F}};
  void* bits = nullptr;
  PltBitmap bm = PLT_CreateDIBSection(w, &info16, 0, &bits);
  ASSERT_NE(bm, nullptr);
  // Full red, then full blue. The largest five-bit value, 31, has to come out as 255 and not as 31
  // * 8 = 248.
  uint16_t words[2] = {0x7C00, 0x001F};
  memcpy(bits, words, 4);
  ASSERT_EQ(PLT_Blit(w, 0, 0, 2, 1, bm, 0, 0), 1);
  const std::vector<uint8_t>& px = FakeFrames().back().bgr;
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[2], 255);
  EXPECT_EQ(px[3], 255);
  EXPECT_EQ(px[5], 0);
  PLT_DeleteBitmap(bm);
  PltBitmapInfoHeader h32 = {40, 1, 1, 1, 32, PLT_BI_RGB, 0, 0, 0, 0, 0};
  bm = PLT_CreateDIBSection(w, &h32, 0, &bits);
  ASSERT_NE(bm, nullptr);
  // The bytes are blue, green, red and an unused fourth, which must not appear in the frame.
  memcpy(bits, "\x10\x20\x30\x40", 4);
  ASSERT_EQ(PLT_Blit(w, 0, 0, 1, 1, bm, 0, 0), 1);
  EXPECT_EQ(FakeFrames().back().bgr, (std::vector<uint8_t>{0x10, 0x20, 0x30}));
  PLT_DeleteBitmap(bm);
}

TEST(DibSection, BadHeadersAreRefused) {
  // Not null at first, so the check after the first refusal shows that the call clears it.
  void* bits = reinterpret_cast<void*>(1);
  PltBitmapInfoHeader h = {40, 4, -4, 1, 12, PLT_BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(PLT_CreateDIBSection(nullptr, &h, 0, &bits), nullptr);
  EXPECT_EQ(bits, nullptr);
  // Each step mends the last fault before adding the next, so every refusal has one cause in the
  // header: depth 12, width 0, width 20000, two planes.
  h.bitCount = 24;
  h.width = 0;
  EXPECT_EQ(PLT_CreateDIBSection(nullptr, &h, 0, &bits), nullptr);
  h.width = 20000;
  EXPECT_EQ(PLT_CreateDIBSection(nullptr, &h, 0, &bits), nullptr);
  h.width = 4;
  h.planes = 2;
  EXPECT_EQ(PLT_CreateDIBSection(nullptr, &h, 0, &bits), nullptr);
  EXPECT_EQ(PLT_CreateDIBSection(nullptr, nullptr, 0, &bits), nullptr);
}

TEST(Palettes, RangesAreClippedToThePalette) {
  PltPaletteEntry e[256] = {};
  PltPalette p = PLT_CreatePalette(e, 256);
  ASSERT_NE(p, nullptr);
  PltPaletteEntry set[10];
  for (int i = 0; i < 10; ++i) set[i] = PltPaletteEntry{(uint8_t)i, 1, 2, 0};
  // Only 256 - 250 = 6 of the ten entries fit; the result is the number stored, not the number
  // asked for.
  EXPECT_EQ(PLT_SetPaletteEntries(p, 250, 10, set), 6);
  EXPECT_EQ(PLT_SetPaletteEntries(p, 256, 1, set), 0);
  EXPECT_EQ(PLT_SetPaletteEntries(p, 0, 0, set), 0);
  PltPaletteEntry out[6];
  EXPECT_EQ(PLT_GetPaletteEntries(p, 250, 6, out), 6);
  // The last of the six is palette entry 255, which was filled from set[5].
  EXPECT_EQ(out[5].red, 5);
  FakeRefusePaletteEntries(true);
  EXPECT_EQ(PLT_SetPaletteEntries(p, 0, 1, set), 0);
  // The refusal is a state of the fake back end, so it is lifted again before anything else uses
  // palettes.
  FakeRefusePaletteEntries(false);
  EXPECT_EQ(PLT_CreatePalette(e, 0), nullptr);
  PLT_DeletePalette(p);
}

// What the dialog procedure saw, kept globally because the procedure has no other way to hand it
// to the tests. The -1 values mean that nothing has been recorded yet.
struct Seen {
  std::vector<uint32_t> messages;
  PltLParam initParam = -1;
  int checked = -1;
  bool endOnOk = true;
};
Seen g_Seen;

// OK ends the dialog with 7 and close with 3, so the caller's result tells which path was taken.
// The check box is read before the dialog is ended.
intptr_t DialogProc(PltWindow d, uint32_t msg, PltWParam wp, PltLParam lp) {
  g_Seen.messages.push_back(msg);
  if (msg == PLT_WM_INITDIALOG) g_Seen.initParam = lp;
  if (msg == PLT_WM_COMMAND && PLT_LoWord(wp) == PLT_IDOK) {
    g_Seen.checked = (int)PLT_SendDlgItemMessage(d, 1004, PLT_BM_GETCHECK, 0, 0);
    if (g_Seen.endOnOk) PLT_EndDialog(d, 7);
  }
  if (msg == PLT_WM_CLOSE) PLT_EndDialog(d, 3);
  return 0;
}

TEST(Dialogs, OkCheckAndCloseReachTheProcedure) {
  PltWindow w = MakeWindow();
  PltDialogTemplate withBox = {104, "c", "t", 1004, "x"};
  PltDialogTemplate noBox = {106, "c", "t", 0, nullptr};
  // The dialog call returns only when the dialog is over, so its answer has to be queued
  // beforehand.
  FakePushDialogAnswer(FakeDialogAnswer::OkChecked);
  EXPECT_EQ(PLT_DialogBoxParam(&withBox, w, DialogProc, 42), 7);
  EXPECT_EQ(g_Seen.initParam, 42);
  EXPECT_EQ(g_Seen.checked, PLT_BST_CHECKED);
  EXPECT_EQ(g_Seen.messages, (std::vector<uint32_t>{PLT_WM_INITDIALOG, PLT_WM_COMMAND}));
  // A box without a check box never reads as ticked.
  FakePushDialogAnswer(FakeDialogAnswer::OkChecked);
  // The answer asks for a tick, but this template has no check box. The value left from the first
  // dialog was ticked, so the unticked result must come from a new reading.
  EXPECT_EQ(PLT_DialogBoxParam(&noBox, w, DialogProc, 0), 7);
  EXPECT_EQ(g_Seen.checked, PLT_BST_UNCHECKED);
  g_Seen.messages.clear();
  FakePushDialogAnswer(FakeDialogAnswer::Close);
  EXPECT_EQ(PLT_DialogBoxParam(&withBox, w, DialogProc, 0), 3);
  EXPECT_EQ(g_Seen.messages.back(), PLT_WM_CLOSE);
  FakePushDialogAnswer(FakeDialogAnswer::Fail);
  EXPECT_EQ(PLT_DialogBoxParam(&withBox, w, DialogProc, 0), -1);
  // All four calls are on record, including the one that failed.
  ASSERT_EQ(FakeDialogs().size(), 4u);
  EXPECT_EQ(FakeDialogs()[0].id, 104);
  EXPECT_TRUE(FakeDialogs()[0].hasCheckBox);
  EXPECT_EQ(FakeDialogs()[0].owner, w);
}

TEST(Dialogs, AProcedureThatNeverEndsItsDialogDoesNotHang) {
  PltWindow w = MakeWindow();
  PltDialogTemplate d = {104, "c", "t", 1004, "x"};
  // OK still reaches the procedure, but it no longer ends the dialog. The single call leaves
  // sixteen records and then returns -1 instead of looping for ever.
  g_Seen.endOnOk = false;
  EXPECT_EQ(PLT_DialogBoxParam(&d, w, DialogProc, 0), -1);
  EXPECT_EQ(FakeDialogs().size(), 16u);
  // Put back because g_Seen is shared with the other dialog test.
  g_Seen.endOnOk = true;
}

}  // namespace
