// The benchmarks report each figure as a multiple of a baseline measured in
// the same run (a memcpy of the same bytes, zlib, a direct draw, ...): the
// usual console table first, then a table of ratios.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A run is divided by the baseline of the first entry whose `match` occurs in
// its name; an empty match takes every run.
struct BenchBase {
  const char* match;
  const char* baseline;
};

class BenchRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        times_.push_back({r.benchmark_name(), r.GetAdjustedRealTime() * NsPerUnit(r.time_unit)});
  }

  void PrintRatios(const char* label, std::initializer_list<BenchBase> bases) const {
    PrintRatiosOf(label, std::vector<BenchBase>(bases));
  }
  void PrintRatiosOf(const char* label, const std::vector<BenchBase>& bases) const {
    printf("\n%-48s %14s\n", "benchmark", label);
    for (const auto& [name, t] : times_) {
      double base = 0;
      for (const BenchBase& b : bases) {
        if (name.find(b.match) == std::string::npos) continue;
        base = TimeOf(b.baseline);
        break;
      }
      if (base > 0) printf("%-48s %14.2f\n", name.c_str(), t / base);
    }
  }

 private:
  static double NsPerUnit(benchmark::TimeUnit u) {
    switch (u) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }
  double TimeOf(const std::string& name) const {
    for (const auto& [n, t] : times_)
      if (n == name) return t;
    return 0;
  }
  std::vector<std::pair<std::string, double>> times_;
};

inline int BENCH_Main(int argc, char** argv, const char* label, std::initializer_list<BenchBase> bases) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BenchRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios(label, bases);
  benchmark::Shutdown();
  return 0;
}
