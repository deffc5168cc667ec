#pragma once
// TPanelBase: the base of every panel object (the conventional families TConvPanel and TPLMPanel,
// the addressable family TKAVPanel). A panel object holds one panel's configuration as an XML
// document and shows it as named property groups; each group is bound to the panel, so writing a
// property writes its text into the document at once and reading one first takes the document's
// text. The document is the only copy of the configuration; the groups are views of it.
//
// The base fixes what the families share: the virtual operations below (in this order), the six
// groups every panel has, the conventional status document, the report entry points, the error
// text and the switch that mutes the groups' update notifications.
//
// Life of a panel object: the model class is made, OpenPanel(panel file) (on False the caller shows
// GetLastError), Initialize (creates and binds every group, so no group exists before the document
// is open), use, SavePanel, destruction. All on the user-interface thread.
//
// The panel owns every group it creates (they are its QObject children). Numbered groups are
// reached from 1; any other number raises the list-index error (EQeltError).
//
// Dependencies come in through TPanelDeps; the program hands in its start-up objects, tests their
// own.
//
// The panel is a document: it owns the one change notifier its groups and devices announce their
// changes to (DocNotifier.h); windows that show the panel subscribe to it. Its groups and devices
// show their value texts as the panel's edition names them (TEditionOwner).
#include "file_formats/IStatus.h"
#include "property_model/DocNotifier.h"
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyAccount.h"
#include "property_model/PropertyConvItems.h"
#include "property_model/PropertyConvPanel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDefaultDevices;
class TKAVFiles;
class TPanelBase;
class TReportHost;
class TStatus;
class TUserPrompt;

// What a panel object uses. Every reference must outlive the panel.
struct TPanelDeps
{
    TKAVFiles &Files;     // names every per-panel file; checks the names that reach a path
    TUserPrompt &Prompt;  // the message boxes of the PLM series' opening
    TStatus &Status;      // the status object NewStatus binds to the panel's status document
    TReportHost &Reports; // opens the report windows
    // The open project's name (the project object's Project_Name): the panel reports' caption.
    std::function<QString()> ProjectName = {};
    // The clock of the save stamp; the current local time when not given.
    std::function<QDateTime()> Now = {};
    // The device catalogue of the addressable panels; null when there is none (the conventional
    // editions).
    TDefaultDevices *Catalogue = nullptr;
    // The running edition.
    TChannel Channel = ZMB;
    // The program's choice of the alternative (HLB) sensor models: read when a program block or a
    // device record is encoded; a decoded program block hands the read panel's choice over to it.
    // Off, and nothing handed over, when null.
    bool *UseHLBSensors = nullptr;
    // The program's current project name: the caption of the history, status and difference
    // reports. Empty when not given.
    std::function<QString()> ProgramProjectName = {};
    // The machine's serial ports as the program lists them ("COM1" …, in order), which an addressable
    // panel with no port chosen is offered (TKAVPanel::GetComPort). None offered when not given.
    std::function<QStringList()> ComPorts = {};
};

// aDeps.ProjectName() and aDeps.ProgramProjectName(); empty when not given.
inline QString ProjectName(const TPanelDeps &aDeps)
{
    return aDeps.ProjectName ? aDeps.ProjectName() : QString();
}
inline QString ProgramProjectName(const TPanelDeps &aDeps)
{
    return aDeps.ProgramProjectName ? aDeps.ProgramProjectName() : QString();
}

using TPanelErrorEvent = std::function<void(TPanelBase *Sender, const QString &ErrStr)>;

class TPanelBase : public QObject, public TDocNotifierOwner, public TEditionOwner
{
public:
    // 1. No error receiver; no group, no document.
    explicit TPanelBase(const TPanelDeps &aDeps, QObject *aOwner = nullptr);
    // Frees "Panel_Contact", the two dialer groups, "Banner" and the account and NAC zone groups
    // first; the families' groups go with the object.
    ~TPanelBase() override;
    TPanelBase(const TPanelBase &) = delete;
    TPanelBase &operator=(const TPanelBase &) = delete;

    // ---- The virtual operations, in their order ----
    virtual int GetNumNACZones();                    // 2. the number of NAC zone groups
    virtual int GetNumIDCZones();                    // 3. 0
    virtual QString GetPanelName();                  // 4. ""
    virtual void SetPanelName(const QString &aName); // 5. nothing
    virtual void CreatePropPanelContact();           // 6. "Panel_Contact"
    virtual void CreatePropAccounts();               // 7. "Account_1", "Account_2"
    virtual void CreatePropDialerConfig();           // 8. "Dialer_Advanced_Configuration"
    virtual void CreatePropDialer();                 // 9. "Dialer_Basic_Configuration"
    virtual void CreatePropNACZones();               // 10. "NAC_Zone_1", "NAC_Zone_2"
    virtual void CreatePropBanner();                 // 11. "Banner"
    // 12-15. Each family's own. False with the reason in GetLastError (RenamePanel shows its
    // refusals through ShowError).
    virtual bool RenamePanel(const QString &OldPanelName, const QString &NewPanelName) = 0;
    virtual bool OpenPanel(const QString &aPanelFilePath) = 0;
    virtual bool SavePanel() = 0;
    virtual bool SavePanelAs(const QString &FileName) = 0;
    // 16. Writes the built-in empty status document to aFileName when no such file exists, loads
    // it, keeps it (XMLStatus) and binds the status object to it; True. A file that cannot be
    // written or loaded raises EQeltError, and the earlier binding stays.
    virtual bool NewStatus(const QString &aFileName);
    // 17. Saves the status document under its own file name. True without writing when that file
    // no longer exists (a deleted panel's status file is not made again); False with the reason in
    // GetLastError when no document is bound or the write fails (the old file is then intact).
    virtual bool SaveStatus();
    virtual void Initialize(); // 18. operations 6 to 11, in that order

    // 19-36. The set and get handlers the groups are bound to. A Set… returns True when it knows
    // PropName for that group (exact, case-sensitive) and wrote the value; False writes nothing. A
    // Get… returns the text for the property, empty for an unknown name (the group then keeps its
    // value). The base knows no name.
    virtual bool SetPanel(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetPanelContact(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetDialerConfig(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetConvPLMDialer(TPropBase *Sender, const QString &PropName, const QString &PropValue);
    virtual bool SetAccount(int AccountNum, const QString &PropName, const QString &PropValue);
    virtual bool SetConvPLMDialerAccount(int AccountNum, const QString &PropName, const QString &PropValue);
    virtual bool SetNACZone(int ZoneNum, const QString &PropName, const QString &PropValue);
    virtual bool SetLCD(int LCDNum, const QString &PropName, const QString &PropValue);
    virtual QString GetPanel(TPropBase *Sender, const QString &PropName);
    virtual QString GetPanelContact(TPropBase *Sender, const QString &PropName);
    virtual QString GetDialerConfig(TPropBase *Sender, const QString &PropName);
    virtual QString GetDialer(TPropBase *Sender, const QString &PropName);
    virtual QString GetConvPLMDialer(TPropBase *Sender, const QString &PropName);
    virtual QString GetAccount(int AccountNum, const QString &PropName);
    virtual QString GetConvPLMDialerAccount(int AccountNum, const QString &PropName);
    virtual QString GetNACZone(int ZoneNum, const QString &PropName);
    virtual QString GetLCD(int LCDNum, const QString &PropName);

    // The report openers return true when the report was previewed: false when the panel has no
    // such report, its file is missing, or the report host showed nothing (cancelled, refused).
    // 37. The conventional history report, when FileName exists.
    virtual bool ShowHistoryReport(const QString &FileName);
    virtual bool ShowPanelReport(const QString &FileName);      // 38. nothing
    virtual bool ShowRELReport(const QString &FileName);        // 39. nothing
    virtual bool ShowStatusReport(const QString &FileName);     // 40. nothing
    virtual bool ShowPanelDiffReport(const QString &PanelName); // 41. nothing
    virtual TPanelType Panel_Type();                            // 42. the first value
    // 43. Switches the update notifications of both accounts, the two dialer groups, "Banner",
    // the first two NAC zones and "Panel_Contact"; the families add theirs. Writes still reach the
    // document while they are off.
    virtual void EnableUpdate(bool aEnable);
    virtual bool ShowWalkTestReport(const QString &FileName);          // 44. nothing
    virtual bool ShowDeviceStatusReport(const QString &FileName);      // 45. nothing
    virtual void ShowProjectValidationReport();                        // 46. nothing
    virtual bool ShowDeviceSensitivityReport(const QString &FileName); // 47. nothing
    virtual bool ShowDialerReport(const QString &FileName);            // 48. nothing

    // ---- Further operations ----
    const QString &GetLastError() const { return fError; }
    // OnShowError(this, ErrStr) when a receiver is attached; nothing otherwise.
    void ShowError(const QString &ErrStr);
    TPropAccount *GetPropAccount(int AccountNum) const;
    TPropBase *GetPropNACZone(int ZoneNum) const;
    TPropBanner *GetPropBanner() const { return fPropBanner; }

    // ---- Properties ----
    TPropAccount *PropAccount(int AccountNum) const { return GetPropAccount(AccountNum); }
    TPropBase *PropNACZone(int ZoneNum) const { return GetPropNACZone(ZoneNum); }
    TPropPanelContact *PropPanelContact() const { return fPropPanelContact; }
    TPropDialerConfig *PropDialerConfig() const { return fPropDialerConfig; }
    TPropDialer *PropDialer() const { return fPropDialer; }
    TPropBanner *PropBanner() const { return fPropBanner; }
    int NumNACZones() { return GetNumNACZones(); }
    int NumIDCZones() { return GetNumIDCZones(); }
    QString PanelName() { return GetPanelName(); }
    // The status document bound by NewStatus, or null.
    const IXMLStatus &XMLStatus() const { return fXMLStatus; }
    const TPanelErrorEvent &OnShowError() const { return fOnShowError; }
    void SetOnShowError(TPanelErrorEvent aHandler) { fOnShowError = std::move(aHandler); }
    // The dirty mark: whether the last Set… that keeps the mark wrote something; cleared by
    // OpenPanel. The program keeps it and reads it nowhere (a save writes what changed by comparing
    // the bytes, foundation/SafeWrite.h); the panel tests read it.
    bool PanelDirty() const { return fPanelDirty; }
    // The panel's change notifier (value, visibility and device structure changes).
    TDocNotifier &DocNotifier() override { return fDocNotifier; }
    // The edition the panel was made for (its deps'): its groups and devices name their values so.
    TChannel Edition() override { return fDeps.Channel; }

protected:
    // The family's "PANEL" group, or null (the history report reads its Version).
    virtual TPropBase *PanelGroup() const { return nullptr; }
    // The "PANEL" group's Panel_Name (read from the document); before the group exists, what the
    // family's GetPanel answers for it. The setter writes it the same way.
    QString PanelGroupName();
    void SetPanelGroupName(const QString &aName);

    // A group owned by the panel, with its Name.
    template <class T>
    T *NewGroup(const QString &aName)
    {
        auto *group = new T(this);
        group->SetName(aName);
        return group;
    }
    // Binds a group's OnSetProperty/OnGetProperty to a pair of aPanel's handlers (member pointers,
    // so a family's override is the one reached).
    template <class TPanel, class TSet, class TGet>
    static void BindGroup(TPanel *aPanel, TPropBase &aGroup, TSet aSet, TGet aGet)
    {
        aGroup.OnSetProperty = [aPanel, aSet](TPropBase *s, const QString &k, const QString &v) {
            return (aPanel->*aSet)(s, k, v);
        };
        aGroup.OnGetProperty = [aPanel, aGet](TPropBase *s, const QString &k) { return (aPanel->*aGet)(s, k); };
    }
    // Account n (aPrefix + n, e.g. "Account_1"): AccountNum n, bound to SetAccount/GetAccount,
    // appended to the account list.
    template <class T>
    T *AddAccount(int aNum, const QString &aPrefix)
    {
        T *account = NewGroup<T>(aPrefix + QString::number(aNum));
        account->AccountNum = aNum;
        account->OnSetAccount = [this](int n, const QString &k, const QString &v) { return SetAccount(n, k, v); };
        account->OnGetAccount = [this](int n, const QString &k) { return GetAccount(n, k); };
        fPropAccounts.append(account);
        return account;
    }
    // NAC zone n ("NAC_Zone_" + n): ZoneNum n, bound to SetNACZone/GetNACZone, appended.
    template <class T>
    T *AddNACZone(int aNum)
    {
        T *zone = NewGroup<T>(QStringLiteral("NAC_Zone_") + QString::number(aNum));
        zone->ZoneNum = aNum;
        zone->OnSetNACZone = [this](int n, const QString &k, const QString &v) { return SetNACZone(n, k, v); };
        zone->OnGetNACZone = [this](int n, const QString &k) { return GetNACZone(n, k); };
        fPropNACZones.append(zone);
        return zone;
    }
    // Binds "Banner" to SetLCD/GetLCD and keeps it.
    void BindBanner(TPropBanner &aBanner);

    // The current time of the save stamp.
    QDateTime Now() const;
    // The shared steps of renaming a conventional panel's files: refuses a taken or unusable name
    // (ShowError, False), saves the panel (False when that fails; nothing moved), moves the ".XML"
    // file (False when that fails), reloads the document from it through aReload with the PANEL
    // group's update notification detached, writes the new name, and moves the history file (a
    // failure there is ignored). A reload that fails moves the ".XML" file back: False.
    bool RenamePanelFiles(const QString &aOldPanelName, const QString &aNewPanelName,
                          const std::function<void(const QString &aFileName)> &aReload);

    TPanelDeps fDeps;
    TDocNotifier fDocNotifier;
    bool fPanelDirty = false; // the dirty mark (PanelDirty): kept, read by nothing in the program
    QString fError;
    TPropPanelContact *fPropPanelContact = nullptr;
    TPropDialerConfig *fPropDialerConfig = nullptr;
    TPropDialer *fPropDialer = nullptr;
    QList<TPropAccount *> fPropAccounts;
    QList<TPropBase *> fPropNACZones;
    TPropBanner *fPropBanner = nullptr;
    IXMLStatus fXMLStatus;
    TPanelErrorEvent fOnShowError;
};

// One finding of the addressable panel's releasing check.
class TRELError
{
public:
    int m_nloop = -1;    // loop number
    int m_nAddress = -1; // device address
    QString m_strErrorMsg;
};

// The releasing check's result: its two lists own their findings. The caller makes it, hands it to
// the check, shows the messages of each non-empty list and frees it.
class TRELErrors
{
public:
    TRELErrors() = default;
    TRELErrors(const TRELErrors &) = delete;
    TRELErrors &operator=(const TRELErrors &) = delete;

    // Pre-release circuits that drive no correlation (does not fail the check).
    std::vector<std::unique_ptr<TRELError>> m_listNoCoorelation;
    // Correlations of pre-release circuits without a reset-restore input (fails the check).
    std::vector<std::unique_ptr<TRELError>> m_listCoorelationWrong;
};

// The list-index error of numbered group aNum (from 1): EQeltError with the 0-based position.
[[noreturn]] void RaiseGroupIndex(int aNum);
template <class T>
T *GroupAt(const QList<T *> &aList, int aNum)
{
    if (aNum < 1 || aNum > aList.size())
        RaiseGroupIndex(aNum);
    return aList[aNum - 1];
}
// The same, null for a number outside the list.
template <class T>
T *GroupOrNull(const QList<T *> &aList, int aNum)
{
    return aNum < 1 || aNum > aList.size() ? nullptr : aList[aNum - 1];
}
