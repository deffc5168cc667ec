// TKAVPanel: the groups of an addressable panel, their creation order, names and identities, the
// completion of zones and correlations, the update switch and what the link and devices read.
#include "panels/KAVPanel.h"

#include "foundation/StringResource.h"
#include "panels/KAVPanelModels.h"

using namespace IKAVPanel;

namespace {

// Switches the update notification of the first aMax groups of aGroups (never more than exist).
template <class T>
void EnableFirst(const QList<T *> &aGroups, qsizetype aMax, bool aEnable)
{
    for (qsizetype i = 0; i < aGroups.size() && i < aMax; ++i)
        aGroups[i]->SetEnableUpdate(aEnable);
}

// Binds every row of aOwner: ParentNum aParent, NotificationNum its position from 1, and the pair.
template <class TPanel, class TSet, class TGet>
void BindRows(TPanel *aPanel, TPropKAVNotifications &aOwner, int aParent, TSet aSet, TGet aGet)
{
    // Numbers rows by position: the first row gets NotificationNum 1, the second 2. The number
    // pair must be kept in step with row order, because one pair of handlers serves the rows of
    // several owners.
    int n = 0;
    for (const auto &row : aOwner.Event_Notifications()) {
        row->ParentNum = aParent;
        row->NotificationNum = ++n;
        // The lambda captures the panel pointer and the member pointer by value. It refers neither
        // to aOwner nor to the row variable, so it stays valid after this function returns, for as
        // long as the panel lives.
        row->OnSetProperty = [aPanel, aSet](TPropBase *s, const QString &k, const QString &v) {
            return (aPanel->*aSet)(s, k, v);
        };
        row->OnGetProperty = [aPanel, aGet](TPropBase *s, const QString &k) { return (aPanel->*aGet)(s, k); };
    }
}

QString Numbered(const char *aPrefix, int aNum)
{
    return QString::fromLatin1(aPrefix) + QString::number(aNum);
}

} // namespace

// Builds no groups itself. They come with Initialize, which is why the readers further down test
// their group pointer and have a value ready for null.
TKAVPanel::TKAVPanel(const TPanelDeps &aDeps, QObject *aOwner) : TPanelBase(aDeps, aOwner) {}

TKAVPanel::~TKAVPanel()
{
    // Runs while the members of this class still exist. QObject children are deleted later, in the
    // QObject destructor, when those members are already gone, so devices that reach into the
    // panel have to go here.
    ClearDevices();
    // The groups are QObject children and go with the object.
}

std::unique_ptr<TKAVPanel> MakeKAVPanel(TPanelType aModel, const TPanelDeps &aDeps, QObject *aOwner)
{
    // The panel comes back constructed but without Initialize having been called, so its groups
    // are still to be created.
    switch (aModel) {
    case QYXD: return std::make_unique<TPanelQYXD>(aDeps, aOwner);
    case QYXE: return std::make_unique<TPanelQYXE>(aDeps, aOwner);
    case QYXF: return std::make_unique<TPanelQYXF>(aDeps, aOwner);
    case WXLA: return std::make_unique<TPanelWXLA>(aDeps, aOwner);
    case WXLB: return std::make_unique<TPanelWXLB>(aDeps, aOwner);
    case WXLC: return std::make_unique<TPanelWXLC>(aDeps, aOwner);
    case PVNA: return std::make_unique<TPanelPVNA>(aDeps, aOwner);
    case PVNB: return std::make_unique<TPanelPVNB>(aDeps, aOwner);
    case PVNC: return std::make_unique<TPanelPVNC>(aDeps, aOwner);
    case ZFRA: return std::make_unique<TPanelZFRA>(aDeps, aOwner);
    case ZFRB: return std::make_unique<TPanelZFRB>(aDeps, aOwner);
    // A model outside this list gives an empty pointer, so the caller has to test the result
    // before using it.
    default: return {};
    }
}

int TKAVPanel::NumOfLoop()
{
    // The group's value wins once the group exists. Before that the number is read straight from
    // the document, and with neither of them nl1 stands.
    TNumLoop loops = nl1;
    if (fPropPanel)
        loops = fPropPanel->GetNumber_of_Loops();
    else if (fXMLKAVPanel)
        TryEnumValue(GetPanel(nullptr, QStringLiteral("Number_of_Loops")), loops);
    // Keeps the low seven bits of the enumeration value and adds one, so the result lies between 1
    // and 128. An enumerator of value 3, for example, gives 4 loops.
    return (int(loops) & 0x7F) + 1;
}

QString TKAVPanel::GetPanelName()
{
    return PanelGroupName();
}
void TKAVPanel::SetPanelName(const QString &aName)
{
    SetPanelGroupName(aName);
}

TPanelType TKAVPanel::Panel_Type()
{
    return fPropPanel ? fPropPanel->GetModel() : ModelInfo().Model;
}

// ---- Initialize ----

void TKAVPanel::Initialize()
{
    // The base step has to come first: the steps listed here include none for the banner, yet
    // fPropBanner is used unchecked at the end. Once CreatePropPanel has run, NumOfLoop,
    // Panel_Type and GetDatabase_Version answer from the PANEL group instead of their fallbacks.
    TPanelBase::Initialize();
    CreatePropPanel();
    CreatePropAnnunciators();
    CreatePropPrinter();
    CreatePropEvents();
    CreateCorrelations();
    CreateUserKeys();
    CreatePropTCPIP();
    CreatePropComPort();
    SyncDefaultDevices();
    CreatePropLoops();
    CreatePropZones();
    CreatePropIPDialers();
    CreatePropIPAccounts();
    CreatePropOffPremiseDefaults();
    CreatePropTOLCDialer();
    CreatePropCMSPath();
    fPropBanner->AddMaxLength(QStringLiteral("Line_1"), kBannerLineLength);
    fPropBanner->AddMaxLength(QStringLiteral("Line_2"), kBannerLineLength);
}

void TKAVPanel::CreatePropAccounts()
{
    // EnableUpdate switches the first two accounts, so a change to the number created here needs
    // the same change there.
    AddAccount<TPropKAVAccount>(1, QStringLiteral("Account_"));
    AddAccount<TPropKAVAccount>(2, QStringLiteral("Account_"));
}

void TKAVPanel::CreatePropDialer()
{
    fPropKAVDialer = NewGroup<TPropKAVDialer>(QStringLiteral("TELCO_DIALER"));
    BindGroup(this, *fPropKAVDialer, &TKAVPanel::SetDialer, &TKAVPanel::GetDialer);
}

void TKAVPanel::CreatePropNACZones()
{
    // The model decides how many zones exist, whatever the document holds.
    const int count = ModelInfo().NumNACZones;
    for (int n = 1; n <= count; ++n) {
        auto *zone = AddNACZone<TPropKAVNACZone>(n);
        BindRows(this, *zone, n, &TKAVPanel::SetNACNotification, &TKAVPanel::GetNACNotification);
        // Besides the property and row handlers, a NAC zone reports its updates to NACZoneChanged,
        // which has the panel display refreshed.
        zone->OnUpdate = [this](TPropBase *s, const QString &k) { return NACZoneChanged(s, k); };
    }
    // A model of two NAC zones keeps two in its document too.
    if (fXMLKAVPanel && fXMLKAVPanel->HasChildElement("NACZones")) {
        // Surplus elements are deleted from the end, so the ones that stay keep their positions.
        // With four elements and a count of 2, index 3 goes, then index 2, and indexes 0 and 1
        // remain. A document with fewer elements than the count is not filled up here.
        const IXMLNACZones nacs = fXMLKAVPanel->Get_NACZones();
        while (nacs->Count() > count)
            nacs->Delete(nacs->Count() - 1);
    }
}

void TKAVPanel::CreatePropBanner()
{
    // The base creates the group, so the help folder can be set only after this call.
    TPanelBase::CreatePropBanner();
    fPropBanner->SetHelpFolder(QStringLiteral("KAV\\"));
}

void TKAVPanel::CreatePropPanel()
{
    // Created with new rather than NewGroup because the constructor also takes the model's
    // FourLoop flag. The name is therefore set by hand on the next line.
    fPropPanel = new TPropKAVPanel(this, ModelInfo().FourLoop, this);
    fPropPanel->SetName(QStringLiteral("PANEL"));
    BindGroup(this, *fPropPanel, &TKAVPanel::SetPanel, &TKAVPanel::GetPanel);
    // Hiding affects the property, not the value: NumOfLoop still reads Number_of_Loops from the
    // group on these models.
    if (ModelInfo().NumNACZones <= 2)
        fPropPanel->Hidden(QStringLiteral("Number_of_Loops"));
}

void TKAVPanel::CreatePropAnnunciators()
{
    for (int n = 1; n <= kNumAnnunciators; ++n) {
        auto *group = NewGroup<TPropKAVAnnunciator>(Numbered("Annunciator_", n));
        group->AnnunciatorNum = n;
        // This handler pair takes the annunciator's number instead of the group, so AnnunciatorNum
        // has to be right before a property is read or set.
        group->OnSetAnnunciator = [this](int i, const QString &k, const QString &v) {
            return SetAnnunciator(i, k, v);
        };
        group->OnGetAnnunciator = [this](int i, const QString &k) { return GetAnnunciator(i, k); };
        fPropAnnunciators.append(group);
    }
}

void TKAVPanel::CreatePropPrinter()
{
    fPropPrinter = NewGroup<TPropKAVPrinter>(QStringLiteral("Printer_Or_VQB"));
    BindGroup(this, *fPropPrinter, &TKAVPanel::SetPrinter, &TKAVPanel::GetPrinter);
}

void TKAVPanel::CreatePropEvents()
{
    // System events are taken from the document as they are; nothing is added to it. Without a
    // SystemEvents element fPropEvents stays empty, and code using the list must allow for that.
    if (!fXMLKAVPanel || !fXMLKAVPanel->HasChildElement("SystemEvents"))
        return;
    const IXMLSystemEvents events = fXMLKAVPanel->Get_SystemEvents();
    for (int k = 0; k < events->Count(); ++k) {
        const IXMLSystemEvent element = events->SystemEvent(k);
        // Spaces become underscores to form the group name: an element named "Ground Fault" gives
        // Event_Ground_Fault.
        QString name = KAVAccess(*element).GetText("Name");
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        auto *group = NewGroup<TPropKAVEvent>(QStringLiteral("Event_") + name);
        // EventID is here the element's position counted from 1, so the element at index 0 gets 1.
        // It is not the number InternalPointEventID computes, which starts at 1001.
        group->EventID = k + 1;
        group->OnSetEvent = [this](int i, const QString &key, const QString &v) { return SetEvent(i, key, v); };
        group->OnGetEvent = [this](int i, const QString &key) { return GetEvent(i, key); };
        // The document sets the number of rows. An event without an Events element gets a group
        // with no rows.
        const int rows = element->HasChildElement("Events") ? element->Get_Events()->Count() : 0;
        for (int m = 1; m <= rows; ++m) {
            auto row = std::make_unique<TPropNotification>();
            row->ParentNum = k + 1;
            row->NotificationNum = m;
            BindGroup(this, *row, &TKAVPanel::SetSystemEventNotification, &TKAVPanel::GetSystemEventNotification);
            // The group takes ownership and leaves row null, so numbering and binding have to be
            // done before this call.
            group->AddEventNotification(std::move(row));
        }
        fPropEvents.append(group);
    }
}

void TKAVPanel::CreateCorrelations()
{
    const QString word = TranslateText(QStringLiteral("Correlation"));
    // Both documents are completed before the groups are bound, so that the handlers find an entry
    // for each correlation number.
    if (fXMLKAVPanel)
        AddMissingKAVCorrelations(*fXMLKAVPanel->Get_Correlations(), kNumCorrelationObjects, word);
    // Zero zones and an empty zone word confine this call to the correlations. CreatePropZones
    // makes the opposite call for its zones.
    if (fXMLKAVPanelExt)
        FillKAVPanelExtension(*fXMLKAVPanelExt, 0, QString(), kNumCorrelationObjects, word);
    for (int n = 1; n <= kNumCorrelationObjects; ++n) {
        auto *group = new TPropKAVCorrelation(this);
        // Numbers start at 1, whereas GetCorrelation takes an index from 0.
        group->Correlation_Num = n;
        BindGroup(this, *group, &TKAVPanel::SetCorrelationData, &TKAVPanel::GetCorrelationData);
        // Only the first row of a correlation is bound.
        const auto &rows = group->Event_Notifications();
        if (!rows.empty()) {
            TPropNotification &row = *rows.front();
            row.ParentNum = n;
            row.NotificationNum = 1;
            BindGroup(this, row, &TKAVPanel::SetCorrelationNotification, &TKAVPanel::GetCorrelationNotification);
        }
        fCorrelations.append(group);
    }
}

void TKAVPanel::CreateUserKeys()
{
    for (int n = 1; n <= kNumUserKeys; ++n) {
        auto *key = new TPropUserKey(this);
        // The number is held in eight bits, so kNumUserKeys must not exceed 255; a larger number
        // would wrap around to 0.
        key->UserKeyNumber = quint8(n);
        BindGroup(this, *key, &TKAVPanel::SetUserKeyData, &TKAVPanel::GetUserKeyData);
        fUserKeys.append(key);
    }
}

void TKAVPanel::CreatePropTCPIP()
{
    fPropTCPIP = NewGroup<TPropTCPIP>(QStringLiteral("TCPIP"));
    BindGroup(this, *fPropTCPIP, &TKAVPanel::SetTCPIP, &TKAVPanel::GetTCPIP);
}

void TKAVPanel::CreatePropComPort()
{
    fPropComPort = NewGroup<TPropKAVComPort>(QStringLiteral("ComPort_Or_USB"));
    BindGroup(this, *fPropComPort, &TKAVPanel::SetComPort, &TKAVPanel::GetComPort);
}

void TKAVPanel::CreatePropLoops()
{
    for (int n = 1; n <= kNumLoops; ++n) {
        auto *loop = NewGroup<TPropKAVLoop>(Numbered("Loop_", n));
        loop->LoopNum = n;
        // Set before binding: a plain start value, not an edit of the document.
        loop->SetFast_Group_Range(n == 1 ? grNone : gr1To25);
        BindGroup(this, *loop, &TKAVPanel::SetLoop, &TKAVPanel::GetLoop);
        fPropLoops.append(loop);
    }
}

void TKAVPanel::CreatePropZones()
{
    // One count serves both documents and the groups, which keeps the three in step.
    const int count = GetNumZones();
    const QString word = TranslateText(QStringLiteral("Zone"));
    if (fXMLKAVPanelExt)
        FillKAVPanelExtension(*fXMLKAVPanelExt, count, word, 0, QString());
    if (fXMLKAVPanel)
        AddMissingKAVZones(*fXMLKAVPanel->Get_Zones(), count, word);
    for (int n = 1; n <= count; ++n) {
        auto *zone = NewGroup<TPropKAVZone>(Numbered("Zone_", n));
        zone->ZoneNum = n;
        BindGroup(this, *zone, &TKAVPanel::SetZone, &TKAVPanel::GetZone);
        // The zone's own properties and its notification rows go to different handler pairs; the
        // rows carry the zone number as ParentNum.
        BindRows(this, *zone, n, &TKAVPanel::SetZoneNotification, &TKAVPanel::GetZoneNotification);
        fPropZones.append(zone);
    }
    // What the steps completed stays in memory: opening writes nothing (a read-only project opens,
    // and no file's time or bytes change). The completed documents go to disk with the panel's next
    // save (the main window saves the open panel when it leaves it and at exit).
}

void TKAVPanel::CreatePropIPDialers()
{
    // Dialers share the count of the IP accounts, so there is one dialer for each account number.
    for (int n = 1; n <= kNumIPAccounts; ++n) {
        auto *dialer = NewGroup<TPropKAVIPDialer>(Numbered("IP_Dialer_", n));
        dialer->IPDialerIndex = n;
        // The handler gets the index as well as the group, so IPDialerIndex must match the
        // dialer's place in the list.
        dialer->OnSetIPDialer = [this](int i, TPropBase *s, const QString &k, const QString &v) {
            return SetIPDialer(i, s, k, v);
        };
        dialer->OnGetIPDialer = [this](int i, TPropBase *s, const QString &k) { return GetIPDialer(i, s, k); };
        fPropIPDialers.append(dialer);
    }
}

void TKAVPanel::CreatePropIPAccounts()
{
    for (int n = 1; n <= kNumIPAccounts; ++n) {
        auto *account = NewGroup<TPropKAVIPAccount>(Numbered("IP_Account_", n));
        account->IPAccountIndex = n;
        account->SetAccount_Index(n); // before binding: never written to the document
        account->OnSetIPAccount = [this](int i, TPropBase *s, const QString &k, const QString &v) {
            return SetIPAccount(i, s, k, v);
        };
        account->OnGetIPAccount = [this](int i, TPropBase *s, const QString &k) { return GetIPAccount(i, s, k); };
        fPropIPAccounts.append(account);
    }
}

void TKAVPanel::CreatePropOffPremiseDefaults()
{
    fPropOffPremiseDefaults = NewGroup<TPropKAVOffPremiseDefaults>(QStringLiteral("Off_Premises_Defaults"));
    BindGroup(this, *fPropOffPremiseDefaults, &TKAVPanel::SetOffPremiseDefaults,
              &TKAVPanel::GetOffPremiseDefaults);
    // There is a single group of these defaults, so its rows have parent number 0 and are told
    // apart by NotificationNum alone.
    BindRows(this, *fPropOffPremiseDefaults, 0, &TKAVPanel::SetOffPremiseDefaultsNotification,
             &TKAVPanel::GetOffPremiseDefaultsNotification);
}

void TKAVPanel::CreatePropTOLCDialer()
{
    fPropTOLCDialer = NewGroup<TPropKAVTOLCDialer>(QStringLiteral("Modem"));
    BindGroup(this, *fPropTOLCDialer, &TKAVPanel::SetTOLCDialer, &TKAVPanel::GetTOLCDialer);
}

void TKAVPanel::CreatePropCMSPath()
{
    fPropCMSPath = NewGroup<TPropKAVCMSPath>(QStringLiteral("CMS_Path"));
    BindGroup(this, *fPropCMSPath, &TKAVPanel::SetCMSPath, &TKAVPanel::GetCMSPath);
}

// ---- Groups by number ----

TPropKAVNACZone *TKAVPanel::GetPropKAVNACZone(int ZoneNum) const
{
    // The cast is unchecked. It holds because CreatePropNACZones adds its zones as
    // TPropKAVNACZone; a zone of another type in the list would make it undefined behaviour.
    return static_cast<TPropKAVNACZone *>(GroupAt(fPropNACZones, ZoneNum));
}

TPropKAVCorrelation *TKAVPanel::GetCorrelation(int aIdx)
{
    // Turns an index from 0 into a number from 1: index 0 gives the group whose Correlation_Num is
    // 1.
    return GroupAt(fCorrelations, aIdx + 1);
}

TPropUserKey *TKAVPanel::GetUserKey(int aIdx)
{
    // The index counts from 0 here too, so index 11 gives the key with UserKeyNumber 12.
    return GroupAt(fUserKeys, aIdx + 1);
}

TPropKAVLoop *TKAVPanel::GetPropLoop(int aLoop)
{
    return GroupOrNull(fPropLoops, aLoop);
}

// ---- Updates ----

void TKAVPanel::EnableUpdate(bool aEnable)
{
    // Beyond what the base does, this covers the groups named below. Zones, loops, correlations,
    // user keys, the COM port, the modem, the off-premises defaults and the CMS path are not among
    // them.
    TPanelBase::EnableUpdate(aEnable);
    EnableFirst(fPropAccounts, 2, aEnable);
    EnableFirst(fPropAnnunciators, kNumAnnunciators, aEnable);
    // Groups past the limit keep their state: with 50 events in the document, numbers 46 to 50 are
    // not switched here.
    EnableFirst(fPropEvents, 45, aEnable);
    EnableFirst(fPropNACZones, 4, aEnable);
    EnableFirst(fPropIPDialers, kNumIPAccounts, aEnable);
    EnableFirst(fPropIPAccounts, kNumIPAccounts, aEnable);
    // The casts give the list one element type, without which the loop would not compile. The null
    // test lets the switch be used before these groups exist.
    for (TPropBase *group : {static_cast<TPropBase *>(fPropKAVDialer), static_cast<TPropBase *>(fPropTCPIP),
                             static_cast<TPropBase *>(fPropPanel), static_cast<TPropBase *>(fPropPrinter)})
        if (group)
            group->SetEnableUpdate(aEnable);
}

bool TKAVPanel::NACZoneChanged(TPropBase *, const QString &)
{
    // The display callback is optional. The result is true with or without it, so the update is
    // never turned down here.
    if (fOnDisplayPanel)
        fOnDisplayPanel(Panel_Type());
    return true;
}

int TKAVPanel::GetRefreshRate()
{
    // The rate belongs to the connection in use, so each connection type reads its own group's
    // Refresh_Rate.
    TPropBase *group = nullptr;
    switch (Connection_Type()) {
    case ctModem: group = fPropTOLCDialer; break;
    case ctComPort: group = fPropComPort; break;
    case ctTcpIp: group = fPropTCPIP; break;
    default: break;
    }
    // Covers a connection type without a group as well as a group not yet created. Before
    // Initialize, Connection_Type gives ctModem, the modem group is null and the result is 3000.
    if (!group)
        return 3000;
    // The setting is scaled by 1000, so 5 gives 5000 and the fallback above equals a setting of 3.
    // Text that is no number converts to 0.
    return group->GetPropValue(u"Refresh_Rate").toInt() * 1000;
}

// ---- What the devices and the link read ----

QString TKAVPanel::GetDatabase_Version()
{
    // Falls back to the document, as NumOfLoop does, so the version can be asked for before the
    // PANEL group exists.
    return fPropPanel ? fPropPanel->GetDatabase_Version() : GetPanel(nullptr, QStringLiteral("Database_Version"));
}

TConnectionType TKAVPanel::Connection_Type() const
{
    return fPropPanel ? fPropPanel->GetConnection_Type() : ctModem;
}
QString TKAVPanel::Password() const
{
    return fPropPanel ? fPropPanel->GetPassword() : QString();
}
TPanelType TKAVPanel::PanelType() const
{
    // Same answer as Panel_Type, in the const form the link's interface requires.
    return fPropPanel ? fPropPanel->GetModel() : ModelInfo().Model;
}
int TKAVPanel::Com_Port_Number() const
{
    // The enumerator's value is used directly as the port number, so it must equal the n of
    // "COMn"; 0 stands for no port.
    return fPropComPort ? int(fPropComPort->GetCom_Port_Number()) : 0;
}
TBaudRate TKAVPanel::Baud() const
{
    return fPropComPort ? fPropComPort->GetBaud() : br9600;
}
int TKAVPanel::IP1() const
{
    return fPropTCPIP ? fPropTCPIP->GetIP1() : 0;
}
int TKAVPanel::IP2() const
{
    return fPropTCPIP ? fPropTCPIP->GetIP2() : 0;
}
int TKAVPanel::IP3() const
{
    return fPropTCPIP ? fPropTCPIP->GetIP3() : 0;
}
int TKAVPanel::IP4() const
{
    return fPropTCPIP ? fPropTCPIP->GetIP4() : 0;
}
int TKAVPanel::TCP_IP_Port() const
{
    return fPropTCPIP ? fPropTCPIP->GetTCP_IP_Port() : 0;
}
QString TKAVPanel::Phone_Number() const
{
    return fPropTOLCDialer ? fPropTOLCDialer->GetPhone_Number() : QString();
}
