// The benchmark program's entry: the application object, the benchmarks, then what the benchmark
// files registered to free before the application goes.
#include "BenchMain.h"

#include <QApplication>
#include <QtGlobal>

#include <vector>

namespace qeltbench {

namespace {

std::vector<std::function<void()>> &AtEndList()
{
    static std::vector<std::function<void()>> list;
    return list;
}

bool gFailed = false;

} // namespace

void Fail(benchmark::State &aState, const std::string &aWhy)
{
    gFailed = true;
    aState.SkipWithError(aWhy.c_str());
}

int AtEnd(std::function<void()> aAfter)
{
    AtEndList().push_back(std::move(aAfter));
    return 0;
}

} // namespace qeltbench

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::function<void()> &after : qeltbench::AtEndList())
        after();
    return qeltbench::gFailed ? 1 : 0;
}
