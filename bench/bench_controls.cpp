// The own controls under the offscreen platform:
//  - 250 lamps blinking at 500 ms (a full facia) for 10 s: the process's CPU time while they blink,
//    as a share of the wall time; target under 3 % (counter "cpu_percent"). Lamps lit together blink
//    together and share their repaints; the second run lights them 2 ms apart over a whole interval,
//    so that every step repaints on its own;
//  - a 250 × 12 colour grid, every cell coloured through OnGetCellColor, painted whole: target under
//    30 ms (median).
#include "BenchMain.h"

#include "foundation/forms/ALed.h"
#include "foundation/forms/Clrgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGridLayout>
#include <QPainter>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_250LampsBlinking(benchmark::State &state)
{
    QWidget facia;
    auto *grid = new QGridLayout(&facia);
    for (int i = 0; i < 250; ++i) {
        auto *led = new ThhALed;
        led->SetLEDStyle(i % 3 == 0 ? LEDSqSmall : LEDSmall);
        led->SetTrueColor(i % 2 ? QColor(255, 0, 0) : QColor(255, 255, 0));
        led->SetInterval(500);
        grid->addWidget(led, i / 25, i % 25);
    }
    facia.show();
    QCoreApplication::processEvents();
    long steps = 0;
    const bool staggered = state.range(1) != 0;
    int i = 0;
    for (ThhALed *led : facia.findChildren<ThhALed *>()) {
        led->OnTimer = [&steps](ThhALed *) { ++steps; };
        if (staggered)
            QTimer::singleShot(2 * i++, led, [led] { led->SetValue(true); });
        else
            led->SetValue(true);
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer::singleShot(state.range(0), &loop, &QEventLoop::quit);
        loop.exec();
        wall = double(clock.nsecsElapsed()) / 1e9;
        cpu = ProcessCpuSeconds() - cpu0;
    }
    state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["wall_s"] = wall;
    state.counters["blink_steps"] = double(steps); // 250 × 20 expected in 10 s
}
BENCHMARK(BM_250LampsBlinking)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_ColourGrid250x12FullPaint(benchmark::State &state)
{
    TNRVColorStringGrid grid;
    grid.SetColCount(12);
    grid.SetRowCount(251);
    for (int r = 0; r < 251; ++r)
        for (int c = 0; c < 12; ++c)
            grid.SetCells(c, r, QStringLiteral("%1/%2").arg(r).arg(c));
    grid.SetAlternatingRowColor(QColor(230, 240, 255));
    grid.OnGetCellColor = [](TNRVColorStringGrid *, int row, int col, TGridDrawState, QBrush &brush,
                             TGridFont &font) {
        if ((row + col) % 3 == 0)
            brush = QBrush(QColor(255, 220, 220));
        if (col == 5)
            font.Color = QColor(0, 0, 160);
    };
    // Tall enough that every cell is on show.
    grid.resize(12 * (TNRVColorStringGrid::DefaultColWidth + 1) + 4,
                251 * (TNRVColorStringGrid::DefaultRowHeight + 1) + 4);
    grid.show();
    QCoreApplication::processEvents();
    QImage canvas(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        grid.viewport()->render(&painter);
    }
}
BENCHMARK(BM_ColourGrid250x12FullPaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
