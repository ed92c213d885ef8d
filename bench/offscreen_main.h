// The main of the benchmarks that draw through the layer's device contexts: the layer's
// application on the offscreen platform around the benchmark run.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/app.h"

inline int RunOffscreenBenchmarks(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlatformInit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PlatformShutdown();
  return 0;
}
