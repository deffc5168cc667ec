// The project archive. Target: export then import of a 50 MB project (5 versions of 40 panel files of
// about 250 KB each, text that deflates as panel documents do) under 5 s.
#include "foundation/KAVFiles.h"
#include "users/ProjectArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVersions = 5;
constexpr int kPanels = 40;
constexpr int kPanelBytes = 250 * 1024;

struct TArchiveBench
{
    // Dir holds the projects and Out the archive, so the archive does not land in the tree it is
    // made from.
    QTemporaryDir Dir, Out;
    TKAVFiles Files{Dir.path()};
    qint64 Bytes = 0;

    TArchiveBench()
    {
        // The fixed seed gives the same file contents on every run, which keeps timings and
        // archive sizes comparable.
        QRandomGenerator random(42);
        for (int v = 0; v < kVersions; ++v) {
            const QString folder =
                Files.GetProjectVersionPath(QStringLiteral("Plant"), QStringLiteral("0%1_00_00").arg(v + 1));
            QDir().mkpath(folder);
            for (int p = 0; p < kPanels; ++p) {
                QByteArray text;
                text.reserve(kPanelBytes + 100);
                // Stops at the first line that reaches 256000 bytes; the 100 spare bytes reserved
                // above hold the rest of that line. 200 such files make a little over 51.2 million
                // bytes, about 48.8 in the "MB" counter, which divides by 1024 * 1024.
                while (text.size() < kPanelBytes)
                    text += "<Device Loop=\"" + QByteArray::number(random.bounded(8)) + "\" Address=\""
                            + QByteArray::number(random.bounded(250)) + "\" Type=\""
                            + QByteArray::number(random.bounded(100000)) + "\" Zone=\""
                            + QByteArray::number(random.bounded(1u << 30), 16) + "\"/>\n";
                QFile file(folder + QStringLiteral("PANEL%1.XML").arg(p));
                if (file.open(QIODevice::WriteOnly))
                    Bytes += file.write(text);
            }
        }
    }
};

void BM_ExportThenImport50MB(benchmark::State &state)
{
    TArchiveBench bench;
    const QString archive = bench.Out.filePath(QStringLiteral("Plant.KAV"));
    int round = 0;
    for (auto _ : state) {
        QString error;
        // A new name each round (Copy0, Copy1, Copy2), so an import does not meet the project left
        // by the round before.
        const QString name = QStringLiteral("Copy%1").arg(round++);
        // The first step that fails skips the rest, so error holds that step's reason.
        if (!WriteProjectArchive(bench.Files.GetProjPath(QStringLiteral("Plant")), archive, error)
            || !StampArchiveVersion(archive, error)
            || !ExtractProjectArchive(archive, bench.Files.ProjectsDir(), name, false, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    state.counters["MB"] = double(bench.Bytes) / (1024 * 1024);
    state.counters["archive MB"] = double(QFileInfo(archive).size()) / (1024 * 1024);
}
// The copies stay on disk until the fixture goes, so the fixed count also limits the space used.
BENCHMARK(BM_ExportThenImport50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
