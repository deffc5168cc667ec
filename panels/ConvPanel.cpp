// TConvPanel: the groups of a KRO-series panel, their creation order and names, and the update
// switches.
#include "panels/ConvPanel.h"

#include "file_formats/ConvPanelKeys.h"
#include "panels/ConvPanelShared.h"

using namespace ConvPanelShared;

TConvPanel::TConvPanel(const TPanelDeps &aDeps, QObject *aOwner) : TPanelBase(aDeps, aOwner) {}

int TConvPanel::GetNumIDCZones()
{
    return int(fPropIDCZones.size());
}

QString TConvPanel::GetPanelName()
{
    return PanelGroupName();
}
void TConvPanel::SetPanelName(const QString &aName)
{
    SetPanelGroupName(aName);
}

TPanelType TConvPanel::Panel_Type()
{
    return fPropPanel ? fPropPanel->GetModel() : ModelInfo().Model;
}

// ---- Creation, in the order Initialize runs it ----

void TConvPanel::Initialize()
{
    TPanelBase::Initialize();
    CreatePropPanel();
    CreatePropIDCZones();
    CreatePropSystemEvents();
    CreatePropIDCEvents();
    CreatePropNACEvents();
    CreatePropRestoreEvents();
    CreatePropRemoteModule();
}

void TConvPanel::CreatePropAccounts()
{
    TPanelBase::CreatePropAccounts();
    for (int n = 1; n <= 2; ++n) {
        auto *account = NewGroup<TPropConvPLMDialerAccount>(QStringLiteral("PLM_Account_") + QString::number(n));
        account->AccountNum = n;
        account->OnSetAccount = [this](int i, const QString &k, const QString &v) {
            return SetConvPLMDialerAccount(i, k, v);
        };
        account->OnGetAccount = [this](int i, const QString &k) { return GetConvPLMDialerAccount(i, k); };
        fPropConvPLMDialerAccounts.append(account);
    }
}

void TConvPanel::CreatePropDialerConfig()
{
    TPanelBase::CreatePropDialerConfig();
    fPropConvPLMDialerConfig =
        NewGroup<TPropConvPLMDialerConfig>(QStringLiteral("PLM_Dialer_Advanced_Configuration"));
    BindGroup(this, *fPropConvPLMDialerConfig, &TConvPanel::SetConvPLMDialerConfig,
              &TConvPanel::GetConvPLMDialerConfig);
}

void TConvPanel::CreatePropDialer()
{
    TPanelBase::CreatePropDialer();
    fPropConvPLMDialer = NewGroup<TPropConvPLMDialer>(QStringLiteral("PLM_Dialer_Basic_Configuration"));
    BindGroup(this, *fPropConvPLMDialer, &TConvPanel::SetConvPLMDialer, &TConvPanel::GetConvPLMDialer);
    for (const char *name : {"Addr_Transmission_Test_Frequency", "Addr_AC_Fail_Delay", "AC_Fail_Delay"})
        fPropConvPLMDialer->Hidden(QString::fromLatin1(name));
}

void TConvPanel::CreatePropNACZones()
{
    const TConvPanelModel &model = ModelInfo();
    for (int n = 1; n <= model.NACZones; ++n) {
        if (model.FixedNACClass)
            AddNACZone<TPropNAC3Zone>(n);
        else
            AddNACZone<TPropNACZone>(n);
    }
}

void TConvPanel::CreatePropPanel()
{
    fPropPanel = NewGroup<TPropPanel>(QStringLiteral("PANEL"));
    BindGroup(this, *fPropPanel, &TConvPanel::SetPanel, &TConvPanel::GetPanel);
}

void TConvPanel::CreatePropIDCZones()
{
    const TConvPanelModel &model = ModelInfo();
    for (int n = 1; n <= model.IDCZones; ++n) {
        auto *zone = NewGroup<TPropIDCZone>(QStringLiteral("IDC_Zone_") + QString::number(n));
        zone->OnSetIDCZone = [this](int i, const QString &k, const QString &v) { return SetIDCZone(i, k, v); };
        zone->OnGetIDCZone = [this](int i, const QString &k) { return GetIDCZone(i, k); };
        zone->ZoneNum = n;
        DecorateIDCZone(*zone, model, n);
        fPropIDCZones.append(zone);
    }
}

void TConvPanel::CreatePropSystemEvents()
{
    fPropSystemEvents = CreateEventGroups<TPropSystemEvent>(
        *this, QStringLiteral("Event_System_"), KROSystemEventNames, [this](TPropSystemEvent &g) {
            g.OnSetSystemEvent = [this](int n, const QString &k, const QString &v) {
                return SetSystemEvent(n, k, v);
            };
            g.OnGetSystemEvent = [this](int n, const QString &k) { return GetSystemEvent(n, k); };
        });
    fPropPLMSystemEvents = CreateEventGroups<TPropPLMSystemEvent>(
        *this, QStringLiteral("PLM_Event_System_"), PLMSystemEventNames, [this](TPropPLMSystemEvent &g) {
            g.OnSetSystemEvent = [this](int n, const QString &k, const QString &v) {
                return SetPLMSystemEvent(n, k, v);
            };
            g.OnGetSystemEvent = [this](int n, const QString &k) { return GetPLMSystemEvent(n, k); };
        });
}

void TConvPanel::CreatePropIDCEvents()
{
    fPropIDCEvents = CreateEventGroups<TPropIDCEvent>(
        *this, QStringLiteral("Event_IDC_"), KROIDCEventNames, [this](TPropIDCEvent &g) {
            g.OnSetIDCEvent = [this](int n, const QString &k, const QString &v) { return SetIDCEvent(n, k, v); };
            g.OnGetIDCEvent = [this](int n, const QString &k) { return GetIDCEvent(n, k); };
        });
    fPropPLMIDCEvents = CreateEventGroups<TPropPLMIDCEvent>(
        *this, QStringLiteral("PLM_Event_IDC_"), PLMIDCEventNames, [this](TPropPLMIDCEvent &g) {
            g.OnSetIDCEvent = [this](int n, const QString &k, const QString &v) {
                return SetPLMIDCEvent(n, k, v);
            };
            g.OnGetIDCEvent = [this](int n, const QString &k) { return GetPLMIDCEvent(n, k); };
        });
}

void TConvPanel::CreatePropNACEvents()
{
    fPropNACEvents = CreateEventGroups<TPropNACEvent>(
        *this, QStringLiteral("Event_NAC_"), KRONACEventNames, [this](TPropNACEvent &g) {
            g.OnSetNACEvent = [this](int n, const QString &k, const QString &v) { return SetNACEvent(n, k, v); };
            g.OnGetNACEvent = [this](int n, const QString &k) { return GetNACEvent(n, k); };
        });
    fPropPLMNACEvents = CreateEventGroups<TPropPLMNACEvent>(
        *this, QStringLiteral("PLM_Event_NAC_"), PLMNACEventNames, [this](TPropPLMNACEvent &g) {
            g.OnSetNACEvent = [this](int n, const QString &k, const QString &v) {
                return SetPLMNACEvent(n, k, v);
            };
            g.OnGetNACEvent = [this](int n, const QString &k) { return GetPLMNACEvent(n, k); };
        });
}

void TConvPanel::CreatePropRestoreEvents()
{
    static constexpr const char *kRestoreNames[] = {"Restore"};
    fPropRestoreEvents = CreateEventGroups<TPropRestoreEvent>(
        *this, QStringLiteral("Event_Restore_"), kRestoreNames, [this](TPropRestoreEvent &g) {
            g.OnSetRestoreEvent = [this](int n, const QString &k, const QString &v) {
                return SetRestoreEvent(n, k, v);
            };
            g.OnGetRestoreEvent = [this](int n, const QString &k) { return GetRestoreEvent(n, k); };
        });
}

void TConvPanel::CreatePropRemoteModule()
{
    fPropRemoteModule = NewGroup<TPropRemoteModule>(QStringLiteral("Remote_Module"));
    fPropRemoteModule->OnSetRemoteModule = [this](TPropBase *s, const QString &k, const QString &v) {
        return SetRemoteModule(s, k, v);
    };
    fPropRemoteModule->OnGetRemoteModule = [this](TPropBase *s, const QString &k) {
        return GetRemoteModule(s, k);
    };
}

// ---- What the conventional link uses ----

QString TConvPanel::PanelName() const
{
    // Reading the name refreshes the PANEL group from the document, as any read of a group does.
    return const_cast<TConvPanel *>(this)->GetPanelName();
}

TPropBase *TConvPanel::Group(TConvGroup aGroup, int aIndex)
{
    switch (aGroup) {
    case TConvGroup::Panel: return fPropPanel;
    case TConvGroup::IDCZone: return GroupOrNull(fPropIDCZones, aIndex);
    case TConvGroup::NACZone: return GroupOrNull(fPropNACZones, aIndex);
    case TConvGroup::RemoteModule: return fPropRemoteModule;
    case TConvGroup::Dialer: return fPropDialer;
    case TConvGroup::DialerConfig: return fPropDialerConfig;
    case TConvGroup::Account: return GroupOrNull(fPropAccounts, aIndex);
    case TConvGroup::ConvPLMDialer: return fPropConvPLMDialer;
    case TConvGroup::ConvPLMDialerConfig: return fPropConvPLMDialerConfig;
    case TConvGroup::ConvPLMDialerAccount: return GroupOrNull(fPropConvPLMDialerAccounts, aIndex);
    case TConvGroup::Banner: return fPropBanner;
    case TConvGroup::RestoreEvent: return GroupOrNull(fPropRestoreEvents, aIndex);
    case TConvGroup::SystemEvent: return GroupOrNull(fPropSystemEvents, aIndex);
    case TConvGroup::IDCEvent: return GroupOrNull(fPropIDCEvents, aIndex);
    case TConvGroup::NACEvent: return GroupOrNull(fPropNACEvents, aIndex);
    case TConvGroup::PLMSystemEvent: return GroupOrNull(fPropPLMSystemEvents, aIndex);
    case TConvGroup::PLMIDCEvent: return GroupOrNull(fPropPLMIDCEvents, aIndex);
    case TConvGroup::PLMNACEvent: return GroupOrNull(fPropPLMNACEvents, aIndex);
    }
    return nullptr;
}

// ---- Update switches and handlers ----

void TConvPanel::EnableUpdate(bool aEnable)
{
    TPanelBase::EnableUpdate(aEnable);
    EnableUpdates(fPropConvPLMDialerAccounts, aEnable);
    if (fPropConvPLMDialer)
        fPropConvPLMDialer->SetEnableUpdate(aEnable);
    if (fPropConvPLMDialerConfig)
        fPropConvPLMDialerConfig->SetEnableUpdate(aEnable);
    EnableUpdates(fPropIDCEvents, aEnable);
    EnableUpdates(fPropPLMIDCEvents, aEnable);
    EnableUpdates(fPropNACEvents, aEnable);
    EnableUpdates(fPropPLMNACEvents, aEnable);
    if (fPropRemoteModule)
        fPropRemoteModule->SetEnableUpdate(aEnable);
    EnableUpdates(fPropRestoreEvents, aEnable);
    EnableUpdates(fPropSystemEvents, aEnable);
    EnableUpdates(fPropPLMSystemEvents, aEnable);
    // The model's zones: every IDC zone and every NAC ("PANEL" stays as it is).
    EnableUpdates(fPropIDCZones, aEnable);
    EnableUpdates(fPropNACZones, aEnable);
}

void TConvPanel::SetOnUpdateIDC(const TOnUpdateProperty &aHandler)
{
    const qsizetype paired = fPropIDCZones.size() / 2 * 2;
    for (qsizetype i = 0; i < paired; ++i)
        fPropIDCZones[i]->OnUpdate = aHandler;
}

void TConvPanel::SetOnUpdateNAC(const TOnUpdateProperty &aHandler)
{
    for (TPropBase *zone : std::as_const(fPropNACZones))
        zone->OnUpdate = aHandler;
}
