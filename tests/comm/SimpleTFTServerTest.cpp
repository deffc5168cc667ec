// The firmware transfer window's logic: transfer states, the refresh timer, the folder setting and
// the close query.
#include "TFTPLoopbackFixture.h"

#include <QFileInfo>
#include <QSettings>

#include <optional>
#include <sys/stat.h>

namespace {

using SimpleTFTServer = TFTPLoopback;

// The expected values are written out as numbers rather than taken from constants, so a changed
// default fails here. The loopback tests would not notice one, because the fixture's Open()
// replaces the address, the port and the resend interval before it listens.
TEST(SimpleTFTServerDefaults, TimersAndPortAreThoseOfTheWindowAndTheProtocol)
{
    EXPECT_EQ(TTFTPServerModel::RefreshInterval, 60000);
    const TTFTPServerSettings defaults;
    EXPECT_EQ(defaults.Port, 69);
    EXPECT_EQ(defaults.ResendInterval, 1000);
    EXPECT_EQ(defaults.MaxResends, 5);
    EXPECT_EQ(defaults.Address, QHostAddress(QHostAddress::Any));
    // A new server takes the same defaults without being told and listens on nothing until it is
    // activated.
    TTFTPServer server;
    EXPECT_EQ(server.Settings().Port, 69);
    EXPECT_EQ(server.Settings().ResendInterval, 1000);
    EXPECT_FALSE(server.Active());
}

TEST_F(SimpleTFTServer, EachStateShowsItsTextSoundAndControls)
{
    Open();
    const struct
    {
        TTransferStatus status;
        QString text;
        const char *sound;
        bool inProgress, refreshRuns;
    } cases[] = {
        {TTransferStatus::tsIdle, "Listening...", nullptr, false, false},
        {TTransferStatus::tsReadRequest, "Transferring: fw/Image.bin", "DeviceConnect", true, false},
        {TTransferStatus::tsFileMissing, "The file \"fw/Image.bin\" cannot be found at the specified location.",
         "SystemExclamation", false, true},
        {TTransferStatus::tsPrepareError, "Unexpected error!", "SystemHand", false, true},
        {TTransferStatus::tsCompleted, "Transfer completed successfully", "SystemAsterisk", false, true},
        {TTransferStatus::tsFailed, "Transfer failed!!", "DeviceFail", false, true},
    };
    QList<bool> enabledSeen;
    QStringList textsSeen;
    fModel->OnFolderControlsEnabled = [&](bool enabled) { enabledSeen << enabled; };
    fModel->OnStatusText = [&](const QString &text) { textsSeen << text; };
    for (const auto &c : cases) {
        // A timer left running by the previous state would pass for one started by this state:
        // tsFailed follows tsCompleted, and both expect it to run.
        fTimer->Stop();
        fSound.Played.clear();
        enabledSeen.clear();
        textsSeen.clear();
        fModel->ShowTransferStatus(c.status, "fw/Image.bin");
        EXPECT_EQ(fModel->StatusText(), c.text);
        EXPECT_EQ(textsSeen, QStringList({c.text}));
        EXPECT_EQ(fSound.Played, c.sound ? QStringList({c.sound}) : QStringList());
        EXPECT_EQ(fModel->TransferInProgress(), c.inProgress) << c.text.toStdString();
        // The callback reports once for each state, even where nothing changes: tsFileMissing and
        // tsPrepareError, one after the other, both send true.
        EXPECT_EQ(enabledSeen, QList<bool>({!c.inProgress})) << c.text.toStdString();
        EXPECT_EQ(fTimer->IsActive(), c.refreshRuns) << c.text.toStdString();
    }
    EXPECT_EQ(fTimer->LastInterval(), 60000);
}

TEST_F(SimpleTFTServer, AFileNameIsShownAsItStandsNeverReadAsAFormat)
{
    Open();
    // If the name took part in the formatting, through chained QString::arg calls or a printf
    // format, its "%1", "%2" or "%s" could be taken for a place marker.
    fModel->ShowTransferStatus(TTransferStatus::tsReadRequest, "%1%2%s.bin");
    EXPECT_EQ(fModel->StatusText(), "Transferring: %1%2%s.bin");
}

TEST_F(SimpleTFTServer, TheRefreshShowsListeningSixtySecondsAfterAnOutcome)
{
    Open();
    fModel->ShowTransferStatus(TTransferStatus::tsFileMissing, "Image.bin");
    // 59999 ms is the last moment before the refresh and one more makes 60000, so both sides of
    // the limit are checked.
    fTimer->Advance(59999);
    EXPECT_EQ(fModel->StatusText(), "The file \"Image.bin\" cannot be found at the specified location.");
    fTimer->Advance(1);
    EXPECT_EQ(fModel->StatusText(), "Listening...");
    EXPECT_FALSE(fTimer->IsActive());
}

TEST_F(SimpleTFTServer, ARequestWithinTheSixtySecondsStopsThePendingRefresh)
{
    Open();
    const QByteArray image = WriteImage("Image.bin", 10);
    fModel->ShowTransferStatus(TTransferStatus::tsCompleted);
    // Half of the 60000 ms has passed when the request comes. The later advance takes the clock to
    // 90000, well past the moment at which the old refresh would have shown "Listening...".
    fTimer->Advance(30000);
    QString name = "Image.bin";
    bool grant = false;
    QByteArray content;
    TTFTPRefusal refusal;
    // The handler is called directly, with no datagram sent. It takes the same parameters as the
    // server's OnReadFile and answers through grant, content and refusal.
    fModel->IdTrivialFTPServer1ReadFile(name, TTFTPPeer{QHostAddress::LocalHost, 1234}, grant, content, refusal);
    ASSERT_TRUE(grant);
    EXPECT_EQ(content, image);
    EXPECT_FALSE(fTimer->IsActive());
    fTimer->Advance(60000);
    EXPECT_EQ(fModel->StatusText(), "Transferring: Image.bin") << "no \"Listening...\" during the transfer";
    EXPECT_TRUE(fModel->TransferInProgress());
    EXPECT_FALSE(fModel->FolderControlsEnabled());
}

TEST_F(SimpleTFTServer, AFolderThatWouldServeTheRootOrNothingBecomesTheDataFolderFirmware)
{
    const QString fallback = fDir.filePath("data/Firmware") + "/";
    const struct
    {
        const char *what;
        std::optional<QString> stored;
    } cases[] = {
        {"missing", std::nullopt},  {"the Windows default", QString("C:\\")},       {"empty", QString("")},
        {"the root", QString("/")}, {"the root, spelt otherwise", QString("//./")},
    };
    for (const auto &c : cases) {
        // Without this, a folder made in an earlier round would satisfy the checks below even if
        // the present case created nothing.
        QDir(fDir.filePath("data")).removeRecursively();
        {
            // The inner scope ends the QSettings object, which writes its pending changes to the
            // file before the model is opened.
            QSettings store(fDir.filePath("Halvorn.conf"), QSettings::IniFormat);
            if (c.stored)
                store.setValue("Settings/FirmwarePath", *c.stored);
            else
                store.remove("Settings/FirmwarePath");
        }
        Open();
        EXPECT_EQ(fModel->FilePath(), fallback) << c.what;
        const QFileInfo info(fallback);
        ASSERT_TRUE(info.isDir()) << c.what;
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(fallback).constData(), &st), 0);
        // The mask 07777 also keeps the set-user-ID, set-group-ID and sticky bits, so those must
        // be clear too.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what << ": owner-only";
        fModel->FormClose();
        EXPECT_EQ(fSettings->FirmwarePath(), fallback) << c.what << ": it becomes the stored folder";
        // The model owns the timer, so fTimer dangles from here until the next Open() sets it.
        // After the last round TearDown() finds no model and closes nothing twice.
        fModel.reset();
    }
}

TEST_F(SimpleTFTServer, TheStoredFolderIsShownAgainAndTheChosenOneStored)
{
    fSettings->SetFirmwarePath("/srv/not-there/");
    QString shown;
    Open();
    EXPECT_EQ(fModel->FilePath(), "/srv/not-there/") << "a folder that does not exist (yet) is kept";
    // Set after Open(), so that what arrives is the change made by FileChosen() and not the folder
    // shown at the start.
    fModel->OnFilePathChanged = [&](const QString &folder) { shown = folder; };
    // The file is not created here, as the path is simply cut after its last "/":
    // ".../fw/Image.bin" gives ".../fw/".
    fModel->FileChosen(fFolder + "Image.bin");
    EXPECT_EQ(fModel->FilePath(), fFolder) << "the window serves folders, not files";
    EXPECT_EQ(shown, fFolder);
    fModel->FormClose();
    EXPECT_EQ(fSettings->FirmwarePath(), fFolder);
}

TEST_F(SimpleTFTServer, ClosingAsksOnlyWhileATransferIsInProgress)
{
    Open();
    EXPECT_TRUE(fModel->FormCloseQuery());
    EXPECT_TRUE(fPrompt.Asked.isEmpty());
    fModel->ShowTransferStatus(TTransferStatus::tsReadRequest, "Image.bin");
    // The answers are used up in order: No makes the first query return false, Yes makes the
    // second return true. An earlier answer is not remembered, so two queries ask twice.
    fPrompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paYes};
    EXPECT_FALSE(fModel->FormCloseQuery());
    EXPECT_TRUE(fModel->FormCloseQuery());
    EXPECT_EQ(fPrompt.Asked.size(), 2);
}

} // namespace
