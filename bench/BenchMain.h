#pragma once
// The benchmarks are one program (bench/BenchMain.cpp): a QApplication (offscreen unless
// QT_QPA_PLATFORM says otherwise), then every benchmark registered, or those --benchmark_filter
// names. A benchmark file that keeps shared state frees it before the application goes:
//
//   QELT_BENCH_AT_END([] { gBench.reset(); })
//
// A benchmark that must see the program as a technician's process is, with nothing made ready by the
// benchmarks that ran before it in this process, runs its subject in a child process: this program
// started as `qelt_bench --child NAME ARG...`, which makes the application object and then runs only
// the function registered under NAME (QELT_BENCH_CHILD), with ARG... and its exit code.
#include <benchmark/benchmark.h>

#include <QStringList>

#include <functional>
#include <string>

namespace qeltbench {

// Runs aAfter after the benchmarks, before the application is destroyed. Returns 0.
int AtEnd(std::function<void()> aAfter);

// The benchmark's fixture is not what it names (a device count, a read that did not complete): the
// benchmark stops with aWhy, and the program ends with a failure after the others ran.
void Fail(benchmark::State &aState, const std::string &aWhy);

// aRun registered as the child aName (see above). Returns 0.
int Child(const char *aName, std::function<int(const QStringList &aArgs)> aRun);

} // namespace qeltbench

#define QELT_BENCH_AT_END(After) \
    namespace { \
    [[maybe_unused]] const int kQeltBenchAtEnd = qeltbench::AtEnd(After); \
    }

#define QELT_BENCH_CHILD(Name, Run) \
    namespace { \
    [[maybe_unused]] const int kQeltBenchChild = qeltbench::Child(Name, Run); \
    }
