// The music and effects as heard: the real game headless on the fake back
// end, the output following the fake clock. Each step's chunk of the
// capture must be the sum of the sources, each at the gain of the volume
// the layer gave it in the step before.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "game/adv/avg.h"
#include "game/adv/avg_sound.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/sound/snd.h"
#include "game/sound/snd_stream.h"
#include "platform/fake/fake_sound.h"
#include "tests/support/adv_harness.h"
#include "tests/support/scr_fixture.h"
#include "tests/support/snd_layer_fixture.h"
#include "tests/support/wav_writer.h"

namespace {

const int16_t kBgmLevel = 6000, kSeLevel = 5000, kOneShotLevel = 4000;

// A mono file of seconds at the output rate.
std::string LevelFile(uint32_t rate, double seconds, int16_t value) {
  uint32_t frames = (uint32_t)(seconds * rate);
  std::string s;
  for (uint32_t i = 0; i < frames; ++i) {
    s.push_back((char)(value & 0xFF));
    s.push_back((char)((value >> 8) & 0xFF));
  }
  return WavTest_PcmFile(1, rate, 16, s);
}

// The volume each source has now (-1: not sounding).
struct Volumes {
  int bgm, se, oneShot;
};

Volumes Now(int oneShot) {
  Volumes v;
  const BgmChannel& c = g_BgmChannels[g_MainBgmChannel];
  v.bgm = SND_StreamIsPlaying() && g_SoundStream.loaded ? g_SoundStream.volume : -1;
  (void)c;
  v.se = g_SeSlots[0].used && g_SeSlots[0].soundSlot >= 0 && SND_SlotIsPlaying(g_SeSlots[0].soundSlot)
             ? g_SoundSlots[g_SeSlots[0].soundSlot].volume
             : -1;
  v.oneShot = oneShot;
  return v;
}

size_t CaptureBytes() {
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  return cap.empty() ? 0 : cap.back().bytes.size();
}

// Checks the chunk of the capture from byte from on against the volumes.
void CheckChunk(size_t from, const Volumes& v, int step) {
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  ASSERT_FALSE(cap.empty());
  const std::vector<uint8_t>& b = cap.back().bytes;
  double want = 0;
  int sources = 0;
  if (v.bgm >= 0) want += kBgmLevel * SndLayer_Gain(v.bgm), ++sources;
  if (v.se >= 0) want += kSeLevel * SndLayer_Gain(v.se), ++sources;
  if (v.oneShot >= 0) want += kOneShotLevel * SndLayer_Gain(v.oneShot), ++sources;
  ASSERT_GT(b.size(), from) << "step " << step << " rendered nothing";
  for (size_t i = from; i + 1 < b.size(); i += 2) {
    int16_t s = (int16_t)(b[i] | (b[i + 1] << 8));
    ASSERT_LE(std::fabs(s - want), (double)std::max(sources, 1))
        << "step " << step << ", byte " << i - from << ": bgm " << v.bgm << ", se " << v.se << ", one-shot "
        << v.oneShot;
  }
}

// The harness with music on the stream, effects on, the output following
// the clock from now on.
void Begin(AdvHarness& h, const std::string& script) {
  h.writeGameScript(script);
  h.start(false);
  uint32_t rate = g_PrimaryFormat.nSamplesPerSec;
  ASSERT_GT(rate, 0u);
  ASSERT_EQ(g_PrimaryFormat.wBitsPerSample, 16);
  h.writeFile("ueb/bgm_002.ueb", LevelFile(rate, 10, kBgmLevel));
  h.writeFile("ueb/se_001.wav", LevelFile(rate, 4, kSeLevel));
  h.writeFile("ueb/se_002.wav", LevelFile(rate, 4, kOneShotLevel));
  g_Settings.sound = 1;
  g_Settings.bgm = 1;
  g_Settings.se = 1;
  h.enterGame();
  h.step(1);
  FakeSoundFollowClock(true);
}

TEST(SoundLayerMix, StreamEffectSlotAndOneShotOver120Steps) {
  AdvHarness h;
  Begin(h, "block 0\n waitframes 0\nL: waitframes 1000\n goto L\n");
  AVG_PlayBgm(2, 60, 1, 255, 0);
  AVG_PlaySE2(0, 1, 90, 1, 200);
  AVG_PlaySE(2, 180);
  int changes = 0;
  Volumes last = Now(180);
  for (int step = 0; step < 120; ++step) {
    Volumes v = Now(180);
    changes += v.bgm != last.bgm || v.se != last.se;
    last = v;
    size_t from = CaptureBytes();
    h.step(1);
    CheckChunk(from, v, step);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(changes, 60) << "the volumes moved step by step";
  EXPECT_EQ(g_BgmChannels[g_MainBgmChannel].state, AVG_BGM_STEADY);
  EXPECT_EQ(g_SeSlots[0].current, 200);
  EXPECT_TRUE(h.boxes().empty());
  FakeSoundFollowClock(false);
}

TEST(SoundLayerEndToEnd, AScriptFadesMusicAndAnEffectAndWaitsForThem) {
  AdvHarness h;
  const std::string script =
      "block 0\n"
      " waitframes 0\n"  // the game's first step resets the layer
      " BgmPlay 2, 30\n"
      " SeSlotPlay 0, 1, 30, 1, 255\n"
      " SeSlotVolumeWait 0\n"
      " BgmStop 30\n"
      " BgmWait\n"
      "END: halt\n";
  Begin(h, script);
  const int32_t end = ScrTest_Label(script, "END");
  int steps = 0;
  bool stopped = false;
  for (; steps < 200 && !stopped; ++steps) {
    Volumes v = Now(-1);
    size_t from = CaptureBytes();
    h.step(1);
    if (steps > 0) CheckChunk(from, v, steps);
    if (HasFatalFailure()) return;
    stopped = g_SystemScript.pc == end;
  }
  EXPECT_TRUE(stopped) << h.state() << " bgm " << g_BgmChannels[g_MainBgmChannel].state << " se " << g_SeSlots[0].current << "/" << g_SeSlots[0].target;
  // Two fades of 30 ticks in a row, and a step for each wait's end.
  EXPECT_GE(steps, 62);
  EXPECT_LE(steps, 66);
  EXPECT_EQ(g_BgmChannels[0].state, AVG_BGM_IDLE);
  EXPECT_EQ(g_BgmChannels[1].state, AVG_BGM_IDLE);
  EXPECT_EQ(g_SoundStream.loaded, 0);
  EXPECT_EQ(g_SeSlots[0].current, 255);
  EXPECT_TRUE(h.boxes().empty());
  FakeSoundFollowClock(false);
}

}  // namespace
