// The main window's help and key handlers and Tools > "Status / Diagnostics", on real panels of a
// project on disk: F1 and the other keys, the Communication tab's help context, a help link to a
// node of the open panel, the docked pane's heights, the panel-status document that follows the
// tree, and the order of the diagnostics command.
#include "PanelOpeningFixture.h"

#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/HelpAddress.h"
#include "main/MainWindowHelp.h"
#include "main/StatusDiagnostic.h"
#include "panels/KAVPanel.h"
#include "support/HelpPages.h"
#include "support/TestFiles.h"

#include <QFileInfo>

namespace {

using qelttest::PanelOpeningTest;
using qelttest::TRecordingHelp;

class MainWindowHelpTest : public PanelOpeningTest
{
protected:
    void SetUp() override
    {
        PanelOpeningTest::SetUp();
        Keys = std::make_unique<TMainWindowHelp>(
            TMainWindowHelpEnvironment{.Window = *Window,
                                       .Files = Files(),
                                       .Help = &Viewer,
                                       .PageShown = [this] { return Opening->PageShown(); },
                                       .InspectorKeyDown =
                                           [this](int aKey, Qt::KeyboardModifiers aShift) {
                                               InspectorKeys << QStringLiteral("%1/%2").arg(aKey).arg(int(aShift));
                                               return aKey == Qt::Key_Up;
                                           }});
    }

    TRecordingHelp Viewer;
    QStringList InspectorKeys;
    std::unique_ptr<TMainWindowHelp> Keys;
};

// F1 opens the help file at its default topic and goes no further; every other key goes to the
// inspector's key handler as it came, and is taken when the handler takes it.
TEST_F(MainWindowHelpTest, F1OpensTheHelpFileAndOtherKeysGoToTheInspector)
{
    const struct
    {
        int Key;
        Qt::KeyboardModifiers Shift;
        bool Taken;
        const char *Inspector;
    } cases[] = {
        {Qt::Key_F1, Qt::NoModifier, true, nullptr},    {Qt::Key_F1, Qt::ShiftModifier, true, nullptr},
        {Qt::Key_Up, Qt::NoModifier, true, "up"},       {Qt::Key_Tab, Qt::ShiftModifier, false, "tab"},
        {Qt::Key_F2, Qt::ControlModifier, false, "f2"},
    };
    for (const auto &c : cases) {
        InspectorKeys.clear();
        Viewer.Topics.clear();
        EXPECT_EQ(Keys->FormKeyDown(c.Key, c.Shift), c.Taken) << c.Key;
        if (c.Inspector) {
            EXPECT_EQ(InspectorKeys, QStringList{QStringLiteral("%1/%2").arg(c.Key).arg(int(c.Shift))}) << c.Key;
            EXPECT_TRUE(Viewer.Topics.isEmpty());
        } else {
            EXPECT_TRUE(InspectorKeys.isEmpty());
            EXPECT_EQ(Viewer.Topics, QStringList{Files().HelpFile()});
        }
    }
}

// Help context 4 is a page of the help file that the program carries; a context without a page
// shows the help file's default topic.
TEST_F(MainWindowHelpTest, TheCommunicationHelpButtonOpensItsPageOfTheHelpFile)
{
    Keys->BitBtnHelpClick();
    ASSERT_EQ(Viewer.Topics.size(), 1);
    const THelpAddress address(Files(), qelttest::HelpDir());
    const QUrl page = address.PageUrl(Viewer.Topics[0]);
    ASSERT_TRUE(page.isLocalFile()) << Viewer.Topics[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(page.toLocalFile())) << page.toLocalFile().toStdString();
    EXPECT_TRUE(page.toLocalFile().endsWith("/Help_topics/Communication.htm"));
    EXPECT_EQ(TMainWindowHelp::HelpContextTopic(Files(), 99), Files().HelpFile());
}

// A help link's node code selects that node of the open panel, alone, while a facia page is on
// show; with the project node on show it selects nothing.
TEST_F(MainWindowHelpTest, AHelpLinkSelectsTheNodeOfTheOpenPanel)
{
    AddPanel("Lobby", WXLB);
    Build();
    Select(Node("Sim"));
    Keys->OnWebHelpGoTo(941);
    EXPECT_EQ(Window->Tree().Selected(), Node("Sim")) << "no facia page: nothing";

    Select(Sub("Lobby", 943));
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Opening->PageShown());
    Keys->OnWebHelpGoTo(941);
    EXPECT_EQ(Window->Tree().Selected(), Sub("Lobby", 941));
    EXPECT_TRUE(Window->Tree().MultiSelected().empty()) << "not added";
    EXPECT_EQ(Inspector->Prop(), panel->GetPropKAVDialer()) << "the tree selection showed the node";
    Keys->OnWebHelpGoTo(12345);
    EXPECT_EQ(Window->Tree().Selected(), Sub("Lobby", 941)) << "a code the panel lacks keeps the selection";
}

TEST(MainWindowHelpPane, TheCaptionButtonsSizeTheVisiblePaneOnly)
{
    EXPECT_EQ(TMainWindowHelp::MinimizedPaneHeight(true, 19), 19);
    EXPECT_EQ(TMainWindowHelp::RestoredPaneHeight(true, 601), 300);
    EXPECT_EQ(TMainWindowHelp::MinimizedPaneHeight(false, 19), std::nullopt);
    EXPECT_EQ(TMainWindowHelp::RestoredPaneHeight(false, 601), std::nullopt);
}

// The tree's change binds the panel-status object to the open addressable panel's loop-status
// file; a conventional panel leaves it where it was.
TEST_F(PanelOpeningTest, TheTreeBindsThePanelStatusToTheAddressablePanel)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROA);
    Build();
    TDiagnosticsEnvironment env;
    env.DataFolder = World.DataPath();
    env.DatabaseVersion = [] { return 22; };
    env.Channel = [] { return KAV_NRV; };
    TPanelStatus &status = TPanelStatus::Create(nullptr, env);
    struct TFree
    {
        ~TFree() { TPanelStatus::FreeInstance(); }
    } free;
    Select(Sub("Lobby", 90));
    const QString lobby = Files().GetDiagLoopStatusFileName("Lobby");
    EXPECT_EQ(status.FileName(), lobby);
    EXPECT_TRUE(QFileInfo::exists(lobby)) << "a missing document is written";
    Select(Node("Office"));
    EXPECT_EQ(status.FileName(), lobby);
}

// Tools > "Status / Diagnostics": the communication-status window closed first, the diagnostics
// window only when both the panel and its diagnostic companion are addressable, the tree selection
// always last; the window counts as open only while it shows, also when showing it fails.
TEST_F(PanelOpeningTest, StatusDiagnosticsOpensTheWindowForAnAddressablePanelOnly)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROA);
    Build();
    QStringList steps;
    bool openWhileShown = false;
    bool fail = false;
    TStatusDiagnostic *self = nullptr;
    TStatusDiagnostic command({.Window = *Window,
                               .Prompt = Prompt,
                               .CloseCommStatus = [&] { steps << "close status"; },
                               .ShowDiagnostics =
                                   [&](TKAVPanel &aDiagnostic) {
                                       steps << "diagnostics " + aDiagnostic.PanelName();
                                       openWhileShown = self->DiagnosticsOpen();
                                       if (fail)
                                           throw EQeltError("Cannot open the loop status");
                                   },
                               .SelectTreeNode = [&] { steps << "select " + Window->Tree().Selected()->Text; }});
    self = &command;

    const struct
    {
        const char *Node;
        bool Fail;
        QStringList Steps;
    } cases[] = {
        {"Sim", false, {"close status", "select Sim"}},
        {"Office", false, {"close status", "select Office"}},
        {"Lobby", false, {"close status", "diagnostics Lobby", "select Lobby"}},
        {"Lobby", true, {"close status", "diagnostics Lobby", "select Lobby"}},
    };
    for (const auto &c : cases) {
        Select(Node(c.Node));
        steps.clear();
        Prompt.Errors.clear();
        fail = c.Fail;
        openWhileShown = false;
        command.mnuStatusDiagnosticClick();
        EXPECT_EQ(steps, c.Steps) << c.Node;
        EXPECT_EQ(openWhileShown, c.Steps.size() == 3) << c.Node;
        EXPECT_FALSE(command.DiagnosticsOpen()) << c.Node;
        EXPECT_EQ(Prompt.Errors, c.Fail ? QStringList{"Cannot open the loop status"} : QStringList{}) << c.Node;
    }
}

} // namespace
