// A conventional read or history read whose serial adapter is pulled out in the middle leaves
// nothing of itself behind: the configuration the project holds stays (also once Exit has saved the
// panel; what the panel said of itself is compared apart, ConvStopToldProgramTest.cpp), and a
// history read saves none of the records it had received. Each is told in its one closing line, the
// log's last ("Read from panel failed. …", "Error Reading event History").
// A read or a write that the panel refuses at its start (the passcode) leaves the panel in memory as
// it was: Exit writes no file of the panel.
#include "ConvProgramBench.h"
#include "FolderState.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>
#include <ostream>

namespace qeltprogram {
namespace {

constexpr int kGoneAt = 12; // the request the adapter is pulled out under

struct TConvGoneRow
{
    const char *Name;
    const char *MenuItem;
    int HistoryRecords;  // the panel's history: enough for several replies
    const char *Closing; // how the communication window's log closes
};

void PrintTo(const TConvGoneRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

// The configuration a panel file holds: the attributes of its root element but what the panel says
// of itself at every session's start (its versions) and the file's own bookkeeping.
std::map<QString, QString> Configuration(const QByteArray &aXml)
{
    std::map<QString, QString> values;
    QXmlStreamReader reader(aXml);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    for (const QXmlStreamAttribute &a : reader.attributes())
        values[a.name().toString()] = a.value().toString();
    for (const char *own : {"PanelName", "LastModified", "Version", "Dialer_Version", "Revision_Level"})
        values.erase(QString::fromLatin1(own));
    return values;
}

class ConvFailedReadProgramTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<TConvGoneRow>
{};

TEST_P(ConvFailedReadProgramTest, LeavesNothingOfItself)
{
    const TConvGoneRow &row = GetParam();
    ConvLinkTimings().ReplyTimeOut = 1000;
    sim::TPanelServer &line = Serve(PLMC, sim::TTransport::Pty, 2);
    ASSERT_NO_FATAL_FAILURE(NameAdapter(line, 2));
    sim::TConvPanelConfig config = Sims[PLMC]->Config();
    config.History.clear();
    for (int i = 0; i < row.HistoryRecords; ++i)
        config.History << QByteArray::fromHex("0102030405060708").replace(6, 1, QByteArray(1, char(i)));
    config.HistoryBlock = 1;
    Sims[PLMC]->SetConfig(config);
    Sims[PLMC]->AddFault({sim::TConvFaultKind::Silence, 0, kGoneAt});
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    const TFolderState before = AgedFolder(project);
    const QString panelFile = QStringLiteral("/01_00_00/") + QLatin1String(kPLM) + QStringLiteral(".XML");
    ASSERT_TRUE(before.count(panelFile));
    Menu({"Communication", row.MenuItem});
    ASSERT_TRUE(WaitUntil([&] { return Sims[PLMC]->RequestCount() == kGoneAt; }, kGuardMs))
        << CommLog().toStdString();
    Unplug(line, 2);
    ASSERT_TRUE(WaitUntil([&] { return CommLog().contains("Transmission Failed"); }, kGuardMs))
        << CommLog().toStdString();
    ASSERT_TRUE(Settle());
    // One closing line, the log's last.
    const QString closings = QStringLiteral("^(Write to panel|Read from panel|Error Reading event History)");
    const QRegularExpression closingLines(closings, QRegularExpression::MultilineOption);
    EXPECT_EQ(CommLog().count(closingLines), 1) << CommLog().toStdString();
    EXPECT_TRUE(CommLog().trimmed().split('\n').constLast().startsWith(QLatin1String(row.Closing)))
        << CommLog().toStdString();
    EXPECT_FALSE(Answers().Boxes.join('|').contains("Overwrite")) << "a read that failed offered its data";
    // What the session's start wrote (the panel's status) and the copy a read takes before it aside,
    // nothing changed.
    QStringList changed = ChangedFiles(before, FolderState(project));
    changed.removeIf([](const QString &f) { return f.contains(".STA ") || f.contains(".ORG "); });
    EXPECT_EQ(changed, QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
    const TFolderState after = FolderState(project);
    EXPECT_EQ(Configuration(after.at(panelFile).Bytes), Configuration(before.at(panelFile).Bytes))
        << "the configuration took what a read that failed had read";
    EXPECT_EQ(after.count(QStringLiteral("/01_00_00/PLMC1.HST")),
              before.count(QStringLiteral("/01_00_00/PLMC1.HST")))
        << "a history read that failed saved records";
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ConvFailedReadProgramTest,
    ::testing::Values(TConvGoneRow{"Configuration", "Read from Panel", 2, "Read from panel failed."},
                      TConvGoneRow{"History", "Read Panel History", 20, "Error Reading event History"}),
    [](const ::testing::TestParamInfo<TConvGoneRow> &aInfo) { return std::string(aInfo.param.Name); });

// A session that does not start: the panel refuses the passcode (neither the old nor the current
// one is the panel's), or, over the modem, the panel has no phone number to dial.
struct TConvRefusedRow
{
    const char *Name;
    const char *MenuItem;
    bool Modem;
    const char *Told;              // the box that tells it
    const char *Closing = nullptr; // the closing line in the communication window's log
};

void PrintTo(const TConvRefusedRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ConvRefusedSessionProgramTest : public ConvPanelsProgramTest,
                                      public ::testing::WithParamInterface<TConvRefusedRow>
{};

TEST_P(ConvRefusedSessionProgramTest, ExitWritesNothingOfIt)
{
    const TConvRefusedRow &row = GetParam();
    Serve(PLMC, sim::TTransport::Pty, 2);
    // A passcode the project's panel has neither as its old nor as its current one (2468, packed as
    // the dialer holds it).
    Sims[PLMC]->SetMemory(1, Sims[PLMC]->PasscodeAddress(), QByteArray::fromHex("42860000"));
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, !row.Modem));
    // The panel's file as the program writes it (the stored project's new-panel document takes the
    // panel's name at its first save): what Exit would leave as it is without the session.
    Menu({"Project", "Save"});
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    const TFolderState before = AgedFolder(project);
    fNow = fNow.addSecs(60); // the session comes a minute after the save
    Menu({"Communication", row.MenuItem});
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Answers().Boxes.join('|').contains(row.Told)
                   && (!row.Closing || CommLog().contains(row.Closing));
        },
        kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    ASSERT_TRUE(Settle());
    // The copy a read takes before it is the one file the session writes.
    const auto changed = [&] {
        QStringList files = ChangedFiles(before, FolderState(project));
        files.removeIf([](const QString &f) { return f.contains(".ORG "); });
        return files;
    };
    EXPECT_EQ(changed(), QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(changed(), QStringList()) << "Exit wrote what a session that did not start left in the panel";
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, ConvRefusedSessionProgramTest,
    ::testing::Values(
        TConvRefusedRow{"ReadRefused", "Read from Panel", false, "Passcode Incorrect", "Read from panel failed."},
        TConvRefusedRow{"WriteRefused", "Write to Panel", false, "Passcode Incorrect", "Write to panel failed."},
        TConvRefusedRow{"ReadWithoutPhoneNumber", "Read from Panel", true, "Please enter phone number"}),
    [](const ::testing::TestParamInfo<TConvRefusedRow> &aInfo) { return std::string(aInfo.param.Name); });

// A read whose copy of the panel cannot be written (a folder stands in place of "PLMC1.ORG") and
// that the panel then refuses keeps the changes not saved yet: the panel goes back to a private copy
// of itself, not to its file.
TEST_F(ConvPanelsProgramTest, ARefusedReadWithoutItsCopyKeepsTheChangesNotSaved)
{
    Serve(PLMC, sim::TTransport::Pty, 2);
    Sims[PLMC]->SetMemory(1, Sims[PLMC]->PasscodeAddress(), QByteArray::fromHex("42860000"));
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    Menu({"Project", "Save"});
    auto *panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    const QString saved = panel->Value(TConvGroup::Panel, 0, "Reset_Inhibit");
    const QString changed =
        saved == QLatin1String("ss1Minute") ? QStringLiteral("ssOff") : QStringLiteral("ss1Minute");
    ASSERT_TRUE(panel->SetValue(TConvGroup::Panel, 0, "Reset_Inhibit", changed, true));
    ASSERT_TRUE(QDir().mkpath(Data(QStringLiteral("Projects/Alpha/01_00_00/") + QLatin1String(kPLM) + ".ORG")));
    Menu({"Communication", "Read from Panel"});
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Answers().Boxes.join('|').contains("Passcode Incorrect")
                   && CommLog().contains("Read from panel failed.");
        },
        kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Answers().Boxes.join('|').contains(".ORG")) << "the copy that could not be written was not told";
    panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Value(TConvGroup::Panel, 0, "Reset_Inhibit"), changed) << "the change not saved yet went";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
