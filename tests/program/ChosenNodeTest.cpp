// The tree, the facia and the inspector stay on what the technician chose: the node clicked stays the
// one selected and its expansion is kept when the tree is refreshed; a panel whose file is missing
// leaves the tree and the panel shown before; a refused rename goes back to the last accepted name;
// once a session has closed the inspector shows the selected node again; every edition starts with
// everything the window needs filled in.
#include "ProgramFixture.h"

#include "comm/KAVPanelCodes.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/QELTGlobal.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/ProjectTreeModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyProject.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"
#include "comm/KAVCommStatusLog.h"

#include <QApplication>
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <set>

namespace qeltprogram {
namespace {

class ChosenNodeTest : public ProgramTest
{
protected:
    QTreeWidget &Tree() const { return Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject")); }
    static QStringList PathOf(const QTreeWidgetItem *aItem)
    {
        QStringList path;
        for (; aItem; aItem = aItem->parent())
            path.prepend(aItem->text(0));
        return path;
    }
    // A path as one text, as the failures print it.
    static std::string Text(const QStringList &aPath) { return aPath.join('/').toStdString(); }
    std::set<QStringList> Expanded() const
    {
        std::set<QStringList> expanded;
        for (QTreeWidgetItemIterator it(&Tree()); *it; ++it)
            if ((*it)->isExpanded())
                expanded.insert(PathOf(*it));
        return expanded;
    }
    // The paths of the items the tree highlights, one text.
    std::string SelectedItems() const
    {
        QStringList selected;
        for (QTreeWidgetItem *item : Tree().selectedItems())
            selected << PathOf(item).join('/');
        return selected.join(", ").toStdString();
    }
    // The node of the model's selection, as a path of texts.
    QStringList ModelSelection() const
    {
        QStringList path;
        for (const TProjectNode *node = Model().Tree().Selected(); node; node = node->Parent)
            path.prepend(node->Text);
        return path;
    }
    // aPath clicked: it is the node on show, in the tree's highlight and in the model, and every
    // branch open before is still open.
    void Choose(const QStringList &aPath)
    {
        SCOPED_TRACE(aPath.join('/').toStdString());
        const std::set<QStringList> before = Expanded();
        ASSERT_NO_FATAL_FAILURE(ClickNode(aPath));
        EXPECT_EQ(Text(ModelSelection()), Text(aPath));
        EXPECT_EQ(Text(PathOf(Tree().currentItem())), Text(aPath));
        EXPECT_EQ(SelectedItems(), Text(aPath));
        const std::set<QStringList> after = Expanded();
        for (const QStringList &open : before)
            EXPECT_TRUE(after.count(open)) << "closed: " << open.join('/').toStdString();
    }
    QString StatusBar() const { return Window().statusBar()->currentMessage(); }
    // A conventional panel added to the open project on disk (such panels come from older projects),
    // then the project closed and opened again so that the tree shows it.
    void AddConventionalPanel(const QString &aName, const QStringList &aSite = {})
    {
        if (aSite.isEmpty()) {
            ASSERT_TRUE(PropProject->AddPanelAsRegion(PropProject->NumRegion(), aName, KROB));
        } else {
            ASSERT_TRUE(PropProject->AddPanel(0, 0, PropProject->NumPanel(0, 0), aName, KROB));
        }
        ASSERT_TRUE(PropProject->NewPanel(KROB, aName)) << PropProject->LastError().toStdString();
        ASSERT_TRUE(PropProject->SaveProject());
        Menu({"Project", "Close"});
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    }
};

// A site of addressable panels opened down to their IP accounts and a conventional panel: moving
// from the conventional panel's dialer to another panel's contact (the conventional facia renames
// a dialer node as it goes), and a value typed and taken by Return, keep the node clicked selected
// and every branch open.
TEST_F(ChosenNodeTest, TheNodeClickedStaysSelectedAndTheTreeStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    Popup({"Alpha"}, {"Add Region"});
    Popup({"Alpha", "Region 1"}, {"Add Site"});
    const QStringList site{"Alpha", "Region 1", "Site 1"};
    QStringList panels;
    for (int i = 0; i < 4; ++i)
        panels << AddPanel(site, "QYXF");
    ASSERT_NO_FATAL_FAILURE(AddConventionalPanel("KPANEL", site));
    for (const QString &panel : panels)
        ASSERT_NO_FATAL_FAILURE(ClickNode(site + QStringList{panel, "CMS", "IP Accounts", "IP Account1"}));

    for (const QStringList &path :
         {site + QStringList{"KPANEL", "Dialer", "Configuration", "Basic Configuration"},
          site + QStringList{panels[0], "Contact"}, site + QStringList{"KPANEL", "Contact"},
          site + QStringList{panels[3], "Contact"},
          site + QStringList{"KPANEL", "Dialer", "Configuration", "Basic Configuration"},
          site + QStringList{panels[2], "Contact"}})
        ASSERT_NO_FATAL_FAILURE(Choose(path));
    EXPECT_EQ(Model().Panel()->PanelName(), panels[2]);
    EXPECT_EQ(Inspected(), (QList<TPropBase *>{Model().Panel()->PropPanelContact()}));
    EXPECT_TRUE(StatusBar().endsWith(panels[2])) << StatusBar().toStdString();

    // A value typed and taken by Return.
    const std::set<QStringList> before = Expanded();
    ASSERT_NO_FATAL_FAILURE(EditRow("City", "Springfield", TRowEnd::ByReturn));
    EXPECT_EQ(Model().Panel()->PropPanelContact()->GetPropValue(u"City"), "Springfield");
    EXPECT_EQ(Text(ModelSelection()), Text(site + QStringList{panels[2], "Contact"}));
    EXPECT_EQ(Text(PathOf(Tree().currentItem())), Text(ModelSelection()));
    EXPECT_EQ(SelectedItems(), Text(ModelSelection()));
    EXPECT_TRUE(Expanded() == before);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A panel whose file has gone: its message, and the window goes on with the tree and the panel on
// show before (no facia of the failed panel, the status bar and the menus of the panel on show).
TEST_F(ChosenNodeTest, APanelWhoseFileIsMissingLeavesTheTreeAndThePanelShownBefore)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString shown = AddPanel({"Alpha"}, "QYXF");
    const QString other = AddPanel({"Alpha"}, "QYXD");
    ASSERT_NO_FATAL_FAILURE(AddConventionalPanel("KPANEL"));
    const QStringList contact{"Alpha", shown, "Contact"};
    for (const QString &gone : {other, QStringLiteral("KPANEL")}) {
        SCOPED_TRACE(gone.toStdString());
        ASSERT_NO_FATAL_FAILURE(ClickNode(contact));
        ASSERT_TRUE(QFile::remove(Data("Projects/Alpha/01_00_00/" + gone + ".XML")));
        Answers().TakeBoxes();
        ClickNode({"Alpha", gone});
        ASSERT_TRUE(WaitUntil([&] { return !Answers().Boxes.isEmpty(); }));
        EXPECT_TRUE(Answers().Boxes.first().startsWith(gone + ": ")) << Answers().Boxes.join('|').toStdString();
        EXPECT_TRUE(Answers().Boxes.first().endsWith("File does not exist!"));
        DrainEvents(); // the click that chose the node has ended

        EXPECT_TRUE(Model().ProjectViewVisible());
        EXPECT_TRUE(Tree().isVisible());
        EXPECT_EQ(Text(ModelSelection()), Text(contact));
        EXPECT_EQ(Text(PathOf(Tree().currentItem())), Text(contact));
        EXPECT_EQ(SelectedItems(), Text(contact));
        ASSERT_NE(Model().Panel(), nullptr);
        EXPECT_EQ(Model().Panel()->PanelName(), shown);
        EXPECT_EQ(Inspected(), (QList<TPropBase *>{Model().Panel()->PropPanelContact()}));
        EXPECT_TRUE(StatusBar().endsWith(shown)) << StatusBar().toStdString();
        EXPECT_TRUE(Driver().Find<QTabWidget>("pcKAV").isVisible());
        EXPECT_FALSE(Driver().Find<QWidget>("pcKROB").isVisible());
        EXPECT_TRUE(MenuAvailable({"Tools"}));
        EXPECT_TRUE(MenuAvailable({"Communication", "Connect"}));
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// PANEL2 renamed to LOBBY, then to PANEL1, a name taken: refused, and the panel is LOBBY again
// everywhere (tree, inspector, project, files). The inspector keeps the panel on show through the
// rename, whose companions (opened by the loop map) are opened again under the new name.
TEST_F(ChosenNodeTest, ARefusedRenameGoesBackToTheLastAcceptedName)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString taken = AddPanel({"Alpha"}, "QYXF");
    const QString renamed = AddPanel({"Alpha"}, "QYXF");
    On("FormMap", [](QDialog &d) { d.reject(); });
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", renamed, "Devices", "Map"}));
    ASSERT_TRUE(WaitUntil([this] { return Answers().Ran.contains("FormMap"); }));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", renamed}));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);

    ASSERT_NO_FATAL_FAILURE(EditRow("Panel_Name", "LOBBY"));
    ASSERT_TRUE(WaitUntil([this] { return Node({"Alpha", "LOBBY"}) != nullptr; }));
    EXPECT_EQ(Model().Panel()->PanelName(), "LOBBY");
    EXPECT_EQ(Inspected(), (QList<TPropBase *>{panel->GetPropPanel()})) << "the inspector keeps the panel";
    EXPECT_EQ(RowText("Panel_Name"), "LOBBY");

    Answers().TakeBoxes();
    ASSERT_NO_FATAL_FAILURE(EditRow("Panel_Name", taken));
    ASSERT_TRUE(WaitUntil([this] { return Answers().Boxes.contains("Panel name must be unique"); }))
        << Answers().Boxes.join('|').toStdString();
    DrainEvents();
    EXPECT_EQ(RowText("Panel_Name"), "LOBBY");
    EXPECT_EQ(Model().Panel()->PanelName(), "LOBBY");
    EXPECT_EQ(panel->GetPropPanel()->GetPropValue(u"Panel_Name"), "LOBBY");
    EXPECT_NE(Node({"Alpha", "LOBBY"}), nullptr);
    EXPECT_EQ(Node({"Alpha", renamed}), nullptr);
    EXPECT_EQ(Node({"Alpha"})->childCount(), 2);
    EXPECT_EQ(PropProject->GetPanelInfo(1, 0, 0, "ItemName"), "LOBBY");
    EXPECT_TRUE(QFile::exists(Data("Projects/Alpha/01_00_00/LOBBY.XML")));
    EXPECT_TRUE(QFile::exists(Data("Projects/Alpha/01_00_00/" + taken + ".XML")));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The simulated panel connected from the TCP/IP node and its status window closed, and a read
// declined: once the session has closed, the inspector shows the node's group again.
TEST_F(ChosenNodeTest, AfterASessionTheInspectorShowsTheSelectedNodeAgain)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString name = AddPanel({"Alpha"}, "QYXF");
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    sim::TPanelConfig config;
    config.TypeCode = ExpectedPanelTypeCode(QYXF);
    auto server = StartPanel(sim::TTransport::Tcp, config);
    ConnectOverLoopback(*panel, server->TcpPort());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", name, "Communication", "TCP/IP"}));
    const QList<TPropBase *> tcpip{panel->GetPropTCPIP()};
    ASSERT_EQ(Inspected(), tcpip);
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver page(*sheet);
    const auto log = [this] { return Model().Session()->StatusLog().Texts().join('\n'); };

    // The status window, closed by its button, ends the session's display.
    const auto closeStatus = [this] {
        QWidget *status = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("CommStatusForm") && w->isVisible())
                    status = w;
            return status != nullptr;
        }));
        if (status)
            qelttest::TFormDriver(*status).Click("btnMulti");
    };
    page.Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return page.Text("btnConnect") == QStringLiteral("Disconnect"); }, kGuardMs))
        << log().toStdString();
    closeStatus();
    EXPECT_TRUE(WaitUntil([this] { return Inspector().isVisible(); }));
    EXPECT_EQ(Text(ModelSelection()), Text({"Alpha", name, "Communication", "TCP/IP"}));
    EXPECT_EQ(Inspected(), tcpip) << "after a connection";

    Answer(QMessageBox::No);
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0 && Inspector().isVisible(); }));
    DrainEvents();
    EXPECT_EQ(Inspected(), tcpip) << "after a declined read";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Every edition starts: what the main window and its panel view need from the program is filled in
// each (the start-up refuses to run with an entry missing, naming it).
class EditionStartTest : public ProgramTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(EditionStartTest, StartsWired)
{
    Edition(QString::fromLatin1(GetParam()));
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    EXPECT_FALSE(Answers().Boxes.join('|').contains("not wired")) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionStartTest,
                         ::testing::Values("QYX-TOLC", "WXL-TOLC", "PVN-TOLC", "ZFR-TOLC", "QNT-TOLC", "QELT"));

} // namespace
} // namespace qeltprogram
