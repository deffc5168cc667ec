/*
 * Keeps the caption, visibility and enabling of the window's menu entries, toolbar buttons and
 * brand tabs by name, and works them out from edition, role, panel family, selected tree node and
 * open project. The constructor fills fItems from the start table; the group methods then write
 * through Set and call Changed once at the end, so OnChange sees a finished step. Several methods
 * write the same entry, so the last call wins. SetProjectOpen belongs before
 * SetMenusForPanelAndRole, which reads its flag, and SetManagementMenus after it, because that
 * reads the resulting state of MnuConfigure.
 */
#include "main/MenuStateModel.h"

#include <array>
#include <initializer_list>

namespace {

// A row spells out only what differs from shown and enabled: mnuSave with true, false starts shown
// but disabled, while mnuDeleteProject with a single false starts hidden but enabled.
struct TStartItem
{
    // The key into fItems. The methods below repeat these names as literals and must match them to
    // the letter, capitals included (mnuAddPanel but MnuAddSite), because Set adds an unknown name
    // as a new item instead of failing.
    const char *Name;
    const char *Caption;
    bool Visible = true;
    bool Enabled = true;
};

// The window's items in menu order, with their first captions and their start states.
constexpr TStartItem kStartItems[] = {
    {"mnuProject", "&Project"},
    {"mnuNewProject", "&New..."},
    {"mnuOpenProject", "&Open..."},
    {"mnuDeleteProject", "&Delete...", false},
    {"mnuSave", "&Save", true, false},
    {"mnuSaveAs", "Save &As", true, false},
    {"mnuSaveAsTemplate", "Sa&ve As Template...", false, false},
    {"mnuCreateFromTemplate", "Create &From Template...", false},
    {"mnuDeleteTemplate", "D&elete Template...", true, false},
    {"mnuImport", "&Import..."},
    {"mnuExport", "&Export..."},
    {"mnuClose", "&Close"},
    {"mnuExit", "E&xit"},
    {"MnuConfigure", "Configur&e", true, false},
    {"mnuAddRegion", "Add &Region", true, false},
    {"MnuAddSite", "Add &Site", true, false},
    {"mnuAddPanel", "Add &Panel", true, false},
    {"mnuAddKROA", "KROA", false},
    {"mnuAddKROB", "KROB", false},
    {"mnuAddKROC", "KROC", false},
    {"mnuAddPLMA", "PLMA", false},
    {"mnuAddPLMB", "PLMB", false},
    {"mnuAddPLMC", "PLMC", false},
    {"mnuAddKAVSmall", "QYXD"},
    {"mnuAddKAVLarge", "QYXE", false},
    {"mnuAddKAVExtended", "QYXF"},
    {"mnuConfigureSeparator", ""},
    {"mnuDelete", "&Delete", true, false},
    {"mnuManagement", "&Management"},
    {"mnuUsers", "&User..."},
    {"mnuManageProject", "&Project..."},
    {"mnuCommunication", "&Communication", false},
    {"mnuReadFromPanel", "&Read from Panel"},
    {"mnuWriteToPanel", "&Write to Panel"},
    {"mnuChangeAccessCode", "&Change Passcode"},
    {"mnuKAVCommunication", "&Communication", false},
    {"KAVConnect", "Connect"},
    {"KAVDisconnect", "Disconnect", true, false},
    {"KAVReadFromPanel", "Read From Panel"},
    {"KAVWriteToPanel", "Write To Panel"},
    {"mnuFirmwareSeparator", "", false},
    {"mnuTransferFirmware", "Transfer Firmware", false},
    {"mnuReports", "&Reports"},
    {"mnuReportPanel", "&Panel", true, false},
    {"mnuReportPanelHistory", "&History"},
    {"mnuReportPanelConfiguration", "&Configuration"},
    {"mnuReportREL", "&Releasing Report"},
    {"mnuReportPanelWalkTest", "&Walk Test"},
    {"mnuReportDeviceSensitivity", "Device S&ensitivity"},
    {"mnuReportPanelDeviceStatus", "&Device Status"},
    {"mnuDialerReport", "Diale&r Report"},
    {"mnuReportPanelStatus", "Panel &Status"},
    {"mnuReportDifference", "Di&fference Report"},
    {"mnuReportSystem", "&System"},
    {"mnuReportSystemProject", "&Project"},
    {"mnuReportSystemUser", "&User"},
    {"mnuReportSystemActivity", "&Activity"},
    {"mnuTools", "&Tools", true, false},
    {"mnuStatusDiagnostic", "&Status / Diagnostics"},
    {"mnuValidateProject", "&Validate Project"},
    {"mnuHelp", "&Help"},
    {"mnuHelpTopic", "Help &Topics"},
    {"mnuAbout", "&About"},
    {"mnuTrainingSpeed", "Training Speed", false},
    {"mnuRecordMacro", "Record Macro", false},
    {"mnuNewMacro", "New Macro", false},
    {"mnuExistingMacro", "Existing Macro", false},
    {"mnuShowMeHelp", "Show-Me Help", false},
    {"mnuStopMacro", "Stop Macro", false},
    {"PopupAddRegion", "Add &Region"},
    {"PopupAddSite", "Add &Site"},
    {"PopupAddPanel", "Add &Panel"},
    {"PopupKROA", "KROA", false},
    {"PopupKROB", "KROB", false},
    {"PopupKROC", "KROC", false},
    {"PopupPLMA", "PLMA", false},
    {"PopupPLMB", "PLMB", false},
    {"PopupPLMC", "PLMC", false},
    {"PopUpKAVSmall", "QYXD"},
    {"PopUpKAVLarge", "QYXE", false},
    {"PopUpKAVExtended", "QYXF"},
    {"PopupSeparator", ""},
    {"PopUpSaveAsTemplate", "Save As &Template ..."},
    {"PopUpCreateFromTemplate", "Create &From Template ..."},
    {"PopUpChangePanelToKROD", "Change Panel to KRO&D", false},
    {"PopUpChangePanelToKROE", "Change Panel to KRO&E", false},
    {"PopupDelete", "&Delete"},
    {"mnuExportSysEvents", "Export IP Dialer Events(Vorndal) ..."},
    {"mnuExportAllSysEvents", "Export All System Events(VQB) ..."},
    {"PopUpChangePanelToQYXF", "Migrate to QYXF", false},
    {"btnConnect", "Connect"},
    {"btnReadFromPanel", "Read"},
    {"btnWriteToPanel", "Write"},
    {"tsQYXPanel", "", false},
    {"tsNRVPanel", "", false},
    {"tsDRLPanel", "", false},
    {"tsWRTPanel", "", false},
};

// Tags 3 to 11 are valid. A tag less kFirstTag is the index into the tables below, so tag 9 reads
// index 6.
constexpr int kFirstTag = 3;
constexpr int kTagCount = 9;
constexpr int kChannelCount = 7;
// Runs in the same order as kPopupAddItems and the rows of kAddTypes: index 6 is mnuAddKAVSmall
// here, PopUpKAVSmall there, and the row with QYXD, WXLA, PVNA and ZFRA. An entry moved in one
// table must move in the others.
constexpr std::array<const char *, kTagCount> kAddItems{"mnuAddKROA",     "mnuAddKROB",     "mnuAddKROC",
                                                        "mnuAddPLMA",     "mnuAddPLMB",     "mnuAddPLMC",
                                                        "mnuAddKAVSmall", "mnuAddKAVLarge", "mnuAddKAVExtended"};
constexpr std::array<const char *, kTagCount> kPopupAddItems{"PopupKROA",     "PopupKROB",     "PopupKROC",
                                                             "PopupPLMA",     "PopupPLMB",     "PopupPLMC",
                                                             "PopUpKAVSmall", "PopUpKAVLarge", "PopUpKAVExtended"};

// The type each Add Panel entry adds, by tag (rows 3 to 11) and edition (columns 0 to 6); -1: none.
// KAV_WRT's third addressable entry adds ZFRB like its second: the edition has no third model.
constexpr int kNone = -1;
constexpr int kAddTypes[kTagCount][kChannelCount] = {
    {KROA, KROA, KROA, KROA, KROA, KROA, KROA},    {KROB, KROB, KROB, KROB, KROB, KROB, KROB},
    {KROC, KROC, KROC, KROC, KROC, KROC, KROC},    {QNTA, PLMA, QYXA, QYXA, PLMA, PLMA, QNTA},
    {QNTB, PLMB, QYXB, QYXB, PLMB, PLMB, QNTB},    {QNTC, PLMC, QYXC, QYXC, PLMC, PLMC, QNTC},
    {kNone, kNone, kNone, QYXD, WXLA, PVNA, ZFRA}, {kNone, kNone, kNone, QYXE, WXLB, PVNB, ZFRB},
    {kNone, kNone, kNone, QYXF, WXLC, PVNC, ZFRB},
};

// The brand tab of the addressable facia by edition.
constexpr const char *kEditionTabs[kChannelCount] = {"",           "",           "",          "tsQYXPanel",
                                                     "tsNRVPanel", "tsDRLPanel", "tsWRTPanel"};

// Role rows: the roles for which the item is enabled, and whether it also needs an open panel.
constexpr unsigned Role(TAuthority a)
{
    // One bit for each role, so a set of roles is its bits joined by "or": a role of value 2 gives
    // 4.
    return 1u << unsigned(a);
}
constexpr unsigned kA = Role(Administrator);
// Each set widens the one before it, so a role added to kAO also gains what is granted through
// kAOE and kAllButVisitor.
constexpr unsigned kAO = kA | Role(Owner);
constexpr unsigned kAOE = kAO | Role(Editor);
constexpr unsigned kAllButVisitor = kAOE | Role(auOperator);

// The conditions of a row must hold together: the role is in the set, and a panel or project is
// open where the row asks for one.
struct TRoleRow
{
    const char *Name;
    unsigned Roles;
    bool NeedsPanel = false;
    // Tested against fProjectOpen, which SetProjectOpen keeps.
    bool NeedsProject = false;
};
constexpr TRoleRow kRoleRows[] = {
    {"mnuNewProject", kA},
    {"mnuDeleteProject", kA},
    {"mnuImport", kA},
    {"mnuExport", kA},
    {"mnuSave", kAOE, false, true},
    {"mnuSaveAs", kAOE, false, true},
    {"mnuSaveAsTemplate", kAO, true},
    {"mnuDeleteTemplate", kAO},
    {"MnuConfigure", kAO},
    {"mnuReportSystemUser", kA},
    {"mnuCommunication", kAllButVisitor, true},
    {"mnuKAVCommunication", kAllButVisitor, true},
};

bool Holds(unsigned aRoles, TAuthority aRole)
{
    return (aRoles & Role(aRole)) != 0;
}

QString Latin(const char *aText)
{
    return QString::fromLatin1(aText);
}

} // namespace

// Relies on the order of TPanelType: everything up to KROC is conventional, what follows up to
// QNTC is pfPLM, and the rest is addressable. A new type must be placed in the enumeration
// accordingly.
TPanelFamily PanelFamilyOf(TPanelType aType)
{
    if (aType <= KROC)
        return TPanelFamily::pfConv;
    if (aType <= QNTC)
        return TPanelFamily::pfPLM;
    return TPanelFamily::pfKAV;
}

// Any index other than 0, 1 or 2 counts as a panel or sub-node, -1 included. The result is never
// tnNone, so a caller with nothing selected has to pass tnNone on by itself.
TTreeNodeKind TreeNodeKindOfImage(int aSelectedImageIndex)
{
    switch (aSelectedImageIndex) {
    case 0: return TTreeNodeKind::tnProject;
    case 1: return TTreeNodeKind::tnRegion;
    case 2: return TTreeNodeKind::tnSite;
    default: return TTreeNodeKind::tnPanelOrSubNode;
    }
}

// The start table goes in first, because the edition's adjustments that follow change entries
// already there and would otherwise be overwritten by it.
TMenuStateModel::TMenuStateModel(TChannel aChannel) : fChannel(aChannel)
{
    for (const TStartItem &item : kStartItems)
        fItems[Latin(item.Name)] = {Latin(item.Caption), item.Visible, item.Enabled};
    if (fChannel == KAV_QYX || fChannel == KAV_WRT)
        HideReleasingReport();
    // The brand tabs all start hidden; just the one named for this edition is shown, and its
    // enabling is left alone.
    if (const QString tab = EditionPanelTab(); !tab.isEmpty())
        Set(tab, true, std::nullopt);
}

const QStringList &TMenuStateModel::ItemNames()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The order is that of the start table.
    static const QStringList names = [] {
        QStringList list;
        for (const TStartItem &item : kStartItems)
            list.append(Latin(item.Name));
        return list;
    }();
    return names;
}

TMenuItemState TMenuStateModel::Item(const QString &aName) const
{
    // Looks up with find, not with the index operator, so that asking for an unknown name returns
    // a default state without adding an item.
    const auto it = fItems.find(aName);
    return it == fItems.end() ? TMenuItemState{} : it->second;
}

// An empty optional leaves that half of the state as it was, so one method can rule visibility and
// another enabling. Nothing is notified here: a group method would otherwise show its listener
// half-made changes.
void TMenuStateModel::Set(const QString &aName, std::optional<bool> aVisible, std::optional<bool> aEnabled)
{
    TMenuItemState &item = fItems[aName];
    if (aVisible)
        item.Visible = *aVisible;
    if (aEnabled)
        item.Enabled = *aEnabled;
}

void TMenuStateModel::SetCaption(const QString &aName, const QString &aCaption)
{
    fItems[aName].Caption = aCaption;
}

void TMenuStateModel::SetItemVisible(const QString &aName, bool aVisible)
{
    // A copy of the state, taken before the write, since ChangedFrom needs the old values to
    // compare with.
    const TMenuItemState before = Item(aName);
    Set(aName, aVisible, std::nullopt);
    ChangedFrom(aName, before);
}

void TMenuStateModel::SetItemEnabled(const QString &aName, bool aEnabled)
{
    const TMenuItemState before = Item(aName);
    Set(aName, std::nullopt, aEnabled);
    ChangedFrom(aName, before);
}

void TMenuStateModel::SetItemCaption(const QString &aName, const QString &aCaption)
{
    const TMenuItemState before = Item(aName);
    SetCaption(aName, aCaption);
    ChangedFrom(aName, before);
}

void TMenuStateModel::Changed()
{
    if (OnChange)
        OnChange();
}

// Notifies on a real difference only, so setting a value an item already has does not trigger
// OnChange. The group methods call Changed directly and notify even when nothing differs.
void TMenuStateModel::ChangedFrom(const QString &aName, const TMenuItemState &aBefore)
{
    if (Item(aName) != aBefore)
        Changed();
}

// Row is the tag less 3, column the edition: tag 9 in edition 4 reads row 6, column 4 and gives
// WXLA. The same tag in edition 2 finds kNone and gives nothing, as does a tag outside 3 to 11.
std::optional<TPanelType> TMenuStateModel::AddPanelType(int aTag, TChannel aChannel)
{
    if (aTag < kFirstTag || aTag >= kFirstTag + kTagCount || int(aChannel) >= kChannelCount)
        return std::nullopt;
    const int type = kAddTypes[aTag - kFirstTag][int(aChannel)];
    if (type == kNone)
        return std::nullopt;
    return TPanelType(type);
}

// A tag outside 3 to 11 gives an empty name, not an out-of-range read of the table.
QString TMenuStateModel::AddPanelItem(int aTag)
{
    return aTag < kFirstTag || aTag >= kFirstTag + kTagCount ? QString()
                                                             : Latin(kAddItems[size_t(aTag - kFirstTag)]);
}

QString TMenuStateModel::PopupAddPanelItem(int aTag)
{
    return aTag < kFirstTag || aTag >= kFirstTag + kTagCount ? QString()
                                                             : Latin(kPopupAddItems[size_t(aTag - kFirstTag)]);
}

// Tags 6 to 8 are named after the conventional models of the edition, Tags 9 to 11 after its
// addressable ones (in 0 to 2 they keep their first captions).
void TMenuStateModel::SetAddCaptions(bool aPopup)
{
    // Tags 6 to 8 have a type in every column, tags 9 to 11 only in the addressable ones. This
    // test therefore guards the dereference of AddPanelType for the later tags; fChannel itself
    // must lie within the table.
    const bool addressable = fChannel >= KAV_QYX;
    for (int tag = kFirstTag; tag < kFirstTag + kTagCount; ++tag) {
        const QString name = aPopup ? PopupAddPanelItem(tag) : AddPanelItem(tag);
        // Tags 3 to 8 are hidden in every edition, although 6 to 8 still get their captions. Of
        // the addressable entries, 9 and 11 are shown and 10 stays hidden.
        if (tag <= 8) {
            Set(name, false, std::nullopt);
            if (tag >= 6)
                SetCaption(name, EnumName(*AddPanelType(tag, fChannel)));
        } else {
            Set(name, addressable && tag != 10, std::nullopt);
            if (addressable)
                SetCaption(name, EnumName(*AddPanelType(tag, fChannel)));
        }
    }
}

void TMenuStateModel::SetAddPanelCaptions()
{
    SetAddCaptions(false);
    Changed();
}

void TMenuStateModel::SetPopupAddPanelCaptions()
{
    SetAddCaptions(true);
    // The migration entry is named after the type of tag 11: QYXF in column 3, WXLC in column 4,
    // PVNC in column 5. Other editions keep the caption it had. Whether the entry is shown is not
    // decided here.
    if (fChannel >= KAV_QYX && fChannel <= KAV_DRL)
        SetCaption(QStringLiteral("PopUpChangePanelToQYXF"),
                   QStringLiteral("Migrate to ") + EnumName(*AddPanelType(11, fChannel)));
    Changed();
}

// Works in three steps that must keep their order: visibility by panel family, enabling by the
// role rows, then the entries that copy the enabling just worked out.
void TMenuStateModel::SetMenusForPanelAndRole(TPanelFamily aFamily, TAuthority aRole)
{
    const bool panel = aFamily != TPanelFamily::pfNone;
    if (panel) {
        // The pfPLM family counts as conventional here; only pfKAV gets the addressable
        // communication menu and Tools.
        const bool conventional = aFamily != TPanelFamily::pfKAV;
        for (const char *name : {"mnuCommunication", "mnuReadFromPanel", "mnuWriteToPanel"})
            Set(Latin(name), conventional, std::nullopt);
        Set(QStringLiteral("mnuChangeAccessCode"), true, std::nullopt);
        Set(QStringLiteral("mnuKAVCommunication"), !conventional, std::nullopt);
        Set(QStringLiteral("mnuTools"), !conventional, std::nullopt);
    } else {
        // Without a panel only the two communication menus are hidden. The entries inside them,
        // and Tools, keep the visibility the last panel gave them.
        Set(QStringLiteral("mnuCommunication"), false, std::nullopt);
        Set(QStringLiteral("mnuKAVCommunication"), false, std::nullopt);
    }
    // For an Editor with a project open but no panel, mnuSave is enabled, while mnuSaveAsTemplate
    // is not: its set kAO lacks the Editor, and it needs a panel besides.
    for (const TRoleRow &row : kRoleRows)
        Set(Latin(row.Name), std::nullopt,
            Holds(row.Roles, aRole) && (panel || !row.NeedsPanel) && (fProjectOpen || !row.NeedsProject));
    // Read back after the role rows have run; taken earlier, it would give the enabling for the
    // previous role.
    const bool configure = Enabled(QStringLiteral("MnuConfigure"));
    for (const char *name : {"mnuAddRegion", "MnuAddSite", "mnuAddPanel"})
        Set(Latin(name), std::nullopt, configure);
    // The toolbar buttons follow the menu's enabling, not its visibility.
    const bool communicate = Enabled(QStringLiteral("mnuKAVCommunication"));
    for (const char *name : {"btnConnect", "btnReadFromPanel", "btnWriteToPanel"})
        Set(Latin(name), std::nullopt, communicate);
    Changed();
}

void TMenuStateModel::SetManagementMenus(TAuthority aRole)
{
    Set(QStringLiteral("mnuManagement"), aRole == Administrator, std::nullopt);
    const bool deleting = Holds(kAO, aRole);
    Set(QStringLiteral("mnuDelete"), std::nullopt, deleting);
    Set(QStringLiteral("PopupDelete"), std::nullopt, deleting);
    // Takes MnuConfigure as it stands, so the pop-up's Add entries match the role only when
    // SetMenusForPanelAndRole has run for it before.
    const bool configure = Enabled(QStringLiteral("MnuConfigure"));
    for (const char *name : {"PopupAddRegion", "PopupAddSite", "PopupAddPanel"})
        Set(Latin(name), std::nullopt, configure);
    Set(QStringLiteral("PopUpChangePanelToQYXF"), std::nullopt, aRole == Administrator);
    Changed();
}

// UpdateConfigureMenu sets the visibility of the same two entries, so this has to come after it
// for them to stay hidden.
void TMenuStateModel::HideConfigureDelete()
{
    Set(QStringLiteral("mnuConfigureSeparator"), false, std::nullopt);
    Set(QStringLiteral("mnuDelete"), false, std::nullopt);
    Changed();
}

// Visibility follows the panel's family, enabling only whether there is a panel. With none, the
// entries keep their last visibility, and mnuReportPanel and mnuTools are disabled.
void TMenuStateModel::SetPanelReportMenus(TPanelFamily aFamily)
{
    const bool panel = aFamily != TPanelFamily::pfNone;
    if (panel) {
        const bool addressable = aFamily == TPanelFamily::pfKAV;
        for (const char *name : {"mnuReportPanelWalkTest", "mnuReportDeviceSensitivity",
                                 "mnuReportPanelDeviceStatus", "mnuDialerReport", "mnuTools"})
            Set(Latin(name), addressable, std::nullopt);
        Set(QStringLiteral("mnuReportPanelStatus"), !addressable, std::nullopt);
        // The flag is checked here because showing an addressable panel would otherwise bring back
        // the report that HideReleasingReport took away.
        Set(QStringLiteral("mnuReportREL"), addressable && !fReleasingHidden, std::nullopt);
    }
    Set(QStringLiteral("mnuReportPanel"), std::nullopt, panel);
    Set(QStringLiteral("mnuTools"), std::nullopt, panel);
    Changed();
}

void TMenuStateModel::HideReleasingReport()
{
    // Remembered besides hiding the entry, so that the hiding outlasts later calls of
    // SetPanelReportMenus.
    fReleasingHidden = true;
    Set(QStringLiteral("mnuReportREL"), false, std::nullopt);
    Changed();
}

void TMenuStateModel::SetSystemReportsForRole(TAuthority aRole)
{
    Set(QStringLiteral("mnuReportSystem"), std::nullopt, aRole == Administrator);
    Changed();
}

void TMenuStateModel::UpdateConfigureMenu(TTreeNodeKind aNode, TAuthority aRole)
{
    struct TRow
    {
        bool Region, Site, Panel, Separator, Delete, SaveAsTemplate;
    };
    // Add Region, Add Site, Add Panel, separator, Delete, Save As Template: shown or hidden.
    static constexpr TRow kRows[] = {
        {true, true, true, false, false, false},  // project
        {false, true, true, true, true, false},   // region
        {false, false, true, true, true, false},  // site
        {false, false, false, false, true, true}, // panel or sub-node
    };
    const QString createFromTemplate = QStringLiteral("mnuCreateFromTemplate");
    const QString saveAsTemplate = QStringLiteral("mnuSaveAsTemplate");
    // tnNone has no row in the table, so it must leave before the index is worked out. Only the
    // two template entries are hidden; the Add entries and Delete stay as they were.
    if (aNode == TTreeNodeKind::tnNone) {
        Set(createFromTemplate, false, std::nullopt);
        Set(saveAsTemplate, false, std::nullopt);
        Changed();
        return;
    }
    // Needs the node kinds to follow one another in the order of the rows, starting at tnProject:
    // tnSite gives row 2, which shows Add Panel, the separator and Delete.
    const TRow &row = kRows[int(aNode) - int(TTreeNodeKind::tnProject)];
    const std::pair<const char *, bool> adds[] = {{"mnuAddRegion", row.Region},
                                                  {"MnuAddSite", row.Site},
                                                  {"mnuAddPanel", row.Panel}};
    for (const auto &[name, shown] : adds) {
        // A shown entry is enabled as well, whatever SetMenusForPanelAndRole had set for it; a
        // hidden one keeps its enabling.
        if (shown)
            Set(Latin(name), true, true);
        else
            Set(Latin(name), false, std::nullopt);
    }
    Set(QStringLiteral("mnuConfigureSeparator"), row.Separator, std::nullopt);
    Set(QStringLiteral("mnuDelete"), row.Delete, std::nullopt);
    // "Create From Template" stays hidden in the Project menu (the tree's pop-up menu reaches it).
    if (aNode == TTreeNodeKind::tnPanelOrSubNode)
        Set(createFromTemplate, false, std::nullopt);
    else
        Set(createFromTemplate, std::nullopt, aRole == Administrator);
    Set(saveAsTemplate, row.SaveAsTemplate, std::nullopt);
    Changed();
}

// Changes this one entry only. The Add entries that copy its enabling follow at the next
// SetMenusForPanelAndRole or SetManagementMenus.
void TMenuStateModel::SetConfigureEnabled(bool aEnabled)
{
    Set(QStringLiteral("MnuConfigure"), std::nullopt, aEnabled);
    Changed();
}

// Save and Save As are switched here without regard to the role. SetMenusForPanelAndRole narrows
// them by role afterwards, using the flag set here, so it has to follow.
void TMenuStateModel::SetProjectOpen(bool aOpen)
{
    fProjectOpen = aOpen;
    for (const char *name : {"mnuReportSystemProject", "mnuSave", "mnuSaveAs"})
        Set(Latin(name), std::nullopt, aOpen);
    // Closing disables the panel entries at once. Opening does not enable them, since they need a
    // panel as well: SetPanelReportMenus does that.
    if (!aOpen)
        for (const char *name : {"mnuReportPanel", "mnuTools"})
            Set(Latin(name), std::nullopt, false);
    Changed();
}

void TMenuStateModel::SetPopupMenu(TTreeNodeKind aNode, TAuthority aRole, bool aAddressablePanel,
                                   bool aAllEventsExport)
{
    // No node has no row in the table below; the pop-up keeps its last state and nobody is
    // notified.
    if (aNode == TTreeNodeKind::tnNone)
        return;
    // Add Region, Add Site, Add Panel, separator and Delete: shown or hidden, by node kind.
    static constexpr bool kRows[][4] = {
        {true, true, true, false},   // project
        {false, true, true, true},   // region
        {false, false, true, true},  // site
        {false, false, false, true}, // panel or sub-node
    };
    // The four columns serve five entries, because the separator and Delete share the last one. A
    // region, row 1, shows all but Add Region.
    const bool *row = kRows[int(aNode) - int(TTreeNodeKind::tnProject)];
    const bool panel = aNode == TTreeNodeKind::tnPanelOrSubNode;
    Set(QStringLiteral("PopupAddRegion"), row[0], std::nullopt);
    Set(QStringLiteral("PopupAddSite"), row[1], std::nullopt);
    Set(QStringLiteral("PopupAddPanel"), row[2], std::nullopt);
    Set(QStringLiteral("PopupSeparator"), row[3], std::nullopt);
    Set(QStringLiteral("PopupDelete"), row[3], std::nullopt);
    // The two template entries exclude each other: creating is for nodes that can hold a panel,
    // saving for a panel or sub-node, and each has its own set of roles.
    Set(QStringLiteral("PopUpCreateFromTemplate"), !panel && aRole == Administrator, std::nullopt);
    Set(QStringLiteral("PopUpSaveAsTemplate"), panel && Holds(kAO, aRole), std::nullopt);
    // Both exports need an addressable panel; the second also needs aAllEventsExport.
    Set(QStringLiteral("mnuExportSysEvents"), panel && aAddressablePanel, std::nullopt);
    Set(QStringLiteral("mnuExportAllSysEvents"), panel && aAddressablePanel && aAllEventsExport, std::nullopt);
    for (const char *name : {"PopUpChangePanelToKROD", "PopUpChangePanelToKROE"})
        Set(Latin(name), false, std::nullopt);
    Changed();
}

// SetPopupMenu decides the visibility of the same entry each time it runs for a node, so this call
// has to follow it to have an effect.
void TMenuStateModel::HideUnwiredProjectEntries()
{
    for (const char *name : {"mnuExportAllSysEvents"})
        Set(Latin(name), false, std::nullopt);
    Changed();
}

// An edition beyond the table gives an empty name, which the constructor takes as no tab to show.
QString TMenuStateModel::EditionPanelTab() const
{
    return int(fChannel) < kChannelCount ? Latin(kEditionTabs[int(fChannel)]) : QString();
}

void TMenuStateModel::ShowEditionPanelTab()
{
    fActiveTab = EditionPanelTab();
    // Asking twice for the same tab leaves fActiveTab unchanged; the count still rises, so a
    // listener can tell a new request from an old one.
    ++fActiveTabRequests;
    Changed();
}
