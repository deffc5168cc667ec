// The object inspector window under the offscreen platform, on a real addressable panel (a simulated
// program folder on disk, a QYXE at database version 10 with 2 loops, loop 1 holding 125 detectors
// and 125 modules):
//  - one object of about 60 visible properties shown and the window painted: target under 30 ms
//    (median; counter "rows" is the number of rows shown);
//  - the 250 devices of loop 1 shown together, the first with SetProp and the others added one after
//    another with AddProp, then the window painted: target under 200 ms (median).
#include "devices/PropDevice.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Questions answered "No"; messages dropped.
class TQuietPrompt final : public TUserPrompt
{
public:
    void Inform(const QString &) override {}
    void Warn(const QString &) override {}
    void Error(const QString &) override {}
    TPromptAnswer Ask(const QString &, bool) override { return TPromptAnswer::paNo; }
};

// The panel and the inspector window over it, made once for every benchmark.
struct TInspectorBench
{
    sim::TKAVWorld World;
    TKAVFiles *PreviousFiles = nullptr;
    std::unique_ptr<TKAVPanel> Panel;
    QTemporaryDir HelpDir; // an empty help folder: no topic opens
    std::unique_ptr<THelpAddress> Address;
    TQuietPrompt Prompt;
    std::unique_ptr<TFormObjectInspector> Form;
    QString Error;

    TInspectorBench()
    {
        PreviousFiles = KAVFiles;
        KAVFiles = &World.Files();
        if (!World.Valid(Error))
            return;
        Panel = World.NewPanel(QYXE, 10, 2, QStringLiteral("P1"), Error);
        if (!Panel || !World.AddDevices(*Panel, 1, 125, 125, Error)) {
            Panel.reset();
            return;
        }
        Address = std::make_unique<THelpAddress>(World.Files(), HelpDir.path());
        Form = std::make_unique<TFormObjectInspector>(*Address, Prompt, TInspectorServices{});
        Form->resize(320, 700);
        Form->show();
        QCoreApplication::processEvents();
    }
    ~TInspectorBench()
    {
        Form.reset();
        Panel.reset();
        KAVFiles = PreviousFiles;
    }
};

// Made on first use, released in main() while the application object is there.
std::unique_ptr<TInspectorBench> gBench;
TInspectorBench &Bench()
{
    if (!gBench)
        gBench = std::make_unique<TInspectorBench>();
    return *gBench;
}

void BM_ShowObjectOf60Properties(benchmark::State &state)
{
    TInspectorBench &b = Bench();
    if (!b.Panel) {
        state.SkipWithError(b.Error.toStdString().c_str());
        return;
    }
    TPropBase *object = b.Panel->GetPropPanel();
    for (auto _ : state) {
        b.Form->SetProp(object);
        b.Form->repaint();
        state.PauseTiming();
        b.Form->SetProp(nullptr);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    b.Form->SetProp(object);
    state.counters["rows"] = b.Form->Model().PropCount();
    b.Form->SetProp(nullptr);
}
BENCHMARK(BM_ShowObjectOf60Properties)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AddProp250Devices(benchmark::State &state)
{
    TInspectorBench &b = Bench();
    if (!b.Panel) {
        state.SkipWithError(b.Error.toStdString().c_str());
        return;
    }
    QList<TPropBase *> devices;
    for (int i = 0; i < 250; ++i)
        devices << b.Panel->GetDevice(1, i);
    b.Form->Model().AllowSameClass = true; // detectors and modules together
    int added = 0;
    for (auto _ : state) {
        b.Form->SetProp(devices.first());
        added = 1;
        for (int i = 1; i < devices.size(); ++i)
            added += b.Form->AddProp(devices[i]) ? 1 : 0;
        b.Form->repaint();
        state.PauseTiming();
        b.Form->SetProp(nullptr);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    b.Form->Model().AllowSameClass = false;
    if (added != devices.size())
        state.SkipWithError("a device was refused");
    state.counters["objects"] = added;
}
BENCHMARK(BM_AddProp250Devices)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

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
    gBench.reset();
    return 0;
}
