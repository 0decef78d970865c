// A child program started with its standard output on a pipe, for tests
// that read what a tool prints line by line and wait (bounded, real time)
// for it to end by itself. A child still running when the object goes is
// killed and reaped.
#pragma once
#include <chrono>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

struct TestChild {
  pid_t pid = -1;
  int out = -1;
  std::string text;  // everything read so far

  // Starts path with args (argv[0] is path) in this process's environment.
  bool Start(const std::string& path, const std::vector<std::string>& args) {
    int p[2];
    if (pipe(p) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 1);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int r = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(p[1]);
    out = p[0];
    if (r != 0) pid = -1;
    return r == 0;
  }
  // Reads until the output holds line (bounded).
  bool WaitLine(const std::string& line, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (text.find(line + "\n") == std::string::npos) {
      const long left =
          (long)std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) return false;
      struct pollfd pf = {out, POLLIN, 0};
      if (poll(&pf, 1, (int)left) <= 0) return false;
      char buf[256];
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) return text.find(line + "\n") != std::string::npos;
      text.append(buf, (size_t)n);
    }
    return true;
  }
  // Reads what is left until the child closes its output.
  std::string ReadAll() {
    char buf[4096];
    ssize_t n;
    while ((n = read(out, buf, sizeof buf)) > 0) text.append(buf, (size_t)n);
    return text;
  }
  // Waits (bounded) for the child to end by itself: its exit status, or -1.
  int WaitExit(int ms) {
    for (int i = 0; i < ms; i += 10) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  ~TestChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};
