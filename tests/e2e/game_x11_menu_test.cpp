// The real program on a virtual X server with a popup of its menu bar open
// (a click on 設定): SIGTERM and SIGINT close the popup, run the shutdown
// (the settings are written) and end the program with 0 within 2 s, as
// they do without a popup.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/x11_kit.h"

namespace {

using x11kit::Rect;

const uint32_t kMenuFace = 0xD4D0C8;

bool Dark(uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 0x70; }

// The bar's item texts as column runs of dark pixels (items lie further
// apart than the strokes of one text).
std::vector<std::pair<int, int>> TextRuns(const std::vector<uint32_t>& bar, int w, int h) {
  std::vector<std::pair<int, int>> runs;
  int last = -100;
  for (int x = 0; x < w; x++) {
    bool ink = false;
    for (int y = 2; y < h - 2 && !ink; y++) ink = Dark(bar[(size_t)y * w + x]);
    if (!ink) continue;
    if (x - last > 8) runs.push_back({x, x});
    runs.back().second = x;
    last = x;
  }
  return runs;
}

double FaceShare(const std::vector<uint32_t>& px) {
  size_t n = 0;
  for (uint32_t p : px) n += p == kMenuFace;
  return px.empty() ? 0 : (double)n / (double)px.size();
}

void SignalWithThePopupOpen(int sig) {
  if (!x11kit::HaveX()) GTEST_SKIP() << "Xvfb or xwininfo missing";
  x11kit::Game g;
  ASSERT_TRUE(g.Start("1024x768x24", -1));
  std::string seen;
  std::string line = g.WaitForWindow("640x499", &seen);
  ASSERT_FALSE(line.empty()) << seen;
  Rect win;
  ASSERT_TRUE(x11kit::Game::WindowRect(line, &win)) << line;
  x11kit::Screen screen;
  if (!screen.Open(g.display)) GTEST_SKIP() << "libX11 or libXtst missing";

  // The bar (the window's top 19 rows) once it shows its item texts.
  const Rect bar = {win.x, win.y, win.w, win.h - 480};
  std::vector<std::pair<int, int>> runs;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((runs = TextRuns(screen.Grab(bar), bar.w, bar.h)).size() < 2 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_GE(runs.size(), 2u) << "the bar never showed its items";

  // A click on the second item (設定) opens its popup below the bar.
  const int itemX = (runs[1].first + runs[1].second) / 2;
  const Rect under = {win.x + runs[1].first, win.y + bar.h + 3, 40, 30};
  const double before = FaceShare(screen.Grab(under));
  screen.Click(win.x + itemX, win.y + bar.h / 2);
  double share = 0;
  until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((share = FaceShare(screen.Grab(under))) < 0.5 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_GE(share, 0.5) << "no popup under the item at " << itemX << " (menu face share before " << before << ")";
  EXPECT_EQ(x11kit::ReadAll(g.SettingsFile()).find("\"Debug\""), std::string::npos)
      << "the shutdown's settings are written only at the end";

  long took = 0;
  int status = g.Signal(sig, &took);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "wait status " << status << "; the game's stderr:\n"
      << x11kit::ReadAll(g.dir + "/stderr.txt");
  EXPECT_LT(took, 2000) << "ms to exit";
  std::string settings = x11kit::ReadAll(g.SettingsFile());
  EXPECT_NE(settings.find("\"Debug\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"end_next\""), std::string::npos) << settings;
}

TEST(GameMenuOnX, SigtermWithAPopupOpenQuitsAndWritesTheSettings) { SignalWithThePopupOpen(SIGTERM); }

TEST(GameMenuOnX, SigintWithAPopupOpenQuitsAndWritesTheSettings) { SignalWithThePopupOpen(SIGINT); }

}  // namespace
