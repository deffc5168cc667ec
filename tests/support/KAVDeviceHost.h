#pragma once
// A stand-in for the addressable panel as its device list and relation routines see it: a panel
// document loaded from a real file, a device catalogue, the edition, the loop count, and plain
// correlation, zone and system-event objects (not bound to the document). Header only, so the
// benchmarks can use it too.
#include "devices/DefaultDevicesComponent.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVRelations.h"
#include "property_model/PropertyKAVParts.h"

#include <memory>
#include <vector>

namespace qelttest {

class TKAVDeviceHost : public TKAVDeviceListHost, public TKAVRelationsHost
{
public:
    explicit TKAVDeviceHost(TDefaultDevices *aBuilder = nullptr, int aZones = 16, int aSystemEvents = 141)
        : Builder(aBuilder)
    {
        for (int i = 0; i <= kNumCorrelations; ++i) {
            Correlations.push_back(std::make_unique<TPropKAVCorrelation>());
            Correlations.back()->Correlation_Num = i + 1;
        }
        for (int i = 0; i < aZones; ++i)
            Zones.push_back(std::make_unique<TPropKAVZone>());
        for (int i = 0; i < aSystemEvents; ++i)
            Events.push_back(std::make_unique<TPropKAVEvent>());
    }

    static constexpr int kNumCorrelations = 199;

    IKAVPanel::IXMLKAVPanel Root;
    TDefaultDevices *Builder;
    // The owner of new device objects: its children list them in the order they were made.
    QObject *Owner = nullptr;
    TChannel Edition = KAV_NRV;
    int Loops = 1;
    // Every changed-mark report, in order.
    std::vector<bool> DirtyReports;
    std::vector<std::unique_ptr<TPropKAVCorrelation>> Correlations; // index 0 to 199
    std::vector<std::unique_ptr<TPropKAVZone>> Zones;
    std::vector<std::unique_ptr<TPropKAVEvent>> Events;

    // TKAVDeviceListHost
    IKAVPanel::IXMLKAVPanel PanelDocument() override { return Root; }
    QObject *DeviceOwner() override { return Owner; }
    TDefaultDevices *Catalogue() override { return Builder; }
    TChannel Channel() override { return Edition; }
    int GetNumOfLoop() override { return Loops; }
    void SetPanelDirty(bool aDone) override { DirtyReports.push_back(aDone); }
    TUserPrompt &Prompt() override { return UserPrompt(); }

    // TKAVRelationsHost
    int GetNumCorrelation() override { return kNumCorrelations; }
    TPropKAVCorrelation *GetCorrelation(int aIndex) override
    {
        return aIndex >= 0 && aIndex < int(Correlations.size()) ? Correlations[size_t(aIndex)].get() : nullptr;
    }
    int GetNumZones() override { return int(Zones.size()); }
    TPropRelation *GetPropZone(int aZoneNum) override
    {
        return aZoneNum >= 1 && aZoneNum <= int(Zones.size()) ? Zones[size_t(aZoneNum - 1)].get() : nullptr;
    }
    int GetNumSystemEvents() override { return int(Events.size()); }
    TPropRelation *GetPropEvent(int aEventID) override
    {
        return aEventID >= 1 && aEventID <= int(Events.size()) ? Events[size_t(aEventID - 1)].get() : nullptr;
    }
};

} // namespace qelttest
