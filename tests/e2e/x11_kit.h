// The real program on a virtual X server, for the end-to-end tests that
// need a window: Xvfb and the game started in a fresh folder, the game's
// window found by its caption, pointer input and screen pixels through
// the X libraries (loaded at run time), and the stop by a signal. Every
// wait is on a condition with a bound.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace x11kit {

std::string Shell(const std::string& cmd);
std::string ReadAll(const std::string& path);
// Xvfb and xwininfo are installed.
bool HaveX();

struct Rect {
  int x, y, w, h;  // absolute on the screen
};

class Game {
 public:
  // Xvfb with one screen of that geometry, then the game in a fresh folder
  // whose settings store holds `screen` (none when screen is negative).
  bool Start(const char* geometry, int screen);
  // The game's process has not ended.
  bool Running();
  // The tree line of the game's window (its id first, its geometry last)
  // once it has the size wanted
  // (within 30 s), "" when it never does or the game ends; seen keeps what
  // was last found (or the game's stderr when it ended).
  std::string WaitForWindow(const std::string& size, std::string* seen = nullptr);
  // The game's window on the screen, from a line WaitForWindow gave.
  static bool WindowRect(const std::string& line, Rect* r);
  // True once the game's stderr holds text (within 30 s).
  bool WaitForStderr(const std::string& text);
  // Sends the signal, then waits up to 10 s for the game to end; its wait
  // status, or -1 when it had to be killed. tookMs gets the time to exit.
  int Signal(int sig, long* tookMs = nullptr);
  // SIGTERM to the game (as Signal), then the server ends.
  int Stop();
  ~Game();

  std::string SettingsFile() const { return dir + "/run/yukimori/registry.txt"; }

  std::string dir, display;
  pid_t xvfb = -1, game = -1;
  int endStatus = -1;  // the wait status of a game that ended by itself
  int numberPipe = -1;  // the read end of the server's display-number pipe
};

// Pointer input and pixels on a display (XTest and Xlib, loaded at run time).
class Screen {
 public:
  // False when the libraries or the display are missing.
  bool Open(const std::string& display);
  ~Screen();
  void Click(int x, int y);
  // The pixels of an area as 0xRRGGBB, row by row.
  std::vector<uint32_t> Grab(const Rect& r);

 private:
  void* x11_ = nullptr;
  void* xtst_ = nullptr;
  void* display_ = nullptr;
};

}  // namespace x11kit
