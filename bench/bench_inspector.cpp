// The object inspector window under the offscreen platform, on a real addressable panel (a simulated
// program folder on disk, a QYXE at database version 10 with 2 loops, loop 1 holding 125 detectors
// and 125 modules):
//  - an object of 60 visible properties shown and the window painted: target under 30 ms (median;
//    counter "rows" is the number of rows shown); the same for the addressable panel's own group;
//  - the 250 devices of loop 1 shown together, the first with SetProp and the others added one after
//    another with AddProp, then the window painted: target under 200 ms (median).
#include "BenchMain.h"

#include "devices/PropDevice.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyComponent.h"
#include "sim/QuietPrompt.h"
#include "sim/SimKAVWorld.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// An object of 60 visible properties of the common row kinds: 20 texts, 15 integers, 15 yes/no check
// boxes and 10 enumerations. (The largest group of a real panel, the addressable panel's own, shows 29
// rows; it is measured as well.)
class TPropSixty : public TPropBase
{
    QELT_PROP_CLASS(TPropSixty)
public:
    explicit TPropSixty(QObject *aOwner = nullptr) : TPropBase(aOwner) { SetName(QStringLiteral("Sixty")); }

    QELT_PUBLISHED(QString, Text_1, QStringLiteral("Text 1"));
    QELT_PUBLISHED(QString, Text_2, QStringLiteral("Text 2"));
    QELT_PUBLISHED(QString, Text_3, QStringLiteral("Text 3"));
    QELT_PUBLISHED(QString, Text_4, QStringLiteral("Text 4"));
    QELT_PUBLISHED(QString, Text_5, QStringLiteral("Text 5"));
    QELT_PUBLISHED(QString, Text_6, QStringLiteral("Text 6"));
    QELT_PUBLISHED(QString, Text_7, QStringLiteral("Text 7"));
    QELT_PUBLISHED(QString, Text_8, QStringLiteral("Text 8"));
    QELT_PUBLISHED(QString, Text_9, QStringLiteral("Text 9"));
    QELT_PUBLISHED(QString, Text_10, QStringLiteral("Text 10"));
    QELT_PUBLISHED(QString, Text_11, QStringLiteral("Text 11"));
    QELT_PUBLISHED(QString, Text_12, QStringLiteral("Text 12"));
    QELT_PUBLISHED(QString, Text_13, QStringLiteral("Text 13"));
    QELT_PUBLISHED(QString, Text_14, QStringLiteral("Text 14"));
    QELT_PUBLISHED(QString, Text_15, QStringLiteral("Text 15"));
    QELT_PUBLISHED(QString, Text_16, QStringLiteral("Text 16"));
    QELT_PUBLISHED(QString, Text_17, QStringLiteral("Text 17"));
    QELT_PUBLISHED(QString, Text_18, QStringLiteral("Text 18"));
    QELT_PUBLISHED(QString, Text_19, QStringLiteral("Text 19"));
    QELT_PUBLISHED(QString, Text_20, QStringLiteral("Text 20"));
    QELT_PUBLISHED(int, Number_1, 1);
    QELT_PUBLISHED(int, Number_2, 2);
    QELT_PUBLISHED(int, Number_3, 3);
    QELT_PUBLISHED(int, Number_4, 4);
    QELT_PUBLISHED(int, Number_5, 5);
    QELT_PUBLISHED(int, Number_6, 6);
    QELT_PUBLISHED(int, Number_7, 7);
    QELT_PUBLISHED(int, Number_8, 8);
    QELT_PUBLISHED(int, Number_9, 9);
    QELT_PUBLISHED(int, Number_10, 10);
    QELT_PUBLISHED(int, Number_11, 11);
    QELT_PUBLISHED(int, Number_12, 12);
    QELT_PUBLISHED(int, Number_13, 13);
    QELT_PUBLISHED(int, Number_14, 14);
    QELT_PUBLISHED(int, Number_15, 15);
    QELT_PUBLISHED(TNoYes, Flag_1, Yes);
    QELT_PUBLISHED(TNoYes, Flag_2, No);
    QELT_PUBLISHED(TNoYes, Flag_3, Yes);
    QELT_PUBLISHED(TNoYes, Flag_4, No);
    QELT_PUBLISHED(TNoYes, Flag_5, Yes);
    QELT_PUBLISHED(TNoYes, Flag_6, No);
    QELT_PUBLISHED(TNoYes, Flag_7, Yes);
    QELT_PUBLISHED(TNoYes, Flag_8, No);
    QELT_PUBLISHED(TNoYes, Flag_9, Yes);
    QELT_PUBLISHED(TNoYes, Flag_10, No);
    QELT_PUBLISHED(TNoYes, Flag_11, Yes);
    QELT_PUBLISHED(TNoYes, Flag_12, No);
    QELT_PUBLISHED(TNoYes, Flag_13, Yes);
    QELT_PUBLISHED(TNoYes, Flag_14, No);
    QELT_PUBLISHED(TNoYes, Flag_15, Yes);
    QELT_PUBLISHED(TZoneType, Zone_Type_1, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_2, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_3, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_4, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_5, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_6, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_7, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_8, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_9, Alarm_unverified);
    QELT_PUBLISHED(TZoneType, Zone_Type_10, Alarm_unverified);
};
QELT_PROP_DEFINE(TPropSixty);

// The panel and the inspector window over it, made once for every benchmark.
struct TInspectorBench
{
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    QTemporaryDir HelpDir; // an empty help folder: no topic opens
    std::unique_ptr<THelpAddress> Address;
    sim::TQuietPrompt Prompt;
    std::unique_ptr<TFormObjectInspector> Form;
    QString Error;

    TInspectorBench()
    {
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

// Shows aObject and paints the window, then empties it again (not timed).
void ShowObject(benchmark::State &state, TInspectorBench &b, TPropBase *aObject)
{
    for (auto _ : state) {
        b.Form->SetProp(aObject);
        b.Form->repaint();
        state.PauseTiming();
        b.Form->SetProp(nullptr);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    b.Form->SetProp(aObject);
    state.counters["rows"] = b.Form->Model().PropCount();
    b.Form->SetProp(nullptr);
}

void BM_ShowObjectOf60Properties(benchmark::State &state)
{
    TInspectorBench &b = Bench();
    if (!b.Panel) {
        state.SkipWithError(b.Error.toStdString().c_str());
        return;
    }
    TPropSixty object;
    ShowObject(state, b, &object);
}
BENCHMARK(BM_ShowObjectOf60Properties)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ShowPanelGroup(benchmark::State &state)
{
    TInspectorBench &b = Bench();
    if (!b.Panel) {
        state.SkipWithError(b.Error.toStdString().c_str());
        return;
    }
    ShowObject(state, b, b.Panel->GetPropPanel());
}
BENCHMARK(BM_ShowPanelGroup)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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

QELT_BENCH_AT_END([] { gBench.reset(); })
