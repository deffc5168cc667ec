// Cost of the addressable panel's property groups: building every group of a 32-zone panel with its
// notification rows (as the panel object does on each opening), and the correlation membership
// question a validation run asks for every device and correlation.
//
// Targets: the groups of one panel, median under 50 ms; 199,000 IsCorrelationMember calls (1,000
// devices × 199 correlations), median under 50 ms.
#include "foundation/XMLTemplatesKAV.h"
#include "property_model/PropertyKAVPanel.h"
#include "property_model/PropertyKAVParts.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The groups of one panel; the panel object owns them the same way (as QObject children).
void BuildPanelGroups(QObject &aPanel)
{
    auto *panel = new TPropKAVPanel(&aPanel);
    panel->SetName(QStringLiteral("PANEL"));
    for (int z = 1; z <= 32; ++z) {
        auto *zone = new TPropKAVZone(&aPanel);
        zone->ZoneNum = z;
        int n = 0;
        for (const auto &row : zone->Event_Notifications()) {
            row->ParentNum = z;
            row->NotificationNum = ++n;
        }
    }
    for (int z = 1; z <= 4; ++z) {
        auto *nac = new TPropKAVNACZone(&aPanel);
        nac->ZoneNum = z;
        nac->ChangeEventNotificationAddress(z);
    }
    // One object per system event of the document, its rows added from the document.
    for (const TKAVSystemEventDef &def : KAVBuiltInSystemEvents()) {
        auto *event = new TPropKAVEvent(&aPanel);
        event->EventID = def.ID;
        event->SetEvent(def.Name);
        for (const TKAVEventRowDef &rowDef : def.Rows) {
            auto row = std::make_unique<TPropNotification>();
            row->SetEvent(rowDef.Name);
            row->SetCID(rowDef.CID);
            event->AddEventNotification(std::move(row));
        }
    }
    for (int a = 1; a <= 8; ++a)
        (new TPropKAVAnnunciator(&aPanel))->AnnunciatorNum = a;
    for (int c = 1; c <= 200; ++c) {
        auto *correlation = new TPropKAVCorrelation(&aPanel);
        correlation->Correlation_Num = c;
        correlation->ChangeEventNotificationAddress(c);
    }
    (new TPropKAVPrinter(&aPanel))->Event_Notification_Count();
    (new TPropKAVOffPremiseDefaults(&aPanel))->ChangeEventNotificationAddress(1);
    for (int l = 1; l <= 4; ++l) {
        auto *loop = new TPropKAVLoop(&aPanel);
        loop->LoopNum = l;
        loop->SetFast_Group_Range(l == 1 ? grNone : gr1To25);
    }
}

void BM_CreatePanelGroups(benchmark::State &state)
{
    for (auto _ : state) {
        QObject panel;
        BuildPanelGroups(panel);
        benchmark::DoNotOptimize(panel.children().size());
    }
}
BENCHMARK(BM_CreatePanelGroups)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IsCorrelationMember_1000Devices(benchmark::State &state)
{
    // Devices with typical sets: a few input and output correlations spread over the 199.
    std::vector<std::unique_ptr<TPropRelation>> devices;
    for (int d = 0; d < 1000; ++d) {
        auto device = std::make_unique<TPropRelation>();
        QString in1(50, QLatin1Char('0')), out(50, QLatin1Char('0'));
        in1[49 - (d % 50)] = QLatin1Char('5');
        out[(d * 7) % 50] = QLatin1Char('A');
        device->SetCorrelation_IN1(in1);
        device->SetCorrelation_OUT(out);
        devices.push_back(std::move(device));
    }
    for (auto _ : state) {
        int members = 0;
        for (const auto &device : devices)
            for (int c = 1; c <= 199; ++c)
                members += device->IsCorrelationMember(c, 3) ? 1 : 0;
        benchmark::DoNotOptimize(members);
    }
}
BENCHMARK(BM_IsCorrelationMember_1000Devices)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
