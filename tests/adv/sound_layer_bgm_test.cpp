// The music layer on the stream: requests, the channels' turns, the fades
// at two frame rates, the end tests, the overlap of two pieces on the one
// stream, and a missing file.
#include <gtest/gtest.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/adv/sav.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include "game/sound/snd_stream.h"
#include "platform/fake/fake_sound.h"
#include "tests/support/snd_layer_fixture.h"

namespace {

// Runs the music layer with its pieces played from stream files and checks channels, stream and
// device volume after each AVG_UpdateSound, which moves a fade by one step. Requests alternate
// between channels 0 and 1, while all channels share the single g_SoundStream, so starting one
// piece affects the other channel. Expected volumes come from Ramp; FadeIn runs updates until a
// channel is steady. The setup writes pieces 1, 2 and 5, so a test that wants another one must
// write it or expect the error box.
class SoundLayerBgm : public SoundLayerTest {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    Start();
    for (int n : {1, 2, 5}) WriteBgm(n, 10, 1000);
  }
  // The stream buffer's device volume.
  static int32_t StreamDb() {
    // Device volumes run from -10000 to 0, so a 1 coming back means the read failed.
    int32_t v = 1;
    EXPECT_EQ(PLT_SoundBufferGetVolume(g_SoundStream.buffer, &v), DS_OK);
    return v;
  }
  // Updates until the channel is steady (at most limit updates); the
  // channel's volume after each.
  static std::vector<int> FadeIn(int channel, int limit = 200) {
    std::vector<int> v;
    // The limit keeps a channel that never becomes steady from hanging the test.
    for (int i = 0; i < limit && g_BgmChannels[channel].state != AVG_BGM_STEADY; ++i) {
      AVG_UpdateSound();
      v.push_back(g_BgmChannels[channel].current);
    }
    return v;
  }
};

// Volumes start, ..., ((1 x start + (a - 1) x target) / a), then target.
std::vector<int> Ramp(int a, int start, int target) {
  std::vector<int> v;
  // The result has a + 1 values. Ramp(30, 255, 0) ends in 8, from 255 / 30 cut to a whole number,
  // and then 0. With a at 0 the loop does not run, so nothing is divided and only the target
  // remains.
  for (int k = 0; k < a; ++k) v.push_back((int)(((int64_t)(a - k) * start + (int64_t)k * target) / a));
  v.push_back(target);
  return v;
}

TEST_F(SoundLayerBgm, PlayExRequests) {
  // n < 0: nothing, not even remembered.
  g_CurrentBgm = 3;
  // Both the restart and the play-even-if-off flags are set, and the negative number still wins.
  AVG_PlayBgmEx(-1, 30, 1, 255, 1, 1);
  EXPECT_EQ(g_CurrentBgm, 3);
  EXPECT_EQ(g_SoundStream.loaded, 0);
  // Back to no current piece, so the 3 set by hand cannot influence the next request.
  g_CurrentBgm = -1;

  AVG_PlayBgmEx(5, 30, 1, 200, 0, 0);
  EXPECT_EQ(g_CurrentBgm, 5);
  EXPECT_EQ(g_MainBgmChannel, 1);
  // A live reference: the checks after later requests see any change to channel 1.
  const BgmChannel& c1 = g_BgmChannels[1];
  EXPECT_EQ(c1.number, 5);
  EXPECT_EQ(c1.state, AVG_BGM_FADE_IN);
  EXPECT_EQ(c1.frames, 30);
  EXPECT_EQ(c1.loop, 1);
  EXPECT_EQ(c1.target, 200);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);

  // The current n without restart: nothing.
  AVG_PlayBgmEx(5, 30, 1, 255, 0, 0);
  EXPECT_EQ(g_MainBgmChannel, 1);
  // The ignored request asked for 255; a target still at 200 shows it did not even adjust the
  // volume.
  EXPECT_EQ(c1.target, 200);
  // With restart: the other channel takes it afresh.
  AVG_PlayBgmEx(5, 10, 0, 255, 1, 0);
  EXPECT_EQ(g_MainBgmChannel, 0);
  EXPECT_EQ(g_BgmChannels[0].number, 5);
  EXPECT_EQ(g_BgmChannels[0].frames, 10);
  EXPECT_EQ(g_BgmChannels[0].loop, 0);

  // bgm off: remembered only.
  g_Settings.bgm = 0;
  AVG_PlayBgmEx(2, 30, 1, 255, 0, 0);
  EXPECT_EQ(g_CurrentBgm, 2);
  EXPECT_EQ(g_MainBgmChannel, 0);
  // Channel 0 goes on with piece 5 although the remembered number is already 2.
  EXPECT_EQ(g_BgmChannels[0].number, 5);
  // evenIfOff plays anyway.
  AVG_PlayBgmEx(1, 30, 1, 255, 0, 1);
  EXPECT_EQ(g_CurrentBgm, 1);
  EXPECT_EQ(g_MainBgmChannel, 1);
  EXPECT_EQ(g_BgmChannels[1].number, 1);
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_FADE_IN);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundLayerBgm, ChannelsTakeTurnsAndTheStreamStartsSilentUnlessFramesIsOne) {
  // The first request goes to channel 1, and each one after it to the channel not used last.
  const int expectMain[] = {1, 0, 1, 0};
  for (int i = 0; i < 4; ++i) {
    AVG_PlayBgm(i % 2 ? 2 : 1, 30, 1, 255, 0);
    EXPECT_EQ(g_MainBgmChannel, expectMain[i]) << i;
    EXPECT_EQ(StreamDb(), -10000) << "silent before the first step, " << i;
    for (int s = 0; s < 3; ++s) AVG_UpdateSound();
  }
  // One tick at 60 fps is frames 1: the volume is not touched before the first step.
  g_Settings.sound = 1;
  for (int fade : {1, 0, -1}) {
    SCOPED_TRACE(fade);
    // Brings the device to silence first, so the check after the next request can tell whether
    // that request left it silent.
    AVG_PlayBgm(1, 30, 1, 255, 1);
    AVG_UpdateSound();
    ASSERT_EQ(StreamDb(), -10000);
    AVG_PlayBgm(2, fade, 1, 255, 1);
    // Fades of 1, 0 and -1 all come down to one step at 60 fps.
    EXPECT_EQ(g_BgmChannels[g_MainBgmChannel].frames, 1);
    EXPECT_NE(StreamDb(), -10000);
  }
}

TEST_F(SoundLayerBgm, AMissingFileShowsTheStreamBoxAndIdlesWhenSteady) {
  AVG_PlayBgm(7, 30, 1, 255, 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"サウンドストリームファイルが開けません。[ueb\\bgm_007.ueb]"});
  const BgmChannel& c = g_BgmChannels[1];
  int idleAt = 0;
  // The channel fades as if the piece were there: 30 updates in the fade, steady at the 31st with
  // the target volume, and idle at the 32nd, when it finds no stream playing.
  for (int u = 1; u <= 40 && !idleAt; ++u) {
    AVG_UpdateSound();
    if (u <= 30) {
      EXPECT_EQ(c.state, AVG_BGM_FADE_IN) << u;
    }
    if (u == 31) {
      EXPECT_EQ(c.state, AVG_BGM_STEADY);
    }
    if (c.state == AVG_BGM_IDLE) idleAt = u;
  }
  EXPECT_EQ(idleAt, 32);
  EXPECT_EQ(c.number, -1);
  EXPECT_EQ(c.loop, 0);
}

// Fades are given in ticks of a sixtieth of a second; the steps are what remains at the frame
// rate, rounded down, so 45 ticks are 22 steps at 30 fps and 1 tick is none. Negative fades
// differ: music takes them as one tick, while an effect takes -1 as 30 ticks and -2 as 60.
struct FadeCase {
  int rate, fade;
  int bgmA, seA;  // the steps of the fade
};

TEST_F(SoundLayerBgm, FadesAtTwoFrameRates) {
  WriteSe(1, kLayerRate * 5, 1000);
  const FadeCase cases[] = {
      {60, -1, 1, 30}, {60, -2, 1, 60}, {60, 0, 1, 0}, {60, 1, 1, 1}, {60, 30, 30, 30}, {60, 45, 45, 45},
      {30, -1, 0, 15}, {30, -2, 0, 30}, {30, 0, 0, 0}, {30, 1, 0, 0}, {30, 30, 15, 15}, {30, 45, 22, 22},
  };
  for (const FadeCase& f : cases) {
    SCOPED_TRACE(std::to_string(f.rate) + " fps, fade " + std::to_string(f.fade));
    g_Settings.frame_rate = f.rate;
    // Clears the previous round, so that the music lands on channel 1 again, the one the loop
    // reads.
    AVG_ResetBgmChannels();
    AVG_StopAllSE();
    AVG_PlayBgm(1, f.fade, 1, 255, 1);
    AVG_PlaySE2(0, 1, f.fade, 1, 255);
    std::vector<int> bgm, se, db;
    for (int u = 0; u < 80; ++u) {
      // Both flags are taken before the update, so the step that reaches the target is still
      // recorded and the steady steps after it are not.
      bool bgmDone = g_BgmChannels[1].state == AVG_BGM_STEADY;
      // Without u > 0 an effect with a fade of no steps could count as done before its single
      // value was recorded.
      bool seDone = AVG_IsSE2FadeDone(0) && u > 0;
      if (bgmDone && seDone) break;
      AVG_UpdateSound();
      if (!bgmDone) {
        bgm.push_back(g_BgmChannels[1].current);
        db.push_back(StreamDb());
      }
      if (!seDone) se.push_back(g_SeSlots[0].current);
    }
    EXPECT_EQ(bgm, Ramp(f.bgmA, 0, 255));
    for (size_t i = 0; i < db.size(); ++i) EXPECT_EQ(db[i], SND_VolumeToDb(bgm[i])) << i;
    std::vector<int> wantSe = f.seA ? Ramp(f.seA, 0, 255) : std::vector<int>{255};
    EXPECT_EQ(se, wantSe);
    EXPECT_EQ(g_SoundSlots[g_SeSlots[0].soundSlot].volume, 255);
  }
  // 0 to 255 over 30 ticks at 30 fps.
  std::vector<int> r = Ramp(15, 0, 255);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[1], 17);
  EXPECT_EQ(r[14], 238);
  EXPECT_EQ(r[15], 255);
}

TEST_F(SoundLayerBgm, AFadeOutReleasesTheStreamOnTheStepAfterItsLastVolume) {
  AVG_PlayBgm(1, 1, 1, 255, 0);
  FadeIn(1);
  ASSERT_EQ(g_BgmChannels[1].current, 255);
  // On the stream the result is 0 even though a fade is starting; the current number is forgotten
  // at once, not when the fade ends.
  EXPECT_EQ(AVG_StopBgm(30), 0);
  EXPECT_EQ(g_CurrentBgm, -1);
  std::vector<int> v;
  for (int u = 0; u < 30; ++u) {
    AVG_UpdateSound();
    v.push_back(g_BgmChannels[1].current);
    EXPECT_EQ(g_SoundStream.loaded, 1) << u;
  }
  std::vector<int> want = Ramp(30, 255, 0);
  want.pop_back();  // the target 0 is never set
  EXPECT_EQ(v, want);
  // The last audible step is 255 x 1 / 30, cut to 8.
  EXPECT_EQ(v.back(), 8);
  AVG_UpdateSound();
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_IDLE);
  EXPECT_EQ(g_SoundStream.loaded, 0);
  EXPECT_EQ(g_SoundStream.buffer, nullptr);
}

TEST_F(SoundLayerBgm, ASteadyChannelIdlesOnTheFirstStepAfterItsStreamStops) {
  // 12.2 s, not looping: the ring reports the end six blocks early.
  const uint32_t frames = 12 * kLayerRate + 5000;
  FilTest_Write("ueb/bgm_003.ueb", SndLayer_LevelFile(frames, 1000));
  AVG_PlayBgm(3, 1, 0, 255, 0);
  FadeIn(1);
  ASSERT_EQ(g_BgmChannels[1].state, AVG_BGM_STEADY);
  // The audio of one step at 60 fps, so rendering and updates advance together.
  const uint32_t perStep = kLayerRate / 60;
  uint32_t played = 0, stoppedAt = 0;
  int stepsAfterStop = -1;
  // Fourteen seconds of steps, more than the piece lasts, so the loop ends even if the channel
  // never idles.
  for (int u = 0; u < 60 * 14 && g_BgmChannels[1].state == AVG_BGM_STEADY; ++u) {
    Render(perStep);
    played += perStep;
    // Looked at between rendering and the update, so the update that follows is the first that can
    // notice the stop. It lifts the count from -1 to 0; a channel idling one step later would give
    // 1.
    if (!stoppedAt && !SND_StreamIsPlaying()) stoppedAt = played;
    AVG_UpdateSound();
    if (stoppedAt) ++stepsAfterStop;
  }
  EXPECT_EQ(stepsAfterStop, 0) << "idle in the step that first finds the stream stopped";
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_IDLE);
  EXPECT_EQ(g_SoundStream.loaded, 0);
  double early = (frames - (double)stoppedAt) / kLayerRate;
  EXPECT_GE(early, 6.0);
  EXPECT_LT(early, 7.0);
}

TEST_F(SoundLayerBgm, AnEffectFadeCompletesInOneStepWhileSkipping) {
  WriteSe(1, kLayerRate * 2, 1000);
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how ? "read text skipped" : "skip held");
    AVG_StopAllSE();
    // A 60-tick fade is left unfinished after one update, so the quick finish below is due to
    // skipping alone.
    AVG_PlaySE2(0, 1, 60, 1, 255);
    AVG_UpdateSound();
    ASSERT_EQ(AVG_IsSE2FadeDone(0), 0);
    if (how == 0) {
      g_SkipKeyHeld = 1;
    } else {
      g_Settings.skip_read = 1;
      g_Settings.scene_replay = 1;  // every text counts as read
      g_TextBlock = 0;
      g_PendingText = 0;
    }
    AVG_FadeSE2(0, 40, 60);
    AVG_UpdateSound();
    EXPECT_EQ(g_SeSlots[0].current, 40);
    EXPECT_EQ(AVG_IsSE2FadeDone(0), 1);
    // These are globals; left set, they would make the next round and later tests skip too.
    g_SkipKeyHeld = 0;
    g_Settings.skip_read = 0;
    g_Settings.scene_replay = 0;
  }
}

TEST_F(SoundLayerBgm, ANewPieceDuringAFadeOutPlaysToItsEnd) {
  AVG_PlayBgm(1, 1, 1, 255, 0);
  FadeIn(1);
  // Extra channels steady on the stream.
  g_BgmChannels[2] = BgmChannel{5, 0, AVG_BGM_STEADY, 0, 1, 1, 255, 0, 255};
  g_BgmChannels[3] = BgmChannel{2, 0, AVG_BGM_STEADY, 0, 1, 1, 90, 0, 90};
  AVG_StopBgm(60);
  for (int u = 0; u < 10; ++u) AVG_UpdateSound();
  ASSERT_EQ(g_BgmChannels[1].state, AVG_BGM_FADE_OUT);
  AVG_PlayBgm(2, 30, 1, 255, 0);
  EXPECT_EQ(g_MainBgmChannel, 0);
  // If the old channel went on fading, its end would release the shared stream and cut off the new
  // piece.
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_IDLE) << "the old piece ended with the open";
  EXPECT_EQ(g_BgmChannels[1].number, -1);
  EXPECT_EQ(g_BgmChannels[2].state, AVG_BGM_STEADY);
  EXPECT_EQ(g_BgmChannels[3].state, AVG_BGM_STEADY);
  EXPECT_EQ(g_BgmChannels[3].current, 90);
  // Past the old fade's end (60 steps): the new piece plays on and is full.
  std::vector<int> v;
  // Ten of the old fade's 60 steps are done, so 80 more go well beyond the point where it would
  // have ended.
  for (int u = 0; u < 80; ++u) {
    AVG_UpdateSound();
    v.push_back(g_BgmChannels[0].current);
    ASSERT_EQ(SND_StreamIsPlaying(), 1) << u;
  }
  std::vector<int> want = Ramp(30, 0, 255);
  // The ramp has 31 values; the remaining 49 steps must stay at 255.
  want.resize(80, 255);
  EXPECT_EQ(v, want);
  EXPECT_EQ(g_BgmChannels[0].state, AVG_BGM_STEADY);
  EXPECT_EQ(StreamDb(), 0);
  EXPECT_EQ(g_BgmChannels[2].state, AVG_BGM_STEADY);
}

}  // namespace

namespace {

TEST_F(SoundLayerBgm, NamesOfAnyNumberAndChannelsOutsideTheFour) {
  AVG_PlayBgm(INT_MAX, 30, 1, 255, 0);
  AVG_PlayBgmEx(INT_MIN, 30, 1, 255, 1, 1);  // negative: nothing
  AVG_PlayBgmStream(3, INT_MIN, 30, 1, 255, 1);
  // Two boxes for three requests: the negative number is dropped by AVG_PlayBgmEx but turned into
  // a file name by AVG_PlayBgmStream.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"サウンドストリームファイルが開けません。[ueb\\bgm_2147483647.ueb]",
                                                "サウンドストリームファイルが開けません。[ueb\\bgm_-2147483648.ueb]"}));
  BgmChannel before[4];
  memcpy(before, g_BgmChannels, sizeof before);
  // Just below the first channel, just past the last, and the extreme; each call must leave all
  // four channels byte for byte as they were.
  for (int ch : {-1, 4, INT_MIN}) {
    AVG_PlayBgmStream(ch, 1, 30, 1, 255, 1);
    AVG_FadeOutBgmChannel(ch, 30);
    AVG_FadeBgmChannelTo(ch, 10, 30);
  }
  EXPECT_EQ(memcmp(before, g_BgmChannels, sizeof before), 0);
}

}  // namespace
