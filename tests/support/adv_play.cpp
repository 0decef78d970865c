/*
 * Gives tests ways to act on a running AdvHarness and to judge what it shows and plays. Clicks go
 * through the game's own hit areas, picture checks compare the game's back buffer with a loaded
 * file, and tone checks measure the captured sound between two readings of the fake clock.
 * RecordSound() must therefore run before the span to be measured. LoadPicture() uses the game's
 * loader and so adds to the list of opened files; the ranges it notes let GameOpenedFiles() leave
 * those entries out.
 */
#include "tests/support/adv_play.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/render/render.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "platform/fake/fake_control.h"
#include "platform/fake/fake_file.h"
#include "platform/fake/fake_sound.h"

namespace play {

namespace {
// Ranges of FakeOpenedFiles() that the probes' own loads added.
std::vector<std::pair<size_t, size_t>> s_ProbeOpens;
}  // namespace

// The outputs are written only on success. Halves are cut down: an area at x 10 with width 5 gives
// 12.
bool AreaCentre(int group, int index, int* x, int* y) {
  int ax = 0, ay = 0, aw = 0, ah = 0;
  if (!INP_GetArea(group, index, &ax, &ay, &aw, &ah)) return false;
  *x = ax + aw / 2;
  *y = ay + ah / 2;
  return true;
}

// A click costs two steps, one to hover and one to press. For a disabled or unknown area it
// returns false and no step runs.
bool ClickArea(AdvHarness& h, int group, int index) {
  int x = 0, y = 0;
  if (!INP_IsAreaEnabled(group, index) || !AreaCentre(group, index, &x, &y)) return false;
  h.cursor(x, y);
  h.step(1);  // the hover is seen before the click, as a hand moves first
  h.click(0);
  h.step(1);
  return true;
}

void HoldCtrl(AdvHarness& h, bool down) { h.hold(INP_KEY_CTRL, down); }

// Counts on the key indexes of the digits following one another; digit must be 0 to 9.
void TypeDigit(AdvHarness& h, int digit) { h.press(INP_KEY_0 + digit); }

const uint8_t* Frame() { return g_BackBuffers.f.pixels; }

// Returns 0 when there is no frame. It mixes 8 bytes at a time in the machine's byte order, so a
// value is fit for comparing with others from this function, not for comparing with a bytewise
// hash.
uint64_t FrameHash() {
  const uint8_t* p = Frame();
  if (!p) return 0;
  uint64_t hash = 1469598103934665603ull;
  // 921600 bytes divide evenly by 8, so the loop reaches the last pixel.
  const size_t n = 640u * 480u * 3u;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    hash = (hash ^ w) * 1099511628211ull;
  }
  return hash;
}

Picture LoadPicture(const char* name) {
  Picture out;
  // The counts before and after the load enclose just the opens it caused, failed ones included.
  size_t before = FakeOpenedFiles().size();
  ImageF f = {};
  if (IMG_LoadBmp_F(name, &f) == 1 && f.pixels) {
    out.width = f.width;
    out.height = f.height;
    out.bgr.assign(f.pixels, f.pixels + (size_t)f.width * f.height * 3);
  }
  IMG_Free_T(&f);
  s_ProbeOpens.push_back({before, FakeOpenedFiles().size()});
  return out;
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14.
static bool Inside(const Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

// Counts the pixels that differ, comparing frame pixel (x, y) with picture pixel (x + dx, y + dy).
// A picture drawn at (100, 50) therefore needs dx -100 and dy -50. Without a frame or a picture
// the whole area counts as different, skipped parts included, so a failed load cannot pass as a
// match.
int RegionDiff(const Picture& pic, Rect r, const std::vector<Rect>& skip, int dx, int dy) {
  const uint8_t* f = Frame();
  if (!f || pic.bgr.empty()) return r.w * r.h;
  int differ = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      bool skipped = false;
      for (const Rect& s : skip) skipped = skipped || Inside(s, x, y);
      if (skipped) continue;
      int px = x + dx, py = y + dy;
      // A pixel outside the picture or the screen counts as different, so a misplaced area shows
      // up.
      if (px < 0 || py < 0 || px >= pic.width || py >= pic.height || x < 0 || y < 0 || x >= 640 || y >= 480) {
        ++differ;
        continue;
      }
      if (memcmp(f + ((size_t)y * 640 + x) * 3, &pic.bgr[((size_t)py * pic.width + px) * 3], 3) != 0) ++differ;
    }
  return differ;
}

// Clears first, so that nothing captured earlier falls into the spans measured later.
void RecordSound() {
  FakeSoundClearCapture();
  FakeSoundFollowClock(true);
}

void ForgetSound() { FakeSoundClearCapture(); }

// The recorded output between two clock readings, as mono samples, with its rate.
static std::vector<float> SoundBetween(uint32_t fromMs, uint32_t toMs, uint32_t* rate) {
  std::vector<float> out;
  *rate = 0;
  for (const FakeSoundSegment& s : FakeSoundCapture()) {
    // A segment without a format has no frame size or rate to divide by.
    if (!s.rate || !s.channels || !s.bits) continue;
    const size_t bytesPerFrame = (size_t)s.channels * (s.bits / 8);
    const size_t frames = s.bytes.size() / bytesPerFrame;
    for (size_t i = 0; i < frames; ++i) {
      // Time follows from the position in the segment: opened at 1000 with 22050 Hz, frame 441
      // lies at 1020 ms.
      double at = s.openedAt + (double)i * 1000.0 / s.rate;
      // The end is left out, so spans that meet do not share a sample.
      if (at < fromMs || at >= toMs) continue;
      if (*rate == 0) *rate = s.rate;
      // The first rate found in the span decides. Samples of another rate would shift the pitch,
      // so they are dropped.
      if (s.rate != *rate) continue;
      float v = 0;
      for (int c = 0; c < s.channels; ++c) {
        const uint8_t* p = &s.bytes[i * bytesPerFrame + (size_t)c * (s.bits / 8)];
        // 8-bit samples are unsigned around 128, so 192 gives 0.5. 16-bit ones are signed, low
        // byte first, so 00 C0 gives -0.5.
        v += s.bits == 8 ? (p[0] - 128) / 128.0f : (int16_t)(p[0] | p[1] << 8) / 32768.0f;
      }
      out.push_back(v / s.channels);
    }
  }
  return out;
}

// The tone's amplitude over the samples' RMS level (Goertzel over a Hann window).
static double LevelOf(const float* s, size_t n, uint32_t rate, double hz) {
  if (n < 64 || !rate) return 0;
  const double kPi = 3.14159265358979323846;
  double w = 2 * kPi * hz / rate, coeff = 2 * cos(w), s1 = 0, s2 = 0, wsum = 0, energy = 0;
  for (size_t i = 0; i < n; ++i) {
    double hann = 0.5 - 0.5 * cos(2 * kPi * (double)i / (double)(n - 1));
    wsum += hann;
    energy += (double)s[i] * s[i];
    double s0 = s[i] * hann + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // Dividing by the window's sum undoes its damping and gives the peak amplitude. The max keeps a
  // tiny negative rounding error away from sqrt.
  double amplitude = 2 * sqrt(std::max(0.0, power)) / wsum;
  double rms = sqrt(energy / (double)n);
  // Near silence the division would blow up mere noise into a level.
  if (rms < 1e-4) return 0;
  // A sine's RMS is its peak over the root of 2, so a pure tone at hz gives about 1, and two
  // equally loud tones about 0.71 each.
  return amplitude / (sqrt(2.0) * rms);
}

double ToneLevel(uint32_t fromMs, uint32_t toMs, double hz) {
  uint32_t rate = 0;
  std::vector<float> s = SoundBetween(fromMs, toMs, &rate);
  return LevelOf(s.data(), s.size(), rate, hz);
}

// The strongest level over windows of n samples, stepped by a third of n.
static double MaxLevelOf(const std::vector<float>& s, uint32_t rate, double hz, size_t n) {
  // Too short for more than one window, so all of it is measured at once.
  if (s.size() <= n) return LevelOf(s.data(), s.size(), rate, hz);
  double best = 0;
  // Overlapping windows catch a short tone that a single measure over the whole span would thin
  // out. With n 300 they start at 0, 100, 200 and so on; the step is at least 1 so that the loop
  // moves on.
  for (size_t at = 0; at + n <= s.size(); at += std::max<size_t>(1, n / 3))
    best = std::max(best, LevelOf(&s[at], n, rate, hz));
  return best;
}

double MaxToneLevel(uint32_t fromMs, uint32_t toMs, double hz, uint32_t windowMs) {
  uint32_t rate = 0;
  std::vector<float> s = SoundBetween(fromMs, toMs, &rate);
  return MaxLevelOf(s, rate, hz, (size_t)rate * windowMs / 1000);
}

// Each pitch is judged on its own in windows of 300 ms, and the result keeps the order of pitches.
std::vector<int> TonesHeard(uint32_t fromMs, uint32_t toMs, const std::vector<int>& pitches, double minLevel) {
  std::vector<int> out;
  uint32_t rate = 0;
  std::vector<float> s = SoundBetween(fromMs, toMs, &rate);
  for (int p : pitches)
    if (MaxLevelOf(s, rate, p, (size_t)rate * 300 / 1000) >= minLevel) out.push_back(p);
  return out;
}

// Skips the first expected boxes without looking at them. With no more boxes than that, the result
// is empty.
std::vector<std::string> BoxesAfter(size_t expected) {
  std::vector<std::string> out;
  const std::vector<FakeBox>& b = FakeBoxes();
  for (size_t i = expected; i < b.size(); ++i) out.push_back(b[i].caption + ": " + b[i].text);
  return out;
}

std::vector<std::string> LogLinesWith(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : FakeLogLines())
    if (l.find(text) != std::string::npos) out.push_back(l);
  return out;
}

std::string FileBytes(AdvHarness& h, const std::string& relative) {
  std::ifstream f(h.path(relative), std::ios::binary);
  if (!f) return "";
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> GameOpenedFiles() {
  const std::vector<std::string>& all = FakeOpenedFiles();
  std::vector<std::string> out;
  for (size_t i = 0; i < all.size(); ++i) {
    bool probe = false;
    // The end of a range is the count after the load, so it already belongs to the next open and
    // is left out.
    for (const auto& r : s_ProbeOpens) probe = probe || (i >= r.first && i < r.second);
    if (!probe) out.push_back(all[i]);
  }
  return out;
}

// Reads low byte first: 10 02 00 00 in hex gives 528. The casts to uint8_t stop bytes from 0x80 up
// from spreading their sign, and a read past the end gives 0.
uint32_t U32(const std::string& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return (uint32_t)(uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8 | (uint32_t)(uint8_t)b[at + 2] << 16 |
         (uint32_t)(uint8_t)b[at + 3] << 24;
}

}  // namespace play
