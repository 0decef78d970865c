// The game's use of the CD device, sent by a scripted caller at the 50-ms
// steps of its CD timer with the output pulled in step: a looping track
// (mode polled, pause, the play sequence again) and a fade by levels; and
// the test tool cdplay.
#include <gtest/gtest.h>
#include <cstdlib>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_fade.h"
#include "platform/fake/fake_sound.h"
#include "tests/bgmlink/bgm_cd_mci.h"
#include "tests/bgmlink/bgm_fixture.h"

namespace {

class CdGame : public CdMci {
 protected:
  void SetUp() override {
    CdMci::SetUp();
    CdTest_WriteTrack(1, 500);
    CdTest_WriteTrack(2, 1000);
    id_ = OpenCd();
    SetFormat(id_, MCI_FORMAT_TMSF);
    ASSERT_EQ(StatusItem(id_, MCI_STATUS_READY), 1u);
    Pause();
  }
  void Pause() {
    MCI_GENERIC_PARMS g = {(DWORD_PTR)window_};
    mciSendCommandA(id_, MCI_PAUSE, 0, (DWORD_PTR)&g);
  }
  // The game's start of a track: its length in MSF, a seek, the play.
  void PlayTrack(int track) {
    SetFormat(id_, MCI_FORMAT_MSF);
    const uint32_t length = StatusItem(id_, MCI_STATUS_LENGTH, MCI_TRACK, (uint32_t)track);
    SetFormat(id_, MCI_FORMAT_TMSF);
    MCI_SEEK_PARMS seek = {(DWORD_PTR)window_, (uint32_t)track};
    ASSERT_EQ(mciSendCommandA(id_, MCI_SEEK, MCI_TO, (DWORD_PTR)&seek), 0u);
    ASSERT_EQ(PlayTmsf(id_, MCI_NOTIFY | MCI_FROM | MCI_TO, (uint32_t)track, (uint32_t)track | length << 8), 0u);
  }
  // One 50-ms step of the game's timer: the output pulled, the clock on.
  static void Tick() {
    Pull(2205);
    FakeAdvanceTime(50);
  }
  MCIDEVICEID id_ = 0;
};

TEST_F(CdGame, ALoopingTrackStartsAgainWithinATickOfItsEnd) {
  FakeSoundClearCapture();
  PlayTrack(2);
  for (int tick = 0; tick < 70; ++tick) {
    Tick();
    if (StatusItem(id_, MCI_STATUS_MODE) != MCI_MODE_PLAY) {
      Pause();
      PlayTrack(2);
    }
  }
  const std::vector<int16_t> heard = Heard();
  const std::vector<int16_t> t2 = BgmTest_Ffmpeg("music/Track02.wav");
  ASSERT_EQ(t2.size(), 44100u * 2);
  size_t at = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_GE(heard.size(), at + t2.size());
    ASSERT_TRUE(std::equal(t2.begin(), t2.end(), heard.begin() + (long)at)) << "sample for sample";
    at += t2.size();
    size_t gap = 0;
    while (at + gap < heard.size() && heard[at + gap] == 0) ++gap;
    EXPECT_LE(gap, 4410u * 2) << "starts again within 100 ms of its end";
    at += gap;
  }
}

// The levels heard, frame by frame: each frame must be trunc(s × L ÷ 16)
// of the track for one level L, the levels never rising. Returns which
// levels were heard and the last one.
int HeardLevels(const std::vector<int16_t>& heard, uint32_t frames, bool seen[17]) {
  int level = 16;
  for (uint32_t f = 0; f < frames && 2 * f + 1 < heard.size(); ++f) {
    const int l0 = CdTest_Sample(2, f, 0), l1 = CdTest_Sample(2, f, 1);
    while (level >= 0 && (heard[2 * f] != l0 * level / 16 || heard[2 * f + 1] != l1 * level / 16)) --level;
    if (level < 0) {
      ADD_FAILURE() << "frame " << f << " is no level of the track";
      return -1;
    }
    seen[level] = true;
  }
  return level;
}

// The engine applies the level as it releases a buffer, up to its 50-ms
// target ahead of what the output takes: with one level per 50-ms step a
// level can be passed over when its render thread did not run in that
// step, but every frame has one of the levels, falling.
TEST_F(CdGame, FadeLevelsScaleTheMusic) {
  FakeSoundClearCapture();
  PlayTrack(2);
  Tick();
  Tick();
  for (int level = 15; level >= 0; --level) {
    YukimoriSetBgmFade((uint32_t)level);
    Tick();
  }
  Tick();
  Tick();
  YukimoriSetBgmFade(16);
  const std::vector<int16_t> heard = Heard();
  ASSERT_GE(heard.size(), 2u * 2205 * 18);
  bool seen[17] = {};
  EXPECT_EQ(HeardLevels(heard, 2205 * 20, seen), 0) << "silent at the end";
  EXPECT_TRUE(seen[16]);
}

// Held for two steps (twice the engine's lead), every level is heard.
TEST_F(CdGame, FadeLevelsHeldTwoStepsAreEachHeard) {
  FakeSoundClearCapture();
  PlayTrack(2);
  Tick();
  for (int level = 15; level >= 8; --level) {
    YukimoriSetBgmFade((uint32_t)level);
    Tick();
    Tick();
  }
  YukimoriSetBgmFade(16);
  const std::vector<int16_t> heard = Heard();
  bool seen[17] = {};
  EXPECT_EQ(HeardLevels(heard, 2205 * 17, seen), 8);
  for (int l = 8; l <= 16; ++l) EXPECT_TRUE(seen[l]) << "level " << l;
}

// The tool on the fake back end: the game's sequence for one track.
class CdPlayTool : public FilTempDirTest {};

TEST_F(CdPlayTool, PlaysTheGamesSequenceAndReportsIt) {
  const std::string tool = std::string(TEST_BINARY_DIR) + "/cdplay";
  CdTest_WriteTrack(3, 700);
  ASSERT_EQ(system(("'" + tool + "' 3 >out.raw 2>err.txt").c_str()), 0) << FilTest_Read("err.txt");
  const std::vector<int16_t> s = BgmTest_Samples(FilTest_Read("out.raw"));
  const std::vector<int16_t> t3 = BgmTest_Ffmpeg("music/Track03.wav");
  ASSERT_GE(s.size(), t3.size());
  EXPECT_TRUE(std::equal(t3.begin(), t3.end(), s.begin()));
  for (size_t i = t3.size(); i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_GE(s.size(), t3.size() + 2 * 8820) << "200 ms after the end";
  const std::string err = FilTest_Read("err.txt");
  EXPECT_NE(err.find("length 00:00:53\n"), std::string::npos) << err;  // 700 ms = 52.5 frames, up
  const size_t aborted = err.find("notify 4 1\n"), done = err.find("notify 1 1\n");
  EXPECT_NE(aborted, std::string::npos) << err;
  EXPECT_NE(done, std::string::npos) << err;
  EXPECT_LT(aborted, done);
  EXPECT_NE(err.find("wakeups 6\n"), std::string::npos) << err;
  EXPECT_NE(err.find("mode 525\n"), std::string::npos) << err;
  EXPECT_FALSE(BgmTest_Output("'" + tool + "' --rate 48000 3 2>/dev/null").empty());
  EXPECT_NE(system(("'" + tool + "' 2>/dev/null").c_str()), 0) << "no track";
}

}  // namespace
