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
#include "panels/ConvFamilyPanel.h"
#include "property_model/PropertyPLM.h"

enum class TKROGroup;

// The group classes of the KRO series.
struct TKROGroups
{
    using TPanel = TPropPanel;
    using TIDCZone = TPropIDCZone;
    using TSystemEvent = TPropSystemEvent;
    using TIDCEvent = TPropIDCEvent;
    using TNACEvent = TPropNACEvent;
    static constexpr TConvFamily Family = TConvFamily::KRO;
};
extern template class TConvFamilyPanel<TKROGroups>;

class TConvPanel : public TConvFamilyPanel<TKROGroups>
{
public:
    using TConvFamilyPanel::TConvFamilyPanel;

    // ---- Base operations replaced ----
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

    bool ShowPanelReport(const QString &FileName) override;
    bool ShowStatusReport(const QString &FileName) override;
    bool ShowPanelDiffReport(const QString &PanelName) override;
    // The base's groups and every other group but "PANEL", the model's zones included.
    void EnableUpdate(bool aEnable) override;

    // ---- Virtual operations added, in their order ----
    void CreatePropPanel() override;
    void CreatePropSystemEvents() override;
    void CreatePropIDCEvents() override;
    void CreatePropNACEvents() override;
    void CreatePropRestoreEvents() override;
    virtual bool SetConvPLMDialerConfig(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    bool SetIDCZone(int ZoneNum, const QString &PropName, const QString &PropValue) override;
    virtual bool SetIDCEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetPLMIDCEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetSystemEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetPLMSystemEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetNACEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetPLMNACEvent(int EventID, const QString &PropName, const QString &PropValue);
    // Event is refused (the element's own name is the row's name).
    virtual bool SetRestoreEvent(int EventID, const QString &PropName, const QString &PropValue);
    bool SetRemoteModule(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    virtual QString GetConvPLMDialerConfig(TPropBase *Sender, const QString &PropName);
    QString GetIDCZone(int ZoneNum, const QString &PropName) override;
    virtual QString GetIDCEvent(int EventID, const QString &PropName);
    virtual QString GetPLMIDCEvent(int EventID, const QString &PropName);
    virtual QString GetSystemEvent(int EventID, const QString &PropName);
    virtual QString GetPLMSystemEvent(int EventID, const QString &PropName);
    virtual QString GetNACEvent(int EventID, const QString &PropName);
    virtual QString GetPLMNACEvent(int EventID, const QString &PropName);
    // Event reads "Restore".
    virtual QString GetRestoreEvent(int EventID, const QString &PropName);
    QString GetRemoteModule(TPropBase *Sender, const QString &PropName) override;

    // ---- The PLM-series dialer's groups, numbered from 1 (another number raises the list-index
    //      error) ----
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

    TPropPLMSystemEvent *PropPLMSystemEvent(int EventID) const { return GetPropPLMSystemEvent(EventID); }
    TPropPLMIDCEvent *PropPLMIDCEvent(int EventID) const { return GetPropPLMIDCEvent(EventID); }
    TPropPLMNACEvent *PropPLMNACEvent(int EventID) const { return GetPropPLMNACEvent(EventID); }
    TPropConvPLMDialerAccount *PropPLMDialerAccount(int AccountNum) const
    {
        return GetPropPLMDialerAccount(AccountNum);
    }
    const QList<TPropPLMSystemEvent *> &PropPLMSystemEvents() const { return fPropPLMSystemEvents; }
    const QList<TPropPLMIDCEvent *> &PropPLMIDCEvents() const { return fPropPLMIDCEvents; }
    const QList<TPropPLMNACEvent *> &PropPLMNACEvents() const { return fPropPLMNACEvents; }
    TPropConvPLMDialerConfig *PropPLMDialerConfig() const { return fPropConvPLMDialerConfig; }
    TPropConvPLMDialer *PropPLMDialer() const { return fPropConvPLMDialer; }
    // The open document, or null.
    const IConvPanel::IXMLConvPanel &XMLConvPanel() const { return fXMLConvPanel; }

    // The update handler of IDC zones 1 to n, n the zone count rounded down to even (the facia
    // handles zones in pairs; KROB's zone 5 gets none). SetOnUpdateNAC: every NAC's.
    void SetOnUpdateIDC(const TOnUpdateProperty &aHandler);

protected:
    // The group the link names by role and number; null when the panel has none.
    TPropBase *Group(TConvGroup aGroup, int aIndex) override;

    IConvPanel::IXMLConvPanel fXMLConvPanel;
    QList<TPropPLMSystemEvent *> fPropPLMSystemEvents;
    QList<TPropPLMIDCEvent *> fPropPLMIDCEvents;
    QList<TPropPLMNACEvent *> fPropPLMNACEvents;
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
