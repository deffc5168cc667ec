// The addressable panel object as the block codecs see it.
#include "panels/KAVBlockPanelAdapter.h"

#include "panels/KAVPanel.h"

namespace {

// Presents a TKAVPanel to the block codecs, mostly by forwarding each call to the panel object.
// Lookups by number check their range first and give null outside it; loops, zones and accounts
// count from 1, correlations and user keys from 0. Groups handed out by reference are dereferenced
// straight from the panel, so they must exist before a codec asks for them. Events are the
// exception to plain forwarding, as they go through a table built at the first lookup.
template <class T>
T *Numbered(const QList<T *> &aList, int aNum)
{
    return aNum >= 1 && aNum <= aList.size() ? aList[aNum - 1] : nullptr;
}

} // namespace

TPropKAVPanel &TKAVPanelBlockAccess::PanelGroup()
{
    return *fPanel.GetPropPanel();
}

TPropBanner &TKAVPanelBlockAccess::BannerGroup()
{
    return *fPanel.GetPropBanner();
}

TPropTCPIP &TKAVPanelBlockAccess::TCPIPGroup()
{
    return *fPanel.GetPropTCPIP();
}

int TKAVPanelBlockAccess::NumOfLoop()
{
    return fPanel.NumOfLoop();
}

TPropKAVLoop *TKAVPanelBlockAccess::LoopGroup(int aLoop)
{
    return Numbered(fPanel.PropLoops(), aLoop);
}

int TKAVPanelBlockAccess::NumNACZones()
{
    return fPanel.NumNACZones();
}

TPropKAVNACZone *TKAVPanelBlockAccess::NACZoneGroup(int aZoneNum)
{
    return aZoneNum >= 1 && aZoneNum <= NumNACZones() ? fPanel.GetPropKAVNACZone(aZoneNum) : nullptr;
}

TPropKAVDialer &TKAVPanelBlockAccess::DialerGroup()
{
    return *fPanel.GetPropKAVDialer();
}

int TKAVPanelBlockAccess::NumAccounts()
{
    return 2;
}

TPropKAVAccount *TKAVPanelBlockAccess::AccountGroup(int aNum)
{
    // The cast gives null for an account object of another class, so a codec meets the same null
    // as for a number out of range.
    return aNum >= 1 && aNum <= NumAccounts() ? dynamic_cast<TPropKAVAccount *>(fPanel.GetPropAccount(aNum))
                                              : nullptr;
}

TPropKAVTOLCDialer &TKAVPanelBlockAccess::ModemGroup()
{
    return *fPanel.GetPropTOLCDialer();
}

TPropKAVOffPremiseDefaults &TKAVPanelBlockAccess::OffPremisesGroup()
{
    return *fPanel.GetPropOffPremiseDefaults();
}

TPropKAVCMSPath &TKAVPanelBlockAccess::CMSPathGroup()
{
    return *fPanel.GetPropCMSPath();
}

TPropKAVIPDialer *TKAVPanelBlockAccess::IPDialerGroup(int aNum)
{
    return aNum >= 1 && aNum <= fPanel.NumOfIPAccount() ? fPanel.GetPropKAVIPDialers(aNum) : nullptr;
}

TPropKAVIPAccount *TKAVPanelBlockAccess::IPAccountGroup(int aNum)
{
    return aNum >= 1 && aNum <= fPanel.NumOfIPAccount() ? fPanel.GetPropKAVIPAccounts(aNum) : nullptr;
}

TPropKAVEvent *TKAVPanelBlockAccess::EventByID(int aID)
{
    // The table is filled once and not refreshed, so an event added to the panel later is found
    // only through a new adapter.
    if (!fEventsRead) {
        // The first event of an ID wins, as a search from the front finds it.
        for (TPropKAVEvent *event : fPanel.PropEvents()) {
            bool ok = false;
            // toInt returns 0 for text that is no number; without the ok test such an event would
            // be filed under ID 0.
            const int id = event->GetID().toInt(&ok, 10);
            if (ok && !fEvents.contains(id))
                fEvents.insert(id, event);
        }
        fEventsRead = true;
    }
    return fEvents.value(aID, nullptr);
}

TPropKAVPrinter &TKAVPanelBlockAccess::PrinterGroup()
{
    return *fPanel.GetPropPrinter();
}

int TKAVPanelBlockAccess::NumAnnunciators()
{
    return TKAVPanel::kNumAnnunciators;
}

TPropKAVAnnunciator *TKAVPanelBlockAccess::AnnunciatorGroup(int aNum)
{
    return aNum >= 1 && aNum <= NumAnnunciators() ? fPanel.GetPropAnnunciator(aNum) : nullptr;
}

int TKAVPanelBlockAccess::NumZones()
{
    // The smaller count is the limit: with 240 zones announced and 200 in the list, ZoneGroup(201)
    // gives null.
    return std::min(fPanel.NumZones(), int(fPanel.PropZones().size()));
}

TPropKAVZone *TKAVPanelBlockAccess::ZoneGroup(int aZoneNum)
{
    return aZoneNum >= 1 && aZoneNum <= NumZones() ? fPanel.GetPropZone(aZoneNum) : nullptr;
}

int TKAVPanelBlockAccess::NumCorrelation()
{
    return fPanel.GetNumCorrelation();
}

TPropKAVCorrelation *TKAVPanelBlockAccess::CorrelationGroup(int aIdx)
{
    return aIdx >= 0 && aIdx < NumCorrelation() ? fPanel.GetCorrelation(aIdx) : nullptr;
}

int TKAVPanelBlockAccess::NumUserKey()
{
    return fPanel.GetNumUserKey();
}

TPropUserKey *TKAVPanelBlockAccess::UserKey(int aIdx)
{
    return aIdx >= 0 && aIdx < NumUserKey() ? fPanel.GetUserKey(aIdx) : nullptr;
}

TUserKeyObjectLists &TKAVPanelBlockAccess::UserKeyLists()
{
    return fPanel.UserKeyObjectLists();
}

bool TKAVPanelBlockAccess::ExtensionCorrelationName(int aIdx, QString &aName)
{
    // Each failing path returns before aName is assigned, so the caller's text stays as it was.
    const IXMLKAVPanelExtensionType &ext = fPanel.XMLKAVPanelExt();
    if (!ext)
        return false;
    auto correlations = ext->Get_Correlations();
    if (aIdx < 0 || aIdx >= correlations->Count())
        return false;
    aName = correlations->Correlation(aIdx)->Get_Description();
    return true;
}

bool TKAVPanelBlockAccess::TemplateEventLCD(const QString &aKey, QString &aLCD)
{
    // Calling an empty std::function throws, so an unassigned source is tested first and counts as
    // "no such row".
    return OnTemplateEventLCD && OnTemplateEventLCD(aKey, aLCD);
}

void UsePanelEnvironment(TKAVBlockContext &aContext, TKAVPanel &aPanel)
{
    aContext.Channel = aPanel.Edition();
    aContext.UseHLBSensors = aPanel.HLBSensorsChoice();
    // Passed by address: what a decoder records through the context lands in the panel's own
    // notices, so aPanel must stay alive while aContext is used.
    aContext.Notices = &aPanel.DecodeNotices();
}
