#pragma once
// The addressable panel object as the block codecs see it (IKAVBlockPanel): its groups by number,
// its counts, and its system events by ID (looked up once per adapter). Made for one operation or
// one read or write chain; it holds the panel by reference and must not outlive it.
#include "panels/KAVBlockPanel.h"
#include "panels/KAVTemplate.h"

#include <QHash>

#include <functional>

class TKAVPanel;

// Gives aContext the edition and the alternative-sensor choice aPanel was made with.
void UsePanelEnvironment(TKAVBlockContext &aContext, TKAVPanel &aPanel);

class TKAVPanelBlockAccess final : public IKAVBlockPanel
{
public:
    explicit TKAVPanelBlockAccess(TKAVPanel &aPanel) : fPanel(aPanel) {}

    // The template event table's LCD texts: the running program's template cache unless a caller
    // hands in its own; none while no template is loaded.
    std::function<bool(const QString &aKey, QString &aLCD)> OnTemplateEventLCD = KAVTemplateEventLCD;

    TPropKAVPanel &PanelGroup() override;
    TPropBanner &BannerGroup() override;
    TPropTCPIP &TCPIPGroup() override;
    int NumOfLoop() override;
    TPropKAVLoop *LoopGroup(int aLoop) override;
    int NumNACZones() override;
    TPropKAVNACZone *NACZoneGroup(int aZoneNum) override;
    TPropKAVDialer &DialerGroup() override;
    int NumAccounts() override;
    TPropKAVAccount *AccountGroup(int aNum) override;
    TPropKAVTOLCDialer &ModemGroup() override;
    TPropKAVOffPremiseDefaults &OffPremisesGroup() override;
    TPropKAVCMSPath &CMSPathGroup() override;
    TPropKAVIPDialer *IPDialerGroup(int aNum) override;
    TPropKAVIPAccount *IPAccountGroup(int aNum) override;
    TPropKAVEvent *EventByID(int aID) override;
    TPropKAVPrinter &PrinterGroup() override;
    int NumAnnunciators() override;
    TPropKAVAnnunciator *AnnunciatorGroup(int aNum) override;
    int NumZones() override;
    TPropKAVZone *ZoneGroup(int aZoneNum) override;
    int NumCorrelation() override;
    TPropKAVCorrelation *CorrelationGroup(int aIdx) override;
    int NumUserKey() override;
    TPropUserKey *UserKey(int aIdx) override;
    TUserKeyObjectLists &UserKeyLists() override;
    bool ExtensionCorrelationName(int aIdx, QString &aName) override;
    bool TemplateEventLCD(const QString &aKey, QString &aLCD) override;

private:
    TKAVPanel &fPanel;
    QHash<int, TPropKAVEvent *> fEvents;
    bool fEventsRead = false;
};
