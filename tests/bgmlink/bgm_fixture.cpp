/*
 * Makes and reads audio for the tests by running shell commands and by building bytes in memory.
 * Reference samples are the raw output of ffmpeg turned into 16-bit values, and the decoder under
 * test is drained into the same form, so the two can be compared directly. WAVE files are put
 * together chunk by chunk, with size fields that can disagree with the data.
 */
#include "tests/bgmlink/bgm_fixture.h"
#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include "bgmlink/bgm_path.h"

bool BgmTest_Sh(const std::string& command) {
  int r = system((command + " >/dev/null 2>&1").c_str());
  // system gives a wait status, not an exit code, so a failed start and a death by signal are
  // ruled out first.
  return r != -1 && WIFEXITED(r) && WEXITSTATUS(r) == 0;
}

std::string BgmTest_Output(const std::string& command, bool* ok) {
  std::string out;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) {
    if (ok) *ok = false;
    return out;
  }
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The exit status is known only here, so output read before a failure is returned too.
  int r = pclose(p);
  if (ok) *ok = r != -1 && WIFEXITED(r) && WEXITSTATUS(r) == 0;
  return out;
}

std::vector<int16_t> BgmTest_Samples(const std::string& bytes) {
  // An odd last byte is dropped.
  std::vector<int16_t> s(bytes.size() / 2);
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = (int16_t)((uint8_t)bytes[2 * i] | ((uint8_t)bytes[2 * i + 1] << 8));
  return s;
}

std::vector<int16_t> BgmTest_Ffmpeg(const std::string& file) {
  // A failed run is not reported apart; it shows as missing samples.
  return BgmTest_Samples(BgmTest_Output("ffmpeg -v error -threads 1 -i '" + file + "' -f s16le -"));
}

std::vector<int16_t> BgmTest_ReadAll(AudioDecoder* dec, uint32_t piece) {
  AD_Format f = {};
  dec->GetFormat(&f);
  std::vector<int16_t> out, buf((size_t)piece * (f.channels ? f.channels : 1));
  for (;;) {
    uint32_t got = dec->ReadFrames(buf.data(), piece);
    if (got == 0) break;
    out.insert(out.end(), buf.begin(), buf.begin() + (size_t)got * f.channels);
  }
  return out;
}

int BgmTest_MaxDiff(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  if (a.size() != b.size()) return -1;
  int m = 0;
  // Widened to int, since -32768 against 32767 differs by 65535.
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::abs((int)a[i] - (int)b[i]));
  return m;
}

std::vector<int16_t> BgmTest_FirstChannels(const std::vector<int16_t>& s, int channels, int keep) {
  std::vector<int16_t> out;
  // An incomplete last frame is dropped.
  for (size_t i = 0; i + channels <= s.size(); i += channels)
    for (int c = 0; c < keep; ++c) out.push_back(s[i + c]);
  return out;
}

std::u16string BgmTest_W(const std::string& utf8) { return BGM_WideFromUtf8(utf8.c_str()); }

static void bgmt_Put32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back((char)(v >> (8 * i)));
}

std::string BgmTest_Riff(const std::vector<BgmChunk>& chunks) {
  std::string body = "WAVE";
  for (const BgmChunk& c : chunks) {
    body += c.id;
    // A declared 0 is written as given; a negative value means the real size.
    bgmt_Put32(&body, c.declared >= 0 ? (uint32_t)c.declared : (uint32_t)c.body.size());
    body += c.body;
    // Padding follows the real body, not the declared size.
    if (c.body.size() & 1) body.push_back('\0');
  }
  std::string out = "RIFF";
  bgmt_Put32(&out, (uint32_t)body.size());
  return out + body;
}

std::string BgmTest_Fmt(int tag, int channels, uint32_t rate, int bits) {
  std::string s;
  s.push_back((char)tag), s.push_back((char)(tag >> 8));
  s.push_back((char)channels), s.push_back(0);
  bgmt_Put32(&s, rate);
  // Stereo at 16 bits gives 4 bytes a frame, so 176400 bytes a second at 44100 Hz.
  const uint32_t align = (uint32_t)(channels * bits / 8);
  bgmt_Put32(&s, rate * align);
  s.push_back((char)align), s.push_back(0);
  s.push_back((char)bits), s.push_back(0);
  return s;
}
