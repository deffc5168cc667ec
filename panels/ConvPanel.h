#pragma once
// TConvPanel: the panel object of the KRO series of conventional panels, one model class per model
// (TPanelKROA, TPanelKROB, TPanelKROC). It opens the panel's KRO document, creates the property
// groups the editors, the facia and the conventional link work on, and binds them to the document
// through the document's key stores (file_formats/ConvPanelKeys.h): one table per group kind.
//
// A KRO panel carries either its own dialer (Dialer_Model KRODACT) or the PLM-series dialer
// (PLMDACT). The panel keeps groups for both: "Dialer_Basic_Configuration",
// "Dialer_Advanced_Configuration" and "Account_1"/"Account_2" follow the document's Dialer_Model,
// read afresh at every call; the "PLM_" groups always use the PLM-series sections.
//
// Set… handlers store their result in the dirty mark and resynchronise the document, except: the
// zone handlers keep the mark (TPanelKROC's IDC zones store it), and the PLM advanced configuration
// does not resynchronise.
//
// The conventional link reaches the panel through TConvLinkPanel: its groups by role and number, the
// update switch, the status document and the save.
#include "file_formats/IConvPanel.h"
#include "panels/ConvLinkGroups.h"
#include "panels/ConvPanelModels.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyPLM.h"

enum class TKROGroup;

class TConvPanel : public TPanelBase, public TConvLinkGroupsPanel
{
public:
    explicit TConvPanel(const TPanelDeps &aDeps, QObject *aOwner = nullptr);

    // ---- What the conventional link uses (TConvLinkPanel) ----
    TConvFamily Family() const override { return TConvFamily::KRO; }
    using TPanelBase::PanelName;
    QString PanelName() const override;
    int IDCZoneCount() const override { return ModelInfo().IDCZones; }
    int NACCount() const override { return ModelInfo().NACZones; }
    bool SaveStatus() override { return TPanelBase::SaveStatus(); }

    // ---- Base operations replaced ----
    int GetNumIDCZones() override;
    // The "PANEL" group's Panel_Name (the document's PanelName before Initialize).
    QString GetPanelName() override;
    void SetPanelName(const QString &aName) override;
    // Account_1/2, then PLM_Account_1/2 (TPropConvPLMDialerAccount).
    void CreatePropAccounts() override;
    // Dialer_Advanced_Configuration, then PLM_Dialer_Advanced_Configuration.
    void CreatePropDialerConfig() override;
    // Dialer_Basic_Configuration, then PLM_Dialer_Basic_Configuration.
    void CreatePropDialer() override;
    // The model's NACs.
    void CreatePropNACZones() override;
    // A taken or unusable name: False after ShowError. Otherwise saves the panel (unsaved edits
    // are kept; a failed save moves nothing), moves the ".XML" file, reloads the document from it,
    // moves the ".HST" file and writes the new name.
    bool RenamePanel(const QString &OldPanelName, const QString &NewPanelName) override;
    // Clears the dirty mark. False with " File does not exist!" or "Cannot parse data" in
    // GetLastError; the document open before stays.
    bool OpenPanel(const QString &aPanelFilePath) override;
    // Stamps LastModified and writes the document under its own file name. False with the reason
    // in GetLastError without a document or when the write fails (the file is then intact).
    bool SavePanel() override;
    // The same to FileName; the document keeps its own file name.
    bool SavePanelAs(const QString &FileName) override;
    // The base's, then every IDC zone's IDCName and NAC's NACName into the status document, by
    // position, for the items both documents hold.
    bool NewStatus(const QString &aFileName) override;
    void Initialize() override;

    bool SetPanel(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetPanelContact(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetDialerConfig(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetConvPLMDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetAccount(int AccountNum, const QString &PropName, const QString &PropValue) override;
    bool SetConvPLMDialerAccount(int AccountNum, const QString &PropName, const QString &PropValue) override;
    bool SetNACZone(int ZoneNum, const QString &PropName, const QString &PropValue) override;
    bool SetLCD(int LCDNum, const QString &PropName, const QString &PropValue) override;
    QString GetPanel(TPropBase *Sender, const QString &PropName) override;
    QString GetPanelContact(TPropBase *Sender, const QString &PropName) override;
    QString GetDialerConfig(TPropBase *Sender, const QString &PropName) override;
    QString GetDialer(TPropBase *Sender, const QString &PropName) override;
    QString GetConvPLMDialer(TPropBase *Sender, const QString &PropName) override;
    QString GetAccount(int AccountNum, const QString &PropName) override;
    QString GetConvPLMDialerAccount(int AccountNum, const QString &PropName) override;
    QString GetNACZone(int ZoneNum, const QString &PropName) override;
    QString GetLCD(int LCDNum, const QString &PropName) override;

    void ShowPanelReport(const QString &FileName) override;
    void ShowStatusReport(const QString &FileName) override;
    void ShowPanelDiffReport(const QString &PanelName) override;
    // The "PANEL" group's Model (the model class's before Initialize).
    TPanelType Panel_Type() override;
    // The base's groups and every other group but "PANEL", the model's zones included.
    void EnableUpdate(bool aEnable) override;

    // ---- Virtual operations added, in their order ----
    virtual void CreatePropPanel();
    virtual void CreatePropIDCZones();
    virtual void CreatePropSystemEvents();
    virtual void CreatePropIDCEvents();
    virtual void CreatePropNACEvents();
    virtual void CreatePropRestoreEvents();
    virtual void CreatePropRemoteModule();
    virtual bool SetConvPLMDialerConfig(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetIDCZone(int ZoneNum, const QString &PropName, const QString &PropValue);
    virtual bool SetIDCEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetPLMIDCEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetSystemEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetPLMSystemEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetNACEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetPLMNACEvent(int EventID, const QString &PropName, const QString &PropValue);
    // Event is refused (the element's own name is the row's name).
    virtual bool SetRestoreEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetRemoteModule(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual QString GetConvPLMDialerConfig(TPropBase *Sender, const QString &PropName);
    virtual QString GetIDCZone(int ZoneNum, const QString &PropName);
    virtual QString GetIDCEvent(int EventID, const QString &PropName);
    virtual QString GetPLMIDCEvent(int EventID, const QString &PropName);
    virtual QString GetSystemEvent(int EventID, const QString &PropName);
    virtual QString GetPLMSystemEvent(int EventID, const QString &PropName);
    virtual QString GetNACEvent(int EventID, const QString &PropName);
    virtual QString GetPLMNACEvent(int EventID, const QString &PropName);
    // Event reads "Restore".
    virtual QString GetRestoreEvent(int EventID, const QString &PropName);
    virtual QString GetRemoteModule(TPropBase *Sender, const QString &PropName);

    // ---- Groups, numbered from 1 (another number raises the list-index error) ----
    TPropIDCZone *GetPropIDCZone(int ZoneNum) const { return GroupAt(fPropIDCZones, ZoneNum); }
    TPropSystemEvent *GetPropSystemEvent(int EventID) const { return GroupAt(fPropSystemEvents, EventID); }
    TPropIDCEvent *GetPropIDCEvent(int EventID) const { return GroupAt(fPropIDCEvents, EventID); }
    TPropNACEvent *GetPropNACEvent(int EventID) const { return GroupAt(fPropNACEvents, EventID); }
    TPropRestoreEvent *GetPropRestoreEvent(int EventID) const { return GroupAt(fPropRestoreEvents, EventID); }
    TPropPLMSystemEvent *GetPropPLMSystemEvent(int EventID) const
    {
        return GroupAt(fPropPLMSystemEvents, EventID);
    }
    TPropPLMIDCEvent *GetPropPLMIDCEvent(int EventID) const { return GroupAt(fPropPLMIDCEvents, EventID); }
    TPropPLMNACEvent *GetPropPLMNACEvent(int EventID) const { return GroupAt(fPropPLMNACEvents, EventID); }
    TPropConvPLMDialerAccount *GetPropPLMDialerAccount(int AccountNum) const
    {
        return GroupAt(fPropConvPLMDialerAccounts, AccountNum);
    }

    TPropIDCZone *PropIDCZone(int ZoneNum) const { return GetPropIDCZone(ZoneNum); }
    TPropSystemEvent *PropSystemEvent(int EventID) const { return GetPropSystemEvent(EventID); }
    TPropIDCEvent *PropIDCEvent(int EventID) const { return GetPropIDCEvent(EventID); }
    TPropNACEvent *PropNACEvent(int EventID) const { return GetPropNACEvent(EventID); }
    TPropRestoreEvent *PropRestoreEvent(int EventID) const { return GetPropRestoreEvent(EventID); }
    TPropPLMSystemEvent *PropPLMSystemEvent(int EventID) const { return GetPropPLMSystemEvent(EventID); }
    TPropPLMIDCEvent *PropPLMIDCEvent(int EventID) const { return GetPropPLMIDCEvent(EventID); }
    TPropPLMNACEvent *PropPLMNACEvent(int EventID) const { return GetPropPLMNACEvent(EventID); }
    TPropConvPLMDialerAccount *PropPLMDialerAccount(int AccountNum) const
    {
        return GetPropPLMDialerAccount(AccountNum);
    }
    TPropPanel *PropPanel() const { return fPropPanel; }
    const QList<TPropSystemEvent *> &PropSystemEvents() const { return fPropSystemEvents; }
    const QList<TPropIDCEvent *> &PropIDCEvents() const { return fPropIDCEvents; }
    const QList<TPropNACEvent *> &PropNACEvents() const { return fPropNACEvents; }
    const QList<TPropRestoreEvent *> &PropRestoreEvents() const { return fPropRestoreEvents; }
    const QList<TPropPLMSystemEvent *> &PropPLMSystemEvents() const { return fPropPLMSystemEvents; }
    const QList<TPropPLMIDCEvent *> &PropPLMIDCEvents() const { return fPropPLMIDCEvents; }
    const QList<TPropPLMNACEvent *> &PropPLMNACEvents() const { return fPropPLMNACEvents; }
    TPropRemoteModule *PropRemoteModule() const { return fPropRemoteModule; }
    TPropConvPLMDialerConfig *PropPLMDialerConfig() const { return fPropConvPLMDialerConfig; }
    TPropConvPLMDialer *PropPLMDialer() const { return fPropConvPLMDialer; }
    // The open document, or null.
    const IConvPanel::IXMLConvPanel &XMLConvPanel() const { return fXMLConvPanel; }

    // OnUpdateIDC: the update handler of IDC zones 1 to n, n the zone count rounded down to even
    // (the facia handles zones in pairs; KROB's zone 5 gets none). OnUpdateNAC: every NAC's.
    void SetOnUpdateIDC(const TOnUpdateProperty &aHandler);
    void SetOnUpdateNAC(const TOnUpdateProperty &aHandler);

protected:
    // The row of the model class.
    virtual const TConvPanelModel &ModelInfo() const = 0;
    TPropBase *PanelGroup() const override { return fPropPanel; }
    // The group the link names by role and number; null when the panel has none.
    TPropBase *Group(TConvGroup aGroup, int aIndex) override;

    IConvPanel::IXMLConvPanel fXMLConvPanel;
    TPropPanel *fPropPanel = nullptr;
    QList<TPropIDCZone *> fPropIDCZones;
    QList<TPropSystemEvent *> fPropSystemEvents;
    QList<TPropIDCEvent *> fPropIDCEvents;
    QList<TPropNACEvent *> fPropNACEvents;
    QList<TPropRestoreEvent *> fPropRestoreEvents;
    QList<TPropPLMSystemEvent *> fPropPLMSystemEvents;
    QList<TPropPLMIDCEvent *> fPropPLMIDCEvents;
    QList<TPropPLMNACEvent *> fPropPLMNACEvents;
    TPropRemoteModule *fPropRemoteModule = nullptr;
    TPropConvPLMDialer *fPropConvPLMDialer = nullptr;
    TPropConvPLMDialerConfig *fPropConvPLMDialerConfig = nullptr;
    QList<TPropConvPLMDialerAccount *> fPropConvPLMDialerAccounts;

private:
    // How a store ends: resynchronise the root and/or keep its result in the dirty mark.
    enum class TEnd { Marked, ResyncOnly, MarkedNoResync };
    bool Store(TKROGroup aGroup, int aIndex, const QString &aKey, const QString &aValue, TEnd aEnd);
    QString Read(TKROGroup aGroup, int aIndex, const QString &aKey);
};

// KROA: 3 IDC zones whose class is fixed, 2 NACs of fixed class.
class TPanelKROA : public TConvPanel
{
public:
    using TConvPanel::TConvPanel;

protected:
    const TConvPanelModel &ModelInfo() const override { return KROAModel; }
};

// KROB: 5 IDC zones (zone 5's class disabled), 2 NACs.
class TPanelKROB : public TConvPanel
{
public:
    using TConvPanel::TConvPanel;

protected:
    const TConvPanelModel &ModelInfo() const override { return KROBModel; }
};

// KROC: 10 IDC zones, 4 NACs; its IDC zone writes keep their result in the dirty mark.
class TPanelKROC : public TConvPanel
{
public:
    using TConvPanel::TConvPanel;
    bool SetIDCZone(int ZoneNum, const QString &PropName, const QString &PropValue) override;

protected:
    const TConvPanelModel &ModelInfo() const override { return KROCModel; }
};
