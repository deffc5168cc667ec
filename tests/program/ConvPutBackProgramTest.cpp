// A conventional read that does not end with the panel's data taken (answered No, or ended short)
// takes the panel back from the copy made just before it: the ".ORG" copy, or, where a folder
// stands in place of it, a private copy in a scratch folder of the data folder. The change not saved
// yet stays in the window, and nothing of what was read reaches the panel file: a read that ended
// short leaves the file as it was, its time included, through leaving the panel and Exit (a KRO
// panel's file never gains the modules of the other series); after No the file holds the
// configuration from before the read with what the panel said of itself. A copy of the program
// killed during a read leaves its private copy, which the next start removes.
#include "ConvProgramBench.h"

#include "foundation/SessionFolder.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <ostream>

namespace qeltprogram {
namespace {

struct TPutBackRow
{
    const char *Name;
    TPanelType Model; // KROC (over the modem) or PLMC (on a serial line)
    bool AnsweredNo;  // else the read ends short (the panel refuses a dialer record)
    bool CopyWritten; // else a folder stands in place of the ".ORG" copy
};

void PrintTo(const TPutBackRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

// A panel document without its time of last save.
QByteArray Unstamped(QByteArray aXml)
{
    static const QRegularExpression stamp(QStringLiteral(" LastModified=\"[^\"]*\""));
    return QString::fromUtf8(aXml).remove(stamp).toUtf8();
}

// The open panel's document as it would be written.
QByteArray PanelDocumentBytes(TPanelBase &aPanel)
{
    if (auto *kro = dynamic_cast<TConvPanel *>(&aPanel))
        return kro->XMLConvPanel()->OwnerDocument().SaveToXML();
    if (auto *plm = dynamic_cast<TPLMPanel *>(&aPanel))
        return plm->XMLPLMPanel()->OwnerDocument().SaveToXML();
    return {};
}

class ConvPutBackProgramTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<TPutBackRow>
{
protected:
    // The panel of aModel on its line, written (its file holds what the panel says of itself: its
    // versions and modules), and shown.
    void WrittenPanel(TPanelType aModel)
    {
        if (aModel == KROC) {
            sim::TPanelServer &modem = Serve(KROC, sim::TTransport::Modem, 1);
            ASSERT_NO_FATAL_FAILURE(OlderProject());
            ASSERT_NO_FATAL_FAILURE(ModemLines(modem));
            ASSERT_NO_FATAL_FAILURE(KROPhoneNumber());
            ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));
        } else {
            Serve(PLMC, sim::TTransport::Pty, 2);
            ASSERT_NO_FATAL_FAILURE(OlderProject());
            ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
            ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
        }
        Menu({"Communication", "Write to Panel"});
        ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(aModel == KROC ? kKRO : kPLM));
    }
};

TEST_P(ConvPutBackProgramTest, KeepsTheChangesNotSavedAndWritesNothingOfTheRead)
{
    const TPutBackRow &row = GetParam();
    const bool kro = row.Model == KROC;
    const char *name = kro ? kKRO : kPLM;
    ConvLinkTimings().ReplyTimeOut = 1000;
    ASSERT_NO_FATAL_FAILURE(WrittenPanel(row.Model));
    // Changed on the panel since (Aux_Power_Reset, Enable_Passcode): what a read brings.
    ASSERT_NO_FATAL_FAILURE(kro ? ChangeOnPanel(KROC, 0, 1) : ChangeOnPanel(PLMC, 0, 6));
    // A change not saved yet.
    auto *panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    const QString saved = panel->Value(TConvGroup::Panel, 0, "Reset_Inhibit");
    const QString changed =
        saved == QLatin1String("ss1Minute") ? QStringLiteral("ssOff") : QStringLiteral("ss1Minute");
    ASSERT_TRUE(panel->SetValue(TConvGroup::Panel, 0, "Reset_Inhibit", changed, true));
    const QString orig = Data(QStringLiteral("Projects/Alpha/01_00_00/%1.ORG").arg(QLatin1String(name)));
    if (!row.CopyWritten) {
        ASSERT_TRUE(QDir().mkpath(orig));
    }
    const QByteArray beforeRead = Unstamped(PanelDocumentBytes(*Model().Panel()));
    ASSERT_FALSE(beforeRead.isEmpty());
    const QString folder = Data(QStringLiteral("Projects/Alpha/01_00_00/"));
    const TFolderState before = AgedFolder(folder);
    const QString panelFile = QLatin1String(name) + QStringLiteral(".XML");
    ASSERT_TRUE(before.count(panelFile));
    fNow = fNow.addSecs(60); // the read comes a minute after the panel's last save
    Answers().TakeBoxes();
    const auto panelFileChanges = [&] {
        return ChangedFiles(before, FolderState(folder)).filter(QRegularExpression("^" + panelFile + " "));
    };

    QString report;
    QStringList atTheQuestion;
    if (row.AnsweredNo) {
        TakeReport(report);
        Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
            atTheQuestion = panelFileChanges();
            aBox.button(QMessageBox::No)->click();
        }));
        Menu({"Communication", "Read from Panel"});
        ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; }, kGuardMs))
            << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
        // The report, shown before the question, compares the panel as read with the copy made
        // before the read.
        EXPECT_TRUE(DifferenceRows(report).contains("Reset Inhibit")) << report.toStdString();
        // The panel file takes what was read for the report's sake only where the report compares
        // it with ".ORG"; beside a private copy it keeps what it held until the answer.
        EXPECT_EQ(atTheQuestion, row.CopyWritten ? QStringList{panelFile + " (bytes)"} : QStringList());
    } else {
        Sims[row.Model]->AddFault({sim::TConvFaultKind::Nak, 2, Sims[row.Model]->RequestCount() + 5});
        Menu({"Communication", "Read from Panel"});
        ASSERT_TRUE(WaitUntil([&] { return CommLog().contains("Read from panel failed."); }, kGuardMs))
            << CommLog().toStdString();
        EXPECT_FALSE(Answers().Boxes.join('|').contains("Overwrite")) << "a read that failed offered its data";
    }
    ASSERT_TRUE(Settle());
    const QStringList boxes = Answers().TakeBoxes();
    EXPECT_TRUE(boxes.filter("cannot be read").isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(!boxes.filter(orig).isEmpty(), !row.CopyWritten) << "the copy that cannot be written, told once";
    panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Value(TConvGroup::Panel, 0, "Reset_Inhibit"), changed) << "the change not saved yet went";
    if (!row.AnsweredNo) {
        EXPECT_EQ(panelFileChanges(), QStringList()) << "a read that ended short wrote the panel file";
        // The change given up: the panel equals its file again, and leaving it and Exit write nothing.
        ASSERT_TRUE(panel->SetValue(TConvGroup::Panel, 0, "Reset_Inhibit", saved, true));
    }
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha"}));
    ASSERT_NO_FATAL_FAILURE(Exit());
    if (row.AnsweredNo) {
        EXPECT_EQ(Unstamped(ReadFile(PanelFile(name))), beforeRead)
            << "the panel file does not hold the configuration from before the read";
    } else {
        EXPECT_EQ(panelFileChanges(), QStringList()) << ReadFile(PanelFile(name)).constData();
    }
    EXPECT_EQ(ScratchFoldersIn(Data()), QStringList()) << "the private copy outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Reads, ConvPutBackProgramTest,
                         ::testing::Values(TPutBackRow{"KRONoWithItsCopy", KROC, true, true},
                                           TPutBackRow{"KRONoWithAPrivateCopy", KROC, true, false},
                                           TPutBackRow{"KROEndedShortWithItsCopy", KROC, false, true},
                                           TPutBackRow{"KROEndedShortWithAPrivateCopy", KROC, false, false},
                                           TPutBackRow{"PLMNoWithItsCopy", PLMC, true, true},
                                           TPutBackRow{"PLMNoWithAPrivateCopy", PLMC, true, false},
                                           TPutBackRow{"PLMEndedShortWithItsCopy", PLMC, false, true},
                                           TPutBackRow{"PLMEndedShortWithAPrivateCopy", PLMC, false, false}),
                         [](const ::testing::TestParamInfo<TPutBackRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// Names the case that another copy of the program runs (below), and what it prints once its read
// has started.
constexpr char kKilledReadVariable[] = "QELT_KILLED_READ_COPY";
constexpr char kReadingWith[] = "reading with:";

// Run by the case below in a process of its own, standing for another copy of the program on the
// case folder kCaseFolderVariable names: the PLMC read with a folder in place of its ".ORG" copy, the
// panel not answering; it says which scratch folders the data folder holds and runs until killed.
TEST_F(ConvPanelsProgramTest, AnotherCopyReadsWithoutItsCopy)
{
    if (qEnvironmentVariableIsEmpty(kKilledReadVariable) || qEnvironmentVariableIsEmpty(kCaseFolderVariable))
        GTEST_SKIP() << "runs only as the other copy of the killed-read case";
    Serve(PLMC, sim::TTransport::Pty, 2);
    for (int request = 1; request <= 3; ++request)
        Sims[PLMC]->AddFault({sim::TConvFaultKind::Silence, 0, request});
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    Menu({"Communication", "Read from Panel"});
    std::cout << kReadingWith << ScratchFoldersIn(Data()).join('|').toStdString() << std::endl;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    }
    Exit();
}

TEST_F(ConvPanelsProgramTest, TheNextStartRemovesThePrivateCopyOfAKilledRead)
{
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_TRUE(QDir().mkpath(Data(QStringLiteral("Projects/Alpha/01_00_00/") + QLatin1String(kPLM) + ".ORG")));
    ASSERT_NO_FATAL_FAILURE(Exit());

    QProcess copy;
    QString left;
    ASSERT_NO_FATAL_FAILURE(
        StartAnotherCopy(copy, CaseFolder(),
                         QStringLiteral("ConvPanelsProgramTest.AnotherCopyReadsWithoutItsCopy"),
                         kKilledReadVariable, QStringLiteral("1"), kReadingWith, left));
    ASSERT_FALSE(left.isEmpty() || left.contains('|')) << left.toStdString();
    ::kill(pid_t(copy.processId()), SIGKILL);
    ASSERT_TRUE(copy.waitForFinished(kGuardMs));
    ASSERT_TRUE(QFileInfo(left + "/" + QLatin1String(kPLM) + ".ORG").isFile())
        << "the private copy was not where the killed copy said";

    ASSERT_NO_FATAL_FAILURE(StartAs());
    EXPECT_FALSE(QFileInfo::exists(left)) << "the killed read's private copy is still there";
    EXPECT_EQ(ScratchFoldersIn(Data()), QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
