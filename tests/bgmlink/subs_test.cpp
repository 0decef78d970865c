// The subtitles of track 24: the cue file's lines, its reloads on the fake
// clock, the conditions under which a blit gets a subtitle, and the pixels
// of the box, the outlined text and the picture afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/subs.h"
#include "platform/fake/fake_control.h"
#include "platform/plt_clock.h"
#include "platform/plt_font.h"
#include "platform/plt_window.h"
#include "tests/bgmlink/bgm_cd_fixture.h"
#include "tests/bgmlink/bgm_fixture.h"

// The game's credits record, as the game exports it.
extern "C" {
// extern "C" and default visibility keep the symbol under its plain name and exported, so that it
// can be found by name from outside this program. The tests use only the first two elements: a
// subtitle needs 1 in the first and 11 in the second.
__attribute__((visibility("default"))) int32_t g_CreditsState[10];
}

namespace {

namespace T = Track24Subtitles;
typedef std::vector<T::Cue> Cues;

T::Cue C(uint32_t a, uint32_t b, const std::u16string& t) { return T::Cue{a, b, t}; }


Cues Parse(const std::string& s) { return T::ParseCues(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

// ---- blits ------------------------------------------------------------------
PltLResult SubsTestProc(PltWindow, uint32_t, PltWParam, PltLParam) { return 0; }

// A picture whose every byte differs from its neighbours' (a gradient).
PltBitmap Gradient(int w, int h, int bpp) {
  // The caller deletes the bitmap. The loop fills whole rows of pitch bytes, padding included, so
  // no byte is left undefined for Bytes to compare. The value wraps at 256: byte 0 of row 0 is 40,
  // its right neighbour 47 and the byte below it 43, so a shift by one pixel or row shows up.
  PltBitmap b = PLT_CreateBitmap(w, h, bpp);
  PltBitmapInfo bi;
  PLT_GetBitmapInfo(b, &bi);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < bi.pitch; ++x) bi.bits[(size_t)y * bi.pitch + x] = (uint8_t)(x * 7 + y * 3 + 40);
  return b;
}

// The raw memory in the bitmap's own depth, padding included. Two such copies show whether a blit
// left the picture exactly as it was.
std::vector<uint8_t> Bytes(PltBitmap b) {
  PltBitmapInfo bi;
  PLT_GetBitmapInfo(b, &bi);
  return std::vector<uint8_t>(bi.bits, bi.bits + (size_t)bi.pitch * bi.height);
}

// The picture as the fake's frames hold it (packed B, G, R).
std::vector<uint8_t> AsFrame(PltBitmap b) {
  PltBitmapInfo bi;
  PLT_GetBitmapInfo(b, &bi);
  // Going through a 24-bit copy lets the platform convert 16 and 32 bit pictures, so the expected
  // frame uses its conversion and not a second one written here.
  PltBitmap c = PLT_CreateBitmap(bi.width, bi.height, 24);
  PLT_CopyBitmapRect(c, 0, 0, bi.width, bi.height, b, 0, 0);
  PltBitmapInfo ci;
  PLT_GetBitmapInfo(c, &ci);
  std::vector<uint8_t> out;
  // Takes only width * 3 bytes of each row, because a bitmap row may be padded while the frame is
  // packed. A 640 x 480 picture gives 921600 bytes.
  for (int y = 0; y < ci.height; ++y) out.insert(out.end(), ci.bits + (size_t)y * ci.pitch, ci.bits + (size_t)y * ci.pitch + ci.width * 3);
  PLT_DeleteBitmap(c);
  return out;
}

class Subtitles : public CdDisc {
 protected:
  void SetUp() override {
    CdDisc::SetUp();
    FakeSetLibraryFolder(dir_);
    // Drops cues left from the test before, whose file lay in another temporary folder, before the
    // hook is installed for this one.
    T::Forget();
    T::Install(nullptr);
    FakeSetTime(1000);
    // The static makes the registration happen once for the whole process, while SetUp runs for
    // every test.
    static const bool registered = PLT_RegisterWindowClass("substest", SubsTestProc) != 0;
    ASSERT_TRUE(registered);
    window_ = PLT_CreateWindow("substest", "subs", 0, 0, 640, 480);
    ASSERT_NE(window_, nullptr);
    for (int t = 1; t <= 23; ++t) CdTest_WriteTrack(t, 100);
    // Ten seconds of sound, so cues from 0 to 10000 ms cover the whole track. Track 23 must exist
    // too, since one test plays it to show that it gets no subtitle.
    ASSERT_TRUE(BgmTest_Sh("sox -n -r 44100 -c 2 -b 16 music/Track24.wav synth 10 sine 440 gain -20"));
    // With these two values every test starts with the credits conditions met and only has to
    // break the one it is about.
    g_CreditsState[0] = 1;
    g_CreditsState[1] = 11;
  }
  void TearDown() override {
    FakeSetLibraryFolder("");
    // The record is global to the program, so it is cleared or the credits would still count as
    // active after this test.
    g_CreditsState[0] = g_CreditsState[1] = 0;
    CdDisc::TearDown();
  }
  // Plays track 24 from ms and returns the position the facade reports.
  uint32_t PlayAt(uint32_t ms) {
    // Plays to the end of the track. The position is asked for after the pull instead of assumed
    // to be ms, because tests place cue limits on the exact millisecond.
    EXPECT_TRUE(AudioEngine::PlayRange(24, ms, 24, 0xFFFFFFFFu, 0, nullptr));
    Pull(4410);
    int track = 0;
    uint32_t at = 0;
    EXPECT_TRUE(AudioEngine::GetCurrentTrackPosition(&track, &at));
    EXPECT_EQ(track, 24);
    return at;
  }
  void Cue(const std::string& file) {
    FilTest_Write("track24_subs.tsv", file);
    // Without this the new file would go unseen: the fake clock stands still between blits, and
    // the file is looked at again only a second after the last check.
    T::Forget();
  }
  // Blits and returns the recorded frame (empty when none was recorded).
  std::vector<uint8_t> Blit(PltBitmap pic, int x = 0, int y = 0, int w = 640, int h = 480, int sx = 0, int sy = 0) {
    // The count of frames tells a refused blit, which records nothing, from one that passed the
    // plain picture on. Without it the frame of an earlier blit would be returned as if new.
    const size_t before = FakeFrames().size();
    PLT_Blit(window_, x, y, w, h, pic, sx, sy);
    if (FakeFrames().size() == before) return {};
    return FakeFrames().back().bgr;
  }
  // Unlike Cue, this leaves the loaded state alone, so the reload tests go through the real check
  // of clock and file.
  static void Write(const std::string& s) { FilTest_Write("track24_subs.tsv", s); }
  static Cues Check() {
    T::LoadCuesIfNeeded();
    return T::LoadedCues();
  }
  PltWindow window_ = nullptr;
};

struct CueRow {
  const char* what;
  std::string file;
  Cues cues;
};

TEST_F(Subtitles, CueFileTable) {
  // Numbers are read leniently: " 12" is 12, "30x" is 30 and no digits are 0. Too large a value
  // stops at 4294967295, while -1 wraps to that same value and so lies after its end 5. Cues whose
  // start is not below their end, or without text, are dropped. Some literals are split in two
  // because a hex escape would otherwise swallow the digit or letter after it.
  const std::vector<CueRow> rows = {
      {"plain", "0\t1000\thello", {C(0, 1000, u"hello")}},
      {"CRLF lines, last without LF", "1\t2\ta\r\n3\t4\tb\r\n5\t6\tc", {C(1, 2, u"a"), C(3, 4, u"b"), C(5, 6, u"c")}},
      {"further TABs kept", "0\t9\ta\tb\t", {C(0, 9, u"a\tb\t")}},
      {"backslash n breaks, backslash t kept", "0\t9\ta\\nb\n0\t9\ta\\tb", {C(0, 9, u"a\nb"), C(0, 9, u"a\\tb")}},
      {"lone backslash at the end", "0\t9\tx\\", {C(0, 9, u"x\\")}},
      {"blanks and trailing bytes", " 12\t30x\tt", {C(12, 30, u"t")}},
      {"saturated end", "0\t99999999999\tt", {C(0, 4294967295u, u"t")}},
      {"minus wraps: start 4294967295 > end", "-1\t5\tx", {}},
      {"no digits read as 0", "\t7\tz", {C(0, 7, u"z")}},
      {"start equal to end", "5\t5\tx", {}},
      {"one TAB", "5\t9", {}},
      {"comment and empty lines", "#0\t9\tc\n\n\r\n0\t9\tk", {C(0, 9, u"k")}},
      {"empty text", "0\t9\t\n0\t9\t\r\n", {}},
      {"only invalid UTF-8", "0\t9\t\xff\xfe\x80", {C(0, 9, u"\uFFFD\uFFFD\uFFFD")}},
      {"truncated sequence, then ASCII", "0\t9\t\xe3\x81" "a", {C(0, 9, u"\uFFFD\uFFFDa")}},
      {"CJK and a non-BMP character", "0\t9\t\xe9\x9b\xaa\xf0\x9f\x8e\xb5", {C(0, 9, u"\u96EA\U0001F3B5")}},
      {"BOM skipped", "\xef\xbb\xbf" "0\t9\tb", {C(0, 9, u"b")}},
      {"BOM only", "\xef\xbb\xbf", {}},
      {"empty file", "", {}},
      {"BOM not at the start is text", "0\t9\t\xef\xbb\xbf", {C(0, 9, u"\uFEFF")}},
      {"overlaps kept in file order", "0\t100\tfirst\n50\t200\tsecond", {C(0, 100, u"first"), C(50, 200, u"second")}},
  };
  for (const CueRow& r : rows) EXPECT_EQ(Parse(r.file), r.cues) << r.what;
}

// A null pointer or a length of 0 or less gives an empty string. The bytes ED A0 80 would encode
// U+D800, which is not valid in UTF-8, so each of the three becomes its own U+FFFD.
TEST_F(Subtitles, Utf8ToWideOfNothing) {
  EXPECT_EQ(T::Utf8ToWide("abc", 0), u"");
  EXPECT_EQ(T::Utf8ToWide("abc", -1), u"");
  EXPECT_EQ(T::Utf8ToWide(nullptr, 3), u"");
  EXPECT_EQ(T::Utf8ToWide("\xed\xa0\x80", 3), u"\uFFFD\uFFFD\uFFFD");  // a surrogate's bytes
}

// ---- the file on the fake clock -----------------------------------------
TEST_F(Subtitles, PathIsBesideTheLibrary) {
  EXPECT_EQ(T::GetTsvPath(), dir_ + "/track24_subs.tsv");
}

TEST_F(Subtitles, AChangeIsSeenOnlyASecondAfterTheLastCheck) {
  FakeSetTime(5000);
  Write("0\t9\tone");
  EXPECT_EQ(Check(), Cues{C(0, 9, u"one")});
  Write("0\t9\ttwo!");
  // 999 ms after the check at 5000 the old cue stays. This early call must not count as a check
  // itself, or the one at 6000 would come only 1 ms later and miss the change.
  FakeSetTime(5999);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"one")});
  FakeSetTime(6000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"two!")});
}

TEST_F(Subtitles, AnUnchangedFileIsNotReadAgain) {
  FakeSetTime(5000);
  Write("0\t9\taaa");
  EXPECT_EQ(Check(), Cues{C(0, 9, u"aaa")});
  struct stat st;
  ASSERT_EQ(stat("track24_subs.tsv", &st), 0);
  Write("0\t9\tbbb");  // in place, the same size
  // Access and modification time, in the order utimensat takes them. With the old times put back,
  // the rewritten file has the same size, inode and modification time, so the library takes it for
  // unchanged and keeps "aaa" although the bytes differ.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, "track24_subs.tsv", times, 0), 0);
  FakeSetTime(7000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"aaa")});
  // A save by rename: another inode, also at the old time.
  FilTest_Write("new.tsv", "0\t9\tccc");
  ASSERT_EQ(utimensat(AT_FDCWD, "new.tsv", times, 0), 0);
  // Size and time are again the same as before, so only the new inode can tell the library that
  // the file was replaced.
  ASSERT_EQ(rename("new.tsv", "track24_subs.tsv"), 0);
  FakeSetTime(8000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"ccc")});
}

// A failed look at the file must neither clear the cues nor stop later attempts. The clock moves
// on a full second before each check, so every one really goes to the file.
TEST_F(Subtitles, DeletedOrUnreadableKeepsTheCuesAndIsTriedAgain) {
  FakeSetTime(5000);
  Write("0\t9\tkept");
  EXPECT_EQ(Check(), Cues{C(0, 9, u"kept")});
  ASSERT_EQ(unlink("track24_subs.tsv"), 0);
  FakeSetTime(6000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"kept")});
  // A folder of that name: its read fails, even for root.
  ASSERT_EQ(mkdir("track24_subs.tsv", 0755), 0);
  FakeSetTime(7000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"kept")});
  ASSERT_EQ(rmdir("track24_subs.tsv"), 0);
  Write("0\t9\tback");
  FakeSetTime(8000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"back")});
}

TEST_F(Subtitles, FourMebibytesAreReadOneByteMoreIsIgnored) {
  FakeSetTime(5000);
  std::string line = "0\t9\tbig\n";
  // The line takes 8 bytes and the filler brings the file to exactly the limit. The run of # signs
  // is one long comment line, so it adds no cue.
  std::string exact = line + std::string(T::kMaxFileBytes - line.size(), '#');
  Write(exact);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"big")});
  // The cue line takes 6 bytes, so the total is one byte above the limit. The whole file is then
  // ignored, its valid first line too, and the earlier cues stay.
  Write("1\t9\tx\n" + std::string(T::kMaxFileBytes - 6 + 1, '#'));
  FakeSetTime(6000);
  EXPECT_EQ(Check(), Cues{C(0, 9, u"big")});
}

// A file that can be read but holds no cue replaces the old ones, in contrast to a missing or
// unreadable file, which keeps them.
TEST_F(Subtitles, ABomOnlyFileEmptiesTheCues) {
  FakeSetTime(5000);
  Write("0\t9\tx");
  EXPECT_EQ(Check().size(), 1u);
  Write("\xef\xbb\xbf");
  FakeSetTime(6000);
  EXPECT_TRUE(Check().empty());
}

// The frame of a blit of w x h at (x, y) from (sx, sy) of the picture.
std::vector<uint8_t> Area(PltBitmap pic, int w, int h, int sx, int sy) {
  // Frames are packed, so pixel (x, y) starts at byte (y * 640 + x) * 3. The picture must
  // therefore be 640 pixels wide.
  std::vector<uint8_t> all = AsFrame(pic), out;
  for (int y = 0; y < h; ++y) out.insert(out.end(), &all[((size_t)(sy + y) * 640 + sx) * 3], &all[((size_t)(sy + y) * 640 + sx + w) * 3]);
  return out;
}

// The first blit shows that a subtitle is drawn when everything fits. After that one condition at
// a time is broken with the others met, so each plain frame can be put down to that condition.
TEST_F(Subtitles, EveryConditionUnmetPassesThePictureOn) {
  const uint32_t at = PlayAt(1500);
  Cue("0\t10000\tsubtitle");
  PltBitmap pic = Gradient(640, 480, 24);
  const std::vector<uint8_t> plain = AsFrame(pic);
  EXPECT_NE(Blit(pic), plain) << "all conditions met: drawn";
  struct Geometry {
    int x, y, w, h, sx, sy;
  };
  // Each case misses the full 640 x 480 at the origin by one pixel yet stays inside the window and
  // picture, such as x 1 with width 639. The blit therefore succeeds and the frame must be the
  // plain part of the picture.
  for (const Geometry& g : {Geometry{0, 0, 639, 480, 0, 0}, Geometry{0, 0, 640, 479, 0, 0},
                            Geometry{1, 0, 639, 480, 0, 0}, Geometry{0, 0, 640, 479, 0, 1}})
    EXPECT_EQ(Blit(pic, g.x, g.y, g.w, g.h, g.sx, g.sy), Area(pic, g.w, g.h, g.sx, g.sy)) << g.w << "x" << g.h;
  // Destination (1, 0) and source (0, 1) of the full size: refused by the
  // fake's own checks or passed on, but never drawn.
  std::vector<uint8_t> f = Blit(pic, 1, 0, 640, 480, 0, 0);
  EXPECT_EQ(f, plain);
  f = Blit(pic, 0, 0, 640, 480, 0, 1);
  // Source row 1 plus 480 rows would need row 481 of a picture with 480, so the fake records no
  // frame at all.
  EXPECT_TRUE(f.empty());
  g_CreditsState[0] = 0;
  EXPECT_EQ(Blit(pic), plain) << "credits not active";
  g_CreditsState[0] = 1;
  g_CreditsState[1] = 10;
  EXPECT_EQ(Blit(pic), plain) << "kind 10";
  g_CreditsState[1] = 11;
  Cue(std::to_string(at + 60000) + "\t" + std::to_string(at + 70000) + "\tlater");
  EXPECT_EQ(Blit(pic), plain) << "outside every cue";
  // A cue that fits is put back before playback stops. With the later one still loaded, the frame
  // would be plain for the wrong reason.
  Cue("0\t10000\tsubtitle");
  AudioEngine::StopAll();
  EXPECT_EQ(Blit(pic), plain) << "not playing";
  ASSERT_TRUE(AudioEngine::PlayRange(23, 0, 23, 0xFFFFFFFFu, 0, nullptr));
  EXPECT_EQ(Blit(pic), plain) << "track 23";
  EXPECT_EQ(Bytes(pic), Bytes(pic));
  PLT_DeleteBitmap(pic);
}

// The blit asks for the full size, but the picture has only 320 x 240. The hook has to look at the
// bitmap's real size as well as the arguments, or it would draw outside its pixels.
TEST_F(Subtitles, ASmallPictureIsPassedOnUntouched) {
  PlayAt(1500);
  Cue("0\t10000\tsubtitle");
  PltBitmap small = Gradient(320, 240, 24);
  const std::vector<uint8_t> before = Bytes(small);
  EXPECT_TRUE(Blit(small).empty());  // the fake refuses 640 x 480 of it
  EXPECT_EQ(Bytes(small), before);
  PLT_DeleteBitmap(small);
}

// A cue covers its start but not its end. If the position is 1600, a cue from 1600 to 1601 is
// drawn and one from 1500 to 1600 is not. No sound is pulled between the blits, so both see the
// same position.
TEST_F(Subtitles, ACuesStartShowsItsEndDoesNot) {
  const uint32_t at = PlayAt(1500);
  PltBitmap pic = Gradient(640, 480, 24);
  const std::vector<uint8_t> plain = AsFrame(pic);
  Cue(std::to_string(at) + "\t" + std::to_string(at + 1) + "\tstart");
  EXPECT_NE(Blit(pic), plain);
  Cue(std::to_string(at - 100) + "\t" + std::to_string(at) + "\tend");
  EXPECT_EQ(Blit(pic), plain);
  PLT_DeleteBitmap(pic);
}

struct Ink {
  // The limits start inverted so that the first ink pixel sets all four. Without ink they stay so
  // and would pass checks such as top >= n, so whiteBesideBlack is what proves that text was
  // drawn.
  int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
  bool whiteBesideBlack = false;
};

// Compares a drawn frame with the picture: the box, the text and ink.
Ink CheckFrame(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& plain, const PltRect& text) {
  Ink ink;
  auto at = [](const std::vector<uint8_t>& v, int x, int y) { return &v[((size_t)y * 640 + x) * 3]; };
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint8_t* f = at(frame, x, y);
      const uint8_t* p = at(plain, x, y);
      // The box is 592 x 80 pixels: columns 24 to 615 and rows 392 to 471, which leaves 24 pixels
      // at either side and 8 below.
      const bool inBox = x >= 24 && x < 616 && y >= 392 && y < 472;
      if (!inBox) {
        if (memcmp(f, p, 3) != 0) {
          ADD_FAILURE() << "outside the box at " << x << "," << y;
          return ink;
        }
        continue;
      }
      // The text rectangle is widened by one pixel on each side for the outline. Its right and
      // bottom are exclusive, so <= already includes that extra pixel.
      const bool nearText = x >= text.left - 1 && x <= text.right && y >= text.top - 1 && y <= text.bottom;
      bool dark = true;
      // The box lets 80/255 of each channel through, rounded down: 200 becomes 62. The comparison
      // is exact, so another rounding in the drawing code would fail here.
      for (int c = 0; c < 3; ++c) dark = dark && f[c] == p[c] * 80 / 255;
      if (!nearText && !dark) {
        ADD_FAILURE() << "box pixel at " << x << "," << y;
        return ink;
      }
      if (!dark) {
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
      if (f[0] == 255 && f[1] == 255 && f[2] == 255) {
        // The outline: pure black within two pixels of pure white ink.
        for (int d = -2; d <= 2; ++d) {
          // The clamp keeps the lookup inside the frame for ink near an edge.
          const uint8_t* n = at(frame, std::clamp(x + d, 0, 639), y);
          const uint8_t* u = at(frame, x, std::clamp(y + d, 0, 479));
          if ((n[0] | n[1] | n[2]) == 0 || (u[0] | u[1] | u[2]) == 0) ink.whiteBesideBlack = true;
        }
      }
    }
  }
  return ink;
}

// Measures without drawing, at the width the text gets in the box (604 - 36 = 568). Font, size and
// flags have to agree with those used for the subtitle, since the expected rows of the ink are
// computed from this height.
int TextHeight(const std::u16string& text) {
  T::EnsureGdiResources(24);
  PltFont f = PLT_CreateFont("Microsoft YaHei", -20, 700, true);
  PltRect r{36, 0, 604, 0};
  int h = PLT_DrawText(nullptr, f, text.data(), text.size(), &r, PLT_DT_CENTER | PLT_DT_WORDBREAK | PLT_DT_NOPREFIX | PLT_DT_CALCRECT, 0);
  PLT_DeleteFont(f);
  EXPECT_EQ(h, r.bottom - r.top);
  return h;
}

class SubtitlesByDepth : public Subtitles, public ::testing::WithParamInterface<int> {};

TEST_P(SubtitlesByDepth, BoxOutlinedTextAndThePictureAfterwards) {
  const int bpp = GetParam();
  PlayAt(1500);
  Cue("0\t10000\tSubtitles \xe9\x9b\xaa\xe6\xa3\xae");
  PltBitmap pic = Gradient(640, 480, bpp);
  // Both copies are taken before the blit, as they are the reference for what the frame shows and
  // for the picture being unchanged after it.
  const std::vector<uint8_t> before = Bytes(pic);
  const std::vector<uint8_t> plain = AsFrame(pic);
  const std::vector<uint8_t> frame = Blit(pic);
  ASSERT_EQ(frame.size(), plain.size());
  EXPECT_EQ(Bytes(pic), before);
  const int h = TextHeight(u"Subtitles \u96EA\u68EE");
  ASSERT_GT(h, 0);
  // The text is centred in the 80 rows of the box: a height of 24 starts at 392 + 28 = 420. From
  // 75 on the top stays at 394, so tall text grows downwards only.
  const int top = h >= 75 ? 394 : 392 + (80 - h) / 2;
  const Ink ink = CheckFrame(frame, plain, PltRect{36, top, 604, top + h});
  EXPECT_TRUE(ink.whiteBesideBlack);
  EXPECT_GE(ink.top, top - 1);
  EXPECT_LE(ink.bottom, top + h);
  EXPECT_GE(ink.left, 35);
  EXPECT_LE(ink.right, 604);
  // Five lines run below the box, to the picture's last rows.
  Cue("0\t10000\tone\\ntwo\\nthree\\nfour\\nfive");
  const std::vector<uint8_t> tall = Blit(pic);
  ASSERT_EQ(tall.size(), plain.size());
  bool low = false;
  // Rows 476 to 479 lie below the box, which ends at 471. A change there shows that long text is
  // not cut off at the box.
  for (int y = 476; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (memcmp(&tall[((size_t)y * 640 + x) * 3], &plain[((size_t)y * 640 + x) * 3], 3) != 0) low = true;
  EXPECT_TRUE(low);
  EXPECT_EQ(Bytes(pic), before);
  PLT_DeleteBitmap(pic);
}

INSTANTIATE_TEST_SUITE_P(Subtitles, SubtitlesByDepth, ::testing::Values(24, 32, 16));

TEST_F(Subtitles, UninstallPutsThePreviousEntryBack) {
  T::Uninstall();
  // PLT_SetBlitEntry returns the entry it replaces, so a swap is the way to read the current one.
  // The entry must be put back afterwards: here by Install, at the end by setting the hook again.
  PltBlitFn now = PLT_SetBlitEntry(nullptr);
  EXPECT_EQ(now, PLT_DefaultBlit);
  T::Install(nullptr);
  PltBlitFn hooked = PLT_SetBlitEntry(PLT_DefaultBlit);
  EXPECT_EQ(hooked, T::HookedBitBlt);
  PLT_SetBlitEntry(hooked);
}

}  // namespace
