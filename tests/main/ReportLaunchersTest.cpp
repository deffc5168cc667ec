// The main window's twelve report routines over real panel objects, a recording report host and a
// scripted prompt: which report each asks for with which file, the activity texts, the missing-file
// messages, the difference report's copies and what every error path leaves behind.
#include "property_model/StatusComponent.h"
#include "foundation/Crypto.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/WindowMessages.h"
#include "foundation/XMLTemplates.h"
#include "main/ReportLaunchers.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/PropertyProject.h"
#include "reports/ReportRegistry.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Every request, as "form file" (and the flags that matter here); raises Failure when set, after
// showing the box as the real host does.
class TRecordingHost final : public TReportHost
{
public:
    explicit TRecordingHost(TReportWindows &aWindows) : fWindows(aWindows) {}
    // Keeps a fixed order: the request is recorded, OnShow runs, the box opens, and then the call
    // either throws or closes the box. A request that fails is therefore still counted in
    // Requests, and OnShow sees the launchers' state in the middle of a report.
    bool ShowReport(const TReportRequest &r) override
    {
        Requests.push_back(r);
        if (OnShow)
            OnShow();
        if (r.WaitBox)
            fWindows.ShowWaitingBox(QStringLiteral("Preparing Report . . ."));
        // Throwing here leaves the waiting box open, so closing it falls to the calling routine;
        // the error test checks exactly that.
        if (!Failure.isEmpty())
            throw EQeltError(Failure);
        fWindows.CloseWaitingBox();
        return Shown;
    }
    std::vector<TReportRequest> Requests;
    std::function<void()> OnShow; // runs while the report is shown
    QString Failure;
    bool Shown = true; // false: the host showed nothing (cancelled, refused)

private:
    TReportWindows &fWindows;
};

// Gives a real panel model a fixed name by overriding GetPanelName, so a test can have a panel
// called P1 without opening a panel file. It fits both model classes used here because each is
// built from a TPanelDeps alone.
template <class TModel>
class TNamed final : public TModel
{
public:
    TNamed(const TPanelDeps &aDeps, const QString &aName) : TModel(aDeps), fName(aName) {}
    QString GetPanelName() override { return fName; }

private:
    QString fName;
};

class ReportLaunchersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fStore.IsValid());
        InitCrypto(fStore.DataPath());
        fSettings = std::make_unique<TRegIniObj>(KAV_QYX, fStore.DataPath() + "/Settings.ini");
        qelttest::WriteWholeFile(fFiles.GetProjectFileName("Alpha", "01_00_00"),
                                 GetNewProjectXML("Alpha", "01_00_00").toLatin1());
        fProject = std::make_unique<TPropProject>(fFiles, *fSettings, fPrompt);
        ASSERT_TRUE(fProject->OpenProject(fFiles.GetProjectFileName("Alpha", "01_00_00")));
        ASSERT_TRUE(fProject->OpenActivity(fFiles.ActivityFileName()));
        // Deferred error texts go to fDeferred and not to fPrompt, which lets a test tell a
        // message posted through the dispatcher from one shown directly.
        fMessages.SetTextHandler(FormQELTMessages::WM_SHOW_ERROR_TEXT,
                                 [this](const QString &t) { fDeferred << t; });
    }
    void TearDown() override
    {
        // Users go before what they use: the launchers were given the project, so they are dropped
        // before it, and the crypto set up in SetUp is freed last.
        fLaunchers.reset();
        fPanels.clear();
        fProject.reset();
        FreeCrypto();
    }

    TReportLaunchers &Launchers()
    {
        // Built on first use and then kept for the test. The panel callbacks read fPanel and
        // fActual when they are called, so the same launchers object sees a panel opened later,
        // and gets null in a test that opens none.
        if (!fLaunchers)
            fLaunchers = std::make_unique<TReportLaunchers>(
                TReportLauncherDeps{fFiles, *fProject, fHost, fWindows, fContext, fPrompt, fMessages,
                                    [] { return QStringLiteral("ann"); }, [this] { return fPanel; },
                                    [this] { return fActual; }, [] { return QStringLiteral("Alpha"); }});
        return *fLaunchers;
    }

    TPanelBase *OpenConv(const QString &name)
    {
        fPanels.push_back(std::make_unique<TNamed<TPanelKROC>>(fDeps, name));
        return fPanel = fPanels.back().get();
    }
    TPanelBase *OpenKAV(const QString &name)
    {
        // Two separate objects share the name: the first becomes the current panel and is
        // returned, the second serves as the actual panel. Growing the vector moves the
        // unique_ptrs but not the panels, so both raw pointers stay valid.
        fPanels.push_back(std::make_unique<TNamed<TPanelQYXF>>(fDeps, name));
        fPanel = fPanels.back().get();
        fPanels.push_back(std::make_unique<TNamed<TPanelQYXF>>(fDeps, name));
        fActual = fPanels.back().get();
        return fPanel;
    }

    // The activity log's entries, newest first.
    QStringList Activities()
    {
        QStringList out;
        const IXMLActivities &log = fProject->Activities();
        // The stored user name is encrypted and has to be decrypted before it can be compared. An
        // entry comes out as, for example, "User Report by ann", where "ann" is the name the
        // launchers' callback supplies.
        for (int i = 0; i < log->Count(); ++i)
            out << log->Activity(i)->Get_Action() + QStringLiteral(" by ")
                       + DecryptWithInstallKey(log->Activity(i)->Get_UserName());
        return out;
    }
    void Touch(const QString &file) { qelttest::WriteWholeFile(file, "<x/>"); }

    // Members are built in this order, and several take references to earlier ones: fFiles belongs
    // to fStore, fHost uses fWindows, and fDeps takes fFiles, fPrompt, fStatus and fHost. Moving
    // one above what it refers to would bind it before that object is built.
    TTestProjectFolder fStore;
    TKAVFiles &fFiles = fStore.Files();
    std::unique_ptr<TRegIniObj> fSettings;
    TScriptedPrompt fPrompt;
    std::unique_ptr<TPropProject> fProject;
    THeadlessReportWindows fWindows;
    TRecordingHost fHost{fWindows};
    TReportContext fContext{fFiles};
    TDeferredDispatcher fMessages;
    QStringList fDeferred;
    TStatus fStatus;
    TPanelDeps fDeps{fFiles, fPrompt, fStatus, fHost};
    std::vector<std::unique_ptr<TPanelBase>> fPanels;
    TPanelBase *fPanel = nullptr;
    TPanelBase *fActual = nullptr;
    std::unique_ptr<TReportLaunchers> fLaunchers;
};

using TLauncher = void (TReportLaunchers::*)();

struct TPanelCase
{
    const char *Routine;
    TLauncher Run;
    bool Addressable;
    QString (TKAVFiles::*DataFile)(const QString &) const; // nullptr: the panel file, not tested
    TReportForm Form;                                      // what the panel asks for; -1: nothing
    const char *Activity;
    const char *Missing; // the message when the data file is missing
};

// History has two rows because the form depends on the panel: rfConvHistory for a conventional
// one, rfKAVHistory for an addressable one. The texts are compared in full, so their differences
// count: two spaces after "REL Report:", one after "Status Report:", and no colon after "Dialer
// Report".
const TPanelCase kPanelCases[] = {
    {"history", &TReportLaunchers::ReportPanelHistory, false, &TKAVFiles::GetPanelHistoryFileName,
     TReportForm::rfConvHistory, "History Report: Alpha\\P1", "P1 history file not found!"},
    {"addressable history", &TReportLaunchers::ReportPanelHistory, true, &TKAVFiles::GetPanelHistoryFileName,
     TReportForm::rfKAVHistory, "History Report: Alpha\\P1", "P1 history file not found!"},
    {"status", &TReportLaunchers::ReportPanelStatus, false, &TKAVFiles::GetStatusFileName,
     TReportForm::rfPanelStatus, "Status Report: Alpha\\P1", "P1 status file not found!"},
    {"configuration", &TReportLaunchers::ReportPanelConfiguration, false, nullptr, TReportForm::rfConvPanel,
     "Configuration Report:  Alpha\\P1", nullptr},
    {"releasing", &TReportLaunchers::ReportPanelREL, true, nullptr, TReportForm::rfKAVREL,
     "REL Report:  Alpha\\P1", nullptr},
    {"dialer", &TReportLaunchers::ReportPanelDialer, true, nullptr, TReportForm::rfKAVDialer,
     "Dialer Report Alpha\\P1", nullptr},
    {"walk test", &TReportLaunchers::ReportPanelWalkTest, true, &TKAVFiles::GetWalkTestFileName,
     TReportForm::rfKAVWalkTest, "Walk Test Report: Alpha\\P1", "P1 walk test file not found!"},
    {"sensitivity", &TReportLaunchers::ReportDeviceSensitivity, true, &TKAVFiles::GetDeviceSensitivityFileName,
     TReportForm::rfKAVSensitivity, "Device Sensitivity Report: Alpha\\P1",
     "P1 Device Sensitivity file not found!"},
    {"device status", &TReportLaunchers::ReportPanelDeviceStatus, true, &TKAVFiles::GetDeviceStatusFileName,
     TReportForm::rfKAVDeviceStatus, "Device Status Report: Alpha\\P1", "P1 Device Status file not found!"},
};

} // namespace

// Rows that test a file run their routine twice, first with the file gone and then with it made.
// The other rows run once with the panel file removed, so they also prove that the report is asked
// for when that file is absent.
TEST_F(ReportLaunchersTest, PanelReportsTestTheirFileShowTheReportAndLogIt)
{
    for (const TPanelCase &c : kPanelCases) {
        SCOPED_TRACE(c.Routine);
        // The rows share one fixture, so the recorders are emptied for each. The activity log is
        // not, which is why its length is kept in logged and compared by difference: the first row
        // goes from 0 entries to 1, the second from 1 to 2.
        fHost.Requests.clear();
        fPrompt.Informed.clear();
        fDeferred.clear();
        TPanelBase *panel = c.Addressable ? OpenKAV("P1") : OpenConv("P1");
        const int logged = int(Activities().size());
        const QString file = c.DataFile ? (fFiles.*c.DataFile)("P1") : fFiles.GetPanelFileName("P1");
        // An earlier row may have left the file behind: both history rows use the one for P1, and
        // without this the second would find it and give no message.
        QFile::remove(file);

        if (c.Missing) {
            (Launchers().*c.Run)();
            QCoreApplication::sendPostedEvents(&fMessages);
            EXPECT_TRUE(fHost.Requests.empty());
            // Joining the two lists accepts the message by either route, direct or deferred, and
            // still demands that it appears exactly once.
            EXPECT_EQ(fPrompt.Informed + fDeferred, QStringList({QString::fromLatin1(c.Missing)}));
            EXPECT_EQ(Activities().size(), logged) << "no entry for a missing file";
            Touch(file);
        }
        (Launchers().*c.Run)();
        ASSERT_EQ(fHost.Requests.size(), 1u);
        EXPECT_EQ(fHost.Requests[0].Form, c.Form);
        EXPECT_EQ(fHost.Requests[0].FileName, file);
        if (c.Addressable) {
            EXPECT_EQ(fHost.Requests[0].Panel, panel);
        }
        EXPECT_EQ(Activities().value(0), QString::fromLatin1(c.Activity) + " by ann");
        EXPECT_EQ(Activities().size(), logged + 1);
        EXPECT_TRUE(fPrompt.Errors.isEmpty());
    }
}

// A report that was not shown is not logged: a conventional panel has no releasing or dialer report,
// and a report the host did not show (cancelled at its question, refused with its message) leaves
// the log as it was, for the panel, difference and system reports alike.
TEST_F(ReportLaunchersTest, AReportThatWasNotShownIsNotLogged)
{
    OpenConv("KPANEL");
    Launchers().ReportPanelREL();
    Launchers().ReportPanelDialer();
    EXPECT_TRUE(fHost.Requests.empty());
    EXPECT_TRUE(Activities().isEmpty()) << Activities().join('|').toStdString();

    OpenKAV("P1");
    // With these files in place the panel routines below do not stop at a missing file, so what
    // keeps the log empty is the host's answer.
    Touch(fFiles.GetPanelFileName("P1"));
    Touch(fFiles.GetActualPanelFileName("P1"));
    Touch(fFiles.GetPanelHistoryFileName("P1"));
    fHost.Shown = false;
    for (const TLauncher run : {&TReportLaunchers::ReportPanelREL, &TReportLaunchers::ReportPanelHistory,
                                &TReportLaunchers::ReportPanelDifference, &TReportLaunchers::ReportSystemUser})
        (Launchers().*run)();
    EXPECT_EQ(fHost.Requests.size(), 4u) << "each was asked for";
    EXPECT_TRUE(Activities().isEmpty()) << Activities().join('|').toStdString();
    fHost.Shown = true;
    // The same routine now adds its entry, which shows that the empty log above came from Shown
    // and not from the setup.
    Launchers().ReportPanelREL();
    EXPECT_EQ(Activities(), QStringList({"REL Report:  Alpha\\P1 by ann"}));
}

TEST_F(ReportLaunchersTest, TheStatusMessageIsDeferredThroughTheWindowsDispatcher)
{
    OpenConv("P1");
    Launchers().ReportPanelStatus();
    EXPECT_TRUE(fDeferred.isEmpty()) << "nothing is shown inside the routine";
    EXPECT_TRUE(fPrompt.Informed.isEmpty());
    QCoreApplication::sendPostedEvents(&fMessages);
    EXPECT_EQ(fDeferred, QStringList({"P1 status file not found!"}));
}

TEST_F(ReportLaunchersTest, WithoutAPanelThePanelRoutinesDoNothing)
{
    const TLauncher panelRoutines[] = {
        &TReportLaunchers::ReportPanelHistory,      &TReportLaunchers::ReportPanelConfiguration,
        &TReportLaunchers::ReportPanelREL,          &TReportLaunchers::ReportPanelDialer,
        &TReportLaunchers::ReportPanelStatus,       &TReportLaunchers::ReportPanelDifference,
        &TReportLaunchers::ReportPanelWalkTest,     &TReportLaunchers::ReportDeviceSensitivity,
        &TReportLaunchers::ReportPanelDeviceStatus,
    };
    for (const TLauncher run : panelRoutines)
        (Launchers().*run)();
    // Delivers anything posted before the checks. Without it a deferred message would still be
    // waiting and fDeferred would look empty either way.
    QCoreApplication::sendPostedEvents(&fMessages);
    EXPECT_TRUE(fHost.Requests.empty());
    EXPECT_TRUE(fPrompt.Informed.isEmpty() && fPrompt.Errors.isEmpty() && fDeferred.isEmpty());
    EXPECT_TRUE(Activities().isEmpty());
}

TEST_F(ReportLaunchersTest, DifferenceReportComparesWithTheOrgCopyOrTheActualPanel)
{
    OpenConv("P1");
    Touch(fFiles.GetPanelFileName("P1"));
    Touch(fFiles.GetActualPanelFileName("P1")); // not what a conventional panel compares with
    Launchers().ReportPanelDifference();
    // The text begins with a space and names no panel, unlike the messages in the table above; the
    // comparison is exact.
    EXPECT_EQ(fPrompt.Informed, QStringList({" File not found"}));
    EXPECT_TRUE(fHost.Requests.empty());

    Touch(fFiles.GetOrigPanelFileName("P1"));
    Launchers().ReportPanelDifference();
    ASSERT_EQ(fHost.Requests.size(), 1u);
    EXPECT_EQ(fHost.Requests[0].Form, TReportForm::rfDiffConvPanel);
    // This report passes the panel's name as FileName, not a path as the routines in the table do.
    EXPECT_EQ(fHost.Requests[0].FileName, QStringLiteral("P1"));
    EXPECT_EQ(Activities().value(0), QStringLiteral("Difference Report Alpha\\P1 by ann"));

    TPanelBase *kav = OpenKAV("P2");
    Touch(fFiles.GetPanelFileName("P2"));
    Touch(fFiles.GetOrigPanelFileName("P2")); // not what an addressable panel compares with
    Launchers().ReportPanelDifference();
    // The count rises from 1, left by P1 above, to 2: the copy named by GetOrigPanelFileName was
    // not enough for this panel.
    EXPECT_EQ(fPrompt.Informed.size(), 2);
    Touch(fFiles.GetActualPanelFileName("P2"));
    // The report's two panels are in the context while it is shown, and gone from it afterwards.
    std::pair<TPanelBase *, TPanelBase *> shown{};
    // The context has to be looked at from inside ShowReport, because both pointers are null again
    // once the routine returns. They are copied to shown and compared after the call.
    fHost.OnShow = [&] { shown = {fContext.DiffReportConfiguredPanel, fContext.DiffReportActualPanel}; };
    Launchers().ReportPanelDifference();
    ASSERT_EQ(fHost.Requests.size(), 2u);
    EXPECT_EQ(fHost.Requests[1].Form, TReportForm::rfKAVDiff);
    EXPECT_EQ(shown.first, kav);
    EXPECT_EQ(shown.second, fActual);
    EXPECT_EQ(fContext.DiffReportConfiguredPanel, nullptr);
    EXPECT_EQ(fContext.DiffReportActualPanel, nullptr);
    EXPECT_EQ(Activities().value(0), QStringLiteral("Difference Report Alpha\\P2 by ann"));
}

TEST_F(ReportLaunchersTest, SystemReportsAskTheHostAndLogWithTheirTexts)
{
    // The project is saved before its report: a change made in memory is in the file the report reads.
    ASSERT_TRUE(fProject->SetProjectInfo("Contact_Name", "Saved First"));
    Launchers().ReportSystemProject();
    // The recording host writes nothing, so the new contact can only have reached the file through
    // a save made by the routine.
    EXPECT_TRUE(qelttest::ReadWholeFile(fFiles.GetProjectFileName("Alpha", "01_00_00")).contains("Saved First"));
    Launchers().ReportSystemUser();
    Launchers().ReportSystemActivity();
    ASSERT_EQ(fHost.Requests.size(), 3u);
    const struct
    {
        TReportForm Form;
        QString File;
        bool Hourglass;
    } expected[] = {{TReportForm::rfProject, fFiles.GetProjectFileName("Alpha", "01_00_00"), false},
                    {TReportForm::rfUser, fFiles.UserFileName(), true},
                    {TReportForm::rfActivity, fFiles.ActivityFileName(), true}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fHost.Requests[std::size_t(i)].Form, expected[i].Form);
        EXPECT_EQ(fHost.Requests[std::size_t(i)].FileName, expected[i].File);
        EXPECT_EQ(fHost.Requests[std::size_t(i)].Hourglass, expected[i].Hourglass);
        EXPECT_TRUE(fHost.Requests[std::size_t(i)].WaitBox);
    }
    EXPECT_EQ(Activities(),
              QStringList({"Activity Report by ann", "User Report by ann", "Project Report: Alpha by ann"}));
}

TEST_F(ReportLaunchersTest, EveryErrorClosesTheBoxAndIsShownWithoutAnEntry)
{
    fHost.Failure = QStringLiteral("Transform.xtr: cannot be read");
    OpenKAV("P1");
    // The history routine needs its file to get as far as the host; without it the routine would
    // end with the missing-file message and raise no error.
    Touch(fFiles.GetPanelHistoryFileName("P1"));
    const TLauncher routines[] = {&TReportLaunchers::ReportSystemProject, &TReportLaunchers::ReportSystemUser,
                                  &TReportLaunchers::ReportSystemActivity, &TReportLaunchers::ReportPanelHistory};
    for (const TLauncher run : routines) {
        (Launchers().*run)();
        // The host opened the box and threw before closing it, so a closed box here is the
        // routine's own work.
        EXPECT_FALSE(fWindows.WaitingBoxExists());
        EXPECT_TRUE(Launchers().TreeSelectionAllowed());
    }
    EXPECT_EQ(fPrompt.Errors, QStringList(4, fHost.Failure));
    EXPECT_TRUE(Activities().isEmpty());

    // A project that cannot be saved (its file is gone) is not reported on.
    fHost.Failure.clear();
    fPrompt.Errors.clear();
    ASSERT_TRUE(QFile::remove(fFiles.GetProjectFileName("Alpha", "01_00_00")));
    // The requests of the four failed runs are still in the list, so the check below is against
    // this count and not against zero.
    const size_t asked = fHost.Requests.size();
    Launchers().ReportSystemProject();
    EXPECT_EQ(fHost.Requests.size(), asked);
    EXPECT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_TRUE(Activities().isEmpty());
}

TEST_F(ReportLaunchersTest, TreeSelectionWaitsWhileTheBoxExistsAndTheStartHandlerClosesIt)
{
    EXPECT_TRUE(Launchers().TreeSelectionAllowed());
    // The box is opened straight through the windows object and not by a report: selection depends
    // on whether a box exists, whoever opened it.
    fWindows.ShowWaitingBox(QStringLiteral("Loading panel data. . ."));
    EXPECT_FALSE(Launchers().TreeSelectionAllowed());
    Launchers().OnSystemReportStart();
    EXPECT_TRUE(Launchers().TreeSelectionAllowed());
    Launchers().OnSystemReportStart(); // with no box: nothing
    EXPECT_FALSE(fWindows.WaitingBoxExists());
}
