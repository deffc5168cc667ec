// TPLMPanel: the groups of a PLM-series panel, their creation order and names, the cross-zone check
// and the update switches.
#include "panels/PLMPanel.h"

#include "file_formats/ConvPanelKeys.h"
#include "panels/ConvFamilyPanelImpl.h"
#include "panels/ConvPanelShared.h"

using namespace ConvPanelShared;

// Creates the property groups of a PLM panel, ties them to the handlers that read and write its
// document, and later finds or switches them through the same members. Initialize runs the base
// step first, then the creation steps here, and ends with the cross-zone check, which needs the
// finished zone list. The numbered groups sit in lists, the single ones in plain pointers that may
// still be null. This explicit instantiation pairs with the extern template in the header, so the
// family template's members are compiled here once instead of in each file that includes it.
template class TConvFamilyPanel<TPLMGroups>;

// ---- Creation, in the order Initialize runs it ----

void TPLMPanel::Initialize()
{
    TPanelBase::Initialize();
    CreatePropPanel();
    CreatePropIDCZones();
    CreatePropSystemEvents();
    CreatePropIDCEvents();
    CreatePropNACEvents();
    CreatePropRemoteModule();
    // Must stay behind CreatePropIDCZones: on an empty zone list the check would find no partner
    // and disable nothing.
    CheckCrossZones();
}

void TPLMPanel::CreatePropAccounts()
{
    AddAccount<TPropPLMAccount>(1, QStringLiteral("PLM_Account_"));
    AddAccount<TPropPLMAccount>(2, QStringLiteral("PLM_Account_"));
}

void TPLMPanel::CreatePropDialerConfig()
{
    fPropDialerConfig = NewGroup<TPropPLMDialerConfig>(QStringLiteral("Dialer_Advanced_Configuration"));
    // The handlers are pointers to virtual members, so a call through them reaches the override of
    // a derived model class. The other groups are bound in the same way.
    BindGroup(this, *fPropDialerConfig, &TPLMPanel::SetDialerConfig, &TPLMPanel::GetDialerConfig);
}

void TPLMPanel::CreatePropDialer()
{
    fPropDialer = NewGroup<TPropPLMDialer>(QStringLiteral("Dialer_Basic_Configuration"));
    BindGroup(this, *fPropDialer, &TPLMPanel::SetDialer, &TPLMPanel::GetDialer);
    // The group class still has these three properties; they are hidden on this one instance, by
    // name.
    for (const char *name : {"Addr_Transmission_Test_Frequency", "AC_Fail_Delay", "Addr_AC_Fail_Delay"})
        fPropDialer->Hidden(QString::fromLatin1(name));
}

void TPLMPanel::CreatePropNACZones()
{
    const TConvPanelModel &model = ModelInfo();
    // Zones are numbered from 1 up to and including the model's count, so a model with 4 NACs gets
    // zones 1 to 4.
    for (int n = 1; n <= model.NACZones; ++n) {
        auto *zone = AddNACZone<TPropPLMNACZone>(n);
        // The class is a property of the model here, so the user cannot edit it on any of its
        // NACs.
        if (model.FixedNACClass)
            zone->Disable(QStringLiteral("NAC_Class"));
    }
}

void TPLMPanel::CreatePropBanner()
{
    BindBanner(*NewGroup<TPropPLMBanner>(QStringLiteral("Banner")));
}

void TPLMPanel::CreatePropPanel()
{
    fPropPanel = NewGroup<TPropPLMPanel>(QStringLiteral("PANEL"));
    BindGroup(this, *fPropPanel, &TPLMPanel::SetPanel, &TPLMPanel::GetPanel);
}

void TPLMPanel::CreatePropSystemEvents()
{
    // The handlers of the event rows take an event ID instead of a sender, which lets one pair of
    // handlers serve the whole list. The IDC and NAC events below follow the same pattern.
    fPropSystemEvents =
        CreateEventRows<TPropPLMSystemEvent>(*this, QStringLiteral("Event_System_"), PLMSystemEventNames,
                                             &TPLMPanel::SetSystemEvent, &TPLMPanel::GetSystemEvent);
}

void TPLMPanel::CreatePropIDCEvents()
{
    fPropIDCEvents = CreateEventRows<TPropPLMIDCEvent>(*this, QStringLiteral("Event_IDC_"), PLMIDCEventNames,
                                                       &TPLMPanel::SetIDCEvent, &TPLMPanel::GetIDCEvent);
}

void TPLMPanel::CreatePropNACEvents()
{
    fPropNACEvents = CreateEventRows<TPropPLMNACEvent>(*this, QStringLiteral("Event_NAC_"), PLMNACEventNames,
                                                       &TPLMPanel::SetNACEvent, &TPLMPanel::GetNACEvent);
}

void TPLMPanel::CreatePropRestoreEvents()
{
    auto *restore = NewGroup<TPropRestoreEvent>(QStringLiteral("Event_Restore_Restore"));
    // Set by hand, as no binding is made for this group.
    restore->EventID = 1;
    fPropRestoreEvents.append(restore);
}

void TPLMPanel::CheckCrossZones()
{
    for (const int n : ModelInfo().CrossZoneChecks) {
        // A 0 ends the model's list; entries behind it are not looked at.
        if (n == 0)
            break;
        // n counts from 1 while the list counts from 0, so index n - 1 is the zone and index n its
        // partner. With three zones, n = 2 tests zone 2 and may disable zone 3, while n = 3 would
        // reach past the end and is skipped.
        if (n >= fPropIDCZones.size()) // a zone without partner
            continue;
        // The partner is disabled as a whole because the pair acts as one cross zone. For any
        // other type this method leaves the partner as it is.
        if (fPropIDCZones[n - 1]->GetZone_Type() == ppCross_Zone_Alarm)
            fPropIDCZones[n]->DisableAll();
    }
}

// ---- What the conventional link uses ----

TPropBase *TPLMPanel::Group(TConvGroup aGroup, int aIndex)
{
    switch (aGroup) {
    case TConvGroup::Panel: return fPropPanel;
    case TConvGroup::IDCZone: return GroupOrNull(fPropIDCZones, aIndex);
    case TConvGroup::NACZone: return GroupOrNull(fPropNACZones, aIndex);
    case TConvGroup::RemoteModule: return fPropRemoteModule;
    case TConvGroup::Dialer: return fPropDialer;
    case TConvGroup::DialerConfig: return fPropDialerConfig;
    case TConvGroup::Account: return GroupOrNull(fPropAccounts, aIndex);
    case TConvGroup::Banner: return fPropBanner;
    // The PLM series' own events are of the second format.
    case TConvGroup::PLMSystemEvent: return GroupOrNull(fPropSystemEvents, aIndex);
    case TConvGroup::PLMIDCEvent: return GroupOrNull(fPropIDCEvents, aIndex);
    case TConvGroup::PLMNACEvent: return GroupOrNull(fPropNACEvents, aIndex);
    // This series keeps no groups under these roles, so the caller gets null and must test for it.
    case TConvGroup::ConvPLMDialer:
    case TConvGroup::ConvPLMDialerConfig:
    case TConvGroup::ConvPLMDialerAccount:
    case TConvGroup::RestoreEvent:
    case TConvGroup::SystemEvent:
    case TConvGroup::IDCEvent:
    case TConvGroup::NACEvent: return nullptr;
    }
    // Reached only by a value that no case names. The switch has no default, so a compiler can
    // warn when a new role is added without a case.
    return nullptr;
}

// ---- Update switches and handlers ----

void TPLMPanel::EnableUpdate(bool aEnable)
{
    TPanelBase::EnableUpdate(aEnable);
    EnableUpdates(fPropIDCEvents, aEnable);
    EnableUpdates(fPropNACEvents, aEnable);
    EnableUpdates(fPropSystemEvents, aEnable);
    // Both pointers stay null until their creation steps have run, hence the test. The casts give
    // the list one element type, which the loop needs to deduce it.
    for (TPropBase *group : {static_cast<TPropBase *>(fPropPanel), static_cast<TPropBase *>(fPropRemoteModule)})
        if (group)
            group->SetEnableUpdate(aEnable);
    // The model's zones: every IDC zone and every NAC.
    EnableUpdates(fPropIDCZones, aEnable);
    EnableUpdates(fPropNACZones, aEnable);
}

void TPLMPanel::SetOnUpdateIDC(const TOnUpdateProperty &aHandler)
{
    // Reaches just the zones that exist at the time of the call, so it belongs after Initialize.
    // as_const keeps the loop from detaching a shared Qt list.
    for (TPropPLMIDCZone *zone : std::as_const(fPropIDCZones))
        zone->OnUpdate = aHandler;
}
