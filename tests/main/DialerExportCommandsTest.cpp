// The dialer-event export commands on the main window model: the dialog each opens (mode, offered
// name, the IP accounts that may be chosen) and a whole export through it.
#include "PanelOpeningFixture.h"
#include "foundation/ProjectWriteGate.h"
#include "main/DialerExportCommands.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"
#include "reports/CSVExportModel.h"

#include <QTemporaryDir>

using namespace qelttest;

namespace {

class DialerExportCommandsTest : public PanelOpeningTest
{
protected:
    void SetUp() override
    {
        PanelOpeningTest::SetUp();
        QString error;
        // The report transforms, as start-up writes them.
        ASSERT_TRUE(WriteTransformFiles(Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            << error.toStdString();
        Panel = World.NewPanel(WXLC, 22, 1, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        // Account 1: Vorndal, active, with an ID; 2: its ID "FFFF"; 3: another receiver; 4: inactive.
        const struct
        {
            TIPReceiverType Receiver;
            TReceiverType Type;
            const char *ID;
        } accounts[] = {{rtVorndal, Active, "1234"},
                        {rtVorndal, Active, "FFFF"},
                        {rtSurGard, Active, "1234"},
                        {rtVorndal, Inactive, "1234"}};
        for (int n = 1; n <= 4; ++n) {
            Panel->GetPropKAVIPDialers(n)->SetIP_Receiver(accounts[n - 1].Receiver);
            Panel->GetPropKAVIPDialers(n)->SetReceiver_Type(accounts[n - 1].Type);
            Panel->GetPropKAVIPAccounts(n)->SetAccount_ID(QString::fromLatin1(accounts[n - 1].ID));
        }
        Commands = InstallDialerExportCommands(*Window, {.Files = Files(),
                                                         .Prompt = Prompt,
                                                         .ExportAllSystemEvents = AllEvents,
                                                         .Panel = [this] { return Panel.get(); },
                                                         .ProjectName = [] { return QStringLiteral("Sim/2"); },
                                                         .RunDialog = [this](TCSVExportModel &m) { Dialog(m); }});
    }
    void TearDown() override
    {
        Commands.reset();
        Panel.reset();
        PanelOpeningTest::TearDown();
    }

    std::unique_ptr<TKAVPanel> Panel;
    std::unique_ptr<TDialerExportCommands> Commands;
    bool AllEvents = true;
    std::function<void(TCSVExportModel &)> Dialog = [](TCSVExportModel &) {};
};

} // namespace

TEST_F(DialerExportCommandsTest, IPDialerExportOffersTheVorndalAccountsAndExports)
{
    ASSERT_TRUE(Window->HasCommand("mnuExportSysEvents"));
    QTemporaryDir out;
    bool ran = false;
    Dialog = [&](TCSVExportModel &m) {
        ran = true;
        EXPECT_EQ(m.Caption(), "Export Dialer Events (CSV file)");
        EXPECT_EQ(m.FileName(), "Sim_2_P1.CSV"); // the project's separator made "_"
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(m.GetIPAccountStatus(n), n == 1) << n;
        m.ToggleAccount(1, true);
        m.SetFolder(out.path());
        EXPECT_TRUE(m.Export()) << Prompt.Errors.join("|").toStdString();
    };
    Window->Command("mnuExportSysEvents");
    EXPECT_TRUE(ran);
    EXPECT_FALSE(AllEvents);
    EXPECT_TRUE(QFileInfo(out.filePath("Sim_2_P1_1.CSV")).size() > 0);
    EXPECT_EQ(Prompt.Informed.value(0), "Sim_2_P1_1.CSV Dialer events exported!");
}

TEST_F(DialerExportCommandsTest, AllSystemEventsExportHasNoAccountsAndNothingRunsWithoutAPanel)
{
    bool ran = false;
    Dialog = [&](TCSVExportModel &m) {
        ran = true;
        EXPECT_EQ(m.FileName(), "Sim_2_P1_All_System_Events.CSV");
        EXPECT_FALSE(m.AccountPanelVisible());
        EXPECT_TRUE(m.ExportEnabled());
        for (int n = 1; n <= 8; ++n)
            EXPECT_FALSE(m.GetIPAccountStatus(n));
    };
    AllEvents = false;
    Commands->Run(true);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(AllEvents);

    ran = false;
    Panel.reset();
    Window->Command("mnuExportSysEvents");
    EXPECT_FALSE(ran);
}

// The panel's devices added in memory only: a session whose gate keeps the project's files (a role
// that may not save) exports them from memory and leaves the panel's file as it is; one that may save
// saves the panel first and exports the same.
TEST_F(DialerExportCommandsTest, ARoleThatMayNotSaveExportsFromMemoryAndWritesNoPanelFile)
{
    QString error;
    ASSERT_TRUE(World.AddDevices(*Panel, 1, 2, 0, error)) << error.toStdString();
    const QString panelFile = Files().GetPanelFileName(QStringLiteral("P1"));
    const QByteArray stored = ReadWholeFile(panelFile);
    QByteArray exported[2];
    for (const bool maySave : {false, true}) {
        SCOPED_TRACE(maySave ? "may save" : "may not save");
        SetProjectWriteGate(Files().ProjectsDir(), maySave);
        QTemporaryDir out;
        Dialog = [&](TCSVExportModel &m) {
            m.SetFolder(out.path());
            EXPECT_TRUE(m.Export()) << Prompt.Errors.join("|").toStdString();
        };
        Commands->Run(true);
        exported[maySave] = ReadWholeFile(out.filePath("Sim_2_P1_All_System_Events.CSV"));
        EXPECT_TRUE(exported[maySave].contains("Detector 001")) << "the devices in memory";
        ClearProjectWriteGate();
        EXPECT_EQ(ReadWholeFile(panelFile) == stored, !maySave);
        EXPECT_EQ(Prompt.Errors, QStringList()) << "the gate's refusal told";
    }
    EXPECT_EQ(exported[false], exported[true]);
}
