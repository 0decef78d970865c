// The running program's processor use, measured on the real binary (next
// to this benchmark in the build folder): idle with the pacer's waiting,
// beside the same run with the waiting turned off; and the present of one
// frame (every present drawn) beside a memcpy of one frame in this run.
// The program runs on SDL's dummy video driver unless DISPLAY is set.
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const double kSeconds = 3.0;

std::string GameBinary() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "game";
  buf[n] = 0;
  std::string s(buf);
  return s.substr(0, s.rfind('/')) + "/game";
}

// Processor time (user + system) of a running process in seconds, from
// /proc; -1 when it cannot be read.
double ProcessCpu(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/stat";
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return -1;
  char buf[2048];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  const char* p = strrchr(buf, ')');  // the name may hold spaces
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  // Fields after the name: state is field 3; utime and stime are 14 and 15.
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
  return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

// Runs the program with the extra environment; returns the processor time
// it used in kSeconds after its first second (start-up left out), or -1.
double RunGame(const std::vector<std::string>& env) {
  char tmpl[] = "/tmp/bench-idle-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  mkdir((dir + "/run").c_str(), 0700);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(120);
    if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", (dir + "/run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "/run").c_str(), 1);
    setenv("GAME_NO_BOXES", "1", 1);
    setenv("GAME_QUIET", "1", 1);
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    int devnull = open("/dev/null", 1);
    dup2(devnull, 2);
    std::string exe = GameBinary();
    execl(exe.c_str(), "game", (char*)nullptr);
    _exit(127);
  }
  usleep(1000000);
  double before = ProcessCpu(pid);
  usleep((useconds_t)(kSeconds * 1e6));
  double after = ProcessCpu(pid);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string rm = "rm -rf '" + dir + "'";
  if (system(rm.c_str()) != 0) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || before < 0 || after < 0) return -1;
  return after - before;
}

void Report(benchmark::State& state, double cpu) {
  if (cpu < 0) {
    state.SkipWithError("the game did not run");
    return;
  }
  state.counters["cpu_percent"] = 100.0 * cpu / kSeconds;
  // The pacer presents once per 16-ms slot: 62.5 presents a second.
  state.counters["cpu_us_per_slot"] = 1e6 * cpu / (kSeconds * 62.5);
}

void BM_GameIdle(benchmark::State& state) {
  for (auto _ : state) Report(state, RunGame({}));
}
void BM_GameIdleWaitingOff(benchmark::State& state) {
  for (auto _ : state) Report(state, RunGame({"GAME_PACER_SPIN=1"}));
}
void BM_GamePresentEveryFrame(benchmark::State& state) {
  for (auto _ : state) Report(state, RunGame({"GAME_PRESENT_ALL=1"}));
}
void BM_GamePresentEveryFrameWaitingOff(benchmark::State& state) {
  for (auto _ : state) Report(state, RunGame({"GAME_PRESENT_ALL=1", "GAME_PACER_SPIN=1"}));
}

// The baseline of the present: one 640x480x3 frame copied.
void BM_MemcpyOneFrame(benchmark::State& state) {
  std::vector<uint8_t> a(640 * 480 * 3, 7), b(640 * 480 * 3);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)a.size());
}

}  // namespace

BENCHMARK(BM_MemcpyOneFrame);
BENCHMARK(BM_GameIdle)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameIdleWaitingOff)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePresentEveryFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePresentEveryFrameWaitingOff)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
