// The conventional panels' settings: every setting of every property group of a new KROC file read
// through the key stores, as a panel opening refreshes its groups (target: median under 5 ms), and
// one read of the conventional link's COM port from "QELT.INI" on disk (target: median under 0.5 ms).
#include "file_formats/ConvPanelKeys.h"
#include "foundation/Crypto.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyComPort.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The groups of a KROC panel with their item counts, and the keys each group's table holds.
struct TGroupCase
{
    TKROGroup Group;
    int Count;
    TKAVKeyTable Keys;
};

const TGroupCase kKROCGroups[] = {
    {TKROGroup::Panel, 1, KROPanelKeys()},
    {TKROGroup::Banner, 1, KROBannerKeys()},
    {TKROGroup::Contact, 1, KROContactKeys()},
    {TKROGroup::Comment, 1, KROCommentKeys()},
    {TKROGroup::Dialer, 1, KRODialerKeys()},
    {TKROGroup::DialerConfig, 1, KROAdvancedConfigurationKeys()},
    {TKROGroup::Account, 2, KROAccountKeys()},
    {TKROGroup::PLMDialer, 1, KROPLMDialerKeys()},
    {TKROGroup::PLMDialerConfig, 1, KROPLMAdvancedConfigurationKeys()},
    {TKROGroup::PLMAccount, 2, KROPLMAccountKeys()},
    {TKROGroup::IDCZone, 10, KROIDCZoneKeys()},
    {TKROGroup::NACZone, 4, KRONACZoneKeys()},
    {TKROGroup::SystemEvent, 21, KROSystemEventKeys()},
    {TKROGroup::IDCEvent, 5, KROIDCEventKeys()},
    {TKROGroup::NACEvent, 1, KRONACEventKeys()},
    {TKROGroup::RestoreEvent, 1, KRORestoreKeys()},
    {TKROGroup::PLMSystemEvent, 22, KROPLMSystemEventKeys()},
    {TKROGroup::PLMIDCEvent, 6, KROPLMIDCEventKeys()},
    {TKROGroup::PLMNACEvent, 2, KROPLMNACEventKeys()},
    {TKROGroup::RemoteModule, 1, KROPeripheralsKeys()},
};

} // namespace

static void BM_ReadEveryKROCSetting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Lobby.XML");
    QString error;
    if (!SafeWriteFile(file, GetNewKROCPanelXML().toLatin1(), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const IConvPanel::IXMLConvPanel root = LoadConvPanel(file);
    const TKAVKeyCipher cipher = BuiltInPhraseKeyCipher();
    int settings = 0;
    for (auto _ : state) {
        settings = 0;
        QString value;
        for (const TGroupCase &g : kKROCGroups) {
            for (int n = 1; n <= g.Count; ++n) {
                for (const TKAVKeyDef &d : g.Keys) {
                    KROReadByKey(*root, g.Group, n, QString::fromLatin1(d.Key), value, cipher);
                    benchmark::DoNotOptimize(value);
                    ++settings;
                }
            }
        }
    }
    state.counters["settings"] = settings;
}
BENCHMARK(BM_ReadEveryKROCSetting)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

static void BM_ComPortReadFromDisk(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("QELT.INI");
    QString error;
    if (!SafeWriteFile(file, "[Communication]\r\nComPort=COM3\r\nUseComport=Yes\r\nUseNetwork=No\r\n", error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TPropComPort port(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(port.GetComPort());
}
BENCHMARK(BM_ComPortReadFromDisk)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
