/*
 * Binds the update hooks of an open panel's property groups and of project items to this object,
 * and sends each change on to the rule it concerns. Install picks the hooks by the panel's class.
 * A zone or NAC hook looks up the number of the sending group and hands it, with the property
 * name, to a pair rule; a panel hook reacts to the property name itself. The panel rules share
 * fPanel, so Install must run before they can find a zone, NAC or loop. The hooks return true
 * whatever the rule did.
 */
#include "facia/Interlocks.h"

#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "facia/InterlockProps.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"


using namespace Interlock;

namespace {

// User key 1's function offered when the market place changes (texts of the display-text table).
const char *const kCanadaUserKey = "User Key 1 function will be defaulted to \"Alarm ON\" to\r\ncomply with ULC "
                                   "S527 requirements.\r\nDo you want to Continue?";
const char *const kNotCanadaUserKey =
    "User Key 1 function will be defaulted to \"None\" as the\r\nmarket place is no longer Canada.";

// Binds a member hook of aOwner as a property hook.
template <class F>
TOnUpdateProperty Hook(TInterlocks *aOwner, F aMember)
{
    // The lambda keeps the raw owner pointer inside the property group, so the TInterlocks must
    // live as long as a group still carrying one of its hooks can change.
    return
        [aOwner, aMember](TPropBase *aSender, const QString &aProp) { return (aOwner->*aMember)(aSender, aProp); };
}

// The number (from 1) of aGroup among count groups that aAt gives; 0 when it is none of them.
template <class F>
int NumberOf(TPropBase *aGroup, int aCount, F aAt)
{
    // Groups are matched by address, not by content. The third zone gives 3; 0 tells the caller to
    // do nothing, as numbering starts at 1.
    for (int n = 1; n <= aCount; ++n)
        if (aAt(n) == aGroup)
            return n;
    return 0;
}

} // namespace

TInterlocks::TInterlocks(IFaciaTree &aTree, TUserPrompt &aPrompt, TEvents aEvents)
    : fTree(aTree), fPrompt(aPrompt), fEvents(std::move(aEvents))
{}

void TInterlocks::Install(TPanelBase &aPanel)
{
    // Set before any hook, since the rules reach zones and NACs through it. A panel of another
    // class gets no hooks but is still remembered.
    fPanel = &aPanel;
    if (auto *kro = dynamic_cast<TConvPanel *>(&aPanel)) {
        if (TPropBase *panel = kro->PropPanel())
            panel->OnUpdate = Hook(this, &TInterlocks::OnKROPanelUpdate);
        if (kro->Panel_Type() != KROA) {
            kro->SetOnUpdateIDC(Hook(this, &TInterlocks::OnKROIDCZoneUpdate));
            kro->SetOnUpdateNAC(Hook(this, &TInterlocks::OnKRONACZoneUpdate));
        }
    } else if (auto *plm = dynamic_cast<TPLMPanel *>(&aPanel)) {
        if (TPropBase *panel = plm->PropPanel())
            panel->OnUpdate = Hook(this, &TInterlocks::OnPLMPanelUpdate);
        plm->SetOnUpdateIDC(Hook(this, &TInterlocks::OnPLMIDCZoneUpdate));
        plm->SetOnUpdateNAC(Hook(this, &TInterlocks::OnPLMNACZoneUpdate));
    } else if (auto *kav = dynamic_cast<TKAVPanel *>(&aPanel)) {
        if (TPropBase *panel = kav->GetPropPanel())
            panel->OnUpdate = Hook(this, &TInterlocks::OnKAVPanelUpdate);
    }
}

void TInterlocks::Detach()
{
    // The hooks stay on the groups. With a null panel the zone and NAC counts are 0, so a zone or
    // NAC hook that still fires finds no number and does nothing.
    fPanel = nullptr;
}

void TInterlocks::InstallProjectItem(TPropBase &aItem)
{
    aItem.OnUpdate = Hook(this, &TInterlocks::OnProjectItemUpdate);
}

void TInterlocks::RenamePanelNode(const QString &aName)
{
    if (fTree.PanelNodeImage() <= 2 || !fTree.SetPanelNodeText({}, aName))
        return;
    if (fEvents.TreeTextChanged)
        fEvents.TreeTextChanged();
}

bool TInterlocks::OnKROPanelUpdate(TPropBase *aSender, const QString &aPropName)
{
    // OnPLMPanelUpdate calls this method as well; the cast to TConvPanel below keeps a PLM dialer
    // change from refilling the KRO lists.
    if (aPropName == QLatin1String("Panel_Name"))
        RenamePanelNode(Val(aSender, QStringLiteral("Panel_Name")));
    else if (aPropName == QLatin1String("Dialer_Model") && dynamic_cast<TConvPanel *>(fPanel)
             && fEvents.RefreshKROEventLists)
        fEvents.RefreshKROEventLists();
    return true;
}

bool TInterlocks::OnProjectItemUpdate(TPropBase *aSender, const QString &aPropName)
{
    if (aPropName != QLatin1String("ItemName"))
        return true;
    // The caption written is that of the selected node, and only when its code is at most 2; an
    // empty name leaves the old caption.
    const std::optional<int> code = fTree.SelectedNodeCode();
    const QString name = Val(aSender, QStringLiteral("ItemName"));
    if (code && *code <= 2 && !name.isEmpty() && fTree.SetSelectedNodeText(name)) {
        if (fEvents.TreeTextChanged)
            fEvents.TreeTextChanged();
    }
    return true;
}

bool TInterlocks::OnKROIDCZoneUpdate(TPropBase *aSender, const QString &aPropName)
{
    if (const int n = NumberOf(aSender, Zones(), [this](int i) { return IDC(i); }))
        ApplyIDCPairRule(n, aPropName);
    return true;
}

bool TInterlocks::OnKRONACZoneUpdate(TPropBase *aSender, const QString &aPropName)
{
    const int n = NumberOf(aSender, NACs(), [this](int i) { return NAC(i); });
    if (!n)
        return true;
    ApplyNACPairRule(n, aPropName);
    // Must follow the pair rule, which enables the link to an edited NAC 2 or 4 on every zone.
    // With NAC 2 set to class A, link 2 is opened there and closed again here.
    if (aPropName == QLatin1String("NAC_Class"))
        for (int zone = 1; zone <= Zones(); ++zone)
            ApplyIDCNACLinks(zone, aPropName);
    return true;
}

bool TInterlocks::OnPLMPanelUpdate(TPropBase *aSender, const QString &aPropName)
{
    OnKROPanelUpdate(aSender, aPropName);
    if (aPropName == QLatin1String("Panel_Operating_Mode"))
        ApplyPLMOperatingMode();
    else if (aPropName == QLatin1String("DZW_Mode"))
        ApplyPLMDZWMode();
    else if (aPropName == QLatin1String("Marketplace") && Val(aSender, aPropName) == QLatin1String("Canada"))
        SetNonLatching([](const QString &) { return true; }, QStringLiteral("No"));
    return true;
}

bool TInterlocks::OnPLMIDCZoneUpdate(TPropBase *aSender, const QString &aPropName)
{
    if (const int n = NumberOf(aSender, Zones(), [this](int i) { return IDC(i); }))
        ApplyPLMIDCPairRule(n, aPropName);
    return true;
}

bool TInterlocks::OnPLMNACZoneUpdate(TPropBase *aSender, const QString &aPropName)
{
    auto *plm = dynamic_cast<TPLMPanel *>(fPanel);
    const int n = NumberOf(aSender, NACs(), [this](int i) { return NAC(i); });
    if (!plm || !n)
        return true;
    // The whole NAC group's hook is off while the rule writes into the NACs.
    plm->SetOnUpdateNAC(nullptr);
    ApplyPLMNACRule(n, aPropName);
    if (aPropName == QLatin1String("Output_Type"))
        EnableCoderInputs(n);
    // The early return lies before the removal, so past it the hook must be put back here, or
    // later NAC edits would run no rule.
    plm->SetOnUpdateNAC(Hook(this, &TInterlocks::OnPLMNACZoneUpdate));
    return true;
}

bool TInterlocks::OnKAVPanelUpdate(TPropBase *aSender, const QString &aPropName)
{
    if (aPropName == QLatin1String("Panel_Name"))
        RenamePanelNode(Val(aSender, aPropName));
    else if (aPropName == QLatin1String("Number_of_Loops"))
        ApplyKAVLoops();
    else if (aPropName.compare(QLatin1String("Marketplace"), Qt::CaseInsensitive) == 0)
        ApplyKAVMarketplace();
    return true;
}

// Runs after the count has changed: with 2 loops left, deletion starts at loop 3 and goes up to
// kNumLoops; at the full count nothing is deleted.
void TInterlocks::ApplyKAVLoops()
{
    auto *kav = dynamic_cast<TKAVPanel *>(fPanel);
    if (!kav)
        return;
    if (fEvents.RefreshKAVEventList)
        fEvents.RefreshKAVEventList();
    // The enumeration editor has already asked about the loop data: the devices go without a question.
    for (int loop = kav->NumOfLoop() + 1; loop <= TKAVPanel::kNumLoops; ++loop)
        kav->DeleteLoopDevices(loop);
}

void TInterlocks::ApplyKAVMarketplace()
{
    auto *kav = dynamic_cast<TKAVPanel *>(fPanel);
    if (!kav)
        return;
    // Index 0 is user key 1.
    TPropBase *key = kav->GetUserKey(0);
    const QString market = Val(kav->GetPropPanel(), QStringLiteral("Marketplace"));
    const QString function = Val(key, QStringLiteral("User_Key_Function"));
    const QString alarmOn = EnumName(ufAlarmOn);
    if (market.compare(QLatin1String("Canada"), Qt::CaseInsensitive) == 0) {
        if (function == alarmOn)
            return;
        // "None" is replaced without asking; any other function is a choice the user would lose,
        // so only a yes overwrites it.
        if (function == EnumName(ufNone)
            || fPrompt.Ask(TranslateText(QString::fromLatin1(kCanadaUserKey)), false) == TPromptAnswer::paYes)
            Put(key, QStringLiteral("User_Key_Function"), alarmOn);
    } else if (function == alarmOn) {
        fPrompt.Inform(TranslateText(QString::fromLatin1(kNotCanadaUserKey)));
        Put(key, QStringLiteral("User_Key_Function"), EnumName(ufNone));
    }
    // Also reached when the user refuses, or when nothing had to change outside Canada.
    if (fEvents.RefreshInspector)
        fEvents.RefreshInspector();
}
