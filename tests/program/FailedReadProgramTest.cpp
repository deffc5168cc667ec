// A read from panel whose line goes in the middle (the serial adapter or the modem pulled out, the
// panel's program ended on TCP/IP) ends failed, once: its closing line is the log's last line,
// nothing says the read completed, nothing of the panel is read after the line went, and no file of
// the panel changes, neither then nor at Exit (a half-read panel is never saved). The tree's
// selection stays on the panel. A technician who leaves the panel (the project node clicked) while
// the read waits stops it: "Read from panel stopped." and nothing after it, and the actual panel's
// files keep what the last complete read stored. A mapping read of the loop map whose line goes
// ends the same way: neither closing the map nor Exit writes the actual map's file, and the map in
// memory holds no device of the half read. A read whose line goes shows one box, "Communication
// Error! Please check connection."; over the modem and TCP/IP it ends at once: no reply time-out
// falls due, on the session's clock, between the line going and the closing line (the serial
// adapter is looked for again by its name at the retransmission, after the time-out).
#include "LineGoneBench.h"

#include <QRegularExpression>

#include <optional>
#include <ostream>

namespace qeltprogram {
namespace {

const QString kCableErrorBox = QStringLiteral("Communication Error! Please check connection.");

class FailedReadProgramTest : public LineGoneBench, public ::testing::WithParamInterface<TGoneRow>
{};

TEST_P(FailedReadProgramTest, EndsOnceAndWritesNothing)
{
    const TGoneRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(PanelBehind(row.Line));
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    Answer(QMessageBox::Yes); // connect
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= kSilentAt; }, kGuardMs))
        << LogText().toStdString();
    const TFolderState before = AgedFolder(project);
    ASSERT_FALSE(ReadFiles(before).empty());
    const qsizetype linesBefore = Log().Texts().size();
    const qsizetype boxesBefore = Answers().Boxes.size();
    // When the read's closing line came, on the session's clock.
    const qint64 goneAt = Clock().Now();
    std::optional<qint64> endedAt;
    LineGoes(row.Line);
    if (row.LeavesThePanel)
        ClickNode({"Alpha"});
    ASSERT_TRUE(WaitUntil(
        [&] {
            if (!endedAt && !Log().Texts().filter(QStringLiteral("Read from panel")).isEmpty())
                endedAt = Clock().Now();
            return Ended();
        },
        kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(Settle());

    const QStringList lines = Log().Texts();
    const QString closing = row.LeavesThePanel ? QStringLiteral("Read from panel stopped.")
                                               : QStringLiteral("Read from panel failed.");
    EXPECT_EQ(lines.value(lines.size() - 1), closing) << LogText().toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Read from panel")).size(), 1) << LogText().toStdString();
    EXPECT_FALSE(LogText().contains(QStringLiteral("Configuration Upload Complete"))) << LogText().toStdString();
    EXPECT_TRUE(lines.mid(linesBefore).filter(QStringLiteral("Reading Panel Status")).isEmpty())
        << "the panel was read after its line went: " << LogText().toStdString();
    EXPECT_FALSE(Answers().Asked.contains(QStringLiteral("Overwrite TOLC data with panel data?")));
    EXPECT_LE(Answers().Boxes.mid(boxesBefore).size(), 1) << Answers().Boxes.join('|').toStdString();
    if (!row.LeavesThePanel) {
        EXPECT_EQ(Answers().Boxes.mid(boxesBefore), QStringList{kCableErrorBox});
    }
    if (row.Line != TLine::Serial) {
        ASSERT_TRUE(endedAt.has_value());
        EXPECT_LT(*endedAt - goneAt, kReplyTimeOut) << "ended " << *endedAt - goneAt << " ms after the line went";
        EXPECT_TRUE(lines.mid(linesBefore).filter(QStringLiteral("Communication Time Out")).isEmpty())
            << "a reply time-out fell due after the line went: " << LogText().toStdString();
    }
    const TFolderState after = FolderState(project);
    if (row.LeavesThePanel) {
        // Leaving the panel saves what the window holds of it; never a half-read actual panel.
        EXPECT_EQ(ChangedFiles(ReadFiles(before), ReadFiles(after)), QStringList());
    } else {
        EXPECT_EQ(ChangedFiles(before, after), QStringList());
        EXPECT_EQ(Selected(), fName);
        for (const char *item : {"Connect", "Read From Panel", "Write To Panel"})
            EXPECT_TRUE(MenuAvailable({"Communication", item})) << item;
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(ReadFiles(before), ReadFiles(FolderState(project))), QStringList())
        << "Exit saved a half-read panel";
}

INSTANTIATE_TEST_SUITE_P(Lines, FailedReadProgramTest,
                         ::testing::Values(TGoneRow{"SerialAdapterPulledOut", TLine::Serial, false},
                                           TGoneRow{"ModemPulledOut", TLine::Modem, false},
                                           TGoneRow{"PanelProgramEndsOnTcp", TLine::Tcp, false},
                                           TGoneRow{"SerialAdapterPulledOutThenPanelLeft", TLine::Serial, true}),
                         [](const ::testing::TestParamInfo<TGoneRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The loop map's Retrieve Data whose line goes while the installed devices come: the status window
// says "Mapping read failed." last, nothing says the mapping completed, and the actual map's file
// stays as it was (bytes and time) when the map closes and at Exit; the actual map in memory is the
// one its file holds, without a device of the half read. The same when the technician closes the
// map while its read is under way, before the line goes.
struct TMapGoneRow
{
    const char *Name;
    TLine Line;
    bool MapClosedFirst; // the map closed while its read waits, then the line goes
};

void PrintTo(const TMapGoneRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class FailedMappingReadProgramTest : public LineGoneBench, public ::testing::WithParamInterface<TMapGoneRow>
{};

TEST_P(FailedMappingReadProgramTest, LeavesTheMapFileAsItWas)
{
    // The connection's requests, then the status, the panel block, the loop's device list and two
    // installed devices: the third goes unanswered.
    constexpr int kDeviceSilentAt = 11;
    const TMapGoneRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(PanelBehind(row.Line, kDeviceSilentAt));
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    TFolderState before;
    bool reached = false;
    const auto lineGoes = [&] {
        LineGoes(row.Line);
        EXPECT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
        EXPECT_TRUE(Settle());
    };
    On("FormMap", [&](QDialog &d) {
        // The map's panel is open (its file written if missing): what the read must leave.
        before = AgedFolder(project);
        Answer(QMessageBox::Yes); // connect
        qelttest::TFormDriver(d).Click("btnRetrieveData");
        reached = WaitUntil([&] { return fServer->Panel().RequestCount() >= kDeviceSilentAt; }, kGuardMs);
        EXPECT_TRUE(reached) << LogText().toStdString();
        // The read has emptied the map and taken some of the installed devices.
        auto *half = dynamic_cast<TKAVPanel *>(Model().ActualMapPanel());
        EXPECT_TRUE(half && half->GetNumDevices(1) > 0) << LogText().toStdString();
        if (reached && !row.MapClosedFirst)
            lineGoes();
        d.reject();
    });
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Devices", "Map"}));
    ASSERT_TRUE(
        WaitUntil([this] { return Answers().Ran.contains("FormMap") && !ShownWindows().contains("FormMap"); },
                  kGuardMs));
    ASSERT_TRUE(reached);
    // The actual map's file (the actual panel's takes the versions the panel told at the connection,
    // as after any session).
    ASSERT_EQ(MapFile(before).size(), 1u);
    EXPECT_EQ(ChangedFiles(MapFile(before), MapFile(FolderState(project))), QStringList())
        << "closing the map saved a half-read map";
    if (row.MapClosedFirst)
        lineGoes();
    const QStringList lines = Log().Texts();
    EXPECT_EQ(lines.value(lines.size() - 1), QStringLiteral("Mapping read failed."))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(
        lines.filter(QRegularExpression(QStringLiteral("^Mapping (Upload Complete|upload successful)"))).isEmpty())
        << lines.join('\n').toStdString();
    auto *map = dynamic_cast<TKAVPanel *>(Model().ActualMapPanel());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetNumDevices(1), 0) << "the map in memory kept devices of the half read";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(MapFile(before), MapFile(FolderState(project))), QStringList())
        << "Exit saved a half-read map";
}

INSTANTIATE_TEST_SUITE_P(Lines, FailedMappingReadProgramTest,
                         ::testing::Values(TMapGoneRow{"SerialAdapterPulledOut", TLine::Serial, false},
                                           TMapGoneRow{"ModemPulledOut", TLine::Modem, false},
                                           TMapGoneRow{"PanelProgramEndsOnTcp", TLine::Tcp, false},
                                           TMapGoneRow{"MapClosedThenPanelProgramEndsOnTcp", TLine::Tcp, true}),
                         [](const ::testing::TestParamInfo<TMapGoneRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

} // namespace
} // namespace qeltprogram
