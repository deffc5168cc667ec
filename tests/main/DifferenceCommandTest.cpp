// The Reports menu's "Difference Report" over the main window's model with a real project on disk:
// which panels are asked the question, what Yes and No lead to, and the message of an error.
#include "PanelOpeningFixture.h"

#include "foundation/QeltError.h"
#include "main/DifferenceCommand.h"
#include "main/NodeNumbers.h"
#include "main/ReportLaunchers.h"
#include "reports/ReportRegistry.h"

namespace {

using qelttest::PanelOpeningTest;

// Runs the difference report command on the window's model and judges it by the traces it leaves:
// the prompt keeps what was asked and told, and the callbacks add a word to Steps for the read and
// for hiding or restoring windows. SetUp installs the command over two panels; a test then selects
// a node, queues an answer and issues the command. The words in Steps and their order tell which
// branch ran.
const QString kQuestion = QStringLiteral("Do you want to read data from panel?");

class DifferenceCommandTest : public PanelOpeningTest
{
protected:
    void SetUp() override
    {
        PanelOpeningTest::SetUp();
        AddPanel("Lobby", WXLB);
        AddPanel("Office", KROB);
        Build();
        // The launchers are made before the environment because it refers to them. The two panel
        // lambdas ask Window at the time of the call, so they follow the current selection.
        Launchers = std::make_unique<TReportLaunchers>(
            TReportLauncherDeps{Files(), Project, Reports, Windows, Context, Prompt, Window->Messages(),
                                [] { return QStringLiteral("ann"); }, [this] { return Window->Panel(); },
                                [this] { return Window->ActualPanel(); }});
        TDifferenceCommandEnv env{.Project = Project, .Prompt = Prompt, .Launchers = *Launchers};
        env.ReadForDifference = [this] {
            // Recorded before the throw, so a failed read leaves its word in Steps too.
            Steps << "read";
            if (ReadFails)
                throw EQeltError(QStringLiteral("link lost"));
        };
        env.HideToolWindows = [this] { Steps << "hide"; };
        env.RestoreToolWindows = [this] { Steps << "restore"; };
        env.HideCommStatus = [this] { Steps << "hide status"; };
        InstallDifferenceCommand(*Window, std::move(env));
    }
    void TearDown() override
    {
        // Goes before the base class's TearDown, since the launchers were built over the fixture's
        // project, prompt and window.
        Launchers.reset();
        PanelOpeningTest::TearDown();
    }
    void MarkRead(const QString &aPanel)
    {
        const TNodeNumbers n = GetNodeNumbers(Node(aPanel));
        ASSERT_TRUE(
            Project.SetPanelInfo(n.Region, n.Site, n.Panel, QStringLiteral("Status"), QStringLiteral("Read")));
    }

    THeadlessReportWindows Windows;
    TReportContext Context{Files()};
    std::unique_ptr<TReportLaunchers> Launchers;
    QStringList Steps;
    bool ReadFails = false;
};

TEST_F(DifferenceCommandTest, AConventionalPanelShowsItsReportWithoutAQuestion)
{
    Select(Node("Office"));
    Window->Command("mnuReportDifference");
    EXPECT_TRUE(Prompt.Asked.isEmpty());
    EXPECT_TRUE(Steps.isEmpty());
    EXPECT_EQ(Prompt.Informed, QStringList({" File not found"})); // no ".ORG" copy yet
}

TEST_F(DifferenceCommandTest, AnAddressablePanelIsAskedAndYesReads)
{
    Select(Node("Lobby"));
    Prompt.Answers = {TPromptAnswer::paYes};
    Window->Command("mnuReportDifference");
    EXPECT_EQ(Prompt.Asked, QStringList({kQuestion}));
    // Yes leads to the read alone; no windows are hidden or restored at this point.
    EXPECT_EQ(Steps, QStringList({"read"}));
    // The read's completion shows the report alone, without asking again.
    Window->Command("ReportPanelDifference");
    EXPECT_EQ(Prompt.Asked.size(), 1);
}

TEST_F(DifferenceCommandTest, NoShowsTheLastReadOnlyForAPanelMarkedRead)
{
    Select(Node("Lobby"));
    Prompt.Answers = {TPromptAnswer::paNo};
    Window->Command("mnuReportDifference");
    EXPECT_TRUE(Steps.isEmpty()); // never read: nothing

    // The stored status decides: the same answer No now reaches the report. Steps was still empty,
    // so the three words below come from this run alone.
    MarkRead("Lobby");
    Prompt.Answers = {TPromptAnswer::paNo};
    Window->Command("mnuReportDifference");
    EXPECT_EQ(Steps, QStringList({"hide", "restore", "hide status"}));
    EXPECT_TRUE(Prompt.Errors.isEmpty()) << Prompt.Errors.join('\n').toStdString();
}

TEST_F(DifferenceCommandTest, AnErrorIsShownWithTheCommandsName)
{
    Select(Node("Lobby"));
    // The callback looks at this flag when it runs, so setting it after SetUp still takes effect.
    ReadFails = true;
    Prompt.Answers = {TPromptAnswer::paYes};
    Window->Command("mnuReportDifference");
    EXPECT_EQ(Prompt.Informed, QStringList({"mnuReportDifferenceClick link lost"}));
}

TEST_F(DifferenceCommandTest, NothingWithoutAnOpenPanel)
{
    Window->Command("mnuReportDifference");
    EXPECT_TRUE(Prompt.Asked.isEmpty());
    EXPECT_TRUE(Steps.isEmpty());
}

} // namespace
