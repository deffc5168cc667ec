#pragma once
// The benchmarks are one program (bench/BenchMain.cpp): a QApplication (offscreen unless
// QT_QPA_PLATFORM says otherwise), then every benchmark registered, or those --benchmark_filter
// names. A benchmark file that keeps shared state frees it before the application goes:
//
//   QELT_BENCH_AT_END([] { gBench.reset(); })
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace qeltbench {

// Runs aAfter after the benchmarks, before the application is destroyed. Returns 0.
int AtEnd(std::function<void()> aAfter);

// The benchmark's fixture is not what it names (a device count, a read that did not complete): the
// benchmark stops with aWhy, and the program ends with a failure after the others ran.
void Fail(benchmark::State &aState, const std::string &aWhy);

} // namespace qeltbench

#define QELT_BENCH_AT_END(After)                                                                               \
    namespace {                                                                                                \
    [[maybe_unused]] const int kQeltBenchAtEnd = qeltbench::AtEnd(After);                                     \
    }
