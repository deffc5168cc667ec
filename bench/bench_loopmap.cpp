// The loop mapping windows under the offscreen platform, over a loop of 250 installed devices (ten
// branches from the panel, each a chain of 25, every device configured, every fifth one differing):
//  - layout + paint: the map rebuilt (mapped layout), the grid refilled and painted whole; target
//    under 200 ms (median);
//  - a selection change until the comparison window has refreshed and painted; target under 50 ms.
#include "BenchMain.h"

#include "diagnostics/forms/ActualExpectedForm.h"
#include "diagnostics/forms/LoopMapWindows.h"
#include "diagnostics/forms/MapForm.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/Clrgrid.h"

#include "support/LoopDevicePanel.h"

#include <QApplication>
#include <QTableWidget>
#include <benchmark/benchmark.h>

namespace {

using qelttest::TLoopDevicePanel;

// Sets up one loop twice, as installed and as configured, and drives the mapping windows over the
// pair. TLoop gives both panels the same addresses and serial numbers, but sets the short
// addresses, links and levels in Actual alone. Environment() passes pointers into the TLoop, so
// the TLoop is declared before the windows and outlives them. Both benchmarks show the map and
// process pending events first, which keeps that work out of the timed loop.
struct TLoop
{
    TLoopDevicePanel Actual{1}, Expected{1};
    TLoop()
    {
        for (int branch = 0; branch < 10; ++branch)
            for (int depth = 0; depth < 25; ++depth) {
                const int address = branch * 25 + depth + 1;
                const bool module = address > 125;
                for (TLoopDevicePanel *panel : {&Actual, &Expected}) {
                    TPropDevice &d = module ? static_cast<TPropDevice &>(panel->AddModule(1, address))
                                            : static_cast<TPropDevice &>(panel->AddDetector(1, address));
                    d.SetSerial_Number(QStringLiteral("01%1").arg(address, 8, 10, QLatin1Char('0')));
                    // Actual's text stays empty, while Expected gets ROOM unless the address
                    // divides by 5: address 6 differs in this text, address 5 does not.
                    d.SetMessage_Line_1(address % 5 && panel == &Expected ? QStringLiteral("ROOM") : QString());
                    if (panel == &Actual) {
                        d.SetShort_Address(module ? 128 + address - 125 : address);
                        // Links to the previous device's short address, or 0 at the head of a
                        // branch. Module address 130 has short address 133 and links to 132.
                        // Branches 0 to 4 hold only detectors and 5 to 9 only modules, so no chain
                        // crosses the two ranges.
                        d.SetNext_Address(depth == 0 ? 0 : (module ? 128 + address - 126 : address - 1));
                        d.SetLevel(depth + 1);
                        d.SetMapped(Yes);
                        d.SetCommunicating(Yes);
                    }
                }
            }
    }
    TMapEnvironment Environment()
    {
        TMapEnvironment env;
        env.Actual = &Actual;
        env.Expected = &Expected;
        env.LoopMappingEnabled = [](int) { return true; };
        env.ActualDatabaseVersion = [] { return 18; };
        return env;
    }
};

void BM_LayoutAndPaint250(benchmark::State &state)
{
    TLoop loop;
    TLoopMapWindows windows(loop.Environment(), UserPrompt());
    windows.Map().setWindowState(Qt::WindowNoState);
    windows.Map().resize(1280, 1024);
    windows.Map().show();
    QApplication::processEvents();
    for (auto _ : state) {
        windows.Presenter().BuildMap();
        windows.Map().Refresh();
        // repaint() paints at once; update() would queue an event that this loop never processes.
        windows.Map().Grid()->viewport()->repaint();
    }
    state.counters["objects"] = windows.Presenter().Map()->MapObjCount();
}
BENCHMARK(BM_LayoutAndPaint250)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SelectionToComparison(benchmark::State &state)
{
    TLoop loop;
    TLoopMapWindows windows(loop.Environment(), UserPrompt());
    windows.Map().setWindowState(Qt::WindowNoState);
    windows.Map().show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        TPropDevice *actual = loop.Actual.GetDevice(1, i % 250);
        // Both panels were filled in the same order, so one index gives a matching pair.
        windows.Compare({actual, loop.Expected.GetDevice(1, i % 250)});
        for (int tag : {0, 1, 2})
            windows.Comparison().Grid(tag)->viewport()->repaint();
        ++i;
        state.counters["rows"] = windows.Comparison().Grid(0)->rowCount();
        // repaint() does nothing on a hidden widget, so 0 here means the grids were not painted.
        state.counters["visible"] = windows.Comparison().isVisible();
    }
}
BENCHMARK(BM_SelectionToComparison)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
