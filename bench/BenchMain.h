#pragma once
// The `main` of the benchmark programs that need a Qt application: QCoreApplication for the links
// and models, QGuiApplication or QApplication (offscreen unless QT_QPA_PLATFORM says otherwise)
// for what paints.
//
//   QELT_BENCH_MAIN(QApplication)
//   QELT_BENCH_MAIN_THEN(QApplication, [] { gBench.reset(); })   // frees shared state before the
//                                                               // application goes
#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <type_traits>

namespace qeltbench {

template <class TApp, class TAfter>
int RunBenchmarks(int argc, char **argv, TAfter aAfter)
{
    if constexpr (!std::is_same_v<TApp, QCoreApplication>)
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    TApp app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    aAfter();
    return 0;
}

} // namespace qeltbench

#define QELT_BENCH_MAIN_THEN(App, After)                                                                         \
    int main(int argc, char **argv) { return qeltbench::RunBenchmarks<App>(argc, argv, After); }
#define QELT_BENCH_MAIN(App) QELT_BENCH_MAIN_THEN(App, [] {})
