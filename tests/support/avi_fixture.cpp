/*
 * Builds ffmpeg command lines and runs them through the shell, so that a test can make a clip and
 * get a reference decode of it. AviFixture_MakeVideo puts the source and codec arguments together
 * for AviFixture_Make, while AviFixture_Decode goes through a raw file on disk. Failure comes back
 * as false or an empty vector.
 */
#include "tests/support/avi_fixture.h"

#include <cstdio>
#include <cstdlib>

bool AviFixture_HaveFfmpeg() {
  static int have = -1;
  // -1 means not tried yet: the program is started once and the answer, good or bad, is kept.
  if (have < 0) have = system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0;
  return have == 1;
}

bool AviFixture_Make(const std::string& out, const std::string& args) {
  std::string cmd = "timeout 120 ffmpeg -hide_banner -nostdin -v error -y " + args + " '" + out + "'";
  if (system(cmd.c_str()) != 0) return false;
  FILE* f = fopen(out.c_str(), "rb");
  if (!f) return false;
  fclose(f);
  return true;
}

bool AviFixture_MakeVideo(const std::string& out, int w, int h, int rate, int frames, const std::string& codec,
                          const std::string& pre, const std::string& post) {
  // A bounded source: an endless one can keep ffmpeg waiting when the
  // output also has an audio stream.
  char src[160];
  // Half a frame extra keeps rounding from losing the last frame, and -frames:v cuts any surplus:
  // 10 frames at 25 a second ask for 0.42 s.
  snprintf(src, sizeof src, "-f lavfi -i testsrc=size=%dx%d:rate=%d:duration=%g ", w, h, rate,
           (frames + 0.5) / rate);
  std::string args = std::string(src) + pre + " -frames:v " + std::to_string(frames) + " " + codec + " " + post;
  return AviFixture_Make(out, args);
}

std::vector<uint8_t> AviFixture_Decode(const std::string& path, int w, int h, const std::string& pixfmt,
                                       const std::string& extra) {
  // Size and format in the name keep different decodes of one clip apart; the file stays on disk
  // afterwards.
  std::string raw = path + "." + pixfmt + "." + std::to_string(w) + "x" + std::to_string(h) + ".raw";
  std::string cmd = "timeout 120 ffmpeg -hide_banner -nostdin -v error -y -sws_flags bicubic -i '" + path +
                    "' -map 0:v:0 " + extra + " -f rawvideo -pix_fmt " + pixfmt + " -s " + std::to_string(w) + "x" +
                    std::to_string(h) + " '" + raw + "'";
  std::vector<uint8_t> out;
  if (system(cmd.c_str()) != 0) return out;
  FILE* f = fopen(raw.c_str(), "rb");
  if (!f) return out;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  fclose(f);
  return out;
}
