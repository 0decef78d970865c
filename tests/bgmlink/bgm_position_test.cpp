// Positions, cues and volumes of the audio facade, on the fake output
// pulled frame by frame (time is frames taken).
#include <gtest/gtest.h>
#include "bgmlink/bgm_adapter.h"
#include "bgmlink/bgm_wasapi.h"
#include "tests/bgmlink/bgm_cd_fixture.h"

namespace {

// Tests pull frames from the fake output and then ask the facade where playback stands. At 44,100
// frames a second each pull is an exact time, so positions are compared for equality. The four
// tracks last 1, 10, 60 and 8 seconds, and the expected values below rest on those lengths.
class CdPosition : public CdDisc {
 protected:
  void SetUp() override {
    CdDisc::SetUp();
    CdTest_WriteTrack(1, 1000);
    CdTest_WriteTrack(2, 10000);
    CdTest_WriteTrack(3, 60000);
    CdTest_WriteTrack(4, 8000);
  }
  static std::pair<int, uint32_t> Where() {
    // Values no query should return, so an output that was left unwritten shows up in the
    // comparison.
    int t = -5;
    uint32_t ms = 12345;
    EXPECT_TRUE(AudioEngine::GetCurrentTrackPosition(&t, &ms));
    return {t, ms};
  }
};

typedef std::pair<int, uint32_t> At;

TEST_F(CdPosition, BeforeAnyPlay) {
  EXPECT_EQ(Where(), At(1, 0));
  EXPECT_EQ(AudioEngine::CurrentTrack(), 1);
  EXPECT_FALSE(AudioEngine::IsPlaying());
  EXPECT_FALSE(AudioEngine::HasReachedEnd());
  EXPECT_EQ(AudioEngine::CurrentPositionMs(), 0u);
  EXPECT_FALSE(AudioEngine::GetCurrentTrackPosition(nullptr, nullptr));
}

TEST_F(CdPosition, AStopKeepsWherePlaybackStood) {
  ASSERT_TRUE(AudioEngine::PlayRange(2, 0, 2, 0xFFFFFFFFu, 0, nullptr));
  // 132,300 / 44,100 = 3 seconds into track 2.
  Pull(132300);
  EXPECT_EQ(Where(), At(2, 3000));
  AudioEngine::StopAll();
  EXPECT_EQ(Where(), At(2, 3000));
  EXPECT_FALSE(AudioEngine::IsPlaying());
  EXPECT_EQ(AudioEngine::CurrentTrack(), 2);
}

TEST_F(CdPosition, SeekCuesWithoutPlaying) {
  AudioEngine::Seek(7, 0);  // no track 7: not checked
  EXPECT_EQ(Where(), At(7, 0));
  EXPECT_EQ(AudioEngine::CurrentTrack(), 7);
  EXPECT_FALSE(AudioEngine::IsPlaying());
}

TEST_F(CdPosition, ARangePlayedOutReadsItsEnd) {
  // 50 seconds remain of track 3 after its first 10, plus 5 of track 4: 55 in all. The extra 4,410
  // frames (100 ms) carry the pull past the end.
  ASSERT_TRUE(AudioEngine::PlayRange(3, 10000, 4, 5000, 0, nullptr));
  Pull(44100 * 55 + 4410);
  EXPECT_TRUE(AudioEngine::HasReachedEnd());
  EXPECT_FALSE(AudioEngine::IsPlaying());
  EXPECT_EQ(Where(), At(4, 5000));
  // This position counts from the start of the range, while the one above counts within the
  // current track.
  EXPECT_EQ(AudioEngine::CurrentPositionMs(), 55000u);
  ASSERT_TRUE(AudioEngine::PlayRange(4, 0, 4, 0xFFFFFFFFu, 0, nullptr));
  Pull(44100 * 8 + 4410);
  EXPECT_EQ(Where(), At(4, 8000)) << "to the end of track 4: its length";
}

TEST_F(CdPosition, AStreamRangeCountsInItsTracks) {
  ASSERT_TRUE(AudioEngine::PlayRange(3, 10000, 4, 0xFFFFFFFFu, 0, nullptr));
  Pull(88200);
  EXPECT_EQ(Where(), At(3, 12000));
  // With the 2 seconds already pulled this uses up the 50 seconds left of track 3, so the next
  // pull begins at track 4's first frame.
  Pull(44100 * 48);  // to the boundary
  Pull(88200);
  EXPECT_EQ(Where(), At(4, 2000));
}

TEST_F(CdPosition, FullModeFollowsTheTrackAcrossTheBoundary) {
  AudioEngine::SetBufferMode(2);
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 2, 0xFFFFFFFFu, 0, nullptr));
  EXPECT_EQ(AudioEngine::CurrentTrack(), 1);
  // 1.5 seconds: all of track 1 and 500 ms of track 2.
  Pull(44100 + 22050);
  EXPECT_EQ(Where(), At(2, 500));
  EXPECT_EQ(AudioEngine::CurrentTrack(), 2);
}

TEST_F(CdPosition, PausedStandsStill) {
  ASSERT_TRUE(AudioEngine::PlayRange(2, 0, 2, 0xFFFFFFFFu, 0, nullptr));
  Pull(44100);
  AudioEngine::Pause();
  EXPECT_FALSE(AudioEngine::IsPlaying());
  EXPECT_TRUE(AudioEngine::IsPaused());
  const At at = Where();
  // The output still takes frames during a pause, but they must not move the position.
  Pull(44100);
  EXPECT_EQ(Where(), at);
  EXPECT_EQ(at, At(2, 1000));
  AudioEngine::Resume();
  Pull(44100);
  EXPECT_EQ(Where(), At(2, 2000));
}

TEST_F(CdPosition, VolumesClampAndApplyAtTheFirstPlay) {
  AudioEngine::SetMasterVolume(1.5f);
  EXPECT_EQ(AudioEngine::GetMasterVolume(), 1.0f);
  AudioEngine::SetSubVolume(-0.2f, 0.5f);
  float l = 9, r = 9;
  AudioEngine::GetSubVolume(&l, &r);
  EXPECT_EQ(l, 0.0f);
  EXPECT_EQ(r, 0.5f);
  // The second argument mutes the right channel, which is bit 1 of the mute bits read below.
  AudioEngine::SetChannelMute(0, 1);
  AudioEngine::SetMasterVolume(0.5f);
  ASSERT_TRUE(AudioEngine::PlayRange(1, 0, 1, 0, 0, nullptr));
  // A gain of 0.5 becomes 0x4000. The channel gains share one word, right in the high half and
  // left in the low: 0.5 and 0 give 0x40000000.
  EXPECT_EQ(BGM_Wasapi().MasterGain(), 0x4000u);
  EXPECT_EQ(BGM_Wasapi().ChannelGains(), 0x40000000u);
  EXPECT_EQ(BGM_Wasapi().MuteBits(), 2u);
  Pull(4410);
  const std::vector<int16_t> heard = Heard();
  ASSERT_TRUE(heard.empty()) << "left at gain 0 and the right muted are silence";
}

}  // namespace
