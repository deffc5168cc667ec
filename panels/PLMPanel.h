#pragma once
// TPLMPanel: the panel object of the PLM series of conventional panels, with the model classes
// TPanelPLMA, TPanelPLMB (a TPanelPLMA) and TPanelPLMC. It does for the PLM document what
// TConvPanel does for the KRO document; the differences: one dialer, always of the PLM layout (no
// "PLM_" groups, and Dialer_Model is no key of its "PANEL"); seven more panel settings; zones with
// coder, relay and cross-zone settings; no restore row; its opening also shows its failure in a
// message box.
//
// Every Set… handler keeps its result in the dirty mark and resynchronises the document. The
// conventional link reaches the panel through TConvLinkPanel, as a KRO panel's.
#include "file_formats/IPLMPanel.h"
#include "panels/ConvFamilyPanel.h"
#include "property_model/PropertyPLM.h"

enum class TPLMGroup;

// The group classes of the PLM series.
struct TPLMGroups
{
    using TPanel = TPropPLMPanel;
    using TIDCZone = TPropPLMIDCZone;
    using TSystemEvent = TPropPLMSystemEvent;
    using TIDCEvent = TPropPLMIDCEvent;
    using TNACEvent = TPropPLMNACEvent;
    static constexpr TConvFamily Family = TConvFamily::PLM;
};
extern template class TConvFamilyPanel<TPLMGroups>;

class TPLMPanel : public TConvFamilyPanel<TPLMGroups>
{
public:
    using TConvFamilyPanel::TConvFamilyPanel;

    // ---- Base operations replaced (SetConvPLMDialer, SetConvPLMDialerAccount and their Get…
    //      keep the base's False and empty text) ----
    // PLM_Account_1/2 (TPropPLMAccount), bound to SetAccount/GetAccount.
    void CreatePropAccounts() override;
    void CreatePropDialerConfig() override;
    void CreatePropDialer() override;
    void CreatePropNACZones() override;
    // A TPropPLMBanner named "Banner".
    void CreatePropBanner() override;
    // As TConvPanel's: refusals through ShowError; saved first, so unsaved edits are kept.
    bool RenamePanel(const QString &OldPanelName, const QString &NewPanelName) override;
    // As TConvPanel's, and the failure is shown through the prompt as well: " File does not
    // exist!", or the loader's own message.
    bool OpenPanel(const QString &aPanelFilePath) override;
    bool SavePanel() override;
    bool SavePanelAs(const QString &FileName) override;
    // The base's, then every NAC's NACName into the status document (IDC zone names are not
    // copied).
    bool NewStatus(const QString &aFileName) override;
    // Creates the groups, then the model's cross-zone check.
    void Initialize() override;

    bool SetPanel(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetPanelContact(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetDialerConfig(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    bool SetAccount(int AccountNum, const QString &PropName, const QString &PropValue) override;
    bool SetNACZone(int ZoneNum, const QString &PropName, const QString &PropValue) override;
    bool SetLCD(int LCDNum, const QString &PropName, const QString &PropValue) override;
    QString GetPanel(TPropBase *Sender, const QString &PropName) override;
    QString GetPanelContact(TPropBase *Sender, const QString &PropName) override;
    QString GetDialerConfig(TPropBase *Sender, const QString &PropName) override;
    QString GetDialer(TPropBase *Sender, const QString &PropName) override;
    QString GetAccount(int AccountNum, const QString &PropName) override;
    QString GetNACZone(int ZoneNum, const QString &PropName) override;
    QString GetLCD(int LCDNum, const QString &PropName) override;

    bool ShowPanelReport(const QString &FileName) override;
    bool ShowStatusReport(const QString &FileName) override;
    bool ShowPanelDiffReport(const QString &PanelName) override;
    // Every group, "PANEL" included.
    void EnableUpdate(bool aEnable) override;

    // ---- Virtual operations added, in their order ----
    void CreatePropPanel() override;
    void CreatePropSystemEvents() override;
    void CreatePropIDCEvents() override;
    void CreatePropNACEvents() override;
    // Would make an unbound "Event_Restore_Restore"; Initialize does not call it.
    void CreatePropRestoreEvents() override;
    bool SetIDCZone(int ZoneNum, const QString &PropName, const QString &PropValue) override;
    virtual bool SetIDCEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetSystemEvent(int EventID, const QString &PropName, const QString &PropValue);
    virtual bool SetNACEvent(int EventID, const QString &PropName, const QString &PropValue);
    // All fourteen module keys, DZW3_A and DZW3_B included.
    bool SetRemoteModule(TPropBase *Sender, const QString &PropName, const QString &PropValue) override;
    QString GetIDCZone(int ZoneNum, const QString &PropName) override;
    virtual QString GetIDCEvent(int EventID, const QString &PropName);
    virtual QString GetSystemEvent(int EventID, const QString &PropName);
    virtual QString GetNACEvent(int EventID, const QString &PropName);
    QString GetRemoteModule(TPropBase *Sender, const QString &PropName) override;

    const IPLMPanel::IXMLPLMPanel &XMLPLMPanel() const { return fXMLPLMPanel; }

    // The update handler of every IDC zone (null detaches it).
    void SetOnUpdateIDC(const TOnUpdateProperty &aHandler);

protected:
    // The group the link names by role and number; null when the panel has none.
    TPropBase *Group(TConvGroup aGroup, int aIndex) override;
    // For each zone n the model checks: when zone n's Zone_Type (read from the document) is
    // ppCross_Zone_Alarm, every property of zone n + 1, its partner, is disabled.
    void CheckCrossZones();

    IPLMPanel::IXMLPLMPanel fXMLPLMPanel; // the restore rows (fPropRestoreEvents) are never filled

private:
    bool Store(TPLMGroup aGroup, int aIndex, const QString &aKey, const QString &aValue);
    QString Read(TPLMGroup aGroup, int aIndex, const QString &aKey);
};

// PLMA: 3 IDC zones of fixed class (zone 3 has no cross-zone partner), 2 NACs of fixed class.
class TPanelPLMA : public TPLMPanel
{
public:
    using TPLMPanel::TPLMPanel;

protected:
    const TConvPanelModel &ModelInfo() const override { return PLMAModel; }
};

// PLMB: 5 IDC zones (zone 5: class disabled, no cross-zone partner), 2 NACs.
class TPanelPLMB : public TPanelPLMA
{
public:
    using TPanelPLMA::TPanelPLMA;

protected:
    const TConvPanelModel &ModelInfo() const override { return PLMBModel; }
};

// PLMC: 10 IDC zones, 4 NACs.
class TPanelPLMC : public TPLMPanel
{
public:
    using TPLMPanel::TPLMPanel;

protected:
    const TConvPanelModel &ModelInfo() const override { return PLMCModel; }
};
