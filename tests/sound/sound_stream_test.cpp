// The streamed wave file on the fake output: the ring and its refills, the
// end of a piece, stop and replay, a second open, whole-file mode and the
// refusals.
#include "game/sound/snd_stream.h"
#include "tests/sound/sound_fixture.h"

namespace {

constexpr uint32_t B = 22050;  // one second of 22050 Hz 8-bit mono
constexpr uint32_t kRing = 8 * B;

// The output has the same format as the files, one byte a frame, so rendered bytes can be compared
// with file data directly and frame counts equal byte counts.
class SoundStream : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    Start(1, 22050, 8);
  }
  // An index-coded 22050/8/1 file of frames frames.
  static std::string File(uint32_t frames) { return WavTest_PcmFile(1, 22050, 8, WavTest_IndexPcm(frames, 1, 8)); }
  // Renders frames and checks that they are the data's frames from first on
  // (wrapping at length when looping), or silence past the end.
  void ExpectData(uint32_t frames, uint64_t first, uint32_t length, bool looping) {
    std::vector<uint8_t> out = Render(frames);
    for (uint32_t i = 0; i < frames; i++) {
      uint64_t f = first + i;
      // Sample values are the frame index modulo 256, and 0x80 is silence in 8-bit sound. With a
      // length of 198551, frame 198550 is 150 and the next one is 0 again when looping, so a seam
      // that is off by a frame shows up.
      uint8_t want = looping ? (uint8_t)((f % length) & 0xFF) : f < length ? (uint8_t)(f & 0xFF) : 0x80;
      ASSERT_EQ(out[i], want) << "frame " << f;
    }
  }
};

TEST_F(SoundStream, ALoopingRingWrapsThreeTimesBitForBit) {
  // The extra 101 bytes keep the end of the data off the block boundaries, so the wrap falls at a
  // different place inside a block on each pass.
  const uint32_t D = 9 * B + 101;
  FilTest_Write("ueb/loop.ueb", File(D));
  ASSERT_EQ(SND_StreamOpen("ueb/loop.ueb"), 1);
  EXPECT_EQ(g_SoundStream.blockSize, B);
  EXPECT_EQ(g_SoundStream.ringSize, kRing);
  EXPECT_EQ(g_SoundStream.ringMode, 1);
  ASSERT_EQ(SND_StreamPlay(1), 1);
  uint64_t at = 0;
  // Goes a block beyond the third wrap of the data, which also takes the play position round the
  // ring more than three times.
  while (at < 3ull * D + B) {
    uint32_t n = 7919;  // not a divisor of anything here
    ExpectData(n, at, D, true);
    at += n;
    ASSERT_EQ(SND_StreamIsPlaying(), 1);
  }
}

// The refill event lies at every block boundary and at the ring's last byte.
TEST_F(SoundStream, TheRingRefillsAtEachBlockAndAtItsLastByte) {
  const uint32_t D = 20 * B;
  FilTest_Write("ueb/a.ueb", File(D));
  ASSERT_EQ(SND_StreamOpen("ueb/a.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(0), 1);
  PltSoundBuffer b = SoundTest_StreamBuffer();
  // Block n of the file starts with the low byte of n * 22050, that is 34 * n modulo 256. Blocks
  // eight apart share a place in the ring but differ in this byte, so it tells which one is there.
  auto blockFirst = [&](uint32_t block) { return (uint8_t)SoundTest_Bytes(b)[block * B]; };
  uint32_t played = 0;
  for (uint32_t k = 1; k <= 7; k++) {
    // Stops one byte short of the boundary, where the played block must still be intact. The next
    // frame triggers the refill: for k = 1 the first byte goes from 0 (block 0) to 16 (block 8).
    Render(k * B - 1 - played);
    played = k * B - 1;
    EXPECT_EQ(blockFirst(k - 1), (uint8_t)(((k - 1) * B) & 0xFF)) << k;
    Render(1);
    played++;
    EXPECT_EQ(blockFirst(k - 1), (uint8_t)(((k + 7) * B) & 0xFF)) << k;
  }
  // The last block has no boundary after it inside the ring, so its refill comes one byte earlier,
  // at the last byte. Its first byte changes from 238 (block 7) to 254 (block 15).
  Render(kRing - 2 - played);
  EXPECT_EQ(blockFirst(7), (uint8_t)((7 * B) & 0xFF));
  Render(1);  // the cursor reaches 176399
  EXPECT_EQ(blockFirst(7), (uint8_t)((15 * B) & 0xFF));
}

TEST_F(SoundStream, APieceEndsSixBlocksBeforeItsLastSampleThenSilence) {
  const uint32_t D = 12 * B + 5000;
  FilTest_Write("ueb/end.ueb", File(D));
  ASSERT_EQ(SND_StreamOpen("ueb/end.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(0), 1);
  // The division drops the partial block: 12 - 6 = 6 blocks, so the stream reports its end at
  // frame 132300 although 137300 frames are still to be heard.
  const uint32_t endAt = (D / B - 6) * B;
  ExpectData(endAt - 1, 0, D, false);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
  ExpectData(1, endAt - 1, D, false);
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
  ExpectData(D - endAt, endAt, D, false);
  // Twenty blocks are two and a half turns of the ring, enough to bring back old data if some of
  // it had not been overwritten with silence.
  ExpectData(20 * B, D, D, false);
}

TEST_F(SoundStream, StopThenPlayStartsAtTheBeginning) {
  FilTest_Write("ueb/a.ueb", File(12 * B));
  ASSERT_EQ(SND_StreamOpen("ueb/a.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(0), 1);
  // Stops in the middle of a block. Resuming there would start with the value 119, while a fresh
  // start gives 0.
  ExpectData(3 * B + 17, 0, 12 * B, false);
  ASSERT_EQ(SND_StreamStop(), 1);
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
  std::vector<uint8_t> quiet = Render(100);
  EXPECT_EQ(quiet, std::vector<uint8_t>(100, 0x80));
  ASSERT_EQ(SND_StreamPlay(0), 1);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
  // Nine blocks are more than the ring holds, so the refills after the restart are checked as well
  // as the first fill.
  ExpectData(9 * B, 0, 12 * B, false);
  // A play over a playing stream restarts it and it reports playing.
  ASSERT_EQ(SND_StreamPlay(1), 1);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
  ExpectData(2 * B, 0, 12 * B, true);
}

TEST_F(SoundStream, ASecondOpenEndsTheFirstThreadAndReleasesItsBuffer) {
  FilTest_Write("ueb/a.ueb", File(12 * B));
  FilTest_Write("ueb/b.ueb", File(10 * B));
  ASSERT_EQ(SND_StreamOpen("ueb/a.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(1), 1);
  Render(B + 3);
  // The old handle is kept so that it can be queried after the second open has replaced it.
  PltSoundBuffer first = SoundTest_StreamBuffer();
  ASSERT_NE(g_SoundStream.thread, nullptr);
  ASSERT_EQ(SND_StreamOpen("ueb/b.ueb"), 1);
  // Opening leaves no thread; one was there only after the play call above.
  EXPECT_EQ(g_SoundStream.thread, nullptr);
  EXPECT_NE(SoundTest_StreamBuffer(), nullptr);
  uint32_t status = 0;
  EXPECT_EQ(PLT_SoundBufferGetStatus(first, &status), DSERR_INVALIDPARAM);  // released
  EXPECT_EQ(FakeSoundLiveBuffers(), 2);
  ASSERT_EQ(SND_StreamPlay(0), 1);
  ExpectData(B, 0, 10 * B, false);
}

TEST_F(SoundStream, AShortFileIsPlayedWholeAndNeverFinishes) {
  const uint32_t D = 3 * B;
  FilTest_Write("ueb/short.ueb", File(D));
  SND_StreamSetVolume(255);
  ASSERT_EQ(SND_StreamOpen("ueb/short.ueb"), 1);
  EXPECT_EQ(g_SoundStream.ringMode, 0);
  ASSERT_EQ(SND_StreamPlay(1), 1);
  EXPECT_EQ(SND_BufferStatus(SoundTest_StreamBuffer()), (uint32_t)(DSBSTATUS_PLAYING | DSBSTATUS_LOOPING));
  // Two full passes plus 55 frames leave the cursor at 55, which is where the next play picks up.
  // A ring stream would go back to the start instead.
  ExpectData(2 * D + 55, 0, D, true);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
  // It plays on from where it stopped, once, to the end.
  ASSERT_EQ(SND_StreamPlay(0), 1);
  ExpectData(D - 55, 55, D, false);
  EXPECT_EQ(Render(D), std::vector<uint8_t>(D, 0x80));
  EXPECT_EQ(SND_StreamIsPlaying(), 1);  // played out, but never finished
  SND_StreamRelease();
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
  EXPECT_EQ(FakeSoundLiveBuffers(), 1);
}

TEST_F(SoundStream, AVolumeSetWhileClosedIsKeptForTheNextWholeFileOpen) {
  SND_StreamSetVolume(-20);
  EXPECT_EQ(g_SoundStream.volume, 0);
  SND_StreamSetVolume(400);
  EXPECT_EQ(g_SoundStream.volume, 255);
  SND_StreamSetVolume(64);
  FilTest_Write("ueb/short.ueb", File(B));
  FilTest_Write("ueb/long.ueb", File(9 * B));
  ASSERT_EQ(SND_StreamOpen("ueb/short.ueb"), 1);
  EXPECT_EQ(SoundTest_StreamVolume(), -1200);
  SND_StreamClose();
  EXPECT_EQ(g_SoundStream.volume, 64);
  // The remembered 64 is still in the record, but opening a ring doesn't apply it to the buffer. A
  // volume set while the stream is open reaches the buffer at once.
  ASSERT_EQ(SND_StreamOpen("ueb/long.ueb"), 1);
  EXPECT_EQ(SoundTest_StreamVolume(), 0);  // a new ring plays at full volume
  SND_StreamSetVolume(128);
  EXPECT_EQ(SoundTest_StreamVolume(), -598);
}

// The name serves both as the trace label and as the file name, so it also appears in the expected
// box text.
struct OpenFailure {
  const char* name;
  std::string file;  // empty: missing
  const char* box;   // null: none
};

TEST_F(SoundStream, FilesThatCannotStreamAreRefused) {
  auto riff = [](const std::string& c, int64_t declared = -1) { return WavTest_Group("RIFF", "WAVE", c, declared); };
  // Large enough to fill the ring, so these files aren't refused for being short.
  std::string big(kRing, '\0');
  // The two fmt cases lie on either side of the accepted sizes: 14 bytes, and 16 + 44 = 60. A file
  // without a data chunk is refused with no box, and the last one gets as far as creating its
  // buffer, hence the different text.
  const OpenFailure table[] = {
      {"missing", "", "サウンドストリームファイルが開けません。[ueb/missing.ueb]"},
      {"notriff", "RIFX" + File(9 * B).substr(4), "サウンドストリームファイルが開けません。[ueb/notriff.ueb]"},
      {"notwave", WavTest_Group("RIFF", "WAVX", WavTest_Chunk("fmt ", WavTest_FmtBody(1, 1, 22050, 8))),
       "サウンドストリームファイルが開けません。[ueb/notwave.ueb]"},
      {"fmt14", riff(WavTest_Chunk("fmt ", WavTest_FmtBody(1, 1, 22050, 8).substr(0, 14)) + WavTest_Chunk("data", big)),
       "サウンドストリームファイルが開けません。[ueb/fmt14.ueb]"},
      {"fmt60",
       riff(WavTest_Chunk("fmt ", WavTest_FmtBody(1, 1, 22050, 8) + std::string(44, '\0')) +
            WavTest_Chunk("data", big)),
       "サウンドストリームファイルが開けません。[ueb/fmt60.ueb]"},
      {"nodata", riff(WavTest_Chunk("fmt ", WavTest_FmtBody(1, 1, 22050, 8)) + WavTest_Chunk("junk", big)), nullptr},
      {"adpcmring",
       riff(WavTest_Chunk("fmt ", WavTest_FmtBody(2, 1, 22050, 4, std::string(32, '\0'))) +
            WavTest_Chunk("data", big)),
       "セカンダリバッファを生成できません。"},
  };
  for (const OpenFailure& f : table) {
    SCOPED_TRACE(f.name);
    std::string path = std::string("ueb/") + f.name + ".ueb";
    if (!f.file.empty()) FilTest_Write(path, f.file);
    size_t boxes = FakeBoxes().size();
    EXPECT_EQ(SND_StreamOpen(path.c_str()), 0);
    // A refused open must not leave an earlier or half-built stream that could be played.
    EXPECT_EQ(SND_StreamPlay(1), 0);
    EXPECT_EQ(SND_StreamIsPlaying(), 0);
    if (f.box) {
      ASSERT_EQ(FakeBoxes().size(), boxes + 1);
      EXPECT_EQ(FakeBoxes().back().text, f.box);
    } else {
      EXPECT_EQ(FakeBoxes().size(), boxes);
    }
    EXPECT_EQ(FakeSoundLiveBuffers(), 1);
  }
}

TEST_F(SoundStream, ATruncatedDataChunkFinishesOrWrapsWhenLooping) {
  // The header below declares 30 blocks, but the file ends after these 220833 bytes. Playback has
  // to go by what can be read: silence follows when playing once, and a loop wraps here, not at
  // the declared length.
  const uint32_t D = 10 * B + 333;  // bytes really in the file
  std::string file = WavTest_Group("RIFF", "WAVE",
                                   WavTest_Chunk("fmt ", WavTest_FmtBody(1, 1, 22050, 8)) +
                                       WavTest_Chunk("data", WavTest_IndexPcm(D, 1, 8), 30 * B, false));
  FilTest_Write("ueb/cut.ueb", file);
  ASSERT_EQ(SND_StreamOpen("ueb/cut.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(0), 1);
  ExpectData(D + 10 * B, 0, D, false);
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
  ASSERT_EQ(SND_StreamPlay(1), 1);
  ExpectData(3 * D, 0, D, true);
  EXPECT_EQ(SND_StreamIsPlaying(), 1);
}

TEST_F(SoundStream, AnEmptyLoopingChunkInALargeFileFinishesWithinTenBlocks) {
  // The LIST chunk makes the file larger than the ring while the sound data is empty, so going
  // back to the start of the data yields nothing to play. The stream has to finish even though
  // looping was asked for.
  std::string file = WavTest_Group("RIFF", "WAVE",
                                   WavTest_Chunk("fmt ", WavTest_FmtBody(1, 1, 22050, 8)) +
                                       WavTest_Chunk("LIST", std::string(kRing + 100, 'x')) +
                                       WavTest_Chunk("data", ""));
  FilTest_Write("ueb/empty.ueb", file);
  ASSERT_EQ(SND_StreamOpen("ueb/empty.ueb"), 1);
  ASSERT_EQ(SND_StreamPlay(1), 1);
  // The loop leaves early once the stream has finished, and ten blocks are the limit. Until then
  // the output must be pure silence.
  for (int i = 0; i < 10 && SND_StreamIsPlaying(); i++) {
    std::vector<uint8_t> out = Render(B);
    EXPECT_EQ(out, std::vector<uint8_t>(B, 0x80));
  }
  EXPECT_EQ(SND_StreamIsPlaying(), 0);
}

}  // namespace
