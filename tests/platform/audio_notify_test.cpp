// Position notifications: the order they fire in, across wraps, on stop
// and at the end, at resampled rates; and a refill thread that rewrites
// each block as it is played, which the fake output waits for.
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <thread>
#include "platform/common/plt_mixer.h"
#include "platform/fake/fake_sound.h"
#include "platform/plt_sound.h"
#include "tests/support/snd_fixture.h"
#include "tests/support/wav_writer.h"

namespace {

using AudioNotify = SndDeviceTest;
using AudioNotifyThreads = SndDeviceTest;

struct Fired {
  uint32_t frame;  // output frames rendered when it fired
  int which;
};

// Renders frames output frames straight from the mixer and lists the
// notifications in the order they fell due.
std::vector<Fired> RenderNoting(uint32_t frames, const std::vector<PltEvent>& events, uint32_t* rendered) {
  std::vector<Fired> got;
  std::vector<uint8_t> out(4 * 4096);
  uint32_t done = 0;
  while (done < frames) {
    std::vector<PltEvent> due;
    uint32_t n = plt_MixerRender(out.data(), std::min<uint32_t>(frames - done, 4096), &due);
    if (n == 0) break;
    done += n;
    for (PltEvent e : due)
      for (size_t i = 0; i < events.size(); ++i)
        if (events[i] == e) got.push_back({*rendered + done, (int)i});
  }
  *rendered += done;
  return got;
}

std::vector<int> Which(const std::vector<Fired>& f) {
  std::vector<int> w;
  for (const Fired& x : f) w.push_back(x.which);
  return w;
}

std::vector<uint32_t> Frames(const std::vector<Fired>& f) {
  std::vector<uint32_t> w;
  for (const Fired& x : f) w.push_back(x.frame);
  return w;
}

TEST_F(AudioNotify, TheyFireInCursorOrderAcrossAWrapOnStopAndAtTheEnd) {
  ASSERT_EQ(SetOutput(22050, 16, 2), DS_OK);
  PltSoundBuffer b = Make(2, 22050, 16, WavTest_IndexPcm(100, 2, 16));  // 400 bytes
  std::vector<PltEvent> ev;
  for (int i = 0; i < 7; ++i) ev.push_back(PLT_CreateEvent(0, 0));
  // Given out of order: 0 end of lap, 1 at byte 4, 2 at 199, 3 at 200, 4
  // at 396, 5 at the last byte, 6 on stop.
  DSBPOSITIONNOTIFY pos[] = {{396, ev[4]}, {DSBPN_OFFSETSTOP, ev[6]}, {0, ev[0]}, {200, ev[3]},
                             {4, ev[1]},   {399, ev[5]},              {199, ev[2]}};
  ASSERT_EQ(PLT_SoundBufferSetNotificationPositions(b, 7, pos), DS_OK);
  ASSERT_EQ(PLT_SoundBufferPlay(b, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(PLT_SoundBufferSetNotificationPositions(b, 7, pos), DSERR_INVALIDCALL);  // while playing
  uint32_t rendered = 0;
  std::vector<Fired> f = RenderNoting(250, ev, &rendered);
  EXPECT_EQ(Which(f), (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3}));
  EXPECT_EQ(Frames(f), (std::vector<uint32_t>{1, 50, 50, 99, 100, 100, 101, 150, 150, 199, 200, 200, 201, 250, 250}));
  // A stop call signals the stop event at once; a stopped buffer's stop
  // does nothing.
  ASSERT_EQ(PLT_SoundBufferStop(b), DS_OK);
  EXPECT_EQ(PLT_WaitEvent(ev[6], 0), PLT_WAIT_OBJECT_0);
  ASSERT_EQ(PLT_SoundBufferStop(b), DS_OK);
  EXPECT_EQ(PLT_WaitEvent(ev[6], 0), PLT_WAIT_TIMEOUT);
  // Played once from frame 50: the rest of the lap, then the stop.
  ASSERT_EQ(PLT_SoundBufferPlay(b, 0), DS_OK);
  rendered = 0;
  f = RenderNoting(100, ev, &rendered);
  EXPECT_EQ(Which(f), (std::vector<int>{4, 5, 0, 6}));
  EXPECT_EQ(Frames(f), (std::vector<uint32_t>{49, 50, 50, 50}));
  // Count 0 removes them.
  ASSERT_EQ(PLT_SoundBufferSetNotificationPositions(b, 0, nullptr), DS_OK);
  PLT_SoundBufferPlay(b, 0);
  rendered = 0;
  EXPECT_TRUE(RenderNoting(200, ev, &rendered).empty());
  for (PltEvent e : ev) PLT_CloseEvent(e);
}

TEST_F(AudioNotify, BadPositionsAreRefused) {
  PltSoundBuffer b = Make(2, 22050, 16, WavTest_IndexPcm(100, 2, 16));
  PltEvent e = PLT_CreateEvent(0, 0);
  DSBPOSITIONNOTIFY past = {400, e}, noEvent = {0, nullptr};
  EXPECT_EQ(PLT_SoundBufferSetNotificationPositions(b, 1, &past), DSERR_INVALIDPARAM);
  EXPECT_EQ(PLT_SoundBufferSetNotificationPositions(b, 1, &noEvent), DSERR_INVALIDPARAM);
  EXPECT_EQ(PLT_SoundBufferSetNotificationPositions(b, 1, nullptr), DSERR_INVALIDPARAM);
  PLT_CloseEvent(e);
}

TEST_F(AudioNotify, AtAnotherRateTheyFireAtTheFrameThatReachesThem) {
  ASSERT_EQ(SetOutput(44100, 16, 2), DS_OK);
  struct Case {
    uint16_t channels, bits;
    uint32_t rate, offset, frame;  // frame: output frames rendered when it fires
  } cases[] = {
      {2, 16, 11025, 40, 40},   // source frame 10, reached at output frame 40
      {2, 16, 11025, 41, 44},   // inside frame 10: reached with frame 11
      {1, 8, 22050, 333, 666},  // 8-bit mono: byte = frame
      {2, 16, 88200, 400, 50},  // faster than the output
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    PltSoundBuffer b = Make(c.channels, c.rate, c.bits, WavTest_IndexPcm(2000, c.channels, c.bits));
    std::vector<PltEvent> ev = {PLT_CreateEvent(0, 0)};
    DSBPOSITIONNOTIFY p = {c.offset, ev[0]};
    ASSERT_EQ(PLT_SoundBufferSetNotificationPositions(b, 1, &p), DS_OK);
    PLT_SoundBufferPlay(b, 0);
    uint32_t rendered = 0;
    std::vector<Fired> f = RenderNoting(1000, ev, &rendered);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].frame, c.frame);
    PLT_SoundBufferRelease(b);
    PLT_CloseEvent(ev[0]);
  }
}

// A ring of four 100-frame blocks refilled by its own thread, as streamed
// music is: each block end signals the refill event, and the thread writes
// the next index-coded block over the one just played.
struct Ring {
  PltSoundBuffer buffer;
  PltEvent refill, stop;
  uint32_t nextFrame = 400;
  uint32_t writeBlock = 0;
  std::atomic<int> refills{0};
};

uint32_t RefillThread(void* arg) {
  Ring* r = static_cast<Ring*>(arg);
  PltEvent ev[2] = {r->stop, r->refill};
  for (;;) {
    uint32_t w = PLT_WaitEvents(2, ev, PLT_INFINITE);
    if (w != PLT_WAIT_OBJECT_0 + 1) return w == PLT_WAIT_OBJECT_0 ? 0 : 1;
    void *p1, *p2;
    uint32_t n1, n2;
    if (PLT_SoundBufferLock(r->buffer, r->writeBlock * 400, 400, &p1, &n1, &p2, &n2, 0) != DS_OK) return 2;
    std::string block = WavTest_IndexPcm(100, 2, 16, r->nextFrame);
    memcpy(p1, block.data(), 400);
    PLT_SoundBufferUnlock(r->buffer, p1, n1, p2, n2);
    r->nextFrame += 100;
    r->writeBlock = (r->writeBlock + 1) % 4;
    r->refills++;
  }
}

TEST_F(AudioNotifyThreads, TheFakeWaitsForTheRefillSoTheCaptureIsTheSameEveryRun) {
  ASSERT_EQ(SetOutput(22050, 16, 2), DS_OK);
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    Ring r;
    r.buffer = Make(2, 22050, 16, WavTest_IndexPcm(400, 2, 16));
    r.refill = PLT_CreateEvent(0, 0);
    r.stop = PLT_CreateEvent(0, 0);
    DSBPOSITIONNOTIFY pos[] = {{400, r.refill}, {800, r.refill}, {1200, r.refill}, {1599, r.refill},
                               {DSBPN_OFFSETSTOP, r.stop}};
    ASSERT_EQ(PLT_SoundBufferSetNotificationPositions(r.buffer, 5, pos), DS_OK);
    PltThread t = PLT_CreateThread(RefillThread, &r);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(PLT_SoundBufferPlay(r.buffer, DSBPLAY_LOOPING), DS_OK);
    std::vector<uint8_t> out = Render(3000);
    std::string want = WavTest_IndexPcm(3000, 2, 16);
    ASSERT_EQ(out.size(), want.size());
    for (uint32_t k = 0; k < 3000; ++k) ASSERT_EQ(memcmp(out.data() + 4 * k, want.data() + 4 * k, 4), 0) << k;
    EXPECT_EQ(r.refills.load(), 30);
    PLT_SoundBufferStop(r.buffer);  // the stop event ends the thread
    EXPECT_EQ(PLT_WaitThread(t, 10000), PLT_WAIT_OBJECT_0);
    PLT_CloseThread(t);
    PLT_SoundBufferRelease(r.buffer);
    PLT_CloseEvent(r.refill);
    PLT_CloseEvent(r.stop);
  }
}

}  // namespace
