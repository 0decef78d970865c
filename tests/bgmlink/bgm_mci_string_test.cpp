// Command strings for the emulated CD: tokens, integers and times, the
// rows of commands with their errors and replies through both exported
// entry points, reply lengths, notifications, and what reaches the
// stand-in system library.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <string>
#include <thread>
#include "bgmlink/bgm_devinfo.h"
#include "bgmlink/bgm_mci_string.h"
#include "platform/fake/fake_sound.h"
#include "tests/bgmlink/bgm_cd_mci.h"
#include "tests/bgmlink/bgm_fixture.h"

extern "C" {
MCIERROR mciSendStringA(const char* command, char* reply, uint32_t length, void* window);
MCIERROR mciSendStringW(const WCHAR* command, WCHAR* reply, uint32_t length, void* window);
}

namespace {

// W and A convert unit by unit, which holds only for ASCII text. Every command and reply compared
// through them has to stay within it.
std::u16string W(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::string A(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Every token of a command.
std::vector<std::string> Tokens(const std::string& text) {
  // The tokenizer takes a mutable cursor, so it works on a writable copy. Each token is copied
  // into the result before the next call moves the cursor on.
  std::u16string buffer = W(text);
  WCHAR* cursor = buffer.data();
  std::vector<std::string> out;
  while (WCHAR* t = GetNextToken(&cursor)) out.push_back(A(t));
  return out;
}

// A quoted word loses its quotes and keeps its spaces. An unclosed quote stays in the token and
// takes the rest of the line with it, so a \" b gives a and \" b. A quote inside a word stays as
// text, but still holds the spaces up to its partner together.
TEST(MciStringTokens, Table) {
  struct Row {
    std::string text;
    std::vector<std::string> tokens;
  } rows[] = {
      {"   \t ", {}},
      {"play  cdaudio\tfrom 3", {"play", "cdaudio", "from", "3"}},
      {"open \"my music\" x", {"open", "my music", "x"}},
      {"open \"unclosed quote", {"open", "\"unclosed quote"}},
      {"a \" b", {"a", "\" b"}},
      {"a \"", {"a", ""}},
      {"\"", {""}},
      {"a\"b c\"d e", {"a\"b c\"d", "e"}},
  };
  for (const Row& r : rows) EXPECT_EQ(Tokens(r.text), r.tokens) << r.text;
}

TEST(MciStringTokens, AtTheEndTheCursorStays) {
  std::u16string buffer = u"x  ";
  WCHAR* cursor = buffer.data();
  ASSERT_NE(GetNextToken(&cursor), nullptr);
  EXPECT_EQ(GetNextToken(&cursor), nullptr);
  // The trailing spaces are consumed before null is returned, which leaves the cursor on the
  // terminator, where a further call is harmless.
  EXPECT_EQ(cursor, buffer.data() + buffer.size());
}

// Parts split by colons fill the value from the lowest byte up: 3:10:20 is 3 + (10 << 8) + (20 <<
// 16) = 0x00140A03. A part must fit a byte, so 256:0 fails, and four parts are the limit. One
// trailing colon is accepted but an empty part in the middle is not. Plain numbers are clamped to
// the signed 32-bit range instead of wrapping.
TEST(MciStringInteger, Table) {
  struct Row {
    const char16_t* text;
    bool ok;
    uint32_t value;
  } rows[] = {
      {nullptr, false, 0},  {u"", true, 0},           {u"12", true, 12},           {u"-1", true, 0xFFFFFFFFu},
      {u"99999999999", true, 0x7FFFFFFFu}, {u"-99999999999", true, 0x80000000u}, {u"12x", false, 0},
      {u"3:10:20", true, 0x00140A03u}, {u"5:0:0:0", true, 5}, {u"1:2:", true, 0x0201}, {u"1::2", false, 0},
      {u"256:0", false, 0}, {u"1:2:3:4:5", false, 0}, {u" 1", true, 1}, {u":1", false, 0}, {u"1:x", false, 0},
      {u" ", false, 0}, {u"-", false, 0},
  };
  for (const Row& r : rows) {
    uint32_t v = 0xABCD;
    const bool ok = ParseMciInteger(r.text, &v);
    SCOPED_TRACE(r.text ? A(r.text) : "null");
    EXPECT_EQ(ok, r.ok);
    // The value is compared only on success, so what a failed parse leaves in it is not promised
    // here.
    if (r.ok) {
      EXPECT_EQ(v, r.value);
    }
  }
}

// The length counts the terminator: 6 leaves room for the five characters 01:00, and 1 for an
// empty string. The value 0x03020101 is read from its low byte up as track 1, minute 1, second 2,
// frame 3.
TEST(MciStringInteger, FormatTimeStringInEachFormatCutToTheLength) {
  struct Row {
    uint32_t format, value, length;
    std::string text;
  } rows[] = {
      {MCI_FORMAT_MSF, 0x00140A03u, 64, "03:10:20"},
      {MCI_FORMAT_TMSF, 0x03020100u | 1, 64, "01:01:02:03"},
      {MCI_FORMAT_MILLISECONDS, 4500, 64, "4500"},
      {MCI_FORMAT_MILLISECONDS, 0xFFFFFFFFu, 64, "4294967295"},
      {MCI_FORMAT_TMSF, 1, 6, "01:00"},
      {MCI_FORMAT_MSF, 0, 1, ""},
  };
  for (const Row& r : rows) {
    WCHAR out[64];
    // The filler makes a missing terminator visible, because the text read back would then run on
    // into the # signs.
    std::fill(out, out + 64, u'#');
    FormatTimeString(r.format, r.value, out, r.length);
    EXPECT_EQ(A(out), r.text);
  }
  WCHAR untouched[2] = {u'#', u'#'};
  FormatTimeString(MCI_FORMAT_MSF, 0, untouched, 0);
  EXPECT_EQ(untouched[0], u'#') << "a length of 0 receives nothing";
}

// The command strings on a disc of three tracks (1.000 s, 2.000 s,
// 1.500 s), sent through one entry point.
class MciString : public CdMci {
 protected:
  void SetUp() override {
    CdMci::SetUp();
    // The tracks are generated at 44100 Hz in 16-bit stereo, and their lengths of 1.0, 2.0 and 1.5
    // seconds are the source of the times expected in the rows below.
    ASSERT_EQ(system("mkdir -p music && sox -n -r 44100 -c 2 -b 16 music/Track01.wav synth 1.0 sine 300 && "
                     "sox -n -r 44100 -c 2 -b 16 music/Track02.wav synth 2.0 sine 500 && "
                     "sox -n -r 44100 -c 2 -b 16 music/Track03.wav synth 1.5 sine 700"),
              0);
    // Calls made during set-up are forgotten, so that tests can compare StandInCalls with absolute
    // numbers.
    FakeWinmmClearCalls();
  }
  // Sends a command; the reply (emptied first) in reply_.
  MCIERROR Send(const std::string& command, bool wide, uint32_t length = 256) {
    if (wide) {
      std::u16string w = W(command);
      WCHAR buf[256];
      std::fill(buf, buf + 256, 0);
      // The length given is what the entry point is told, while the buffer holds 256 units in both
      // branches. A caller must not ask for more than that.
      const MCIERROR e = mciSendStringW(w.c_str(), buf, length, window_);
      reply_ = A(buf);
      return e;
    }
    char buf[256] = {};
    const MCIERROR e = mciSendStringA(command.c_str(), buf, length, window_);
    reply_ = buf;
    return e;
  }
  static int StandInCalls() {
    int n = 0;
    // The prefix matches the ANSI and the wide entry point alike, so a command counts whichever
    // way it was passed on.
    for (const std::string& c : FakeWinmmCalls()) n += c.rfind("mciSendString", 0) == 0;
    return n;
  }
  std::string reply_;
};

struct Row {
  const char* command;
  MCIERROR error;
  const char* reply;  // null: not checked
  bool passedOn;      // the stand-in receives it
};

// In order: each row runs on what the rows before it left.
const Row kRows[] = {
    {"open waveaudio", 263, nullptr, true},
    {"open cdaudio type waveaudio", 263, nullptr, true},
    {"open new type cdaudio", 299, "", false},
    {"stop music", 263, nullptr, true},
    {"stop", 292, "", false},
    {"sysinfo quantity", 263, nullptr, true},
    {"open cdaudio", 0, "%ID", false},
    {"open cdaudio alias music", 0, "%ID", false},
    {"status cdaudio time format", 0, "msf", false},
    {"set cdaudio time format tmsf", 0, "", false},
    {"status cdaudio position", 0, "01:00:00:00", false},
    {"status cdaudio number of tracks", 0, "3", false},
    {"status cdaudio number_of_tracks", 0, "3", false},
    {"status cdaudio \"number of tracks\"", 0, "3", false},
    {"status cdaudio number", 273, "", false},
    {"status cdaudio number of mode", 0, "stopped", false},
    {"status cdaudio", 273, "", false},
    {"status cdaudio mode", 0, "stopped", false},
    {"status cdaudio current track", 0, "1", false},
    {"play music from 2", 0, "", false},
    {"status cdaudio mode", 0, "playing", false},
    {"pause cdaudio", 0, "", false},
    {"status music mode", 0, "paused", false},
    {"stop cdaudio", 0, "", false},
    {"status cdaudio mode", 0, "stopped", false},
    {"play cdaudio from 3 to 4", 277, "", false},  // track 4 is above the count
    {"play cdaudio from", 270, "", false},
    {"play cdaudio from x", 270, "", false},
    {"play cdaudio to track", 270, "", false},
    {"seek cdaudio to x", 270, "", false},
    {"seek cdaudio to start", 0, "", false},
    {"set cdaudio time format milliseconds", 0, "", false},
    {"status cdaudio length", 0, "4500", false},
    {"status cdaudio time_format", 0, "milliseconds", false},
    {"set cdaudio time format", 290, "", false},
    {"set cdaudio time format frames", 290, "", false},
    {"set cdaudio audio left", 273, "", false},
    {"set cdaudio audio middle off", 290, "", false},
    {"set cdaudio door ajar", 290, "", false},
    {"set cdaudio time format msf", 0, "", false},
    {"status cdaudio length track 2", 0, "00:02:00", false},
    {"status cdaudio length track", 270, "", false},
    {"status cdaudio type track 1", 0, "audio", false},
    {"status cdaudio ready", 0, "true", false},
    {"status cdaudio media present", 0, "true", false},
    {"info cdaudio upc", 0, "777777777777", false},
    {"info cdaudio identity", 0, "cafecafecafecafe", false},
    {"info cdaudio", 273, "", false},
    {"capability cdaudio device type", 0, "cdaudio", false},
    {"capability cdaudio can eject", 0, "true", false},
    {"capability cdaudio can fly", 273, "", false},
    {"sysinfo cdaudio quantity", 0, "1", false},
    {"sysinfo cdaudio name 2", 290, "", false},
    {"sysinfo cdaudio", 273, "", false},
    {"status all mode", 263, nullptr, true},
    {"frobnicate cdaudio", 263, nullptr, true},
    {"   ", 263, nullptr, true},
    {"close music", 0, "", false},
    {"status music mode", 263, nullptr, true},
};


// The parameter picks the entry point: false sends through mciSendStringA, true through
// mciSendStringW. Both must give the same errors and replies for the same rows.
class MciStringRows : public MciString, public ::testing::WithParamInterface<bool> {};

TEST_P(MciStringRows, EachCommandItsErrorAndReply) {
  const bool wide = GetParam();
  std::string id;
  // Rows cannot be reordered or dropped freely. The length of 4500 (1000 + 2000 + 1500) depends on
  // the row that set milliseconds, the later 00:02:00 on the one that set msf, and the last row is
  // passed on only because the close before it removed the device.
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.command);
    // The record keeps growing over the rows, so each row is judged by the difference and not by
    // the total.
    const int before = StandInCalls();
    EXPECT_EQ(Send(r.command, wide), r.error);
    if (r.reply && std::string(r.reply) == "%ID") {
      // The first open supplies the ID, and later opens are held to it.
      if (id.empty()) id = reply_;
      EXPECT_FALSE(id.empty());
      EXPECT_EQ(reply_, id) << "one device, one ID";
    } else if (r.reply) {
      EXPECT_EQ(reply_, r.reply);
    }
    EXPECT_EQ(StandInCalls() - before, r.passedOn ? 1 : 0);
  }
}

// The generator names the two instances A and W, so a failing run tells which entry point was
// used.
INSTANTIATE_TEST_SUITE_P(BothEntryPoints, MciStringRows, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "W" : "A"; });

TEST_F(MciString, TwoOpensGiveOneDeviceAndOneRecord) {
  ASSERT_EQ(Send("open cdaudio", false), 0u);
  const std::string first = reply_;
  // This open names no device directly: new stands in its place and the type clause selects the
  // emulated one. The existing device is reused and takes the alias x.
  ASSERT_EQ(Send("open new alias x type cdaudio", true), 0u);
  EXPECT_EQ(reply_, first);
  int inUse = 0;
  // The table is counted by probing IDs 1 to 399, so the check relies on the device's ID lying
  // below 400.
  for (uint32_t id = 1; id < 400; ++id) inUse += DeviceInfo::FindByDeviceID(id) != nullptr;
  EXPECT_EQ(inUse, 1);
  DeviceContext* d = DeviceInfo::FindByAlias(u"x");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::to_string(d->deviceID), first);
}

TEST_F(MciString, AQuotedAliasKeepsItsSpace) {
  ASSERT_EQ(Send("open cdaudio alias \"my music\"", false), 0u);
  EXPECT_NE(DeviceInfo::FindByAlias(u"my music"), nullptr);
  // The alias must be quoted again when it is used, or my alone would be taken as the device name.
  EXPECT_EQ(Send("status \"my music\" mode", false), 0u);
  EXPECT_EQ(reply_, "stopped");
}

// A null command is answered with 273 before anything is passed on, with or without a reply
// buffer.
TEST_F(MciString, ANullCommandNeverReachesTheStandIn) {
  char buf[8] = "zz";
  EXPECT_EQ(mciSendStringA(nullptr, buf, 8, nullptr), 273u);
  EXPECT_EQ(mciSendStringW(nullptr, nullptr, 0, nullptr), 273u);
  EXPECT_EQ(StandInCalls(), 0);
}

TEST_F(MciString, StatusAllRunsHereAndOnTheStandIn) {
  ASSERT_EQ(Send("open cdaudio", false), 0u);
  ASSERT_EQ(Send("play cdaudio from 1", false), 0u);
  ASSERT_EQ(Send("status all mode notify", false), 263u) << "the stand-in's answer";
  EXPECT_EQ(StandInCalls(), 1);
  bool superseded = false;
  for (const FakePost& p : FakePosts()) superseded |= p.message == MM_MCINOTIFY;
  // The query addressed to all devices must leave the running play alone.
  ASSERT_EQ(Send("status cdaudio mode", false), 0u);
  EXPECT_EQ(reply_, "playing");
  (void)superseded;
}

TEST_F(MciString, LongCommandsAreCut) {
  // 600 characters: the wide path reads 511 of them.
  std::string tail(600 - 18, 'x');
  std::string cmd = "status cdaudio " + tail + " mode";
  EXPECT_EQ(Send(cmd, true), 273u) << "the item past 511 characters is cut off";
  // At 420 characters this fits whole, and it shows that words after a complete item are ignored.
  std::string fits = "status cdaudio mode " + std::string(400, 'y');
  ASSERT_EQ(Send(fits, true), 0u);
  EXPECT_EQ(reply_, "stopped");
  // The ANSI path cuts at 1023, then the hub at 511.
  std::string big = "status cdaudio mode " + std::string(1980, 'z');
  ASSERT_EQ(Send(big, false), 0u);
  EXPECT_EQ(reply_, "stopped");
}

// The length includes the terminator, so 3 gives cd and 8 is the first that holds cdaudio whole. A
// cut reply still returns 0, which means a caller cannot learn from the error that text was lost.
TEST_F(MciString, ReplyLengths) {
  struct Row {
    uint32_t length;
    const char* reply;
  } rows[] = {{1, ""}, {3, "cd"}, {4, "cda"}, {8, "cdaudio"}};
  for (bool wide : {false, true})
    for (const Row& r : rows) {
      SCOPED_TRACE(r.length);
      ASSERT_EQ(Send("capability cdaudio device type", wide, r.length), 0u);
      EXPECT_EQ(reply_, r.reply);
    }
  char a[4] = {'#', '#', '#', '#'};
  // A length of 0 suppresses only the reply: a faulty command still reports its error and a good
  // one still returns 0.
  EXPECT_EQ(mciSendStringA("sysinfo cdaudio name 2", a, 0, nullptr), 290u);
  EXPECT_EQ(mciSendStringA("capability cdaudio device type", a, 0, nullptr), 0u);
  EXPECT_EQ(a[0], '#') << "a length of 0 receives nothing";
  WCHAR w[2] = {u'#', u'#'};
  EXPECT_EQ(mciSendStringW(u"capability cdaudio device type", w, 0, nullptr), 0u);
  EXPECT_EQ(w[0], u'#');
}

TEST_F(MciString, NotificationsOfAnOpenAndAPlay) {
  FakeClearPosts();
  ASSERT_EQ(Send("open cdaudio notify", false), 0u);
  const uint32_t id = (uint32_t)std::stoul(reply_);
  const uint32_t opened = FakeTime();
  // 120 ms are stepped, just beyond the 100 ms delay that the post's time is checked against
  // below.
  Step(12);
  std::vector<FakePost> posts = Posts(MM_MCINOTIFY);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(posts[0].lParam, (PltLParam)0) << "an open by string addresses ID 0";
  EXPECT_EQ(posts[0].window, window_);
  EXPECT_EQ(posts[0].at - opened, 100u);
  FakeClearPosts();
  ASSERT_EQ(Send("play cdaudio from 2 to 3 notify", false), 0u);
  const uint32_t start = FakeTime();
  // Up to 2.5 seconds are stepped, one 10 ms step at a time, and the loop stops at the first post,
  // so a missing notification fails the size check instead of hanging.
  for (int i = 0; i < 250 && Posts(MM_MCINOTIFY).empty(); ++i) Step(1);
  posts = Posts(MM_MCINOTIFY);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].wParam, (PltWParam)MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(posts[0].lParam, (PltLParam)id);
  EXPECT_GE(posts[0].at - start, 2000u) << "at the end of track 2";
  // The end is noticed by a periodic check and not at the very frame, so the post may come up to
  // 120 ms after the 2000 ms of track 2.
  EXPECT_LE(posts[0].at - start, 2120u);
}

// The capture from the first sound on, against the decoded track.
class MciStringPlays : public MciString {
 protected:
  void SetUp() override {
    MciString::SetUp();
    // A fourth track: on three the device refuses a track above the count.
    ASSERT_EQ(system("sox -n -r 44100 -c 2 -b 16 music/Track04.wav synth 0.5 sine 900"), 0);
  }
  // The output from its first sound on is the track from firstFrame on
  // (leading silent frames of the track aside).
  void ExpectHeardFrom(const std::string& file, size_t firstFrame, size_t frames) {
    // Three seconds are pulled, more than the longest range checked through this helper, so the
    // play has time to finish.
    Pull(44100 * 3);
    const std::vector<int16_t> heard = Heard();
    const std::vector<int16_t> track = BgmTest_Ffmpeg(file);
    ASSERT_GE(track.size(), (firstFrame + frames) * 2);
    // Samples are interleaved in pairs, so frame numbers are doubled to index them. Silent frames
    // at the start are skipped because the capture is compared from its first sound, and a sine
    // begins at zero; without the skip the two would be out of step.
    size_t skip = firstFrame * 2;
    while (skip < track.size() && track[skip] == 0 && track[skip + 1] == 0) skip += 2;
    // The skipped samples are taken off the count, so the comparison still ends at firstFrame +
    // frames and does not run beyond the requested range.
    const size_t n = (firstFrame + frames) * 2 - skip;
    ASSERT_GE(heard.size(), n);
    EXPECT_TRUE(std::equal(track.begin() + (long)skip, track.begin() + (long)(skip + n), heard.begin()))
        << file << " from frame " << firstFrame;
  }
};

// The bare numbers 3 and 4 mean tracks whatever the time format. Read as milliseconds they would
// cover a single millisecond; instead the 66150 frames of track 3 (1.5 s) are heard, and the
// caller's format is in force again afterwards.
TEST_F(MciStringPlays, FromThreeToFourPlaysTrackThreeInAnyFormat) {
  for (const char* format : {"msf", "milliseconds", "tmsf"}) {
    SCOPED_TRACE(format);
    // Each pass needs an empty capture, otherwise the comparison would start in the sound of the
    // pass before.
    FakeSoundClearCapture();
    ASSERT_EQ(Send(std::string("set cdaudio time format ") + format, false), 0u);
    ASSERT_EQ(Send("play cdaudio from 3 to 4", false), 0u);
    ExpectHeardFrom("music/Track03.wav", 0, 44100 * 3 / 2);
    ASSERT_EQ(Send("status cdaudio time format", false), 0u);
    EXPECT_EQ(reply_, std::string(format)) << "the format is restored";
    ASSERT_EQ(Send("stop cdaudio", false), 0u);
  }
}

TEST_F(MciStringPlays, FromOneSecondIntoTheDiscInMsf) {
  ASSERT_EQ(Send("set cdaudio time format msf", false), 0u);
  FakeSoundClearCapture();
  // Track 1 lasts exactly one second, so disc time 0:1:0 is the first frame of track 2, and 0:2:0
  // lies 44100 frames further on.
  ASSERT_EQ(Send("play cdaudio from 0:1:0 to 0:2:0", false), 0u);
  ExpectHeardFrom("music/Track02.wav", 0, 44100);
}

TEST_F(MciStringPlays, AudioLeftOffMutesTheLeftChannel) {
  ASSERT_EQ(Send("set cdaudio audio left off", false), 0u);
  FakeSoundClearCapture();
  ASSERT_EQ(Send("play cdaudio from 1 to 2", false), 0u);
  Pull(44100);
  const std::vector<int16_t> c = Captured();
  // This guards against an empty capture, on which the loop below would pass without having looked
  // at a sample.
  ASSERT_GE(c.size(), 20000u);
  bool rightSounds = false;
  for (size_t i = 0; i + 1 < c.size(); i += 2) {
    ASSERT_EQ(c[i], 0) << "frame " << i / 2;
    // The right channel has to carry sound, or a play that is silent on both sides would pass as a
    // muted left.
    rightSounds |= c[i + 1] != 0;
  }
  EXPECT_TRUE(rightSounds);
}

TEST_F(MciStringPlays, APlayWithWaitReturnsAfterItsRange) {
  ASSERT_EQ(Send("open cdaudio", false), 0u);
  // The clock is moved on from another thread while the play waits.
  std::atomic<bool> done{false};
  // The waiting call blocks this thread, so a second one has to pull output and move the clock. It
  // pulls 441 frames per 10 ms, which is real pace at 44100 Hz.
  std::thread mover([&done] {
    while (!done) {
      Pull(441);
      FakeAdvanceTime(10);
    }
  });
  const uint32_t start = FakeTime();
  // This check must not leave the test early: destroying the mover while it is still joinable
  // would end the whole program.
  EXPECT_EQ(Send("play cdaudio from 1 to 2 wait", false), 0u);
  const uint32_t ended = FakeTime();
  // The flag has to be set before the join, since the mover loops until it sees it.
  done = true;
  mover.join();
  EXPECT_GE(ended - start, 1000u);
}

}  // namespace

namespace {

class McistrTool : public FilTempDirTest {};

TEST_F(McistrTool, PrintsTheErrorAndTheReplyOfEachLine) {
  ASSERT_EQ(system("mkdir -p music && sox -n -r 44100 -c 2 -b 16 music/Track01.wav synth 1.0 sine 300 && "
                   "sox -n -r 44100 -c 2 -b 16 music/Track02.wav synth 2.0 sine 500"),
            0);
  // The input mixes LF and CRLF endings, holds an empty line, and has no line break after the last
  // command. Each of these must still yield exactly one output line.
  FilTest_Write("in.txt",
                "open cdaudio\nstatus cdaudio number of tracks\nset cdaudio time format ms\r\n"
                "status cdaudio length\nstop\nopen waveaudio\n\ninfo cdaudio upc");
  const std::string tool = std::string(TEST_BINARY_DIR) + "/mcistr";
  bool ok = false;
  const std::string out = BgmTest_Output(tool + " <in.txt", &ok);
  ASSERT_TRUE(ok) << out;
  // The ID differs with the table's state, so it is cut out of the first line, between the tab and
  // the line break, and put into the expected text.
  const size_t tab = out.find('\t');
  ASSERT_NE(tab, std::string::npos);
  const std::string id = out.substr(tab + 1, out.find('\n') - tab - 1);
  // Each line is the error, a tab and the reply. The empty line gives 273 and is not skipped, and
  // 3000 is the sum of the two tracks in milliseconds.
  EXPECT_EQ(out, "0\t" + id + "\n0\t2\n0\t\n0\t3000\n292\t\n263\t\n273\t\n0\t777777777777\n");
}

}  // namespace
