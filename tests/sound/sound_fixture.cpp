/*
 * Sets up and tears down the surroundings of a sound test and gives it ways to move the fake world
 * on. SetUp prepares the clock, the window and the sound folder but no device; a test calls Start
 * for that, and TearDown shuts the device down and checks that nothing is left alive. Render moves
 * the sound on and Tick moves the clock on, independently of each other. Start also notes the box
 * count, from which BoxTexts lists newer boxes.
 */
#include "tests/sound/sound_fixture.h"
#include "game/sound/snd_stream.h"
#include "platform/plt_window.h"

static PltLResult SoundTestProc(PltWindow w, uint32_t m, PltWParam wp, PltLParam lp) {
  return PLT_DefWindowProc(w, m, wp, lp);
}

void SoundTest::SetUp() {
  FilTempDirTest::SetUp();
  FakeSetTime(1000);
  // SetUp runs for each test but the class is registered once per process, so the result is kept
  // in a static and checked again each time.
  static const int registered = PLT_RegisterWindowClass("soundtest", SoundTestProc);
  ASSERT_NE(registered, 0);
  window_ = PLT_CreateWindow("soundtest", "t", 0, 0, 64, 64);
  ASSERT_NE(window_, nullptr);
  FilTest_Write("ueb/keep", "");
  SND_SetSoundDir("ueb");
}

void SoundTest::TearDown() {
  SND_Shutdown();
  EXPECT_EQ(FakeSoundLiveBuffers(), 0);
  EXPECT_EQ(FakeSoundLiveDevices(), 0);
  FilTempDirTest::TearDown();
}

void SoundTest::Start(int channels, int rate, int bits) {
  ASSERT_EQ(SND_Init(window_), 1);
  ASSERT_EQ(SND_SetPrimaryFormat(channels, rate, bits), 0);
  boxesBefore_ = FakeBoxes().size();
}

std::vector<uint8_t> SoundTest::Render(uint32_t frames) {
  // The capture must already hold a segment, and the format must not change during the call,
  // because the new bytes are cut from the end of that last segment.
  size_t before = FakeSoundCapture().back().bytes.size();
  EXPECT_EQ(FakeSoundRender(frames), frames);
  std::vector<FakeSoundSegment> cap = FakeSoundCapture();
  return std::vector<uint8_t>(cap.back().bytes.begin() + (long)before, cap.back().bytes.end());
}

void SoundTest::Tick(uint32_t ms) {
  FakeAdvanceTime(ms);
  PltMessage m;
  while (PLT_PeekMessage(nullptr) && PLT_GetMessage(&m)) PLT_DispatchMessage(&m);
}

std::vector<std::string> SoundTest::BoxTexts() const {
  std::vector<std::string> out;
  for (size_t i = boxesBefore_; i < FakeBoxes().size(); i++) out.push_back(FakeBoxes()[i].text);
  return out;
}

int32_t SoundTest_Volume(PltSoundBuffer b) {
  // Device volumes run from -10000 to 0, so 1 can't be mistaken for a real reading.
  int32_t v = 1;
  EXPECT_EQ(PLT_SoundBufferGetVolume(b, &v), DS_OK);
  return v;
}

std::string SoundTest_Bytes(PltSoundBuffer b) {
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // A lock of the entire buffer from offset 0 doesn't wrap, so the first part holds all the bytes.
  if (PLT_SoundBufferLock(b, 0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER) != DS_OK) return "";
  std::string s((const char*)p1, n1);
  PLT_SoundBufferUnlock(b, p1, n1, p2, n2);
  return s;
}

PltSoundBuffer SoundTest_StreamBuffer() { return g_SoundStream.buffer; }
int32_t SoundTest_StreamVolume() { return SoundTest_Volume(g_SoundStream.buffer); }
