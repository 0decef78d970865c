// The drawing benchmarks measure each loop twice in one run: with the plain
// loops (fast:0, the baseline) and with the vector fast paths (fast:1) at
// the best instruction set the processor has, whose name heads the output.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>

#include "game/render/drw_fast.h"

// Sets the fast paths from the benchmark's argument `index`.
inline void BENCH_SetFast(const benchmark::State& state, int index) { DRW_SetFastPaths(state.range(index) != 0); }

// Prints the instruction set the fast runs use.
inline void BENCH_PrintDispatch() { printf("fast paths: %s (fast:1 rows); fast:0 rows: the plain loops\n", DRW_FastTargetInUse()); }
