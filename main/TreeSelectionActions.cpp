// The action tables of the tree selection: what each node code of a conventional and of an
// addressable panel shows. Facia controls are named by key: a table of the facia and a number
// ("fPnlKROBIDCs:2": the second zone panel of the KROB page; for a picture, the panel that holds
// it), or the name of a single picture.
#include "editors/ObjectInspectorModel.h"
#include "foundation/HelpTopics.h"
#include "main/MainWindowModel.h"
#include "main/PanelOpening.h"
#include "main/TreeSelection.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"
#include "property_model/PropertyConvPanel.h"

#include <array>

namespace {

QString L(const char *aText)
{
    return QString::fromLatin1(aText);
}

QString Key(const char *aTable, int aNumber)
{
    return L(aTable) + QLatin1Char(':') + QString::number(aNumber);
}

// The model a conventional panel node code stands for (a stored QNT or QYX panel is shown as the
// PLM model of its size).
TPanelType ModelOfCode(int k)
{
    // Needs k from 3 to 8, which ShowNode has checked: k = 7 gives index 4, PLMB. The array
    // follows the order of the node codes.
    static constexpr TPanelType kModels[] = {KROA, KROB, KROC, PLMA, PLMB, PLMC};
    return kModels[k - 3];
}

bool IsKRO(TPanelType aModel)
{
    return aModel == KROA || aModel == KROB || aModel == KROC;
}

// A QList of derived pointers does not convert to one of base pointers, so a new list is built;
// only pointers are copied, not the objects.
template <class T>
QList<TPropBase *> Objects(const QList<T *> &aList)
{
    QList<TPropBase *> objects;
    for (T *item : aList)
        objects << item;
    return objects;
}

// One row of a table: the codes aMultiplier * k + aOffset … + aCount − 1 (k the panel node code; 0
// for fixed codes), n counted from 1 within the row.
struct TCodeRow
{
    // With 0 here k drops out and Offset is the code itself, as in kKAVRows.
    int Multiplier;
    int Offset;
    // Also bounds n, which later serves as an index: the three codes of caEventList and of
    // kaConnection match arrays of three entries, so a larger Count needs longer arrays.
    int Count;
    // A TConvAction in kConvRows, a TKAVAction in kKAVRows. Both enumerations start at 0, so the
    // same number means different actions and each table must stay with its own switch.
    int Action;
};

// Conventional actions.
enum TConvAction {
    // With k = 5, code 5 is caPanel, 52 is caIDCs, 520 to 529 are caIDC with n from 1 to 10, and
    // 5432 is caEventList with n = 2.
    caPanel,
    caContact,
    caBanner,
    caIDCs,
    caNACs,
    caDialer,
    caPeripherals,
    caIDC,
    caNAC,
    caConfiguration,
    caAccounts,
    caEvents,
    caBasic,
    caAdvanced,
    caAccount,
    caEventList,
    caRestore
};

// clang-format off
constexpr TCodeRow kConvRows[] = {
    {1, 0, 1, caPanel},
    {10, 0, 1, caContact}, {10, 1, 1, caBanner}, {10, 2, 1, caIDCs}, {10, 3, 1, caNACs}, {10, 4, 1, caDialer},
    {10, 5, 1, caPeripherals},
    {100, 20, 10, caIDC}, {100, 31, 4, caNAC}, {100, 41, 1, caConfiguration}, {100, 42, 1, caAccounts},
    {100, 43, 1, caEvents},
    {1000, 411, 1, caBasic}, {1000, 412, 1, caAdvanced}, {1000, 421, 2, caAccount}, {1000, 431, 3, caEventList},
    {1000, 434, 1, caRestore},
};
// clang-format on

// The row of aCode for panel code k, with n; false when none.
template <size_t N>
bool FindRow(const TCodeRow (&aRows)[N], int aCode, int k, int &aAction, int &n)
{
    // For code 528 and k = 5 the caIDC row starts at 520, so n = 528 - 520 + 1 = 9; code 530 is
    // past its ten codes and matches no row. The first match wins, so rows must not overlap.
    // Without a match aAction and n keep their values.
    for (const TCodeRow &row : aRows) {
        const int first = row.Multiplier * k + row.Offset;
        if (aCode >= first && aCode < first + row.Count) {
            aAction = row.Action;
            n = aCode - first + 1;
            return true;
        }
    }
    return false;
}

// Addressable actions (fixed codes under the panel node 9).
enum TKAVAction {
    // Codes 943 and 944 are kaTelcoAccount with n 1 and 2; 9421 to 9428 are kaIPDialer with n from
    // 1 to 8.
    kaPanel,
    kaContact,
    kaBanner,
    kaNACs,
    kaZones,
    kaCorrelations,
    kaUserKeys,
    kaCMS,
    kaTelcoDialer,
    kaIPDialers,
    kaTelcoAccount,
    kaIPAccounts,
    kaOffPremises,
    kaCMSPath,
    kaIPDialer,
    kaIPAccount,
    kaCommunication,
    kaConnection,
    kaEvents,
    kaPrinter,
    kaAnnunciators,
    kaAnnunciator,
    kaDevices,
    kaConfiguration,
    kaMap
};

// clang-format off
constexpr TCodeRow kKAVRows[] = {
    {0, 9, 1, kaPanel}, {0, 90, 1, kaContact}, {0, 91, 1, kaBanner}, {0, 92, 1, kaNACs}, {0, 93, 1, kaZones},
    {0, 910, 1, kaCorrelations}, {0, 911, 1, kaUserKeys}, {0, 94, 1, kaCMS}, {0, 941, 1, kaTelcoDialer},
    {0, 942, 1, kaIPDialers}, {0, 943, 2, kaTelcoAccount}, {0, 945, 1, kaIPAccounts}, {0, 946, 1, kaOffPremises},
    {0, 947, 1, kaCMSPath}, {0, 9421, 8, kaIPDialer}, {0, 9451, 8, kaIPAccount}, {0, 95, 1, kaCommunication},
    {0, 951, 3, kaConnection}, {0, 96, 1, kaEvents}, {0, 97, 1, kaPrinter}, {0, 98, 1, kaAnnunciators},
    {0, 981, 8, kaAnnunciator}, {0, 99, 1, kaDevices}, {0, 991, 1, kaConfiguration}, {0, 992, 1, kaMap},
};
// clang-format on

// The connection-method pictures of "Modem", "COM Port / USB" and "TCP/IP".
constexpr std::array<const char *, 3> kConnectionPictures = {"imgKAVModem", "imgKAVSerial", "imgKAVNetwork"};

} // namespace

// Displays the panel, then takes the objects for the action from it. False means that the code has
// no row and nothing was displayed; true also covers the case that no panel is on show afterwards.
bool TTreeSelection::ShowConvNode(int aCode, int k)
{
    int action = -1;
    int n = 0;
    if (!FindRow(kConvRows, aCode, k, action, n))
        return false;
    const TPanelType model = ModelOfCode(k);
    const bool kro = IsKRO(model);
    // The panel pointer is fetched after this call, as displaying can open another panel. The
    // result is not needed here: SelectTreeNode learns of a failed opening through TakeOpenFailed.
    fEnv.Opening.DisplayPanel(model);
    TPanelBase *panel = fEnv.Window.Panel();
    if (!panel)
        return true;
    auto *kroPanel = dynamic_cast<TConvPanel *>(panel);
    auto *plmPanel = dynamic_cast<TPLMPanel *>(panel);
    // The first three characters of the enum name give way to the prefix chosen by kro, and the
    // rest, such as the C of KROC, is kept. Tab, list and picture names below are built on this.
    const QString page = L(kro ? "KRO" : "PLM") + L(EnumName(model).toLatin1().constData() + 3);
    // True only for a TConvPanel whose dialer model is PLMDACT; dialer, accounts and events then
    // come from separate objects. As it implies kroPanel, the cases below use kroPanel without a
    // test when it is set.
    const bool plmDialer = kroPanel && kroPanel->PropPanel()
                           && kroPanel->PropPanel()->GetPropValue(u"Dialer_Model") == QLatin1String("PLMDACT");
    TPropBase *panelGroup = kroPanel ? static_cast<TPropBase *>(kroPanel->PropPanel())
                                     : static_cast<TPropBase *>(plmPanel ? plmPanel->PropPanel() : nullptr);
    // The facia's tab sheets of the model are named "ts" + model + caption ("tsKROCDialer",
    // "tsKROCConfiguration"); the table below names them by caption.
    const auto Tab = [this, &page](const QString &aTab, const QString &aInner = QString()) {
        // The method is reached through this because the lambda has the same name. An empty aInner
        // stays empty instead of becoming a bare prefix that names no tab.
        this->Tab(L("ts") + page + aTab, aInner.isEmpty() ? QString() : L("ts") + page + aInner);
    };
    switch (action) {
    case caPanel:
        Tab(L("Panel"));
        Inspect(panelGroup);
        break;
    case caContact:
        Tab(L("Panel"));
        Inspect(panel->PropPanelContact());
        break;
    case caBanner:
        Tab(L("Panel"));
        Inspect(panel->PropBanner());
        break;
    case caIDCs:
        Tab(L("Panel"));
        Help(L(kro ? HelpTopic::KROIDCs : HelpTopic::PLMIDCs));
        break;
    case caNACs:
        Tab(L("Panel"));
        Help(L(kro ? HelpTopic::KRONACs : HelpTopic::PLMNACs));
        break;
    case caDialer:
        Tab(L("Dialer"), L("Configuration"));
        Help(L(HelpTopic::KRODialer));
        break;
    case caPeripherals:
        Tab(L("Peripherals"));
        HideInspector();
        if (fHooks.ShowPeripherals)
            fHooks.ShowPeripherals(model);
        Help(L(kro ? HelpTopic::KROPeripherals : HelpTopic::PLMPeripherals));
        break;
    case caIDC: {
        Tab(L("Panel"));
        // The rules run before Bound, so the zone reaches the inspector with its locked properties
        // already disabled.
        ZoneRules(n, model);
        TPropBase *zone = kroPanel ? static_cast<TPropBase *>(kroPanel->PropIDCZone(n))
                                   : static_cast<TPropBase *>(plmPanel ? plmPanel->PropIDCZone(n) : nullptr);
        Bound(zone, Key(("fPnl" + page + "IDCs").toLatin1().constData(), n), true);
        break;
    }
    case caNAC:
        Tab(L("Panel"));
        // Before Bound, as for a zone; n runs from 1 to 4.
        NACRule(n, model);
        Bound(panel->PropNACZone(n), Key(("fPnl" + page + "NACs").toLatin1().constData(), n), true);
        break;
    case caConfiguration:
        Tab(L("Dialer"), L("Configuration"));
        Help(L(HelpTopic::KRODialerConfiguration));
        break;
    case caAccounts:
        Tab(L("Dialer"), L("Accounts"));
        Help(L(kro ? HelpTopic::KROAccounts : HelpTopic::PLMAccounts));
        break;
    case caEvents:
        Tab(L("Dialer"), L("System"));
        Help(L(kro ? HelpTopic::KROEvents : HelpTopic::PLMEvents));
        break;
    // The dialer's settings stay in the inspector; its help pane shows the topic beside them.
    case caBasic:
        Tab(L("Dialer"), L("Configuration"));
        // Bound with aMulti false: the dialer's group replaces what the inspector holds, even when
        // several nodes are selected.
        Bound(plmDialer ? static_cast<TPropBase *>(kroPanel->PropPLMDialer()) : panel->PropDialer(),
              L("img") + page + L("Dialer"), false);
        // Help would empty the inspector that Bound has just filled, so only the pane is set.
        HelpPane(L(HelpTopic::KRODialerBasic));
        break;
    case caAdvanced:
        Tab(L("Dialer"), L("Configuration"));
        Bound(plmDialer ? static_cast<TPropBase *>(kroPanel->PropPLMDialerConfig()) : panel->PropDialerConfig(),
              L("img") + page + L("DialerAdvanceConfiguration"), false);
        HelpPane(L(HelpTopic::KRODialerAdvanced));
        break;
    case caAccount:
        Tab(L("Dialer"), L("Accounts"));
        // Code 5422 gives n = 2 and, on the KROC page, the key "fImgKROCAccounts:2".
        Bound(plmDialer ? static_cast<TPropBase *>(kroPanel->PropPLMDialerAccount(n)) : panel->PropAccount(n),
              Key(("fImg" + page + "Accounts").toLatin1().constData(), n), true);
        break;
    case caEventList: {
        static const char *const kInner[] = {"System", "IDC", "NAC"};
        // Has to come before the lists are read below, or they would be shown as they were before
        // the refresh.
        if (kro && fHooks.RefreshKROEventLists)
            fHooks.RefreshKROEventLists();
        Tab(L("Dialer"), L(kInner[n - 1]));
        QList<TPropBase *> list;
        // plmDialer is tested before kroPanel because it is true only when kroPanel is set: in the
        // other order its event lists would never be reached. A panel of neither kind leaves the
        // list empty.
        if (plmPanel) {
            list = n == 1   ? Objects(plmPanel->PropSystemEvents())
                   : n == 2 ? Objects(plmPanel->PropIDCEvents())
                            : Objects(plmPanel->PropNACEvents());
        } else if (plmDialer) {
            list = n == 1   ? Objects(kroPanel->PropPLMSystemEvents())
                   : n == 2 ? Objects(kroPanel->PropPLMIDCEvents())
                            : Objects(kroPanel->PropPLMNACEvents());
        } else if (kroPanel) {
            list = n == 1   ? Objects(kroPanel->PropSystemEvents())
                   : n == 2 ? Objects(kroPanel->PropIDCEvents())
                            : Objects(kroPanel->PropNACEvents());
        }
        // With n = 2 on the KROC page the list is named "lbKROCEventsIDC".
        List(L("lb") + page + L("Events") + L(kInner[n - 1]), list);
        break;
    }
    case caRestore:
        // The restore list is shown only for a TConvPanel without the PLMDACT dialer; otherwise
        // the tab stays as it is and just the inspector is brought up.
        if (kroPanel && !plmDialer) {
            Tab(L("Dialer"), L("Restore"));
            List(L("lb") + page + L("EventsRestore"), Objects(kroPanel->PropRestoreEvents()));
        } else if (fHooks.ShowInspector) {
            fHooks.ShowInspector(true);
        }
        break;
    default: break;
    }
    return true;
}

// Works like ShowConvNode on fixed codes, but displays the panel by fPanelType, so ShowNode must
// have stored the selected node's type first.
bool TTreeSelection::ShowKAVNode(int aCode)
{
    int action = -1;
    int n = 0;
    if (!FindRow(kKAVRows, aCode, 0, action, n))
        return false;
    const bool shown = fEnv.Opening.DisplayPanel(fPanelType);
    auto *panel = dynamic_cast<TKAVPanel *>(fEnv.Window.Panel());
    // Configuration and map are handled ahead of the general test below, because the tree goes
    // back to the panel node even when the panel could not be displayed.
    if (action == kaConfiguration) {
        // An unset IsDeviceConfigurationOpen hook counts as not open; while the form is open, no
        // second one is asked for.
        if (shown && panel && fHooks.ShowDeviceConfigurationForm
            && !(fHooks.IsDeviceConfigurationOpen && fHooks.IsDeviceConfigurationOpen()))
            fHooks.ShowDeviceConfigurationForm();
        BackToPanel();
        return true;
    }
    if (action == kaMap) {
        if (panel) {
            const QString file = fEnv.Files.GetDiagLoopStatusFileName(fEnv.Opening.PanelName());
            // When HLBSensors() is true no map window opens, and only the move back to the panel
            // node remains.
            if (!fEnv.Window.Facia().HLBSensors() && fHooks.ShowMapWindow)
                fHooks.ShowMapWindow(file);
        }
        BackToPanel();
        return true;
    }
    // Both are tested because a panel can be on show although this display failed or was refused;
    // its objects must not be taken for those of the selected node.
    if (!shown || !panel)
        return true;
    switch (action) {
    case kaPanel:
        fEnv.Window.Menus().ShowEditionPanelTab();
        Inspect(panel->GetPropPanel());
        break;
    case kaContact:
        fEnv.Window.Menus().ShowEditionPanelTab();
        Inspect(panel->PropPanelContact());
        break;
    case kaBanner:
        fEnv.Window.Menus().ShowEditionPanelTab();
        Inspect(panel->PropBanner());
        break;
    case kaNACs:
        Tab(L("tsKAVNACs"));
        Help(L(HelpTopic::PLMNACs));
        break;
    case kaZones:
    case kaCorrelations:
    case kaUserKeys: {
        // The three editor nodes share one path: the chosen hook runs if it is set, and the tree
        // goes back to the panel node either way.
        const std::function<void()> &editor = action == kaZones          ? fHooks.OpenZoneEditor
                                              : action == kaCorrelations ? fHooks.OpenCorrelationEditor
                                                                         : fHooks.OpenUserKeyEditor;
        if (editor)
            editor();
        BackToPanel();
        break;
    }
    case kaCMS:
        Tab(L("tsKAVCMS"));
        Help(L(HelpTopic::KAVAccounts));
        break;
    case kaTelcoDialer:
        Tab(L("tsKAVCMS"));
        Bound(panel->GetPropKAVDialer(), L("imgKAVCMSDialer"), true);
        break;
    case kaIPDialers:
        Tab(L("tsKAVCMS"));
        HideInspector();
        break;
    case kaTelcoAccount:
        Tab(L("tsKAVCMS"));
        // Codes 943 and 944 give accounts 1 and 2.
        Bound(panel->PropAccount(n), Key("fImgKAVAccounts", n), true);
        break;
    case kaIPAccounts:
        Tab(L("tsKAVCMS"));
        Help(L(HelpTopic::KAVAccounts));
        break;
    case kaOffPremises:
        Tab(L("tsKAVCMS"));
        Bound(panel->GetPropOffPremiseDefaults(), L("imgKAVOffPremiseDefaults"), false);
        break;
    case kaCMSPath:
        Tab(L("tsKAVCMS"));
        // Set before Bound, so that the panel is in place when the group reaches the inspector,
        // whose IP rules consult it.
        if (fEnv.Inspector)
            fEnv.Inspector->KAVPanel = panel;
        Bound(panel->GetPropCMSPath(), L("imgKAVCMSPath"), false);
        break;
    case kaIPDialer:
    case kaIPAccount:
        Tab(L("tsKAVCMS"));
        if (fEnv.Inspector)
            fEnv.Inspector->KAVPanel = panel;
        // Code 9453 gives n = 3 and binds IP account 3 to "fImgKAVCMSOHReceiver:3"; code 9421
        // gives n = 1 and binds IP dialer 1.
        if (action == kaIPDialer)
            Bound(panel->GetPropKAVIPDialers(n), Key("fImgKAVCMSIPDialer", n), true);
        else
            Bound(panel->GetPropKAVIPAccounts(n), Key("fImgKAVCMSOHReceiver", n), true);
        break;
    case kaCommunication:
        Tab(L("tsKAVCommunication"));
        // The -1 lies outside the 0 to 2 that a kaConnection node passes, as this node stands for
        // no single method.
        if (fHooks.SelectConnectionMethod)
            fHooks.SelectConnectionMethod(-1);
        break;
    case kaConnection: {
        if (fHooks.SelectConnectionMethod)
            fHooks.SelectConnectionMethod(n - 1);
        Tab(L("tsKAVCommunication"));
        // Same order as kConnectionPictures and the codes 951 to 953: code 952 gives n = 2, so
        // method 1, the COM port group and "imgKAVSerial". A new order has to be made in all of
        // them.
        TPropBase *const groups[] = {panel->GetPropTOLCDialer(), panel->GetPropComPort(), panel->GetPropTCPIP()};
        Bound(groups[n - 1], L(kConnectionPictures[size_t(n - 1)]), false);
        break;
    }
    case kaEvents: ShowKAVEvents(); break;
    case kaPrinter:
        Tab(L("tsKAVPrinter"));
        Bound(panel->GetPropPrinter(), L("imgKAVPrinter"), false);
        break;
    case kaAnnunciators:
        Tab(L("tsKAVAnnunciators"));
        HideInspector();
        break;
    case kaAnnunciator:
        Tab(L("tsKAVAnnunciators"));
        // Codes 981 to 988 give n from 1 to 8; code 984 binds annunciator 4 to
        // "fImgKAVAnnunciators:4".
        Bound(panel->GetPropAnnunciator(n), Key("fImgKAVAnnunciators", n), true);
        break;
    case kaDevices:
        Tab(L("tsKAVDevices"));
        HideInspector();
        break;
    default: break;
    }
    return true;
}
