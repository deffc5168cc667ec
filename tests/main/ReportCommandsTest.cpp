// The Reports menu's commands: the addressable data reports end to end (the real session and report
// chain against the simulated panel over loopback TCP, the posted ready message, the report host
// with its filter step, the previewed pages), and the other entries' order of steps.
#include "SessionCommandsRig.h"

#include "foundation/HelpViewer.h"
#include "foundation/XMLTemplates.h"
#include "main/ReportCommands.h"
#include "main/ReportLaunchers.h"
#include "property_model/PropertyProject.h"
#include "reports/ReportDataObjects.h"
#include "reports/ReportExport.h"
#include "reports/ReportForms.h"
#include "reports/ReportRegistry.h"
#include "reports/uReports_History.h"
#include "reports/ReportRecords.h"
#include "reports/ReportFixture.h"

using rwtest::TSessionRig;

namespace {

const QString kUpload = QStringLiteral("Would you like to upload new data from panel?");

// The panels take the host in force when their world is made; this one hands on to the registry
// made afterwards.
class TForwardHost final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &aRequest) override { return Target && Target->ShowReport(aRequest); }
    TReportHost *Target = nullptr;
};

struct TReportRig
{
    TReportRig() : fPrevious(SetReportHost(&Forward)), Rig(new TSessionRig(true))
    {
        SetReportHost(fPrevious);
        if (!Rig->Ready())
            return;
        QString error;
        Ready =
            WriteTransformFiles(Rig->World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error);
        Registry = std::make_unique<TReportRegistry>(Windows, TReportContext{Rig->World.Files()});
        RegisterReportForms(*Registry);
        Forward.Target = Registry.get();
        Project = std::make_unique<TPropProject>(Rig->World.Files(), *Rig->Settings, Rig->Prompt);
        Launchers = std::make_unique<TReportLaunchers>(
            TReportLauncherDeps{Rig->World.Files(), *Project, *Registry, Windows, Registry->Context(), Rig->Prompt,
                                Rig->Messages, [] { return QStringLiteral("ann"); }, [this] { return Panel; },
                                [] { return nullptr; }, [] { return QStringLiteral("Alpha"); }});
        TReportCommandsEnv env{*Launchers, Rig->World.Files(), Rig->Prompt, Rig->Messages,
                               [this] { return Panel; }};
        env.Manager = [this] { return &Rig->Manager(); };
        env.Chain = [this] { return &Rig->Session->Chains()->Reports(); };
        env.HideToolWindows = [this] { Steps << "hide"; };
        env.RestoreToolWindows = [this] { Steps << "restore"; };
        env.HideCommStatus = [this] { Steps << "hide status"; };
        env.SaveProject = [this] {
            Steps << "save project";
            return true;
        };
        env.SaveOpenPanels = [this](TAfterSave aAfter) {
            Steps << (aAfter == TAfterSave::Free ? "save and free panels" : "save panels");
        };
        env.SetHourglass = [this](bool on) { Steps << (on ? "hourglass" : "cursor"); };
        env.SetLeftToRightReading = [this] { Steps << "left to right"; };
        Commands = std::make_unique<TReportCommands>(env);
        Panel = Rig->Configured.get();
        Rig->World.ProgramProjectName = QStringLiteral("Alpha");
    }
    ~TReportRig()
    {
        Commands.reset();
        Launchers.reset();
        Rig.reset();
        ReleaseReportData();
    }
    TKAVFiles &Files() { return Rig->World.Files(); }
    // Runs the dispatcher until a preview has been made (or the time is up).
    [[nodiscard]] bool WaitForPreview(std::size_t aCount = 1)
    {
        return WaitFor([&] { return Windows.Previewed.size() >= aCount; }, kGuardMs);
    }

    TForwardHost Forward;
    TReportHost *fPrevious;
    std::unique_ptr<TSessionRig> Rig;
    bool Ready = false;
    reporttest::TRecordingWindows Windows;
    std::unique_ptr<TReportRegistry> Registry;
    std::unique_ptr<TPropProject> Project;
    std::unique_ptr<TReportLaunchers> Launchers;
    std::unique_ptr<TReportCommands> Commands;
    TPanelBase *Panel = nullptr;
    QStringList Steps;
};

#define REQUIRE_REPORT_RIG(r) ASSERT_TRUE((r).Rig->Ready() && (r).Ready) << (r).Rig->Error.toStdString()

QStringList DetailRows(const TReportPages &aPages)
{
    QStringList rows;
    for (const QString &line : aPages.Dump().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("QRBandDetail")))
            rows << line;
    return rows;
}

// Yes: the chain reads the panel's history, the ready message is posted, the handler shows the
// report between hiding and restoring the tool windows; the PDF has the rows.
TEST(ReportCommands, HistoryYesReadsThePanelAndShowsItsReport)
{
    TReportRig r;
    REQUIRE_REPORT_RIG(r);
    QList<QByteArray> events;
    for (int e = 0; e < 5; ++e) {
        qelttest::TEvent event;
        event.Number = quint16(e);
        event.Loop = 1;
        event.Address = quint16(e + 6);
        event.Message = qelttest::MessageField("Lobby " + QByteArray::number(e));
        events << qelttest::EventRecord(event);
    }
    r.Rig->Server->Panel().SetHistory(events);
    r.Rig->Prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paYes}; // upload, then connect
    r.Commands->mnuReportPanelHistoryClick();
    ASSERT_TRUE(r.WaitForPreview()) << r.Rig->Trace().toStdString();
    EXPECT_EQ(r.Rig->Prompt.Asked.first(), kUpload);
    const TReportPages &pages = r.Windows.Previewed.front();
    const QStringList rows = DetailRows(pages);
    ASSERT_EQ(rows.size(), 5) << pages.Dump().toStdString();
    EXPECT_TRUE(rows.first().contains("| Lobby 0") && rows.first().contains("| 1 | 007"))
        << rows.first().toStdString();
    EXPECT_TRUE(pages.Dump().contains("| Panel Name: | P.HST |"));
    EXPECT_EQ(r.Steps, (QStringList{"hide", "restore", "hide status"}));
    EXPECT_EQ(LoadReportHistory(r.Files().GetPanelHistoryFileName("P"))->Count(), 5);

    if (!reporttest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "the PDF's pages not turned into pictures: poppler-utils missing";
    const QString pdf = r.Rig->World.DataPath() + "/history.pdf";
    QString error;
    ASSERT_TRUE(SaveReportPages(pages, pdf, TReportFileFormat::rffPDF, error)) << error.toStdString();
    EXPECT_EQ(reporttest::PdfPageCount(pdf), 1);
    EXPECT_TRUE(reporttest::PdfText(pdf).contains("Lobby 4"));
    reporttest::RunTool("pdftoppm", {"-png", "-r", "40", pdf, r.Rig->World.DataPath() + "/history"});
    EXPECT_TRUE(QFileInfo::exists(r.Rig->World.DataPath() + "/history-1.png"));
}

// No with no earlier read: the file is made empty and an empty report with its headers shows.
// The walk test afterwards keeps a data object and a file of its own.
TEST(ReportCommands, NoShowsTheStoredDataAndWalkTestKeepsItsOwnFile)
{
    TReportRig r;
    REQUIRE_REPORT_RIG(r);
    r.Rig->Prompt.Answers = {TPromptAnswer::paNo};
    r.Commands->mnuReportPanelHistoryClick();
    ASSERT_TRUE(r.WaitForPreview());
    const TReportPages &history = r.Windows.Previewed.front();
    EXPECT_TRUE(DetailRows(history).isEmpty());
    EXPECT_TRUE(history.Dump().contains("QRBandPageHeader: Panel History Report | Project: | Alpha |"));
    EXPECT_EQ(r.Rig->State(), ctDisconnected);

    r.Rig->Prompt.Answers = {TPromptAnswer::paNo};
    r.Commands->mnuReportPanelWalkTestClick();
    ASSERT_TRUE(r.WaitForPreview(2));
    EXPECT_TRUE(r.Windows.Previewed.back().Dump().contains("Walk Test Report"));
    EXPECT_NE(&HistoryReportData(), &WalkTestReportData());
    EXPECT_EQ(HistoryReportData().Filename(), r.Files().GetPanelHistoryFileName("P"));
    EXPECT_EQ(WalkTestReportData().Filename(), r.Files().GetWalkTestFileName("P"));
    EXPECT_TRUE(QFileInfo::exists(r.Files().GetPanelHistoryFileName("P")));
    EXPECT_TRUE(QFileInfo::exists(r.Files().GetWalkTestFileName("P")));
}

// Without an open addressable panel the data reports do nothing: no question, no file.
TEST(ReportCommands, DataReportsNeedAnOpenAddressablePanel)
{
    TReportRig r;
    REQUIRE_REPORT_RIG(r);
    r.Panel = nullptr;
    r.Commands->mnuReportPanelHistoryClick();
    r.Commands->mnuReportPanelWalkTestClick();
    r.Commands->mnuReportDeviceSensitivityClick();
    r.Commands->mnuReportPanelDeviceStatusClick();
    DrainEvents();
    EXPECT_TRUE(r.Rig->Prompt.Asked.isEmpty());
    EXPECT_TRUE(r.Windows.Events.isEmpty());
}

// The sensitivity handler reads left to right before the status window goes; the configuration
// entries save everything first; the system entries only hide the tool windows.
TEST(ReportCommands, MenuEntriesRunTheirStepsInOrder)
{
    TReportRig r;
    REQUIRE_REPORT_RIG(r);
    r.Rig->Prompt.Answers = {TPromptAnswer::paNo};
    r.Commands->mnuReportDeviceSensitivityClick();
    ASSERT_TRUE(r.WaitForPreview());
    EXPECT_EQ(r.Steps, (QStringList{"hide", "restore", "left to right", "hide status"}));
    EXPECT_TRUE(r.Windows.Previewed.back().Dump().contains("Panel Device Maintenance/Sensitivity Report"));

    r.Steps.clear();
    r.Commands->mnuPanelConfigurationClick();
    EXPECT_EQ(r.Steps, (QStringList{"hide", "hourglass", "save project", "save panels", "cursor", "restore"}));
    r.Steps.clear();
    r.Commands->mnuReportSystemActivityClick();
    EXPECT_EQ(r.Steps, (QStringList{"hide", "restore"}));
}

TEST(ReportCommands, HelpTopicsOpensTheFullHelp)
{
    TReportRig r;
    REQUIRE_REPORT_RIG(r);
    struct TViewer final : IHelpViewer
    {
        void ShowHelp(const QString &t) override { Shown << t; }
        void ShowLastHelpTopic() override {}
        QStringList Shown;
    } viewer;
    TReportCommandsEnv env{*r.Launchers, r.Files(), r.Rig->Prompt, r.Rig->Messages, [] { return nullptr; }};
    env.Help = &viewer;
    TReportCommands commands(env);
    commands.mnuHelpTopicClick();
    EXPECT_EQ(viewer.Shown, QStringList{r.Files().HelpFile()});
}

} // namespace
