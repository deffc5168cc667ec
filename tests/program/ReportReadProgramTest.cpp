// Reports > Panel > Device Sensitivity, Yes to reading new data from the panel. A read whose line
// goes after loop 1's first reply (the serial adapter or the modem pulled out, the panel's program
// ended on TCP/IP), or that the technician cancels there (Yes to "Are you sure that you want to
// disconnect?"), ends once with its closing line and shows no report; the panel's sensitivity file
// keeps what the last complete read stored, bytes and time, then and after Exit, and no report file
// is added or changed. A file that cannot be written when the read ends is told in words, the read
// ends failed, and no report is shown.
#include "LineGoneBench.h"

#include "foundation/KAVFiles.h"
#include "reports/ReportRecords.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <ostream>

namespace qeltprogram {
namespace {

const QStringList kSensitivityReport{"Reports", "Panel", "Device Sensitivity"};
constexpr char kUploadQuestion[] = "Would you like to upload new data from panel?";
constexpr char kDisconnectQuestion[] = "Are you sure that you want to disconnect?";
// A session's requests before its first report request: the initiate and the status.
constexpr int kConnectionRequests = 2;

enum class TCut { LineGoes, Cancel };

struct TSensitivityCutRow
{
    const char *Name;
    TLine Line;
    TCut By;
};

void PrintTo(const TSensitivityCutRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ReportReadProgramTest : public LineGoneBench, public ::testing::WithParamInterface<TSensitivityCutRow>
{
protected:
    // The report files of the project's panels.
    static TFolderState ReportFiles(const TFolderState &aAll)
    {
        return FilesEndingIn(aAll, {QStringLiteral(".SEN"), QStringLiteral(".HST"), QStringLiteral(".WAT"),
                                    QStringLiteral(".ADS")});
    }
    static QWidget *StatusWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm"))
                return w;
        return nullptr;
    }
    int Previews() { return int(Answers().Ran.count(QStringLiteral("FormReportPreview"))); }
};

TEST_P(ReportReadProgramTest, ACutSensitivityReadLeavesTheLastCompleteReport)
{
    const TSensitivityCutRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(PanelBehind(row.Line, 0));
    // Six devices on loop 1 (a full reply, then a short one) and three on loop 2.
    for (quint16 d = 0; d < 6; ++d)
        fServer->Panel().SetSensitivity(1, d, qelttest::SensitivityRecord(1, d, 3, 2100, 1));
    for (quint16 d = 0; d < 3; ++d)
        fServer->Panel().SetSensitivity(2, d, qelttest::SensitivityRecord(2, d, 4));
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    const QString file = KAVFiles->GetDeviceSensitivityFileName(fName);
    TKAVSessionManager &manager = Model().Session()->Manager();

    // A complete read: its report is shown, and the file holds more devices than loop 1's first
    // reply (loop 2's as far as the project's panel has it).
    Answer(QMessageBox::Yes); // upload new data
    Answer(QMessageBox::Yes); // connect
    On("FormSensitivityFilter", [](QDialog &d) { d.accept(); });
    On("FormReportPreview", [](QDialog &d) { d.close(); });
    Menu(kSensitivityReport);
    ASSERT_TRUE(WaitUntil([&] { return Previews() == 1 && Ended() && !manager.OperationUnderWay(); }, kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(Settle());
    ASSERT_GT(qelttest::ReadWholeFile(file).count("<Record "), 4) << qelttest::ReadWholeFile(file).constData();
    const TFolderState before = AgedFolder(project);
    ASSERT_EQ(before.count(file.mid(project.size())), 1u) << file.toStdString();

    // The next read: loop 1's second request goes unanswered, and the read is cut there.
    const int base = fServer->Panel().RequestCount();
    const int second = base + kConnectionRequests + 2;
    for (int transmission = 0; transmission < 3; ++transmission)
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, second + transmission});
    const qsizetype linesBefore = Log().Texts().size();
    const qsizetype boxesBefore = Answers().Boxes.size();
    Answer(QMessageBox::Yes); // upload new data
    Answer(QMessageBox::Yes); // connect
    Menu(kSensitivityReport);
    ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= second; }, kGuardMs))
        << LogText().toStdString();
    const QByteArray request = fServer->Panel().Requests().value(second - 1);
    ASSERT_GT(request.size(), 8);
    EXPECT_EQ(quint8(request[3]), 146); // loop 1, from device 5
    EXPECT_EQ(request.mid(5, 3).toHex(), "010004");
    if (row.By == TCut::Cancel) {
        Answer(QMessageBox::Yes); // disconnect
        ASSERT_NE(StatusWindow(), nullptr);
        qelttest::TFormDriver(*StatusWindow()).Click("btnMulti"); // Cancel
    } else {
        LineGoes(row.Line);
    }
    ASSERT_TRUE(WaitUntil([&] { return Ended() && !manager.OperationUnderWay(); }, kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(Settle());

    const QStringList lines = Log().Texts().mid(linesBefore);
    const std::string told = lines.join('\n').toStdString();
    const QString closing = row.By == TCut::Cancel ? QStringLiteral("Device sensitivity report read stopped.")
                                                   : QStringLiteral("Device sensitivity report read failed.");
    EXPECT_EQ(lines.value(lines.size() - 1), closing) << told;
    EXPECT_EQ(lines.count(closing), 1) << told;
    EXPECT_FALSE(lines.contains(QStringLiteral("Device Sensitivity Report Upload Complete"))) << told;
    EXPECT_EQ(Previews(), 1) << "a report was shown for the cut read";
    const QStringList boxes = Answers().Boxes.mid(boxesBefore);
    EXPECT_EQ(boxes.filter(QStringLiteral("Communication Error! Please check connection.")).size(),
              row.By == TCut::LineGoes ? 1 : 0)
        << boxes.join('|').toStdString();
    EXPECT_EQ(boxes.filter(kDisconnectQuestion).size(), row.By == TCut::Cancel ? 1 : 0)
        << boxes.join('|').toStdString();
    EXPECT_EQ(boxes.filter(kUploadQuestion).size(), 1) << boxes.join('|').toStdString();

    const TFolderState after = FolderState(project);
    EXPECT_EQ(ChangedFiles(ReportFiles(before), ReportFiles(after)), QStringList())
        << "the cut read changed a report file";
    EXPECT_EQ(ChangedFiles(before, after).filter(QStringLiteral("(added)")), QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(ReportFiles(before), ReportFiles(FolderState(project))), QStringList())
        << "Exit changed a report file";
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, ReportReadProgramTest,
    ::testing::Values(TSensitivityCutRow{"SerialAdapterPulledOut", TLine::Serial, TCut::LineGoes},
                      TSensitivityCutRow{"ModemPulledOut", TLine::Modem, TCut::LineGoes},
                      TSensitivityCutRow{"PanelProgramEndsOnTcp", TLine::Tcp, TCut::LineGoes},
                      TSensitivityCutRow{"CancelledOnTcp", TLine::Tcp, TCut::Cancel}),
    [](const ::testing::TestParamInfo<TSensitivityCutRow> &aInfo) { return std::string(aInfo.param.Name); });

// A sensitivity file that cannot be written when the read ends (a folder has taken its place while
// the read ran): the reason in a box, the read ends failed ("Device sensitivity report read failed."
// and "The report file was left as it was."), no report is shown, the folder is left as it was, and
// the report can be asked for again.
class ReportFileProgramTest : public LineGoneBench
{};

TEST_F(ReportFileProgramTest, AReportFileThatCannotBeWrittenAtTheEndIsToldAndNoReportShown)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    const QString file = KAVFiles->GetDeviceSensitivityFileName(fName);
    TKAVSessionManager &manager = Model().Session()->Manager();
    // The first report request comes back late: the file goes while the read waits for it.
    const int first = fServer->Panel().RequestCount() + kConnectionRequests + 1;
    fServer->Panel().AddFault({sim::TFaultKind::Delay, 400, first});
    Answer(QMessageBox::Yes); // upload new data
    Answer(QMessageBox::Yes); // connect
    Menu(kSensitivityReport);
    ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= first; }, kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(QFile::exists(file)) << "the report's file is made as it is asked for";
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    const TFolderState before = FolderState(project);
    ASSERT_TRUE(WaitUntil([&] { return Ended() && !manager.OperationUnderWay(); }, kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(Settle());

    const QStringList lines = Log().Texts();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("Device sensitivity report read failed."),
                                                        QStringLiteral("The report file was left as it was.")}))
        << LogText().toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Device Sensitivity Report Upload Complete")))
        << LogText().toStdString();
    const QStringList notSaved = Answers().Boxes.filter(QStringLiteral("Report data not saved: "));
    ASSERT_EQ(notSaved.size(), 1) << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(notSaved.constFirst().contains(QFileInfo(file).fileName())) << notSaved.constFirst().toStdString();
    EXPECT_FALSE(Answers().Ran.contains(QStringLiteral("FormSensitivityFilter")));
    EXPECT_FALSE(Answers().Ran.contains(QStringLiteral("FormReportPreview")));
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_EQ(ChangedFiles(before, FolderState(project)), QStringList());
    EXPECT_TRUE(MenuAvailable(kSensitivityReport));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
