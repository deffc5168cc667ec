// The menu states of the main window: edition by program name, add-entry captions and types by
// edition, the role table, panel families and the Configure menu by tree node.
#include "foundation/QELTGlobal.h"
#include "main/MenuStateModel.h"

#include <gtest/gtest.h>

namespace {

// The cases pin three freedoms in the matching: the folder is ignored ("/opt/qelt/QELT" and "qelt"
// both give KAV_NRV), so is letter case ("pvn-tolc" gives KAV_DRL), and "-" serves as well as "_"
// before TOLC. Two names may share an edition, as QNT-TOLC and ZFR_TOLC do, and a name that
// matches none, such as foo, falls back to ZMB.
TEST(MenuStateModel, TheEditionComesFromTheProgramName)
{
    const struct
    {
        const char *File;
        TChannel Channel;
    } cases[] = {{"/opt/qelt/QELT", KAV_NRV}, {"/opt/qelt/qyx_tolc", KAV_QYX},
                 {"WXL-TOLC", KAV_NRV},       {"/usr/bin/QNT-TOLC", KAV_WRT},
                 {"pvn-tolc", KAV_DRL},       {"ZFR_TOLC", KAV_WRT},
                 {"/opt/qelt/foo", ZMB},      {"qelt", KAV_NRV}};
    for (const auto &c : cases)
        EXPECT_EQ(GetChannelFromExeName(c.File), c.Channel) << c.File;
}

// Captions are state of a model and have to be set by the two caption calls first, one for the
// main menu and one for the pop-up. The type behind an entry comes from a static function of tag
// and edition. The test holds both to one table, so that an entry cannot announce one model and
// create another.
TEST(MenuStateModel, AddEntriesCaptionsAndTypesByEdition)
{
    // Each string serves twice, as the expected caption and as the expected EnumName of the type,
    // so a caption must be spelled exactly like its enumerator. The index is the tag less the
    // first tag of its group: in KAV_NRV tag 11 reads Tags9to11[2], WXLC.
    const struct
    {
        TChannel Channel;
        const char *Tags6to8[3];
        const char *Tags9to11[3];
        const char *Migrate;
    } cases[] = {
        {ZMB, {"QNTA", "QNTB", "QNTC"}, {"QYXD", "QYXE", "QYXF"}, "Migrate to QYXF"},
        {NRV, {"PLMA", "PLMB", "PLMC"}, {"QYXD", "QYXE", "QYXF"}, "Migrate to QYXF"},
        {QYX, {"QYXA", "QYXB", "QYXC"}, {"QYXD", "QYXE", "QYXF"}, "Migrate to QYXF"},
        {KAV_QYX, {"QYXA", "QYXB", "QYXC"}, {"QYXD", "QYXE", "QYXF"}, "Migrate to QYXF"},
        {KAV_NRV, {"PLMA", "PLMB", "PLMC"}, {"WXLA", "WXLB", "WXLC"}, "Migrate to WXLC"},
        {KAV_DRL, {"PLMA", "PLMB", "PLMC"}, {"PVNA", "PVNB", "PVNC"}, "Migrate to PVNC"},
        // The edition has no third addressable model: its third entry is the second one's twin.
        {KAV_WRT, {"QNTA", "QNTB", "QNTC"}, {"ZFRA", "ZFRB", "ZFRB"}, "Migrate to QYXF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(EnumName(c.Channel).toStdString());
        TMenuStateModel menus(c.Channel);
        menus.SetAddPanelCaptions();
        menus.SetPopupAddPanelCaptions();
        // This leans on the order of TChannel: the KAV_ editions must be declared from KAV_QYX on,
        // after ZMB, NRV and QYX. An enumerator put in elsewhere would change what is expected
        // here.
        const bool addressable = c.Channel >= KAV_QYX;
        for (int tag = 3; tag <= 11; ++tag) {
            for (const QString &item :
                 {TMenuStateModel::AddPanelItem(tag), TMenuStateModel::PopupAddPanelItem(tag)}) {
                // Tag 10 stays hidden even in the addressable editions, though it has a caption
                // and a type. In KAV_NRV the entries for WXLA and WXLC show, while WXLB is checked
                // below without being visible.
                EXPECT_EQ(menus.Visible(item), addressable && (tag == 9 || tag == 11)) << item.toStdString();
                if (tag >= 6 && tag <= 8) {
                    EXPECT_EQ(menus.Caption(item), c.Tags6to8[tag - 6]);
                }
                if (tag >= 9) {
                    EXPECT_EQ(menus.Caption(item), c.Tags9to11[tag - 9]);
                }
            }
            const std::optional<TPanelType> type = TMenuStateModel::AddPanelType(tag, c.Channel);
            if (tag >= 6 && tag <= 8) {
                EXPECT_EQ(EnumName(*type), c.Tags6to8[tag - 6]);
            }
            if (tag >= 9) {
                // The conventional editions do caption tags 9 to 11 (ZMB has QYXD for tag 9) but
                // get no type for them, so callers must expect an empty optional. The assertion
                // ends the test on a mismatch, before the optional is dereferenced.
                ASSERT_EQ(type.has_value(), addressable) << tag;
                if (addressable) {
                    EXPECT_EQ(EnumName(*type), c.Tags9to11[tag - 9]);
                }
            }
        }
        EXPECT_EQ(TMenuStateModel::AddPanelType(3, c.Channel), KROA);
        EXPECT_EQ(menus.Caption("PopUpChangePanelToQYXF"), c.Migrate);
        EXPECT_FALSE(menus.Visible("mnuAddKAVLarge"));
        EXPECT_FALSE(menus.Visible("PopUpKAVLarge"));
        EXPECT_EQ(menus.Visible("mnuReportREL"), c.Channel != KAV_QYX && c.Channel != KAV_WRT);
    }
    // The tags just outside the range 3 to 11 give an empty optional rather than a neighbouring
    // type.
    EXPECT_FALSE(TMenuStateModel::AddPanelType(2, KAV_NRV));
    EXPECT_FALSE(TMenuStateModel::AddPanelType(12, KAV_NRV));
}

TEST(MenuStateModel, ExactlyOneBrandTabInTheAddressableEditions)
{
    const char *tabs[] = {"tsQYXPanel", "tsNRVPanel", "tsDRLPanel", "tsWRTPanel"};
    const struct
    {
        TChannel Channel;
        const char *Tab;
    } cases[] = {{ZMB, ""},
                 {QYX, ""},
                 {KAV_QYX, "tsQYXPanel"},
                 {KAV_NRV, "tsNRVPanel"},
                 {KAV_DRL, "tsDRLPanel"},
                 {KAV_WRT, "tsWRTPanel"}};
    for (const auto &c : cases) {
        TMenuStateModel menus(c.Channel);
        // The tabs are checked before ShowEditionPanelTab is called: the constructor alone settles
        // which are visible, from the edition. The call is then needed to make the edition's tab
        // the active one.
        for (const char *tab : tabs)
            EXPECT_EQ(menus.Visible(tab), QString::fromLatin1(tab) == c.Tab) << tab;
        menus.ShowEditionPanelTab();
        EXPECT_EQ(menus.ActivePanelTab(), c.Tab);
    }
}

// The role table, one row per item: enabled for Administrator, Owner, Editor, Operator, Visitor
// with a panel open, and without.
TEST(MenuStateModel, RoleTableRowByRow)
{
    // The role's enumerator value is the column index, so TAuthority must keep the order of the
    // columns, starting from zero. For mnuSave, Editor has index 2 and reads 1, enabled; Operator
    // has index 3 and reads 0. The rows whose two halves differ, mnuSaveAsTemplate and the
    // communication items, are the ones that also need an open panel.
    const struct
    {
        const char *Item;
        bool WithPanel[5];
        bool WithoutPanel[5];
    } rows[] = {
        {"mnuNewProject", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"mnuDeleteProject", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"mnuImport", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"mnuExport", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"mnuSave", {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}},
        {"mnuSaveAs", {1, 1, 1, 0, 0}, {1, 1, 1, 0, 0}},
        {"mnuSaveAsTemplate", {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"mnuDeleteTemplate", {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"MnuConfigure", {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"mnuAddRegion", {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"MnuAddSite", {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"mnuAddPanel", {1, 1, 0, 0, 0}, {1, 1, 0, 0, 0}},
        {"mnuReportSystemUser", {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"mnuCommunication", {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"mnuKAVCommunication", {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"btnConnect", {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"btnReadFromPanel", {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {"btnWriteToPanel", {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
    };
    for (int role = Administrator; role <= Visitor; ++role) {
        for (const TPanelFamily family : {TPanelFamily::pfKAV, TPanelFamily::pfNone}) {
            // A new model for each pair of role and family keeps the states left by one
            // combination from hiding a mistake in the next.
            TMenuStateModel menus(KAV_NRV);
            // Without this the mnuSave and mnuSaveAs rows would fail even for Administrator, as
            // both stay disabled while no project is open.
            menus.SetProjectOpen(true); // a project is open: its rows follow the role
            menus.SetMenusForPanelAndRole(family, TAuthority(role));
            for (const auto &row : rows) {
                const bool expected =
                    family == TPanelFamily::pfNone ? row.WithoutPanel[role] : row.WithPanel[role];
                EXPECT_EQ(menus.Enabled(row.Item), expected)
                    << row.Item << " for " << EnumName(TAuthority(role)).toStdString()
                    << (family == TPanelFamily::pfNone ? " without panel" : " with panel");
            }
        }
        // This second model has no project opened, so the management, delete and add entries are
        // shown to depend on the role alone. The comparisons with Owner count on Administrator and
        // Owner being the two lowest roles.
        TMenuStateModel menus(KAV_NRV);
        menus.SetMenusForPanelAndRole(TPanelFamily::pfNone, TAuthority(role));
        menus.SetManagementMenus(TAuthority(role));
        EXPECT_EQ(menus.Visible("mnuManagement"), role == Administrator);
        EXPECT_EQ(menus.Enabled("mnuDelete"), role <= Owner);
        EXPECT_EQ(menus.Enabled("PopupDelete"), role <= Owner);
        EXPECT_EQ(menus.Enabled("PopupAddPanel"), role <= Owner);
        EXPECT_EQ(menus.Enabled("PopUpChangePanelToQYXF"), role == Administrator);
        // The system report has its own call and is checked after it; the earlier role calls are
        // not relied on to set it.
        menus.SetSystemReportsForRole(TAuthority(role));
        EXPECT_EQ(menus.Enabled("mnuReportSystem"), role == Administrator);
    }
}

// Two ways of having no project are covered: one was not opened yet, and one was opened and closed
// again. The role is applied again after the closing, since that call enables Save for
// Administrator, Owner and Editor when a project is open and must not do so here.
TEST(MenuStateModel, SaveWaitsForAnOpenProjectWhateverTheRole)
{
    for (int role = Administrator; role <= Visitor; ++role) {
        TMenuStateModel menus(KAV_NRV);
        menus.SetMenusForPanelAndRole(TPanelFamily::pfNone, TAuthority(role));
        EXPECT_FALSE(menus.Enabled("mnuSave")) << "no project yet";
        menus.SetProjectOpen(true);
        menus.SetProjectOpen(false);
        menus.SetMenusForPanelAndRole(TPanelFamily::pfNone, TAuthority(role));
        EXPECT_FALSE(menus.Enabled("mnuSave")) << "the project was closed";
        EXPECT_FALSE(menus.Enabled("mnuSaveAs"));
    }
}

TEST(MenuStateModel, CommunicationMenusFollowThePanelFamily)
{
    const struct
    {
        TPanelFamily Family;
        bool Conventional, Addressable, PanelStatus, WalkTest;
    } cases[] = {{TPanelFamily::pfConv, true, false, true, false},
                 {TPanelFamily::pfPLM, true, false, true, false},
                 {TPanelFamily::pfKAV, false, true, false, true}};
    for (const auto &c : cases) {
        TMenuStateModel menus(KAV_NRV);
        // Visitor separates the two rules: visibility follows the family and enabling follows the
        // role, so a communication menu can be visible and still disabled. With pfKAV,
        // mnuKAVCommunication shows but cannot be used.
        menus.SetMenusForPanelAndRole(c.Family, Visitor);
        // The report entries are set by this call, apart from the role call above, so a change of
        // panel needs both.
        menus.SetPanelReportMenus(c.Family);
        EXPECT_EQ(menus.Visible("mnuCommunication"), c.Conventional);
        EXPECT_EQ(menus.Visible("mnuReadFromPanel"), c.Conventional);
        EXPECT_TRUE(menus.Visible("mnuChangeAccessCode"));
        EXPECT_EQ(menus.Visible("mnuKAVCommunication"), c.Addressable);
        EXPECT_EQ(menus.Visible("mnuTools"), c.Addressable);
        EXPECT_FALSE(menus.Enabled("mnuCommunication")) << "a Visitor never communicates";
        EXPECT_FALSE(menus.Enabled("mnuKAVCommunication"));
        EXPECT_EQ(menus.Visible("mnuReportPanelStatus"), c.PanelStatus);
        EXPECT_EQ(menus.Visible("mnuReportPanelWalkTest"), c.WalkTest);
        EXPECT_EQ(menus.Visible("mnuDialerReport"), c.WalkTest);
        EXPECT_EQ(menus.Visible("mnuReportREL"), c.Addressable) << "the Releasing Report: addressable panels only";
        EXPECT_TRUE(menus.Enabled("mnuReportPanel"));
    }
    // An edition without releasing, or a panel migrated to the model without it, hides it for the run.
    for (const bool migrated : {false, true}) {
        // The two passes reach the same state by different roads: KAV_QYX lacks the report from
        // the start, while KAV_NRV, which shows it for pfKAV in the table above, loses it through
        // HideReleasingReport.
        TMenuStateModel menus(migrated ? KAV_NRV : KAV_QYX);
        if (migrated)
            menus.HideReleasingReport();
        // Going to a conventional panel and back to an addressable one is the step that could
        // bring the report back. The hiding has to outlast every later change of family in the
        // same model.
        menus.SetPanelReportMenus(TPanelFamily::pfConv);
        menus.SetPanelReportMenus(TPanelFamily::pfKAV);
        EXPECT_FALSE(menus.Visible("mnuReportREL")) << migrated;
    }
    // One model now goes from an open panel to none. Both communication menus disappear, but
    // mnuTools stays visible and is disabled by SetPanelReportMenus, so leaving out that second
    // call would keep it usable with no panel.
    TMenuStateModel menus(KAV_NRV);
    menus.SetMenusForPanelAndRole(TPanelFamily::pfKAV, Administrator);
    menus.SetMenusForPanelAndRole(TPanelFamily::pfNone, Administrator);
    EXPECT_FALSE(menus.Visible("mnuCommunication"));
    EXPECT_FALSE(menus.Visible("mnuKAVCommunication"));
    EXPECT_TRUE(menus.Visible("mnuTools")) << "keeps its visibility without a panel";
    menus.SetPanelReportMenus(TPanelFamily::pfNone);
    EXPECT_FALSE(menus.Enabled("mnuReportPanel"));
    EXPECT_FALSE(menus.Enabled("mnuTools"));
}

TEST(MenuStateModel, ConfigureEntriesByTreeNode)
{
    // A node offers what can be created beneath it: a project takes regions, sites and panels, a
    // region sites and panels, a site panels. The project itself has no delete entry, and saving
    // as a template needs a panel node.
    const struct
    {
        TTreeNodeKind Node;
        bool Region, Site, Panel, Separator, Delete, SaveAsTemplate;
    } cases[] = {{TTreeNodeKind::tnProject, true, true, true, false, false, false},
                 {TTreeNodeKind::tnRegion, false, true, true, true, true, false},
                 {TTreeNodeKind::tnSite, false, false, true, true, true, false},
                 {TTreeNodeKind::tnPanelOrSubNode, false, false, false, false, true, true}};
    for (const auto &c : cases) {
        // These are the two roles for which the role table enables MnuConfigure. They get the same
        // entries and differ in mnuCreateFromTemplate, which Administrator alone has enabled.
        for (const TAuthority role : {Administrator, Owner}) {
            TMenuStateModel menus(KAV_NRV);
            menus.UpdateConfigureMenu(c.Node, role);
            EXPECT_EQ(menus.Visible("mnuAddRegion"), c.Region);
            EXPECT_EQ(menus.Visible("MnuAddSite"), c.Site);
            EXPECT_EQ(menus.Visible("mnuAddPanel"), c.Panel);
            if (c.Panel) {
                EXPECT_TRUE(menus.Enabled("mnuAddPanel"));
            }
            EXPECT_EQ(menus.Visible("mnuConfigureSeparator"), c.Separator);
            EXPECT_EQ(menus.Visible("mnuDelete"), c.Delete);
            EXPECT_EQ(menus.Visible("mnuSaveAsTemplate"), c.SaveAsTemplate);
            EXPECT_FALSE(menus.Visible("mnuCreateFromTemplate")) << "reached through the pop-up menu only";
            if (c.Node != TTreeNodeKind::tnPanelOrSubNode) {
                EXPECT_EQ(menus.Enabled("mnuCreateFromTemplate"), role == Administrator);
            }
        }
    }
    // An image index of -1, which is no real image, counts as a panel or one of its sub-nodes.
    EXPECT_EQ(TreeNodeKindOfImage(-1), TTreeNodeKind::tnPanelOrSubNode);
    EXPECT_EQ(TreeNodeKindOfImage(2), TTreeNodeKind::tnSite);
}

} // namespace
