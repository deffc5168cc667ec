/*
 * Serves panel property groups straight from members, so the block codecs can work on them without
 * a document. The interface calls look a group up by number and answer null outside its fixed
 * range, while a test reaches the same objects through the public members and the numbered
 * accessors at the end, so what one side stores the other sees. The constructor numbers the loops,
 * accounts, user keys and IP groups; events exist only after AddEvent.
 */
#pragma once
// A stand-alone panel for the block codecs: plain property groups (no document behind them), with
// the counts of a four-loop, four-NAC model. Header only, so the fuzz target and benchmarks can use
// it too.
#include "devices/ConfiguredDevice.h"
#include "panels/KAVBlockPanel.h"
#include "property_model/PropertyConvItems.h"
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVLink.h"
#include "property_model/PropertyKAVPanel.h"
#include "property_model/PropertyKAVParts.h"

#include <memory>
#include <vector>

namespace qelttest {

// Each group is allocated on its own, so its address holds when the vector is moved. A count of
// zero gives an empty vector.
template <class T>
std::vector<std::unique_ptr<T>> MakeGroups(int aCount)
{
    std::vector<std::unique_ptr<T>> groups;
    for (int i = 0; i < aCount; ++i)
        groups.push_back(std::make_unique<T>());
    return groups;
}

class TFakeBlockPanel : public IKAVBlockPanel
{
public:
    TFakeBlockPanel()
    {
        // Slots count from 0 but the stored numbers from 1: fLoops[0] is loop 1 and fLoops[3] is
        // loop 4.
        for (int i = 0; i < 4; ++i)
            fLoops[i].LoopNum = i + 1;
        for (int i = 0; i < 2; ++i) {
            fAccounts[i].AccountNum = i + 1;
            fUserKeys[i] = std::make_unique<TPropUserKey>();
            fUserKeys[i]->UserKeyNumber = quint8(i + 1);
        }
        for (int i = 0; i < 8; ++i) {
            fIPDialers[i].IPDialerIndex = i + 1;
            fIPAccounts[i].IPAccountIndex = i + 1;
        }
        Panel.SetDatabase_Version(QStringLiteral("22"));
    }

    TPropKAVPanel &PanelGroup() override { return Panel; }
    TPropBanner &BannerGroup() override { return Banner; }
    TPropTCPIP &TCPIPGroup() override { return TCPIP; }
    // The panel group holds one less than the loop count: a stored 3 gives 4. LoopGroup's range
    // stays 1 to 4 whatever is stored.
    int NumOfLoop() override { return Panel.GetNumber_of_Loops() + 1; }
    TPropKAVLoop *LoopGroup(int aLoop) override { return aLoop >= 1 && aLoop <= 4 ? &fLoops[aLoop - 1] : nullptr; }
    int NumNACZones() override { return 4; }
    TPropKAVNACZone *NACZoneGroup(int n) override { return n >= 1 && n <= 4 ? &NACs[n - 1] : nullptr; }
    TPropKAVDialer &DialerGroup() override { return Dialer; }
    int NumAccounts() override { return 2; }
    TPropKAVAccount *AccountGroup(int n) override { return n >= 1 && n <= 2 ? &fAccounts[n - 1] : nullptr; }
    TPropKAVTOLCDialer &ModemGroup() override { return Modem; }
    TPropKAVOffPremiseDefaults &OffPremisesGroup() override { return OffPremises; }
    TPropKAVCMSPath &CMSPathGroup() override { return CMSPath; }
    TPropKAVIPDialer *IPDialerGroup(int n) override { return n >= 1 && n <= 8 ? &fIPDialers[n - 1] : nullptr; }
    TPropKAVIPAccount *IPAccountGroup(int n) override { return n >= 1 && n <= 8 ? &fIPAccounts[n - 1] : nullptr; }
    // Compares the ID as decimal text and takes the first match, so a second event added with the
    // same ID isn't reached this way. Null when no event has the ID.
    TPropKAVEvent *EventByID(int aID) override
    {
        for (auto &e : Events)
            if (e->GetID() == QString::number(aID))
                return e.get();
        return nullptr;
    }
    TPropKAVPrinter &PrinterGroup() override { return Printer; }
    int NumAnnunciators() override { return 8; }
    TPropKAVAnnunciator *AnnunciatorGroup(int n) override
    {
        return n >= 1 && n <= 8 ? &Annunciators[n - 1] : nullptr;
    }
    int NumZones() override { return 32; }
    TPropKAVZone *ZoneGroup(int n) override { return n >= 1 && n <= 32 ? Zones[n - 1].get() : nullptr; }
    // This is the highest index, not the number of objects: CorrelationGroup takes 0 to 199, which
    // is why 200 are made.
    int NumCorrelation() override { return 199; }
    TPropKAVCorrelation *CorrelationGroup(int i) override
    {
        return i >= 0 && i < 200 ? Correlations[std::size_t(i)].get() : nullptr;
    }
    int NumUserKey() override { return 2; }
    // Indexed from 0, unlike the accounts: UserKey(0) is the key numbered 1.
    TPropUserKey *UserKey(int i) override { return i >= 0 && i < 2 ? fUserKeys[i].get() : nullptr; }
    TUserKeyObjectLists &UserKeyLists() override { return Lists; }
    bool ExtensionCorrelationName(int, QString &) override { return false; }
    bool TemplateEventLCD(const QString &, QString &) override { return false; }

    // Adds a system event with that ID and one row per name.
    TPropKAVEvent &AddEvent(int aID, std::initializer_list<const char *> aRows = {})
    {
        auto event = std::make_unique<TPropKAVEvent>();
        event->SetID(QString::number(aID));
        for (const char *name : aRows) {
            auto row = std::make_unique<TPropNotification>();
            row->SetEvent(QString::fromLatin1(name));
            event->AddEventNotification(std::move(row));
        }
        Events.push_back(std::move(event));
        // The reference stays good after later calls: when Events grows, the pointers move and the
        // events stay put.
        return *Events.back();
    }

    TPropKAVPanel Panel;
    TPropBanner Banner;
    TPropTCPIP TCPIP;
    TPropKAVNACZone NACs[4];
    TPropKAVDialer Dialer;
    TPropKAVTOLCDialer Modem;
    TPropKAVOffPremiseDefaults OffPremises;
    TPropKAVCMSPath CMSPath;
    TPropKAVPrinter Printer;
    TPropKAVAnnunciator Annunciators[8];
    std::vector<std::unique_ptr<TPropKAVZone>> Zones = MakeGroups<TPropKAVZone>(32);
    std::vector<std::unique_ptr<TPropKAVCorrelation>> Correlations = MakeGroups<TPropKAVCorrelation>(200);
    std::vector<std::unique_ptr<TPropKAVEvent>> Events;
    TUserKeyObjectLists Lists;

    // These accessors take numbers from 1 and don't check them, so n must lie within the array: 1
    // to 4 for Loop, 1 to 2 for Account, 1 to 8 for the two IP groups.
    TPropKAVLoop &Loop(int n) { return fLoops[n - 1]; }
    TPropKAVAccount &Account(int n) { return fAccounts[n - 1]; }
    TPropKAVIPDialer &IPDialer(int n) { return fIPDialers[n - 1]; }
    TPropKAVIPAccount &IPAccount(int n) { return fIPAccounts[n - 1]; }

private:
    TPropKAVLoop fLoops[4];
    TPropKAVAccount fAccounts[2];
    TPropKAVIPDialer fIPDialers[8];
    TPropKAVIPAccount fIPAccounts[8];
    std::unique_ptr<TPropUserKey> fUserKeys[2];
};

} // namespace qelttest
