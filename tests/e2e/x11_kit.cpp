#include "tests/e2e/x11_kit.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace x11kit {

namespace {
using Clock = std::chrono::steady_clock;
}

std::string Shell(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

std::string ReadAll(const std::string& path) {
  std::string s;
  if (FILE* f = fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
  }
  return s;
}

bool HaveX() { return access("/usr/bin/Xvfb", X_OK) == 0 && access("/usr/bin/xwininfo", X_OK) == 0; }

bool Game::Start(const char* geometry, int screen) {
  char tmpl[] = "/tmp/game-x11-XXXXXX";
  if (!mkdtemp(tmpl)) return false;
  dir = tmpl;
  mkdir((dir + "/err").c_str(), 0700);
  mkdir((dir + "/run").c_str(), 0700);
  if (screen >= 0) {
    mkdir((dir + "/run/yukimori").c_str(), 0700);
    if (FILE* f = fopen(SettingsFile().c_str(), "w")) {
      fprintf(f, "[SoftWare\\Fenn\\雪森 -ゆきもり-\\config]\n\"screen\"=dword:%08x\n", screen);
      fclose(f);
    }
  }
  // A display number of our own choosing: the server refuses one that is
  // taken (its lock file says so), and another is tried. (Letting the
  // server pick the first free number races with servers starting beside
  // it.)
  srand((unsigned)getpid() ^ (unsigned)Clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 20 && display.empty(); ++attempt) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // the read end stays ours
    std::string number = ":" + std::to_string(300 + rand() % 20000);
    xvfb = fork();
    if (xvfb == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      int log = open((dir + "/xvfb.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(log, 2);
      // Only the number pipe of the test's descriptors reaches the server.
      for (int k = 3; k < 1024; ++k)
        if (k != fds[1]) close(k);
      // No reset when the last client leaves: the poll of the window tree
      // connects and leaves again and again, and a connection made during
      // a reset is refused.
      execl("/usr/bin/Xvfb", "Xvfb", number.c_str(), "-displayfd", fd.c_str(), "-screen", "0", geometry,
            "-nolisten", "tcp", "-noreset", (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts clients; it
    // ends without a word when the number is taken.
    char num[16] = {};
    ssize_t n = read(fds[0], num, sizeof num - 1);
    if (n > 0) {
      display = ":" + std::string(num, num + strcspn(num, "\n"));
      // Kept open while the server lives: it may write the number again,
      // and a write to a closed pipe ends it.
      numberPipe = fds[0];
    } else {
      close(fds[0]);
      kill(xvfb, SIGTERM);
      waitpid(xvfb, nullptr, 0);
      xvfb = -1;
    }
  }
  if (display.empty()) return false;
  // The number can come before the server takes clients: wait until one
  // gets in, so that the game's first connection is not refused.
  auto until = Clock::now() + std::chrono::seconds(30);
  while (Shell("DISPLAY=" + display + " xwininfo -root 2>/dev/null").find("Width:") == std::string::npos) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  game = fork();
  if (game == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    int out = open((dir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 2);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);  // no quiet fall-back to an invisible window
    setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/run").c_str(), 1);
    setenv("GAME_NO_BOXES", "1", 1);
    unsetenv("GAME_LOCK_DIR");
    // The X11 libraries keep allocations of their own past exit.
    std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    setenv("ASAN_OPTIONS", (asan + (asan.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    // Nothing of the test's own descriptors (a lock held by whoever runs
    // the suite, say) reaches the game.
    for (int k = 3; k < 1024; ++k) close(k);
    std::string exe = std::string(TEST_BINARY_DIR) + "/game";
    execl(exe.c_str(), "game", (char*)nullptr);
    _exit(127);
  }
  return true;
}

bool Game::Running() {
  if (game <= 0) return false;
  int status;
  if (waitpid(game, &status, WNOHANG) != game) return true;
  game = -1;  // reaped: its number may belong to another process from now on
  endStatus = status;
  return false;
}

std::string Game::WaitForWindow(const std::string& size, std::string* seen) {
  auto until = Clock::now() + std::chrono::seconds(30);
  std::string last;
  do {
    if (!Running()) {
      // The game ended: whatever window shows is not its own.
      if (seen)
        *seen = "the game ended (wait status " + std::to_string(endStatus) + ") on " + display + "; its stderr:\n" +
                ReadAll(dir + "/stderr.txt");
      return "";
    }
    std::string tree = Shell("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null");
    size_t at = tree.find("\"雪森 -ゆきもり-\"");
    if (at == std::string::npos) {
      last = tree;
    } else {
      size_t begin = tree.rfind('\n', at);
      begin = begin == std::string::npos ? 0 : begin + 1;
      size_t end = tree.find('\n', at);
      last = tree.substr(begin, end - begin);
      if (last.find(size) != std::string::npos) return last;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < until);
  if (seen) *seen = last;
  return "";
}

bool Game::WindowRect(const std::string& line, Rect* r) {
  // "...  640x499+0+0  +192+134": the size, then the absolute position last.
  size_t x = line.rfind('x', line.find('+'));
  size_t abs = line.rfind(" +");
  if (x == std::string::npos || abs == std::string::npos) return false;
  size_t start = line.rfind(' ', x);
  if (sscanf(line.c_str() + start + 1, "%dx%d", &r->w, &r->h) != 2) return false;
  return sscanf(line.c_str() + abs + 1, "+%d+%d", &r->x, &r->y) == 2;
}

bool Game::WaitForStderr(const std::string& text) {
  auto until = Clock::now() + std::chrono::seconds(30);
  do {
    if (ReadAll(dir + "/stderr.txt").find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (Clock::now() < until);
  return false;
}

int Game::Signal(int sig, long* tookMs) {
  int status = -1;
  if (game <= 0) return endStatus;
  auto start = Clock::now();
  kill(game, sig);
  auto until = start + std::chrono::seconds(10);
  pid_t got;
  while ((got = waitpid(game, &status, WNOHANG)) == 0 && Clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (tookMs) *tookMs = (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  if (got != game) {
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    status = -1;
  }
  game = -1;
  return status;
}

int Game::Stop() {
  int status = Signal(SIGTERM);
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    xvfb = -1;
  }
  if (numberPipe >= 0) close(numberPipe);
  numberPipe = -1;
  return status;
}

Game::~Game() {
  Stop();  // a test that ended early leaves nothing running
  std::string rm = "rm -rf '" + dir + "'";
  if (!dir.empty() && system(rm.c_str()) != 0) return;
}

namespace {
using OpenFn = void* (*)(const char*);
using CloseFn = int (*)(void*);
using SyncFn = int (*)(void*, int);
using RootFn = unsigned long (*)(void*);
using GetImageFn = void* (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int);
using GetPixelFn = unsigned long (*)(void*, int, int);
using DestroyImageFn = int (*)(void*);
using MotionFn = int (*)(void*, int, int, int, unsigned long);
using ButtonFn = int (*)(void*, unsigned, int, unsigned long);
const int kZPixmap = 2;
}  // namespace

bool Screen::Open(const std::string& display) {
  x11_ = dlopen("libX11.so.6", RTLD_NOW);
  xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
  if (!x11_ || !xtst_) return false;
  display_ = ((OpenFn)dlsym(x11_, "XOpenDisplay"))(display.c_str());
  return display_ != nullptr;
}

Screen::~Screen() {
  if (display_) ((CloseFn)dlsym(x11_, "XCloseDisplay"))(display_);
  if (xtst_) dlclose(xtst_);
  if (x11_) dlclose(x11_);
}

void Screen::Click(int x, int y) {
  auto sync = (SyncFn)dlsym(x11_, "XSync");
  auto motion = (MotionFn)dlsym(xtst_, "XTestFakeMotionEvent");
  auto button = (ButtonFn)dlsym(xtst_, "XTestFakeButtonEvent");
  motion(display_, -1, x, y, 0);
  sync(display_, 0);
  button(display_, 1, 1, 0);
  sync(display_, 0);
  button(display_, 1, 0, 0);
  sync(display_, 0);
}

std::vector<uint32_t> Screen::Grab(const Rect& r) {
  std::vector<uint32_t> px;
  auto root = ((RootFn)dlsym(x11_, "XDefaultRootWindow"))(display_);
  void* img = ((GetImageFn)dlsym(x11_, "XGetImage"))(display_, root, r.x, r.y, (unsigned)r.w, (unsigned)r.h, ~0UL,
                                                     kZPixmap);
  if (!img) return px;
  auto get = (GetPixelFn)dlsym(x11_, "XGetPixel");
  for (int y = 0; y < r.h; y++)
    for (int x = 0; x < r.w; x++) px.push_back((uint32_t)get(img, x, y) & 0xFFFFFF);
  ((DestroyImageFn)dlsym(x11_, "XDestroyImage"))(img);
  return px;
}

}  // namespace x11kit
