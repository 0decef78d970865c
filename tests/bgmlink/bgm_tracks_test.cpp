// Track files of the emulated CD: the search by pattern and by the folders
// beside the program, the paths of tracks, and track, range and disc
// lengths measured from the files.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_path.h"
#include "bgmlink/bgm_tracks.h"
#include "tests/bgmlink/bgm_fixture.h"
#include "tests/support/fil_tempdir.h"

namespace {

// Each test writes files into a temporary folder and queries the facade about them. The first
// query searches for tracks, and later ones reuse that result until InvalidateTrackPath is called
// or the pattern is set again. Paths, types and lengths all follow from the search: the highest
// track number found is the disc's count, and numbers above it are refused. Lengths are then
// measured from the file headers.
class TrackFiles : public FilTempDirTest {
 protected:
  void SetUp() override {
    FilTempDirTest::SetUp();
    AudioEngine::SetTrackPathFormat(u"music\\Track%02d");
  }
  std::string Path(int track) {
    char16_t buf[kBgmMaxPath];
    // Turns a refusal into a text that the tables can compare like a path.
    if (!BuildTrackPath(track, buf, kBgmMaxPath)) return "<none>";
    return BGM_Utf8FromWide(buf);
  }
  // A 1000-Hz 8-bit mono WAV of `frames` frames: one frame is 1 ms.
  static std::string Wav1k(uint32_t frames) {
    // One byte per frame at 1,000 frames a second; 0x80 is silence in unsigned 8-bit sound.
    return BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 1000, 8)}, {"data", std::string(frames, '\x80')}});
  }
};

struct SearchRow {
  const char* what;
  std::vector<const char*> files;  // empty files are enough for the search
  // The highest track number, not the number of files: tracks 1 and 3 alone give 3.
  int tracks;
  int probe;           // a track to build the path of
  const char* path;    // its path, "<none>" when it has none
  int probeType;       // its file type
};

TEST_F(TrackFiles, SearchByPatternAndByFolders) {
  // When the set pattern matches nothing, files one folder down are grouped by folder and stem,
  // and the group with the most tracks supplies the pattern. Twelve files in "bgm" beat one in
  // "se". The last two digits are the number: "Track001" has the stem "Track0" and is track 1.
  const SearchRow rows[] = {
      {"gaps below the highest track", {"music/Track01.ogg", "music/Track03.wav"}, 3, 2, "<none>", 0},
      {"the highest track", {"music/Track01.ogg", "music/Track03.wav"}, 3, 3, "music\\Track03.wav", 1},
      {"WAV before FLAC", {"music/Track05.wav", "music/Track05.flac"}, 5, 5, "music\\Track05.wav", 1},
      {"letters in any case", {"MUSIC/track01.OGG"}, 1, 1, "music\\Track01.ogg", 2},
      {"pattern from the largest folder group",
       {"bgm/BGM01.ogg", "bgm/BGM02.ogg", "bgm/BGM03.ogg", "bgm/BGM04.ogg", "bgm/BGM05.ogg", "bgm/BGM06.ogg",
        "bgm/BGM07.ogg", "bgm/BGM08.ogg", "bgm/BGM09.ogg", "bgm/BGM10.ogg", "bgm/BGM11.ogg", "bgm/BGM12.ogg", "se/se01.wav"},
       12, 5, "bgm\\BGM05.ogg", 2},
      {"a tie goes to the first key", {"b/y01.ogg", "a/x01.ogg"}, 1, 1, "a\\x01.ogg", 2},
      {"one digit or a foreign extension count nothing", {"f/Track1.ogg", "f/01.ogg.bak"}, 0, 1, "<none>", 0},
      {"three digits count under the stem with the first", {"f/Track001.ogg"}, 1, 1, "f\\Track001.ogg", 2},
      {"an empty stem", {"f/01.mp3", "f/02.mp3"}, 2, 2, "f\\02.mp3", 3},
      {"a percent sign in the folder is a letter", {"x%s/a01.ogg", "x%s/a02.ogg", "x%s/a03.ogg"}, 3, 3, "x%s\\a03.ogg", 2},
      {"files beside the program and deeper count nothing", {"Track01.ogg", "d/e/x01.ogg"}, 0, 1, "<none>", 0},
      {"no files at all", {}, 0, 1, "<none>", 0},
      {"upper-case extensions", {"m/song07.FLAC"}, 7, 7, "m\\song07.flac", 4},
  };
  for (const SearchRow& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directory(dir_);
    // The working directory has just been deleted and made anew, so it must be entered again
    // before relative paths work.
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // Also drops the result and the pattern that the previous row left behind; without it this row
    // would be answered from the old search.
    AudioEngine::SetTrackPathFormat(u"music\\Track%02d");
    for (const char* f : r.files) FilTest_Write(f, "");
    int count = -1;
    ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
    EXPECT_EQ(count, r.tracks);
    // The path keeps the pattern's spelling; the platform finds the file.
    const std::string p = Path(r.probe);
    EXPECT_EQ(p, r.path);
    if (p != "<none>") {
      EXPECT_TRUE(BGM_PathExists(BgmTest_W(p).c_str())) << p;
    }
    EXPECT_EQ(TrackFileType(r.probe), r.probeType);
    // Track numbers start at 1 and have two digits. One above the highest track found has no path
    // either.
    for (int bad : {0, 100, r.tracks + 1}) EXPECT_EQ(Path(bad), "<none>") << bad;
  }
  EXPECT_FALSE(AudioEngine::GetDiscNumTracks(nullptr));
}

TEST_F(TrackFiles, PathMustFitItsBuffer) {
  FilTest_Write("music/Track01.ogg", "");
  // The path has 17 characters and needs an eighteenth place for its terminator.
  char16_t small[17];
  small[0] = u'x';
  EXPECT_FALSE(BuildTrackPath(1, small, 17));  // "music\Track01.ogg" needs 18
  // A refused build leaves an empty string, not a cut-off path; the 'x' set before makes that
  // visible.
  EXPECT_EQ(small[0], 0);
  char16_t fits[18];
  EXPECT_TRUE(BuildTrackPath(1, fits, 18));
}

TEST_F(TrackFiles, ASearchHoldsUntilItIsCleared) {
  FilTest_Write("music/Track01.ogg", "");
  int count = 0;
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
  EXPECT_EQ(count, 1);
  FilTest_Write("music/Track02.ogg", "");
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
  // Still 1, although the second file is already there: the finished search is not repeated by
  // itself.
  EXPECT_EQ(count, 1);
  InvalidateTrackPath();
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
  EXPECT_EQ(count, 2);
  // A pattern found by the folder scan is probed first by a later search.
  std::filesystem::remove_all("music");
  FilTest_Write("tunes/t01.wav", "");
  InvalidateTrackPath();
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(BGM_Utf8FromWide(TrackPathFormat().c_str()), "tunes\\t%02d");
  // Two files here would beat the single one in "tunes" in a fresh folder scan. The count does not
  // matter, because the pattern adopted earlier still matches and no scan follows.
  FilTest_Write("other/o01.wav", "");
  FilTest_Write("other/o02.wav", "");
  InvalidateTrackPath();
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
  EXPECT_EQ(BGM_Utf8FromWide(TrackPathFormat().c_str()), "tunes\\t%02d");
}

// Rounds to the nearest millisecond, halves upward: 4 frames at 8,000 are 0.5 ms and give 1, while
// 3 frames are 0.375 ms and give 0. A rate of 0 gives 0, and a result too large for 32 bits stops
// at 0xFFFFFFFF.
TEST(TrackLengthRounding, FramesToMilliseconds) {
  struct Row {
    uint64_t frames;
    uint32_t rate, ms;
  } rows[] = {{1000, 44100, 23}, {1, 3, 333}, {2, 3, 667}, {4, 8000, 1}, {3, 8000, 0}, {44100 * 60, 44100, 60000},
              {0, 44100, 0},     {5, 0, 0},   {0xFFFFFFFFull, 1, 0xFFFFFFFFu}, {0xF0000000ull, 1000, 0xF0000000u}};
  for (const Row& r : rows) EXPECT_EQ(BGM_FramesToMs(r.frames, r.rate), r.ms) << r.frames << " at " << r.rate;
}

TEST_F(TrackFiles, TrackAndRangeLengths) {
  FilTest_Write("music/Track01.wav", Wav1k(5000));
  FilTest_Write("music/Track02.wav", Wav1k(40000));
  FilTest_Write("music/Track03.wav", Wav1k(3000));
  // Makes 5 the highest track though it holds no readable sound. Track 4 is a gap; both exist with
  // length 0, while track 6 is refused.
  FilTest_Write("music/Track05.ogg", "not an ogg file");
  uint32_t ms = 1;
  struct TrackRow {
    int track;
    bool ok;
    uint32_t ms;
  } tracks[] = {{1, true, 5000}, {2, true, 40000}, {3, true, 3000}, {4, true, 0}, {5, true, 0},
                {0, false, 0},   {6, false, 0},    {100, false, 0}, {-1, false, 0}};
  for (const TrackRow& r : tracks) {
    // Reset before each call, so an expected 0 must really have been written.
    ms = 12345;
    EXPECT_EQ(AudioEngine::GetTrackLengthMs(r.track, &ms), r.ok) << r.track;
    if (r.ok) {
      EXPECT_EQ(ms, r.ms) << r.track;
    }
  }
  EXPECT_FALSE(AudioEngine::GetTrackLengthMs(1, nullptr));
  // As an end this means the end of the track; as a start it means the track's beginning, so (1,
  // W, 1, W) is the whole 5,000 ms.
  const uint32_t W = 0xFFFFFFFFu;
  // The first track counts from its start time, those between count whole, and the last counts up
  // to its end time or its length, whichever is less. From 1,000 in track 1 to 500 in track 3 is
  // 4,000 + 40,000 + 500 = 44,500. A start beyond its track adds 0 instead of taking time from the
  // next.
  struct RangeRow {
    int from;
    uint32_t fromMs;
    int to;
    uint32_t toMs;
    bool ok;
    uint32_t ms;
  } ranges[] = {
      {2, 30000, 2, 10000, true, 0},         // ends before it starts
      {1, W, 1, W, true, 5000},              // the whole track
      {2, 35000, 2, W, true, 5000},          // to the end of the track
      {2, 50000, 2, W, true, 0},             // starts past the end
      {1, 1000, 3, 500, true, 4000 + 40000 + 500},
      {1, W, 3, W, true, 48000},
      {1, 6000, 2, 100, true, 100},          // a start past the first track's end
      {3, 0, 5, 1000, true, 3000},           // tracks without a file or sound count 0
      {3, 0, 2, 0, false, 0},
      {0, 0, 1, 0, false, 0},
      {1, 0, 6, 0, false, 0},
  };
  for (const RangeRow& r : ranges) {
    ms = 12345;
    EXPECT_EQ(AudioEngine::GetRangeLengthMs(r.from, r.fromMs, r.to, r.toMs, &ms), r.ok)
        << r.from << "/" << r.fromMs << " .. " << r.to << "/" << r.toMs;
    if (r.ok) {
      EXPECT_EQ(ms, r.ms) << r.from << "/" << r.fromMs << " .. " << r.to << "/" << r.toMs;
    }
  }
  EXPECT_FALSE(AudioEngine::GetRangeLengthMs(1, 0, 1, 0, nullptr));
  ASSERT_TRUE(AudioEngine::GetDiscLengthMs(&ms));
  // 5,000 + 40,000 + 3,000; tracks 4 and 5 add nothing.
  EXPECT_EQ(ms, 48000u);
  EXPECT_FALSE(AudioEngine::GetDiscLengthMs(nullptr));
}

TEST_F(TrackFiles, DiscLengthSaturates) {
  // Two 60-byte files whose data chunks claim 0xF0000000 one-millisecond frames.
  const std::string wav = BgmTest_Riff({{"fmt ", BgmTest_Fmt(1, 1, 1000, 8)}, {"data", std::string(16, '\x80'), 0xF0000000}});
  ASSERT_EQ(wav.size(), 60u);
  FilTest_Write("music/Track01.wav", wav);
  FilTest_Write("music/Track02.wav", wav);
  uint32_t ms = 0;
  ASSERT_TRUE(AudioEngine::GetTrackLengthMs(2, &ms));
  // The length comes from the size the header claims, not from the bytes present.
  EXPECT_EQ(ms, 0xF0000000u);
  ASSERT_TRUE(AudioEngine::GetDiscLengthMs(&ms));
  // Twice 0xF0000000 is 0x1E0000000, which does not fit in 32 bits; a wrapped sum would read
  // 0xE0000000. The range over both tracks stops at the same limit.
  EXPECT_EQ(ms, 0xFFFFFFFFu);
  ASSERT_TRUE(AudioEngine::GetRangeLengthMs(1, 0, 2, 0xFFFFFFFFu, &ms));
  EXPECT_EQ(ms, 0xFFFFFFFFu);
}

// An empty disc is a valid answer for the count and the total length, both 0. Questions about
// track 1 fail, since it lies above the count.
TEST_F(TrackFiles, NoMusicAtAll) {
  uint32_t ms = 7;
  int count = -1;
  ASSERT_TRUE(AudioEngine::GetDiscNumTracks(&count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(AudioEngine::GetTrackLengthMs(1, &ms));
  EXPECT_FALSE(AudioEngine::GetRangeLengthMs(1, 0, 1, 0, &ms));
  ASSERT_TRUE(AudioEngine::GetDiscLengthMs(&ms));
  EXPECT_EQ(ms, 0u);
}

}  // namespace
