// TPanelBase: the groups every panel has, the status document, the reports of the base and the
// shared steps of renaming a panel's files.
#include "panels/PanelBase.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/XMLTemplates.h"
#include "panels/PanelReports.h"
#include "panels/PanelTexts.h"
#include "property_model/PropBaseMessages.h"
#include "property_model/StatusComponent.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

// Builds the property groups shared by the panel families and routes their reads and writes back
// to the panel's virtual handlers. Initialize runs the creation steps, each of which may be
// overridden, and the handlers and reports here give neutral answers until a family supplies its
// own. Status and rename operations work on files named by the caller or by fDeps.Files, and leave
// the reason for an ordinary refusal in fError. Renaming relies on the family for saving,
// reloading and storing the name.
void RaiseGroupIndex(int aNum)
{
    // Groups count from 1 but the message counts from 0: asking for group 3 of two reports index
    // 2, and asking for group 0 reports -1.
    throw EQeltError(QString(PropBaseMsg::ListIndex).arg(aNum - 1));
}

TPanelBase::TPanelBase(const TPanelDeps &aDeps, QObject *aOwner) : QObject(aOwner), fDeps(aDeps) {}

// The groups are deleted in the body, while the panel's own members, such as the change notifier,
// still exist; children left to QObject's destructor go only after those members. A deleted child
// leaves its parent's child list, so none of these is freed twice. The single-group pointers are
// null if Initialize never ran, and deleting null does nothing.
TPanelBase::~TPanelBase()
{
    delete fPropPanelContact;
    delete fPropDialer;
    delete fPropDialerConfig;
    delete fPropBanner;
    qDeleteAll(fPropAccounts);
    qDeleteAll(fPropNACZones);
}

int TPanelBase::GetNumNACZones()
{
    // Follows the list that AddNACZone fills: 0 before the zones are created, 2 after the base's
    // CreatePropNACZones.
    return int(fPropNACZones.size());
}
int TPanelBase::GetNumIDCZones()
{
    return 0;
}
QString TPanelBase::GetPanelName()
{
    return {};
}
void TPanelBase::SetPanelName(const QString &) {}

QString TPanelBase::PanelGroupName()
{
    const QString key = QStringLiteral("Panel_Name");
    TPropBase *panel = PanelGroup();
    // Without a group the handler is called with a null Sender, so a family's GetPanel has to
    // answer Panel_Name without using it. In the base itself this path gives an empty name.
    return panel ? panel->GetPropValue(key) : GetPanel(nullptr, key);
}

void TPanelBase::SetPanelGroupName(const QString &aName)
{
    const QString key = QStringLiteral("Panel_Name");
    if (TPropBase *panel = PanelGroup())
        panel->SetPropValue(key, aName);
    else
        SetPanel(nullptr, key, aName);
}

// ---- The base groups ----

void TPanelBase::CreatePropPanelContact()
{
    fPropPanelContact = NewGroup<TPropPanelContact>(QStringLiteral("Panel_Contact"));
    BindGroup(this, *fPropPanelContact, &TPanelBase::SetPanelContact, &TPanelBase::GetPanelContact);
}

void TPanelBase::CreatePropAccounts()
{
    // GetPropAccount finds an account by its place in the list, not by AccountNum, so account 1
    // has to be appended first: number 2 is read from index 1.
    AddAccount<TPropAccount>(1, QStringLiteral("Account_"));
    AddAccount<TPropAccount>(2, QStringLiteral("Account_"));
}

void TPanelBase::CreatePropDialerConfig()
{
    fPropDialerConfig = NewGroup<TPropDialerConfig>(QStringLiteral("Dialer_Advanced_Configuration"));
    BindGroup(this, *fPropDialerConfig, &TPanelBase::SetDialerConfig, &TPanelBase::GetDialerConfig);
}

void TPanelBase::CreatePropDialer()
{
    fPropDialer = NewGroup<TPropDialer>(QStringLiteral("Dialer_Basic_Configuration"));
    BindGroup(this, *fPropDialer, &TPanelBase::SetDialer, &TPanelBase::GetDialer);
    fPropDialer->Hidden(QStringLiteral("Addr_Transmission_Test_Frequency"));
    fPropDialer->Hidden(QStringLiteral("Addr_AC_Fail_Delay"));
}

void TPanelBase::CreatePropNACZones()
{
    // Appended in number order for the same reason as the accounts: GetPropNACZone(2) returns the
    // second entry, whatever its ZoneNum says.
    AddNACZone<TPropNACZone>(1);
    AddNACZone<TPropNACZone>(2);
}

void TPanelBase::CreatePropBanner()
{
    BindBanner(*NewGroup<TPropBanner>(QStringLiteral("Banner")));
}

// Takes a reference to an existing banner, so a family can bind a derived type through the same
// code. The destructor deletes the banner, so it must have been made with new, as NewGroup does.
// The callbacks capture this and reach a family's SetLCD and GetLCD through virtual dispatch.
void TPanelBase::BindBanner(TPropBanner &aBanner)
{
    aBanner.OnSetLCD = [this](int n, const QString &k, const QString &v) { return SetLCD(n, k, v); };
    aBanner.OnGetLCD = [this](int n, const QString &k) { return GetLCD(n, k); };
    fPropBanner = &aBanner;
}

// Kept apart from the constructor because virtual calls made there would reach only the base
// versions of these steps. Call it once per panel: the account and zone steps append, so a second
// run would leave four accounts instead of two and overwrite the pointers to the single groups.
void TPanelBase::Initialize()
{
    CreatePropPanelContact();
    CreatePropAccounts();
    CreatePropDialerConfig();
    CreatePropDialer();
    CreatePropNACZones();
    CreatePropBanner();
}

// ---- Status document ----

bool TPanelBase::NewStatus(const QString &aFileName)
{
    QString error;
    if (!WriteFileIfMissing(aFileName, GetDefaultStatusXML(), error))
        throw EQeltError(error);
    // Loaded aside: a file that cannot be loaded leaves the earlier binding as it was.
    const IXMLStatus root = LoadStatus(aFileName);
    fXMLStatus = root;
    fDeps.Status.SetXMLStatus(root);
    return true;
}

bool TPanelBase::SaveStatus()
{
    if (!fXMLStatus) {
        fError = TranslateText(QString(PanelMsg::NoStatusDocument));
        return false;
    }
    return FalseOnError(fError, [&] {
        const TXMLDocument &document = fXMLStatus->OwnerDocument();
        if (!QFileInfo::exists(document.FileName()))
            return true;
        fXMLStatus->Resync();
        QString error;
        if (!document.Save(error)) {
            fError = error;
            return false;
        }
        return true;
    });
}

// ---- Set and get handlers: the base knows no name ----

bool TPanelBase::SetPanel(TPropBase *, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetPanelContact(TPropBase *, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetDialerConfig(TPropBase *, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetDialer(TPropBase *, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetConvPLMDialer(TPropBase *, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetAccount(int, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetConvPLMDialerAccount(int, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetNACZone(int, const QString &, const QString &)
{
    return false;
}
bool TPanelBase::SetLCD(int, const QString &, const QString &)
{
    return false;
}
QString TPanelBase::GetPanel(TPropBase *, const QString &)
{
    return {};
}
QString TPanelBase::GetPanelContact(TPropBase *, const QString &)
{
    return {};
}
QString TPanelBase::GetDialerConfig(TPropBase *, const QString &)
{
    return {};
}
QString TPanelBase::GetDialer(TPropBase *, const QString &)
{
    return {};
}
QString TPanelBase::GetConvPLMDialer(TPropBase *, const QString &)
{
    return {};
}
QString TPanelBase::GetAccount(int, const QString &)
{
    return {};
}
QString TPanelBase::GetConvPLMDialerAccount(int, const QString &)
{
    return {};
}
QString TPanelBase::GetNACZone(int, const QString &)
{
    return {};
}
QString TPanelBase::GetLCD(int, const QString &)
{
    return {};
}

// ---- Reports ----

bool TPanelBase::ShowHistoryReport(const QString &FileName)
{
    if (!QFileInfo::exists(FileName))
        return false;
    TReportRequest request;
    request.Form = TReportForm::rfConvHistory;
    request.ProjectName = ProgramProjectName(fDeps);
    request.FileName = FileName;
    // A family without a PANEL group still gets its report; PanelVersion then keeps the request's
    // default.
    if (TPropBase *panel = PanelGroup())
        request.PanelVersion = panel->GetPropValue(u"Version");
    request.WaitBox = true;
    return fDeps.Reports.ShowReport(request);
}

bool TPanelBase::ShowPanelReport(const QString &)
{
    return false;
}
bool TPanelBase::ShowRELReport(const QString &)
{
    return false;
}
bool TPanelBase::ShowStatusReport(const QString &)
{
    return false;
}
bool TPanelBase::ShowPanelDiffReport(const QString &)
{
    return false;
}
TPanelType TPanelBase::Panel_Type()
{
    return TPanelType(0);
}
bool TPanelBase::ShowWalkTestReport(const QString &)
{
    return false;
}
bool TPanelBase::ShowDeviceStatusReport(const QString &)
{
    return false;
}
void TPanelBase::ShowProjectValidationReport() {}
bool TPanelBase::ShowDeviceSensitivityReport(const QString &)
{
    return false;
}
bool TPanelBase::ShowDialerReport(const QString &)
{
    return false;
}

// ---- Updates ----

void TPanelBase::EnableUpdate(bool aEnable)
{
    // The null test lets updates be switched before Initialize has made the groups.
    const auto set = [aEnable](TPropBase *group) {
        if (group)
            group->SetEnableUpdate(aEnable);
    };
    // std::as_const keeps the range loop from detaching the list, which could otherwise copy it if
    // it were shared.
    for (TPropAccount *account : std::as_const(fPropAccounts))
        set(account);
    set(fPropDialer);
    set(fPropDialerConfig);
    set(fPropBanner);
    // Both limits are needed: the size covers a panel with fewer than two zones, and the 2 leaves
    // further zones to the family. With five zones, indexes 0 and 1 are switched here.
    for (qsizetype i = 0; i < fPropNACZones.size() && i < 2; ++i)
        set(fPropNACZones[i]);
    set(fPropPanelContact);
}

// ---- Further operations ----

void TPanelBase::ShowError(const QString &ErrStr)
{
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    if (fOnShowError)
        fOnShowError(this, ErrStr);
}

TPropAccount *TPanelBase::GetPropAccount(int AccountNum) const
{
    return GroupAt(fPropAccounts, AccountNum);
}
TPropBase *TPanelBase::GetPropNACZone(int ZoneNum) const
{
    return GroupAt(fPropNACZones, ZoneNum);
}

QDateTime TPanelBase::Now() const
{
    return fDeps.Now ? fDeps.Now() : QDateTime::currentDateTime();
}

// ---- Renaming ----

bool TPanelBase::RenamePanelFiles(const QString &aOldPanelName, const QString &aNewPanelName,
                                  const std::function<void(const QString &aFileName)> &aReload)
{
    const TKAVFiles &files = fDeps.Files;
    QString oldFile, newFile;
    // Stays false when resolving a name fails, so the reason already in fError is not replaced by
    // the message about unique names.
    bool taken = false;
    // Both names are checked before anything is written or moved.
    const bool named = FalseOnError(fError, [&] {
        oldFile = files.GetPanelFileName(aOldPanelName);
        newFile = files.GetPanelFileName(aNewPanelName);
        taken = files.PanelFileExist(aNewPanelName);
        return true;
    });
    if (named && taken)
        fError = TranslateText(QString(PanelMsg::NameMustBeUnique));
    if (!named || taken) {
        ShowError(fError);
        return false;
    }
    // Saved first: the reload below would otherwise drop what was not saved yet.
    if (!SavePanel())
        return false;
    // From this step on a failure is only left in fError for the caller; ShowError is used for the
    // name checks alone.
    if (!files.RenamePanelFile(aOldPanelName, aNewPanelName)) {
        fError = TranslateText(QString(PanelMsg::CannotRenameFile));
        return false;
    }
    // The reload fires no OnUpdate of "PANEL"; the document's listeners hear its changes once, after it.
    const TDocQuiet quiet(PanelGroup(), TDocQuiet::AnnounceOnce, DocValue);
    // A failed load has to come back as false rather than leave the method as an exception,
    // because the file already carries its new name and must be moved back. aReload should
    // therefore replace the panel's document only once the new one has loaded.
    const bool reloaded = FalseOnError(fError, [&] {
        aReload(newFile);
        return true;
    });
    if (!reloaded) {
        // The document in memory is still the one saved under the old name.
        RenameStoreFile(newFile, oldFile);
        return false;
    }
    // Never over an existing file; a history file that cannot be moved stays.
    RenameStoreFile(files.GetPanelHistoryFileName(aOldPanelName), files.GetPanelHistoryFileName(aNewPanelName));
    // Comes after the reload, which replaces the document and would discard a name written
    // earlier. quiet is still in scope, so this change falls within the same single announcement.
    // No save follows in this method.
    SetPanelName(aNewPanelName);
    return true;
}
