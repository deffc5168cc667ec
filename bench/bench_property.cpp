// Cost of the property objects' by-name access through the hook protocol: an owner bound to the
// object as the panel objects bind themselves (a document of texts behind OnSetProperty and
// OnGetProperty, and an OnUpdate handler).
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyProject.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

QELT_ENUMERATION(TBenchMode, bmOff, bmSlow, bmFast, bmVery_Fast);

namespace {

// A group of the usual size and mix: texts, integers and enumerations.
class TPropBench : public TPropBase
{
    QELT_PROP_CLASS(TPropBench)
public:
    explicit TPropBench(QObject *aOwner = nullptr) : TPropBase(aOwner)
    {
        AddDescDisplayStr(QStringLiteral("Panel_Name"), QStringLiteral("Panel Name"));
        AddMaxLength(QStringLiteral("Panel_Name"), 32);
        AddErrors(QStringLiteral("Panel_Name"), Len, QStringLiteral("Panel name must be less than 33 characters"));
        AddMinValue(QStringLiteral("Rings_To_Answer"), 0);
        AddMaxValue(QStringLiteral("Rings_To_Answer"), 15);
        AddValueDisplayStr(QStringLiteral("Mode"), QStringLiteral("bmVery_Fast"), QStringLiteral("Very fast"));
        Hidden(QStringLiteral("Byte_Pool"));
    }

    QELT_PUBLISHED(QString, Panel_Name);
    QELT_PUBLISHED(QString, Phone_Number);
    QELT_PUBLISHED(qint32, Rings_To_Answer, 5);
    QELT_PUBLISHED(TBenchMode, Mode, bmOff);
    QELT_PUBLISHED(TBenchMode, Line_1_Mode, bmOff);
    QELT_PUBLISHED(TBenchMode, Line_2_Mode, bmOff);
    QELT_PUBLISHED(qint32, Swinger_Shutdown);
    QELT_PUBLISHED(QString, Transmission_Test_Time);
    QELT_PUBLISHED(QString, Byte_Pool);
    QELT_PUBLISHED(qint64, Zone);
};
QELT_PROP_DEFINE(TPropBench);

struct BenchOwner
{
    QHash<QString, QString> doc;
    int updates = 0;

    void Bind(TPropBase &p)
    {
        p.OnSetProperty = [this](TPropBase *, const QString &name, const QString &value) {
            doc.insert(name, value);
            return true;
        };
        p.OnGetProperty = [this](TPropBase *, const QString &name) { return doc.value(name); };
        p.OnUpdate = [this](TPropBase *, const QString &) { return ++updates > 0; };
    }
};

// Set one property by name: conversion, store, OnSetProperty (value read back by name), OnUpdate.
void BM_SetPropValueByName(benchmark::State &state)
{
    TPropBench p;
    BenchOwner owner;
    owner.Bind(p);
    const QString values[2] = {QStringLiteral("bmFast"), QStringLiteral("bmSlow")};
    int i = 0;
    for (auto _ : state) {
        p.SetPropValue(u"Line_2_Mode", values[i ^= 1]);
        benchmark::DoNotOptimize(owner.updates);
    }
}
BENCHMARK(BM_SetPropValueByName);

// Get one property by name: OnGetProperty, the owner's text converted and stored without
// reporting it back, then the value as text.
void BM_GetPropValueByName(benchmark::State &state)
{
    TPropBench p;
    BenchOwner owner;
    owner.Bind(p);
    owner.doc.insert(QStringLiteral("Line_2_Mode"), QStringLiteral("bmVery_Fast"));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.GetPropValue(u"Line_2_Mode"));
}
BENCHMARK(BM_GetPropValueByName);

// The same for an integer property, and a text property.
void BM_GetPropValueByNameInteger(benchmark::State &state)
{
    TPropBench p;
    BenchOwner owner;
    owner.Bind(p);
    owner.doc.insert(QStringLiteral("Rings_To_Answer"), QStringLiteral("12"));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.GetPropValue(u"rings_to_answer"));
}
BENCHMARK(BM_GetPropValueByNameInteger);

void BM_SetPropValueByNameText(benchmark::State &state)
{
    TPropBench p;
    BenchOwner owner;
    owner.Bind(p);
    const QString value = QStringLiteral("Main building, north wing");
    for (auto _ : state)
        p.SetPropValue(u"Panel_Name", value);
}
BENCHMARK(BM_SetPropValueByNameText);

// Creating one object with its metadata, as a panel creates hundreds of groups.
void BM_CreateObject(benchmark::State &state)
{
    for (auto _ : state) {
        TPropBench p;
        benchmark::DoNotOptimize(p.PropCount());
    }
}
BENCHMARK(BM_CreateObject);

// Opening a project file of 200 panel entries (4 regions of 5 sites of 10 panels) and reading
// every entry's name, as the main window does when it builds the project tree.
void BM_OpenProject200(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Project.XML"));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                 "<Project Name=\"Bench\" Version=\"01_00_00\" StartDate=\"45000.5\" "
                                 "Country=\"US\" RegionCounter=\"5\" SiteCounter=\"21\" PanelCounter=\"201\">");
    int n = 0;
    for (int r = 0; r < 4; ++r) {
        xml += QStringLiteral("<Region Name=\"Region %1\" StartDate=\"45000.5\" Country=\"US\">").arg(r);
        for (int s = 0; s < 5; ++s) {
            xml += QStringLiteral("<Site Name=\"Site %1\" StartDate=\"45000.5\" Country=\"US\">").arg(s);
            for (int p = 0; p < 10; ++p)
                xml += QStringLiteral("<Panel Name=\"Panel_%1\" PanelType=\"QYXF\" Status=\"Draft\"/>").arg(++n);
            xml += QStringLiteral("</Site>");
        }
        xml += QStringLiteral("</Region>");
    }
    xml += QStringLiteral("</Project>");
    if (!WriteTextFile(file, xml)) {
        state.SkipWithError("cannot write the project file");
        return;
    }
    TKAVFiles files(dir.path());
    const TRegIniObj settings(KAV_QYX, dir.filePath(QStringLiteral("Settings.ini")));
    for (auto _ : state) {
        TPropProject project(files, settings, UserPrompt());
        if (!project.OpenProject(file)) {
            state.SkipWithError("cannot open the project file");
            return;
        }
        int names = 0;
        for (int r = 0; r < project.NumRegion(); ++r)
            for (int s = 0; s < project.NumSite(r); ++s)
                for (int p = 0; p < project.NumPanel(r, s); ++p)
                    names += int(project.GetPanelInfo(r, s, p, QStringLiteral("ItemName")).size());
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_OpenProject200)->Unit(benchmark::kMicrosecond);

} // namespace
