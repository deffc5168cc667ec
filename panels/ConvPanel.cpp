// TConvPanel: the groups of a KRO-series panel, their creation order and names, and the update
// switches.
#include "panels/ConvPanel.h"

#include "file_formats/ConvPanelKeys.h"
#include "panels/ConvFamilyPanelImpl.h"
#include "panels/ConvPanelShared.h"

using namespace ConvPanelShared;

// Builds the property groups of a KRO panel, ties their set and get hooks to the panel's handlers,
// and hands them out by role and number. Creation steps fill the member pointers and lists that
// Group, EnableUpdate and SetOnUpdateIDC later work on, so those three see only groups already
// created. Groups for the PLM-series dialer are made beside the panel's own, under names starting
// with "PLM_". This instantiation emits the template members from ConvFamilyPanelImpl.h, which the
// extern declaration in ConvPanel.h stops other units from instantiating implicitly.
template class TConvFamilyPanel<TKROGroups>;

// ---- Creation, in the order Initialize runs it ----

void TConvPanel::Initialize()
{
    // The steps below depend on ModelInfo, which the model classes override. They have to run
    // after construction, because a virtual call made in a TConvPanel constructor would not reach
    // TPanelKROA, TPanelKROB or TPanelKROC.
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
    // Account numbers start at 1 while list positions start at 0, so appending in this order puts
    // PLM_Account_1 at position 0 and PLM_Account_2 at position 1.
    for (int n = 1; n <= 2; ++n) {
        auto *account = NewGroup<TPropConvPLMDialerAccount>(QStringLiteral("PLM_Account_") + QString::number(n));
        account->AccountNum = n;
        // The hook captures the panel but not n; the account number arrives as i. It must not run
        // once the panel is gone.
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
    // The handlers are virtual, so a call through these member pointers reaches an override in a
    // model class.
    BindGroup(this, *fPropConvPLMDialerConfig, &TConvPanel::SetConvPLMDialerConfig,
              &TConvPanel::GetConvPLMDialerConfig);
}

void TConvPanel::CreatePropDialer()
{
    TPanelBase::CreatePropDialer();
    fPropConvPLMDialer = NewGroup<TPropConvPLMDialer>(QStringLiteral("PLM_Dialer_Basic_Configuration"));
    BindGroup(this, *fPropConvPLMDialer, &TConvPanel::SetConvPLMDialer, &TConvPanel::GetConvPLMDialer);
    // Only the PLM dialer group gets these calls; the basic dialer group of the base is left alone
    // here.
    for (const char *name : {"Addr_Transmission_Test_Frequency", "Addr_AC_Fail_Delay", "AC_Fail_Delay"})
        fPropConvPLMDialer->Hidden(QString::fromLatin1(name));
}

void TConvPanel::CreatePropNACZones()
{
    const TConvPanelModel &model = ModelInfo();
    // The group class is chosen per model and not per zone, so the NACs of one panel share one
    // class. With NACZones at 2 the loop makes numbers 1 and 2.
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

void TConvPanel::CreatePropSystemEvents()
{
    // Both event formats are created whichever dialer the document names. The distinct prefixes
    // keep a row of one format from taking the name of its counterpart in the other.
    fPropSystemEvents =
        CreateEventRows<TPropSystemEvent>(*this, QStringLiteral("Event_System_"), KROSystemEventNames,
                                          &TConvPanel::SetSystemEvent, &TConvPanel::GetSystemEvent);
    fPropPLMSystemEvents =
        CreateEventRows<TPropPLMSystemEvent>(*this, QStringLiteral("PLM_Event_System_"), PLMSystemEventNames,
                                             &TConvPanel::SetPLMSystemEvent, &TConvPanel::GetPLMSystemEvent);
}

void TConvPanel::CreatePropIDCEvents()
{
    fPropIDCEvents = CreateEventRows<TPropIDCEvent>(*this, QStringLiteral("Event_IDC_"), KROIDCEventNames,
                                                    &TConvPanel::SetIDCEvent, &TConvPanel::GetIDCEvent);
    fPropPLMIDCEvents =
        CreateEventRows<TPropPLMIDCEvent>(*this, QStringLiteral("PLM_Event_IDC_"), PLMIDCEventNames,
                                          &TConvPanel::SetPLMIDCEvent, &TConvPanel::GetPLMIDCEvent);
}

void TConvPanel::CreatePropNACEvents()
{
    fPropNACEvents = CreateEventRows<TPropNACEvent>(*this, QStringLiteral("Event_NAC_"), KRONACEventNames,
                                                    &TConvPanel::SetNACEvent, &TConvPanel::GetNACEvent);
    fPropPLMNACEvents =
        CreateEventRows<TPropPLMNACEvent>(*this, QStringLiteral("PLM_Event_NAC_"), PLMNACEventNames,
                                          &TConvPanel::SetPLMNACEvent, &TConvPanel::GetPLMNACEvent);
}

void TConvPanel::CreatePropRestoreEvents()
{
    static constexpr const char *kRestoreNames[] = {"Restore"};
    fPropRestoreEvents = CreateEventGroups<TPropRestoreEvent>(
        *this, QStringLiteral("Event_Restore_"), kRestoreNames, [this](TPropRestoreEvent &g) {
            // These hooks outlive the callback that sets them, so they capture the panel and not
            // the reference g. The row's number comes in as n.
            g.OnSetRestoreEvent = [this](int n, const QString &k, const QString &v) {
                return SetRestoreEvent(n, k, v);
            };
            g.OnGetRestoreEvent = [this](int n, const QString &k) { return GetRestoreEvent(n, k); };
        });
}

// ---- What the conventional link uses ----

TPropBase *TConvPanel::Group(TConvGroup aGroup, int aIndex)
{
    // Roles without a number ignore aIndex. A numbered role the panel lacks gives null: zone 4 on
    // a three-zone KROA makes Value return "" and SetValue return false. Without a default label,
    // a compiler can warn when a new TConvGroup value has no case.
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
    // Reached only by a value that is not one of the enumerators, since each of them has a case
    // above.
    return nullptr;
}

// ---- Update switches and handlers ----

void TConvPanel::EnableUpdate(bool aEnable)
{
    TPanelBase::EnableUpdate(aEnable);
    EnableUpdates(fPropConvPLMDialerAccounts, aEnable);
    // Single groups are null until their creation step has run, hence the checks; lists are simply
    // empty until then.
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
    // Integer division drops the odd zone: 3 zones give 3 / 2 * 2 = 2, 5 give 4 and 10 stay 10.
    // The zone left out keeps the handler it had. Zones must already exist, as the handler is
    // copied into the present ones only.
    const qsizetype paired = fPropIDCZones.size() / 2 * 2;
    for (qsizetype i = 0; i < paired; ++i)
        fPropIDCZones[i]->OnUpdate = aHandler;
}
