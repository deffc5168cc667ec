// A report read writes its file once, at its end, from what it read. One that does not reach its end
// leaves the file as the last complete read left it, in bytes and in time, with nothing half-made
// beside it: the line lost (the serial adapter or the modem pulled out, the panel's program ended on
// TCP/IP), Cancel with Yes to the disconnect question, the main window's Disconnect, or the modem
// hung up, after the first or a middle reply of each of the four reads (event history, walk test,
// device status, sensitivity). The read ends once, with its closing line, and its Ready never
// fires. A file that cannot be written at the end (a folder in its place) ends the read failed, in
// words, and no report is shown. A device-status read from a panel with a loop more than the
// project's panel reads that loop as the panel gives it and keeps its devices.
#include "ReportRecords.h"

#include "comm/KAVChainRig.h"
#include "comm/KAVReportChain.h"
#include "comm/KAVReportChainTexts.h"
#include "comm/KAVSessionTexts.h"
#include "reports/DiagnosticsDispatch.h"
#include "reports/ReportDataObjects.h"
#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <ostream>

namespace reportreadends {
namespace {

using namespace kavchain;
using namespace qelttest;

constexpr int kReplyTimeOut = 1500;

// One report read: its operation, its file, and the closing lines of its ends.
struct TFamily
{
    const char *Name;
    TOp Op;
    const char *File;
    const char *Failed;
    const char *Stopped;
    const char *Complete;
};

const TFamily kFamilies[] = {
    {"History", TOp::History, "P1.HST", kHistoryFailedLine, kHistoryStoppedLine, kHistoryReportCompleteInfo},
    {"WalkTest", TOp::WalkTest, "P1.WAT", kWalkTestFailedLine, kWalkTestStoppedLine, kWalkTestReportCompleteInfo},
    {"DeviceStatus", TOp::DeviceStatus, "P1.ADS", kDeviceStatusFailedLine, kDeviceStatusStoppedLine,
     kDeviceStatusReportCompleteInfo},
    {"Sensitivity", TOp::Sensitivity, "P1.SEN", kSensitivityFailedLine, kSensitivityStoppedLine,
     kSensitivityReportCompleteInfo},
};

const TFamily &FamilyOf(TOp aOp)
{
    for (const TFamily &f : kFamilies)
        if (f.Op == aOp)
            return f;
    return kFamilies[0];
}

void PrintTo(const TFamily &aFamily, std::ostream *aOut)
{
    *aOut << aFamily.Name;
}

// A file's bytes and time of change.
struct TFileState
{
    QByteArray Bytes;
    QDateTime Changed;
    bool operator==(const TFileState &) const = default;
};

TFileState StateOf(const QString &aFile)
{
    return {ReadWholeFile(aFile), QFileInfo(aFile).lastModified()};
}

// The file's time set to a day long past, so that any write shows, also one of the same bytes.
TFileState Aged(const QString &aFile)
{
    QFile file(aFile);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), QFileDevice::FileModificationTime);
    return StateOf(aFile);
}

int RecordsIn(const QString &aFile)
{
    return int(ReadWholeFile(aFile).count("<Record "));
}

// The report records on their way to the program's decoders; after the aCutAfter-th, aCut runs from
// the event loop (after the step that handed the record in has sent its next request, before a
// time-out of it can fall due).
class TCuttingSink final : public TKAVDiagnosticsSink
{
public:
    explicit TCuttingSink(TKAVDiagnosticsSink &aNext) : fNext(aNext) {}
    void DispatchDiagnosticsRecord(int Kind, const QByteArray &Stream) override
    {
        fNext.DispatchDiagnosticsRecord(Kind, Stream);
        if (++Seen == CutAfter && Cut)
            QMetaObject::invokeMethod(&fContext, std::exchange(Cut, nullptr), Qt::QueuedConnection);
    }
    int Seen = 0;
    int CutAfter = 0;
    std::function<void()> Cut;

private:
    TKAVDiagnosticsSink &fNext;
    QObject fContext;
};

enum class TLineKind { Serial, Modem, Tcp };

class ReportReadRig : public KAVChainRig
{
protected:
    void SetUp() override
    {
        KAVChainRig::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir().mkpath(Folder()));
        HistoryReportData().SetFilename(FileOf(kFamilies[0]));
        WalkTestReportData().SetFilename(FileOf(kFamilies[1]));
        DeviceStatusReportData().SetFilename(FileOf(kFamilies[2]));
        SensitivityReportData().SetFilename(FileOf(kFamilies[3]));
        HoldReports();
    }
    void TearDown() override
    {
        KAVChainRig::TearDown();
        ReleaseReportData();
    }
    // What the simulated panel holds: seven history events, eight walk-test events (three replies
    // each), device states on loops 1 and 2 (four replies), the sensitivity of six devices on loop 1
    // and three on loop 2 (a full reply, then a short one on each loop).
    void HoldReports()
    {
        fContent.History.clear();
        fContent.WalkTest.clear();
        fContent.DeviceStatus.clear();
        fContent.Sensitivity.clear();
        for (int e = 0; e < 8; ++e) {
            TEvent event;
            event.Number = quint16(e);
            event.Loop = 1;
            event.Address = quint16(e);
            if (e < 7)
                fContent.History << EventRecord(event);
            fContent.WalkTest << EventRecord(event);
        }
        for (quint16 d = 0; d < 6; ++d) {
            fContent.DeviceStatus[{1, d}] = DeviceStatusRecord(1, d, 1u << 22);
            fContent.Sensitivity[{1, d}] = SensitivityRecord(1, d, 3, 2100, 1);
        }
        for (quint16 d = 0; d < 3; ++d) {
            fContent.DeviceStatus[{2, d}] = DeviceStatusRecord(2, d, 1u << 27);
            fContent.Sensitivity[{2, d}] = SensitivityRecord(2, d, 4);
        }
    }
    QString Folder() const { return fDir.filePath(QStringLiteral("Projects/Alpha")); }
    QString FileOf(const TFamily &aFamily) const
    {
        return Folder() + QLatin1Char('/') + QLatin1String(aFamily.File);
    }
    QStringList FolderEntries() const
    {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    static sim::TTransport Transport(TLineKind aLine)
    {
        switch (aLine) {
        case TLineKind::Serial: return sim::TTransport::Pty;
        case TLineKind::Modem: return sim::TTransport::Modem;
        case TLineKind::Tcp: break;
        }
        return sim::TTransport::Tcp;
    }
    // A new session over aLine, connected, whose report chain hands its records to the program's
    // decoders and data objects (through the cutting sink).
    void Connected(TLineKind aLine)
    {
        fLine = aLine;
        MakeSession(kReplyTimeOut);
        TKAVReportChainEnvironment &env = fChains->Reports().Environment();
        env.Diagnostics = &fCut;
        env.History = &HistoryReportData();
        env.WalkTest = &WalkTestReportData();
        env.DeviceStatus = &DeviceStatusReportData();
        env.Sensitivity = &SensitivityReportData();
        Boxes.clear();
        fHost.DisplayInfo = [this](const QString &aText, bool aPopUp) {
            Lines << aText;
            if (aPopUp)
                Boxes << aText;
        };
        ASSERT_NO_FATAL_FAILURE(StartServer(Transport(aLine)));
        fHost.Connect([] {});
        ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() != ctTryingToConnect; }));
        ASSERT_EQ(fSession->SMConnectionStatus(), ctConnected) << Lines.join('|').toStdString();
    }
    // A whole read of aFamily; the file then holds it (aged).
    void CompleteRead(const TFamily &aFamily)
    {
        int ready = 0;
        StartOperation(aFamily.Op, [&] { ++ready; });
        ASSERT_TRUE(WaitFor([&] { return ready > 0 || fSession->SessionError(); }));
        ASSERT_EQ(ready, 1) << Lines.join('|').toStdString();
        ASSERT_EQ(fLog.Texts().constLast(), QString::fromLatin1(aFamily.Complete));
        ASSERT_GT(RecordsIn(FileOf(aFamily)), 0);
        DrainEvents();
    }
    // The line's device goes.
    void LineGoes()
    {
        if (fLine == TLineKind::Tcp) {
            fServer->CloseLink();
            return;
        }
        fServer.reset();
        QSettings(fSettingsFile, QSettings::IniFormat).remove(QStringLiteral("ComPorts"));
    }
    // The status poll, as often as the event loop turns while its timer runs, until the session
    // has come to rest and the status window shows the end.
    [[nodiscard]] bool EndedAndQuiet()
    {
        return WaitFor([&] {
            if (fSession->PanelStatusTimer().IsActive())
                fSession->PanelStatusTimerTimer();
            return Quiet() && fLog.MultiButton() == TMultiButton::mbClose;
        });
    }

    TDiagnosticsDispatcher fDispatcher;
    TCuttingSink fCut{fDispatcher};
    TLineKind fLine = TLineKind::Tcp;
    QStringList Boxes; // the lines shown in a message box, in order
};

// ---- A read cut before its end ----

enum class TEnd { LineGoes, Cancel, Disconnect, HangUp };

struct TCutRow
{
    TOp Op;
    TLineKind Line;
    TEnd End;
    int CutAfter; // replies read before the cut: 1, the first; 2, a middle one
};

void PrintTo(const TCutRow &aRow, std::ostream *aOut)
{
    static const char *const lines[] = {"serial", "modem", "TCP/IP"};
    static const char *const ends[] = {"the line goes", "Cancel", "Disconnect", "Hang Up"};
    *aOut << FamilyOf(aRow.Op).Name << " over " << lines[int(aRow.Line)] << ": " << ends[int(aRow.End)]
          << " after reply " << aRow.CutAfter;
}

std::string CutRowName(const ::testing::TestParamInfo<TCutRow> &aInfo)
{
    static const char *const lines[] = {"Serial", "Modem", "Tcp"};
    static const char *const ends[] = {"LineGoes", "Cancel", "Disconnect", "HangUp"};
    return std::string(FamilyOf(aInfo.param.Op).Name) + lines[int(aInfo.param.Line)] + ends[int(aInfo.param.End)]
           + "After" + std::to_string(aInfo.param.CutAfter);
}

class ReportReadCutTest : public ReportReadRig, public ::testing::WithParamInterface<TCutRow>
{};

TEST_P(ReportReadCutTest, LeavesTheLastCompleteReadInItsFile)
{
    const TCutRow &row = GetParam();
    const TFamily &family = FamilyOf(row.Op);
    ASSERT_NO_FATAL_FAILURE(Connected(row.Line));
    ASSERT_NO_FATAL_FAILURE(CompleteRead(family));
    const QString file = FileOf(family);
    const TFileState complete = Aged(file);
    const QStringList entries = FolderEntries();

    // The next read: the request after the cut reply (and its retransmissions) goes unanswered, and
    // the read ends there as the row says.
    const int base = fServer->Panel().RequestCount();
    for (int transmission = 0; transmission < 3; ++transmission)
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, base + row.CutAfter + 1 + transmission});
    fCut.Seen = 0;
    fCut.CutAfter = row.CutAfter;
    bool cut = false;
    fCut.Cut = [&] {
        cut = true;
        switch (row.End) {
        case TEnd::LineGoes: LineGoes(); break;
        case TEnd::Cancel: fLog.btbnMultiClickCancel(); break; // Yes to the disconnect question
        case TEnd::Disconnect:
            fSession->StopByUser(); // the main window's Disconnect
            fHost.Connect_Disconnect();
            break;
        case TEnd::HangUp: fSession->HangUp(); break;
        }
    };
    int ready = 0;
    const qsizetype logBefore = fLog.Texts().size();
    StartOperation(row.Op, [&] { ++ready; });
    ASSERT_TRUE(WaitFor([&] { return cut; })) << fLog.Texts().join('|').toStdString();
    ASSERT_TRUE(EndedAndQuiet()) << fLog.Texts().join('|').toStdString();
    DrainEvents();

    const QStringList log = fLog.Texts().mid(logBefore);
    const std::string told = log.join('|').toStdString();
    EXPECT_EQ(ready, 0) << told;
    const bool stopped = row.End == TEnd::Cancel || row.End == TEnd::Disconnect;
    const QString closing = QString::fromLatin1(stopped ? family.Stopped : family.Failed);
    EXPECT_EQ(log.count(closing), 1) << told;
    EXPECT_EQ(log.value(log.size() - 1), closing) << told;
    EXPECT_FALSE(log.contains(QString::fromLatin1(family.Complete))) << told;
    EXPECT_EQ(fCut.Seen, row.CutAfter) << "records read after the cut: " << told;
    EXPECT_TRUE(StateOf(file) == complete) << family.File << " changed: " << RecordsIn(file) << " records now";
    EXPECT_EQ(FolderEntries(), entries) << "something was left beside the report files";
}

INSTANTIATE_TEST_SUITE_P(Ends, ReportReadCutTest,
                         ::testing::Values(TCutRow{TOp::History, TLineKind::Tcp, TEnd::LineGoes, 1},
                                           TCutRow{TOp::WalkTest, TLineKind::Tcp, TEnd::LineGoes, 1},
                                           TCutRow{TOp::DeviceStatus, TLineKind::Tcp, TEnd::LineGoes, 1},
                                           TCutRow{TOp::Sensitivity, TLineKind::Tcp, TEnd::LineGoes, 1},
                                           TCutRow{TOp::Sensitivity, TLineKind::Serial, TEnd::LineGoes, 1},
                                           TCutRow{TOp::Sensitivity, TLineKind::Modem, TEnd::LineGoes, 1},
                                           TCutRow{TOp::DeviceStatus, TLineKind::Serial, TEnd::LineGoes, 2},
                                           TCutRow{TOp::History, TLineKind::Modem, TEnd::LineGoes, 2},
                                           TCutRow{TOp::Sensitivity, TLineKind::Tcp, TEnd::Cancel, 1},
                                           TCutRow{TOp::DeviceStatus, TLineKind::Tcp, TEnd::Cancel, 2},
                                           TCutRow{TOp::WalkTest, TLineKind::Serial, TEnd::Disconnect, 2},
                                           TCutRow{TOp::DeviceStatus, TLineKind::Modem, TEnd::HangUp, 1}),
                         CutRowName);

// ---- A file that cannot be written at the end ----

class ReportFileUnwritableTest : public ReportReadRig, public ::testing::WithParamInterface<TFamily>
{};

TEST_P(ReportFileUnwritableTest, EndsTheReadFailedInWords)
{
    const TFamily &family = GetParam();
    ASSERT_NO_FATAL_FAILURE(Connected(TLineKind::Tcp));
    // The file the read was given goes, and a folder takes its place.
    const QString file = FileOf(family);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    const QStringList entries = FolderEntries();
    int ready = 0;
    StartOperation(family.Op, [&] { ++ready; });
    ASSERT_TRUE(WaitFor([&] { return fLog.MultiButton() == TMultiButton::mbClose; }))
        << fLog.Texts().join('|').toStdString();
    DrainEvents();

    const QStringList log = fLog.Texts();
    const std::string told = log.join('|').toStdString();
    EXPECT_EQ(ready, 0) << "a report would be shown: " << told;
    EXPECT_TRUE(fSession->SessionError());
    ASSERT_EQ(Boxes.size(), 1) << told;
    EXPECT_TRUE(Boxes.constFirst().startsWith(QStringLiteral("Report data not saved: ")))
        << Boxes.constFirst().toStdString();
    EXPECT_TRUE(Boxes.constFirst().contains(file)) << Boxes.constFirst().toStdString();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QString::fromLatin1(family.Failed), QString::fromLatin1(kReportFileKeptText)}))
        << told;
    EXPECT_FALSE(log.contains(QString::fromLatin1(family.Complete))) << told;
    EXPECT_TRUE(QFileInfo(file).isDir());
    EXPECT_TRUE(QDir(file).isEmpty());
    EXPECT_EQ(FolderEntries(), entries) << "something was left beside the report files";
    // The session it found open stays open.
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
}

INSTANTIATE_TEST_SUITE_P(Families, ReportFileUnwritableTest, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<TFamily> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// ---- A panel with a loop more than the project's ----

TEST_F(ReportReadRig, ADeviceStatusReadTakesALoopTheProjectsPanelLacks)
{
    // The project's panel has two loops; the panel reports five devices on a third, which it walks
    // into within a request for loop 2 and then goes on with.
    const quint16 third[] = {0, 7, 9, 12, 20};
    for (const quint16 d : third)
        fContent.DeviceStatus[{3, d}] = DeviceStatusRecord(3, d, d == 0 ? 1u << 30 : 1u << 22);
    ASSERT_NO_FATAL_FAILURE(Connected(TLineKind::Tcp));
    ASSERT_NO_FATAL_FAILURE(CompleteRead(kFamilies[2]));
    const std::string told = Lines.join('|').toStdString();
    EXPECT_FALSE(fSession->SessionError()) << told;
    EXPECT_TRUE(Lines.contains(QStringLiteral("Reading Device Status Report for  Loop 3 Device 11-14"))) << told;
    const IXMLStatusType ads = LoadReportStatus(FileOf(kFamilies[2]));
    ASSERT_EQ(ads->Count(), 14) << told; // six devices on loop 1, three on loop 2, five on loop 3
    EXPECT_EQ(ads->Record(9)->Get_Loop(), 3);
    EXPECT_EQ(ads->Record(9)->Get_Address(), 1);
    EXPECT_EQ(ads->Record(9)->Get_State(), "Trouble");
    EXPECT_EQ(ads->Record(13)->Get_Loop(), 3);
    EXPECT_EQ(ads->Record(13)->Get_Address(), 21);
    EXPECT_EQ(ads->Record(13)->Get_State(), "Supervisory");
}

} // namespace
} // namespace reportreadends
