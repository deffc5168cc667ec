// Opening a project file of 200 panel entries (10 regions of 4 sites of 5 panels, every attribute
// filled), alone and followed by a walk that reads every entry's name, type and status by name, as
// the main window does when it builds the project tree.
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"
#include "property_model/ProjectComponent.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The three counts multiply to 10 * 4 * 5 = 200 panels, the number that the benchmark names below
// carry.
constexpr int Regions = 10;
constexpr int SitesPerRegion = 4;
constexpr int PanelsPerSite = 5;

// Returns the attributes without a leading or trailing space, so the caller writes the space after
// the tag name. The name goes in unescaped and must hold no quotes, ampersands or angle brackets.
QByteArray StorageAttributes(const QByteArray &name)
{
    return "Name=\"" + name + "\" StartDate=\"45000.5\" ContactName=\"Kari Nordmann\" Address1=\"Storgata 1\" "
           "Address2=\"\" City=\"Oslo\" State=\"\" PostalCode=\"0155\" Country=\"International\" "
           "Phone=\"+47 22 00 00 00\" FAX=\"\" EMail=\"kari@example.org\" Comment=\"\"";
}

QByteArray ProjectText()
{
    QByteArray xml = GetNewProjectXML("Alpha", "01_00_00", QDateTime::currentDateTime()).toLatin1();
    // The new project's text has to end in " />" here: these three characters are cut and ">" is
    // put back, which turns the empty element into a start tag that the regions can nest in.
    xml.chop(int(qstrlen(" />")));
    xml += ">";
    int panel = 0;
    for (int r = 0; r < Regions; ++r) {
        xml += "<Region " + StorageAttributes("Region " + QByteArray::number(r)) + ">";
        for (int s = 0; s < SitesPerRegion; ++s) {
            xml += "<Site " + StorageAttributes("Site " + QByteArray::number(s)) + ">";
            // The counter runs on across sites and regions, so panels are P1 to P200, while site
            // names start again at "Site 0" in each region.
            for (int p = 0; p < PanelsPerSite; ++p)
                xml += "<Panel Name=\"P" + QByteArray::number(++panel) + "\" PanelType=\"QYXF\" Status=\"Read\"/>";
            xml += "</Site>";
        }
        xml += "</Region>";
    }
    return xml + "</Project>";
}

void OpenProject(benchmark::State &state, bool walk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Project.XML");
    {
        // The inner scope closes the file, and so flushes it, before the project reads it by path.
        QFile f(path);
        const QByteArray data = ProjectText();
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            state.SkipWithError("cannot write the project file");
        state.counters["bytes"] = double(data.size());
    }
    TKAVFiles files(dir.path());
    TPropProject project(nullptr, &files);
    qint64 chars = 0;
    // One project object serves all iterations, so from the second on it opens over a project
    // already loaded.
    for (auto _ : state) {
        if (!project.OpenProject(path))
            state.SkipWithError(project.LastError().toStdString().c_str());
        if (!walk)
            continue;
        // The walk makes 200 * 3 = 600 lookups by name, and the count calls in the loop conditions
        // are timed with them.
        for (int r = 0; r < project.NumRegion(); ++r)
            for (int s = 0; s < project.NumSite(r); ++s)
                for (int p = 0; p < project.NumPanel(r, s); ++p)
                    for (const char *name : {"ItemName", "PanelType", "Status"})
                        chars += project.GetPanelInfo(r, s, p, name).size();
    }
    benchmark::DoNotOptimize(chars);
}

void BM_ProjectOpen200Panels(benchmark::State &state) { OpenProject(state, false); }
void BM_ProjectOpenAndWalk200Panels(benchmark::State &state) { OpenProject(state, true); }

} // namespace

BENCHMARK(BM_ProjectOpen200Panels)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProjectOpenAndWalk200Panels)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
