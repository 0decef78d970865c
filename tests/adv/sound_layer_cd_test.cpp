// The music layer in CD mode, read from the CD-audio call trace, and the
// switches: the music source both ways, the music setting, and the window
// menu's source commands through the window procedure.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/shell/cfg.h"
#include "game/shell/sys_main.h"
#include "game/sound/snd.h"
#include "game/sound/snd_stream.h"
#include "platform/plt_window.h"
#include "tests/support/adv_harness.h"
#include "tests/support/snd_layer_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Checks the music layer with g_Settings.sound at 0, where music goes to CD audio, and the changes
// between that and the stream at 1. Calls() holds the trace of CDA_ calls, so a test prepares a
// state, clears the trace, acts once and compares the whole list. Channels in g_BgmChannels are
// checked beside it, because the layer keeps a channel for a CD track as well. Piece 4 is written
// as a stream file since the switching tests play it from both sources.
class SoundLayerCd : public SoundLayerTest {
 protected:
  void SetUp() override {
    SoundLayerTest::SetUp();
    Start();
    g_Settings.sound = 0;
    WriteBgm(4, 10, 1000);
  }
};

// Looks the main channel up anew at each call; a request may move it, so don't keep the reference
// across one.
const BgmChannel& Main() { return g_BgmChannels[g_MainBgmChannel]; }

TEST_F(SoundLayerCd, PlayHandsTheTrackToCdAudio) {
  struct Case {
    int cdFade, fadeFlag, loop;
    std::string call;
  };
  // The middle argument of CDA_Play is 1 only when both the cd_fade setting and the caller's flag
  // are set.
  const Case cases[] = {
      {1, 1, 1, "CDA_Play(3, 1, 1)"}, {0, 1, 1, "CDA_Play(3, 0, 1)"}, {1, 0, 0, "CDA_Play(3, 0, 0)"},
      {0, 0, 1, "CDA_Play(3, 0, 1)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    AVG_ResetBgmChannels();
    // Cleared after the reset, so only the calls of the play itself are compared.
    Calls().clear();
    g_Settings.cd_fade = c.cdFade;
    AVG_PlayBgmCd(3, c.fadeFlag, c.loop);
    EXPECT_EQ(Calls(), Strings{c.call});
    const BgmChannel& ch = g_BgmChannels[0];
    EXPECT_EQ(ch.cdFlag, 1);
    EXPECT_EQ(ch.state, AVG_BGM_STEADY);
    EXPECT_EQ(ch.number, 3);
    EXPECT_EQ(ch.loop, c.loop);
    // The channel is steady at 255 at once: any fade-in is left to CD audio and not stepped by the
    // layer.
    EXPECT_EQ(ch.current, 255);
    EXPECT_EQ(ch.target, 255);
  }
  Calls().clear();
  AVG_ResetBgmChannels();
  AVG_PlayBgmCd(-1, 1, 1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(g_BgmChannels[0].number, -1);
  EXPECT_EQ(g_BgmChannels[0].cdFlag, 0);
  // The main request in CD mode goes the same way, fade != 0 as the flag.
  g_Settings.cd_fade = 1;
  // The fade length is reduced to a flag: 0 gives 0 and 45 gives 1.
  AVG_PlayBgm(6, 0, 1, 255, 0);
  AVG_PlayBgm(8, 45, 0, 255, 0);
  EXPECT_EQ(Calls(), (Strings{"CDA_Play(6, 0, 1)", "CDA_Play(8, 1, 0)"}));
  EXPECT_EQ(g_SoundStream.loaded, 0);
}

TEST_F(SoundLayerCd, StopChoosesBetweenStopAndFadeOut) {
  struct Case {
    const char* what;
    bool playing;  // channel 0 at 255
    int cdFade, fade;
    std::string call;
    int result;
  };
  // A fade-out needs all three: a channel with volume, cd_fade on, and a fade asked for. It then
  // returns 0x200; if one is lacking the music stops at once and the result is 0.
  const Case cases[] = {
      {"at volume 0", false, 1, 1, "CDA_Stop()", 0},
      {"fading", true, 1, 1, "CDA_FadeOut()", 0x200},
      {"cd_fade off", true, 0, 1, "CDA_Stop()", 0},
      {"no fade asked", true, 1, 0, "CDA_Stop()", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AVG_ResetBgmChannels();
    g_Settings.cd_fade = 1;
    if (c.playing) AVG_PlayBgmCd(3, 0, 1);
    // The case's value is set only after the piece has started, so it affects the stop alone.
    g_Settings.cd_fade = c.cdFade;
    Calls().clear();
    EXPECT_EQ(AVG_StopBgmCd(c.fade), c.result);
    EXPECT_EQ(Calls(), Strings{c.call});
    // The channel is given up right away, even in the case where the CD goes on fading.
    EXPECT_EQ(g_BgmChannels[0].number, -1);
    EXPECT_EQ(g_BgmChannels[0].state, AVG_BGM_IDLE);
  }
  // AVG_StopBgm in CD mode: the fade status, fade != 0 as the flag.
  AVG_PlayBgmCd(3, 0, 1);
  g_Settings.cd_fade = 1;
  Calls().clear();
  // Set by hand, so that the -1 below shows the stop clearing it.
  g_CurrentBgm = 3;
  EXPECT_EQ(AVG_StopBgm(30), 0x200);
  EXPECT_EQ(g_CurrentBgm, -1);
  EXPECT_EQ(Calls(), Strings{"CDA_FadeOut()"});
}

TEST_F(SoundLayerCd, FadeVolumeLevels) {
  // Levels are 16 x v / 255 rounded down: 15 gives 240 / 255 = 0, 16 gives 256 / 255 = 1, and only
  // 255 reaches 16. Values outside 0 to 255 are held to the ends, and the two extremes would
  // overflow an int if multiplied before that.
  const std::pair<int, int> cases[] = {{0, 0},    {15, 0},   {16, 1},   {128, 8}, {254, 15},
                                       {255, 16}, {300, 16}, {-5, 0},   {INT32_MAX, 16}, {INT32_MIN, 0}};
  for (auto [v, level] : cases) {
    Calls().clear();
    AVG_SetBgmFadeVolume(v);
    EXPECT_EQ(Calls(), Strings{"CDA_SetVolume(" + std::to_string(level) + ")"}) << v;
  }
}

TEST_F(SoundLayerCd, ACdChannelsFadeSendsEachStepsLevelAndLogsIt) {
  AVG_PlayBgmCd(3, 0, 1);
  AVG_SetBgmVolume(0, 20);
  Calls().clear();
  // Remembers the log's length, so lines from before the fade are left out of the comparison.
  size_t logStart = LogLines().size();
  Strings want, wantLog;
  for (int k = 0; k < 20; ++k) {
    // At k 5 the volume is 255 x 15 / 20 = 191, which is sent as level 3056 / 255 = 11.
    int v = 255 * (20 - k) / 20;
    want.push_back("CDA_SetVolume(" + std::to_string(16 * v / 255) + ")");
    wantLog.push_back("z");
    // A step logs two separate pieces, the second with the volume on the 0 to 255 scale, not the
    // level sent to the CD.
    wantLog.push_back(" bgm " + std::to_string(v) + "\n");
  }
  want.push_back("CDA_SetVolume(0)");
  wantLog.push_back("z");
  wantLog.push_back(" bgm 0\n");
  // The fade takes 21 updates, 20 on the way and one for the target. The other four must neither
  // send nor log anything.
  for (int u = 0; u < 25; ++u) AVG_UpdateSound();
  EXPECT_EQ(Calls(), want);
  Strings all = LogLines();
  Strings log(all.begin() + (long)logStart, all.end());
  EXPECT_EQ(log, wantLog);
  // A channel faded to 0 is still steady, not idle: lowering the volume does not end the piece.
  EXPECT_EQ(g_BgmChannels[0].state, AVG_BGM_STEADY);
  EXPECT_EQ(g_SoundStream.loaded, 0) << "the stream is not touched";
}

TEST_F(SoundLayerCd, FadeDonePollsTheCdFadeOutAndStartsIt) {
  AVG_PlayBgmCd(3, 1, 1);
  Calls().clear();
  // The device's fade answers 0x200 until its 17th tick.
  std::vector<int> polls;
  polls.push_back(AVG_IsBgmFadeDone());
  // Sixteen ticks are one short of the end, so the poll still answers 0; one more tick turns it to
  // 1.
  CdTicks(16);
  polls.push_back(AVG_IsBgmFadeDone());
  CdTicks(1);
  polls.push_back(AVG_IsBgmFadeDone());
  EXPECT_EQ(polls, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(Calls(), (Strings{"CDA_FadeOut()", "CDA_FadeOut()", "CDA_FadeOut()"}))
      << "the first poll asks for the fade-out, though no stop was asked for";
}

TEST_F(SoundLayerCd, SourceSwitchBothWays) {
  for (int bgm = 0; bgm <= 1; ++bgm) {
    SCOPED_TRACE(bgm ? "bgm on" : "bgm off");
    // CD to stream: the stream honours bgm.
    AVG_ResetBgmChannels();
    // Stops the stream that the second half of the round before may have left sounding.
    SND_StopAll();
    g_Settings.sound = 0;
    g_Settings.bgm = 1;
    // Restart is asked for, so piece 4 starts even if it is still remembered as the current one.
    AVG_PlayBgm(4, 30, 1, 255, 1);
    // Changed only once the CD is playing, so the setting is seen by the switch and not by the
    // start.
    g_Settings.bgm = bgm;
    Calls().clear();
    AVG_SetBgmSource(1);
    EXPECT_EQ(g_Settings.sound, 1);
    EXPECT_EQ(Calls(), Strings{"CDA_FadeOut()"}) << "the CD music fades out";
    EXPECT_EQ(g_BgmChannels[1].number, bgm ? 4 : -1);
    EXPECT_EQ(SND_StreamIsPlaying(), bgm);
    if (bgm) {
      EXPECT_EQ(g_BgmChannels[1].loop, 1);
      EXPECT_EQ(g_BgmChannels[1].frames, 30);
      EXPECT_EQ(g_BgmChannels[1].target, 255);
    }
    // Stream to CD: CD playback ignores bgm.
    AVG_ResetBgmChannels();
    // Written directly instead of through AVG_SetBgmSource, so no switch happens before the one
    // under test.
    g_Settings.sound = 1;
    g_Settings.bgm = 1;
    AVG_PlayBgm(4, 1, 1, 255, 1);
    // A one-tick fade is over within three updates, so the switch meets a steady channel.
    for (int u = 0; u < 3; ++u) AVG_UpdateSound();
    g_Settings.bgm = bgm;
    Calls().clear();
    AVG_SetBgmSource(0);
    EXPECT_EQ(g_Settings.sound, 0);
    EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_FADE_OUT) << "the stream fades out";
    EXPECT_EQ(g_BgmChannels[1].frames, 30);
    EXPECT_EQ(Calls(), Strings{"CDA_Play(4, 1, 1)"});
  }
}

TEST_F(SoundLayerCd, TheMusicSetting) {
  // Stream: off fades the main channel out; on restarts the current piece.
  g_Settings.sound = 1;
  // Started without looping and at volume 100, values the restart further down must not bring
  // back.
  AVG_PlayBgm(4, 1, 0, 100, 0);
  for (int u = 0; u < 3; ++u) AVG_UpdateSound();
  AVG_SetBgmEnabled(0);
  EXPECT_EQ(g_Settings.bgm, 0);
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_FADE_OUT);
  EXPECT_EQ(g_BgmChannels[1].frames, 30);
  // Unlike AVG_StopBgm, turning the setting off keeps the number, which is what turning it on
  // again plays.
  EXPECT_EQ(g_CurrentBgm, 4);
  AVG_SetBgmEnabled(1);
  EXPECT_EQ(g_Settings.bgm, 1);
  // The restart takes the other channel, as any new request does, because channel 1 was the main
  // one.
  EXPECT_EQ(g_MainBgmChannel, 0);
  const BgmChannel& c = g_BgmChannels[0];
  EXPECT_EQ(c.number, 4);
  EXPECT_EQ(c.state, AVG_BGM_FADE_IN);
  EXPECT_EQ(c.loop, 1);
  EXPECT_EQ(c.frames, 30);
  EXPECT_EQ(c.target, 255);
  EXPECT_EQ(g_SoundStream.loop, 1);
  EXPECT_TRUE(Calls().empty());
  // A request while bgm is off only remembers; on starts it from the
  // beginning, looping, at 255.
  AVG_SetBgmEnabled(0);
  AVG_PlayBgm(5, 10, 0, 99, 0);
  EXPECT_EQ(g_CurrentBgm, 5);
  // Neither channel may have taken piece 5: the request changed the remembered number and nothing
  // else.
  EXPECT_NE(g_BgmChannels[0].number, 5);
  EXPECT_NE(g_BgmChannels[1].number, 5);
  AVG_SetBgmEnabled(1);
  EXPECT_EQ(Main().number, 5);
  EXPECT_EQ(Main().loop, 1);
  EXPECT_EQ(Main().target, 255);
  EXPECT_EQ(Main().frames, 30);
  // CD: off stops with a fade, on plays again looping.
  g_Settings.sound = 0;
  AVG_ResetBgmChannels();
  AVG_PlayBgm(4, 0, 0, 255, 1);
  Calls().clear();
  AVG_SetBgmEnabled(0);
  AVG_SetBgmEnabled(1);
  // Again the original loop value 0 is not kept: the track comes back with loop 1.
  EXPECT_EQ(Calls(), (Strings{"CDA_FadeOut()", "CDA_Play(4, 1, 1)"}));
  // Nothing current: on plays nothing.
  g_CurrentBgm = -1;
  Calls().clear();
  AVG_SetBgmEnabled(1);
  EXPECT_TRUE(Calls().empty());
}

// Uses the full harness instead of the fixture, because the commands have to pass through the main
// window's procedure.
TEST(SoundLayerMenu, SourceCommandsReachTheLayer) {
  AdvHarness h;
  h.writeGameScript("block 0\n waitframes 0\n halt\n");
  h.writeFile("ueb/bgm_004.ueb", SndLayer_LevelFile(kLayerRate * 10, 1000));
  h.start();
  h.step(2);  // the game's first step resets the layer
  g_Settings.sound = 0;
  g_Settings.bgm = 1;
  AVG_PlayBgm(4, 30, 1, 255, 0);
  // Drops the calls made by starting the piece; the lists below hold just what the command caused.
  h.clearCalls();
  // Command 40031 selects the stream and 40032 below the CD. The trace shows the layer's function
  // first and then the CD call it makes.
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40031, 0);
  EXPECT_EQ(g_Settings.sound, 1);
  EXPECT_EQ(h.calls(), (Strings{"AVG_SetBgmSource(1)", "CDA_FadeOut()"}));
  EXPECT_EQ(g_BgmChannels[1].number, 4);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
  h.step(1);
  h.clearCalls();
  PLT_SendMessage(g_MainWindow, PLT_WM_COMMAND, 40032, 0);
  EXPECT_EQ(g_Settings.sound, 0);
  EXPECT_EQ(h.calls(), (Strings{"AVG_SetBgmSource(0)", "CDA_Play(4, 1, 1)"}));
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_FADE_OUT);
  // Both switches found what they needed, so no error box was shown.
  EXPECT_TRUE(h.boxes().empty());
}

}  // namespace
