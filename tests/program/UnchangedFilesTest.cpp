// Exit and Project > Close write only the files whose bytes change, so that a file's modification
// time says when it last changed: with no edit every file of the project stays as it was (the project
// file used to be written again with the same bytes, at Close with Discard too); after an edit only the
// file that holds it is written; after a diagnostics refresh the diagnostics files the window saved are
// not written again at Exit.
#include "FullPanelServer.h"
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSessionManager.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace qeltprogram {
namespace {

struct TFileState
{
    QByteArray Bytes;
    QDateTime Time;
    bool operator==(const TFileState &) const = default;
};
using TFolderState = QMap<QString, TFileState>;

// Every file of aFolder with its bytes and modification time.
TFolderState FolderState(const QString &aFolder)
{
    TFolderState state;
    for (const QFileInfo &info : QDir(aFolder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        state.insert(info.fileName(),
                     {file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), info.lastModified()});
    }
    return state;
}

// The same, each file's time first set to a day long past, so that a write shows however soon it
// follows (the suite's clock stands still, and with it the panels' own save stamp).
TFolderState AgedFolderState(const QString &aFolder)
{
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    for (const QFileInfo &info : QDir(aFolder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime))
            << info.fileName().toStdString();
    }
    return FolderState(aFolder);
}

// The names of the files written (bytes or time changed), made or removed between the two states, in
// one line.
std::string Written(const TFolderState &aBefore, const TFolderState &aAfter)
{
    QStringList names;
    for (auto it = aAfter.begin(); it != aAfter.end(); ++it)
        if (!aBefore.contains(it.key()) || aBefore.value(it.key()) != it.value())
            names << it.key();
    for (auto it = aBefore.begin(); it != aBefore.end(); ++it)
        if (!aAfter.contains(it.key()))
            names << it.key();
    return names.join(' ').toStdString();
}

enum class TLeaving { Exit, Close };

const char *LeavingName(TLeaving aLeaving)
{
    return aLeaving == TLeaving::Exit ? "Exit" : "Close";
}

void PrintTo(TLeaving aLeaving, std::ostream *aOut)
{
    *aOut << LeavingName(aLeaving);
}

class UnchangedFilesTest : public ProgramTest, public ::testing::WithParamInterface<TLeaving>
{
protected:
    QString Folder() const { return Data("Projects/Alpha/01_00_00/"); }
    // Project > Exit, or Project > Close and then Exit (which writes nothing after Close).
    void Leave()
    {
        if (GetParam() == TLeaving::Close) {
            Menu({"Project", "Close"});
            ASSERT_FALSE(Model().ProjectViewVisible()) << "Close kept the project open";
        }
        ASSERT_NO_FATAL_FAILURE(Exit());
    }
    // A later run with project Alpha open and aNode chosen in its tree.
    void OpenAt(const QStringList &aNode)
    {
        ASSERT_NO_FATAL_FAILURE(StartAs());
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        ClickNode(aNode);
    }
};

TEST_P(UnchangedFilesTest, OnlyTheFilesThatHoldAnEditAreWritten)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    ASSERT_FALSE(panel.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Exit());

    // No edit: nothing of the project is written, the project file included.
    ASSERT_NO_FATAL_FAILURE(OpenAt({"Alpha", panel}));
    ASSERT_NE(Model().Panel(), nullptr);
    TFolderState before = AgedFolderState(Folder());
    ASSERT_TRUE(before.contains("Project.XML") && before.contains(panel + ".XML"));
    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_EQ(Written(before, FolderState(Folder())), "") << "written without an edit";

    // A panel's edit: its file alone.
    ASSERT_NO_FATAL_FAILURE(OpenAt({"Alpha", panel}));
    before = AgedFolderState(Folder());
    ASSERT_NO_FATAL_FAILURE(EditRow("AC_Fail_Delay", "6"));
    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_EQ(Written(before, FolderState(Folder())), (panel + ".XML").toStdString());

    // The project's edit, with the panel open: the project file alone.
    ASSERT_NO_FATAL_FAILURE(OpenAt({"Alpha"}));
    before = AgedFolderState(Folder());
    ASSERT_NO_FATAL_FAILURE(EditRow("Contact_Name", "Kim Ortega"));
    ClickNode({"Alpha", panel});
    ASSERT_NE(Model().Panel(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_EQ(Written(before, FolderState(Folder())), "Project.XML");
}

INSTANTIATE_TEST_SUITE_P(ExitAndClose, UnchangedFilesTest, ::testing::Values(TLeaving::Exit, TLeaving::Close),
                         [](const auto &aInfo) { return LeavingName(aInfo.param); });

// Close with a panel's edit that cannot be written (a folder in place of its file), answered Discard:
// the project file, which holds nothing new, is not written either.
TEST_F(ProgramTest, CloseWithDiscardWritesNoFileThatHoldsNothingNew)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    ClickNode({"Alpha", panel});
    ASSERT_NO_FATAL_FAILURE(EditRow("AC_Fail_Delay", "6"));
    const QString folder = Data("Projects/Alpha/01_00_00/");
    const QString panelFile = folder + panel + ".XML";
    ASSERT_TRUE(QFile::remove(panelFile));
    ASSERT_TRUE(QDir().mkdir(panelFile));
    const TFolderState before = AgedFolderState(folder);
    Answer(QStringLiteral("Discard"));
    Menu({"Project", "Close"});
    ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    EXPECT_TRUE(Answers().Asked.join('|').contains(panelFile)) << Answers().Asked.join('|').toStdString();
    EXPECT_FALSE(Model().ProjectViewVisible());
    EXPECT_EQ(Written(before, FolderState(folder)), "") << "written at Close with Discard";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(Written(before, FolderState(folder)), "") << "written at Exit";
}

// The diagnostics window connected to the simulated panel, its readings taken and a refresh of the
// message counters run, then closed (which saves what it read): Exit writes none of the diagnostics
// files again.
TEST_F(ProgramTest, ExitDoesNotWriteTheDiagnosticsFilesAgainAfterARefresh)
{
    std::unique_ptr<sim::TKAVWorld> world;
    std::unique_ptr<sim::TPanelServer> server;
    QString error;
    ASSERT_TRUE(StartFullPanel(world, server, error)) << error.toStdString();
    server->Panel().SetAnalogStatus(QByteArray(32, '\x11'));
    server->Panel().SetLoopProgress(1, QByteArray(28, '\x01'));
    QByteArray mappingErrors(30, '\x07');
    mappingErrors[0] = 1;
    server->Panel().SetMappingErrors(1, mappingErrors);
    for (int first = 0; first < 256; first += 4)
        server->Panel().SetMessageCounters(1, uint8_t(first), QByteArray(55, '\x01'));
    Edition(QStringLiteral("WXL-TOLC"));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString name = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    ConnectOverLoopback(*panel, server->TcpPort());
    panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
    panel->GetPropTCPIP()->SetPropValue(u"Refresh_Rate", "3");
    Menu({"Project", "Save"});

    const TKAVCommStatusLog &log = Model().Session()->StatusLog();
    const auto logText = [&log] { return log.Texts().join('\n').toStdString(); };
    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        form.Click("btnConnect");
        EXPECT_TRUE(
            WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctConnected; }, kGuardMs))
            << logText();
        EXPECT_TRUE(WaitUntil([&] { return TAnalogStatus::Instance().XMLAnalogStatus()->Count() > 0; }, kGuardMs))
            << logText();
        const qsizetype before = log.Texts().size();
        form.Click("btnRefreshMessageCounters");
        EXPECT_TRUE(
            WaitUntil([&] { return log.Texts().mid(before).join('\n').contains("Diagnostics Upload Complete"); },
                      kGuardMs))
            << logText();
        form.Click("btnConnect"); // disconnect
        EXPECT_TRUE(WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctDisconnected; },
                              kGuardMs));
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, 90000));
    const QString folder = Data("Projects/Alpha/01_00_00/");
    TFolderState before = AgedFolderState(folder);
    // The diagnostics documents (the panels' own companions are saved as panels are).
    const QStringList diagnostics{".DLS", ".DLP", ".DAS", ".DMC", ".DME", ".DSH"};
    for (const QString &extension : diagnostics)
        EXPECT_TRUE(before.contains(name + extension)) << extension.toStdString() << " not saved by the window";
    before.removeIf(
        [&](const auto &aFile) { return !diagnostics.contains('.' + QFileInfo(aFile.key()).suffix()); });
    ASSERT_NO_FATAL_FAILURE(Exit());
    TFolderState after = FolderState(folder);
    after.removeIf(
        [&](const auto &aFile) { return !diagnostics.contains('.' + QFileInfo(aFile.key()).suffix()); });
    EXPECT_EQ(Written(before, after), "") << "written again at Exit";
}

} // namespace
} // namespace qeltprogram
