// The benchmark program's entry: the application object, the benchmarks, then what the benchmark
// files registered to free before the application goes.
#include "BenchMain.h"

#include <QApplication>
#include <QtGlobal>

#include <cstring>
#include <map>
#include <vector>

namespace qeltbench {

namespace {

std::vector<std::function<void()>> &AtEndList()
{
    static std::vector<std::function<void()>> list;
    return list;
}

std::map<std::string, std::function<int(const QStringList &)>> &Children()
{
    static std::map<std::string, std::function<int(const QStringList &)>> children;
    return children;
}

bool gFailed = false;

// The offscreen platform says it cannot raise a window or pass on its size hints, every time a
// window is shown: tens of thousands of lines over a run, which hid the results. Those two go; every
// other message is printed as before.
QtMessageHandler gPrinter = nullptr;
void Print(QtMsgType aType, const QMessageLogContext &aContext, const QString &aText)
{
    if (aText == QLatin1String("This plugin does not support raise()")
        || aText == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    gPrinter(aType, aContext, aText);
}

} // namespace

void Fail(benchmark::State &aState, const std::string &aWhy)
{
    gFailed = true;
    aState.SkipWithError(aWhy.c_str());
}

int Child(const char *aName, std::function<int(const QStringList &aArgs)> aRun)
{
    Children()[aName] = std::move(aRun);
    return 0;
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
    qeltbench::gPrinter = qInstallMessageHandler(qeltbench::Print);
    QApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        const auto child = qeltbench::Children().find(argv[2]);
        if (child == qeltbench::Children().end())
            return 2;
        QStringList args;
        for (int i = 3; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return child->second(args);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::function<void()> &after : qeltbench::AtEndList())
        after();
    return qeltbench::gFailed ? 1 : 0;
}
