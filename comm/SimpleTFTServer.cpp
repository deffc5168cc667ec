/*
 * Answers TFTP read requests from one folder and turns each step of a transfer into window state.
 * A request arrives through the server's OnReadFile, is read through the file cache and is granted
 * or refused; OnTransferComplete later reports how a granted one ended. Both go through
 * ShowTransferStatus, which takes sound, text and timer action from one table row and tells the
 * window through its events. FormCreate starts the server before it settles the folder, and
 * FormClose stops the server before it stores the folder.
 */
#include "comm/SimpleTFTServer.h"

#include "comm/SystemSound.h"
#include "comm/TFTPMessages.h"
#include "comm/TFTPServedFile.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace {

// What entering a state does to the refresh timer; taKeep leaves it as it is, running or not.
enum class TTimerAction { taKeep, taStop, taStart };

struct TStatusDef
{
    // Repeats the row's own position, so that StatusDef can check the order of the table.
    TTransferStatus Status;
    const char *Sound; // null: none
    const char *Text;  // a resource string; "%s" is the file name
    TTimerAction Timer;
};

// One line per state, in state order.
constexpr TStatusDef kStatusDefs[] = {
    {TTransferStatus::tsIdle, nullptr, TFTPMsg::Listening, TTimerAction::taKeep},
    {TTransferStatus::tsReadRequest, TFTPMsg::SoundDeviceConnect, TFTPMsg::Transferring, TTimerAction::taStop},
    {TTransferStatus::tsFileMissing, TFTPMsg::SoundSystemExclamation, TFTPMsg::FileNotFoundAt,
     TTimerAction::taStart},
    {TTransferStatus::tsPrepareError, TFTPMsg::SoundSystemHand, TFTPMsg::UnexpectedError, TTimerAction::taStart},
    {TTransferStatus::tsCompleted, TFTPMsg::SoundSystemAsterisk, TFTPMsg::TransferCompleted,
     TTimerAction::taStart},
    {TTransferStatus::tsFailed, TFTPMsg::SoundDeviceFail, TFTPMsg::TransferFailed, TTimerAction::taStart},
};
// Catches a row added or dropped; a wrong order is left to the assertion in StatusDef.
static_assert(std::size(kStatusDefs) == 6);

// Looks the row up by the state's numeric value, so the table must follow the order of
// TTransferStatus. A debug build asserts this; with assertions off, a value beyond the table falls
// back to row 0, the idle state, instead of reading past the end.
const TStatusDef &StatusDef(TTransferStatus status)
{
    const auto index = std::size_t(status);
    Q_ASSERT(index < std::size(kStatusDefs) && kStatusDefs[index].Status == status);
    return kStatusDefs[index < std::size(kStatusDefs) ? index : 0];
}

// The translated text with "%s" replaced by FileName (inserted as it stands, never read as a format).
QString FormatStatusText(const char *format, const QString &fileName)
{
    QString text =
        TranslateText(QString::fromLatin1(format)); // status texts marked QELT_TR_NOOP in TFTPMessages.h
    if (!text.contains(QLatin1String("%s")))
        return text;
    // The name goes in last, so marks inside it survive: "Transferring: %s" with the name
    // "a%1.bin" becomes "Transferring: %1" and then "Transferring: a%1.bin".
    return text.replace(QLatin1String("%s"), QLatin1String("%1")).arg(fileName);
}

} // namespace

// ---- TTFTPServerModel

TTFTPServerModel::TTFTPServerModel(TRegIniObj &aSettings, TUserPrompt &aPrompt, TSystemSound *aSound,
                                   std::unique_ptr<TRefreshTimer> aRefreshTimer, const QString &aDataFolder)
    : fSettings(aSettings),
      fPrompt(aPrompt),
      fSound(aSound),
      fRefreshTimer(aRefreshTimer ? std::move(aRefreshTimer) : std::make_unique<TQtRefreshTimer>()),
      fDataFolder(aDataFolder)
{
    // The three callbacks capture this, which is why the class is not copyable and the destructor
    // takes them off again.
    fRefreshTimer->OnTimer = [this] { timerRefreshTimer(); };
    fServer.OnReadFile = [this](QString &FileName, const TTFTPPeer &Peer, bool &GrantAccess, QByteArray &Content,
                                TTFTPRefusal &Refusal) {
        IdTrivialFTPServer1ReadFile(FileName, Peer, GrantAccess, Content, Refusal);
    };
    fServer.OnTransferComplete = [this](bool Success, const TTFTPPeer &Peer) {
        IdTrivialFTPServer1TransferComplete(Success, Peer);
    };
}

TTFTPServerModel::~TTFTPServerModel()
{
    // Unhooked before Deactivate, so that an event raised while the server stops cannot reach a
    // model that is being destroyed.
    fServer.OnReadFile = nullptr;
    fServer.OnTransferComplete = nullptr;
    fServer.Deactivate();
    fRefreshTimer->OnTimer = nullptr;
}

void TTFTPServerModel::FormCreate()
{
    QString error;
    if (fServer.Activate(error)) {
        ShowTransferStatus(TTransferStatus::tsIdle);
    } else {
        // Not listening: no refresh may come back claiming "Listening...".
        ShowTransferStatus(TTransferStatus::tsPrepareError);
        // Has to come after ShowTransferStatus, because the tsPrepareError row has just started
        // this timer.
        fRefreshTimer->Stop();
        // The system's reason is filled in last, so a percent sign in it is not taken for a place
        // mark.
        fPrompt.Error(QString::fromLatin1(TFTPMsg::CannotListen).arg(fServer.Settings().Port).arg(error));
    }
    QString folder;
    try {
        folder = fSettings.FirmwarePath();
    } catch (const EQeltError &) {
        folder.clear(); // a value of another type than text counts as missing
    }
    // Only an unset value, the old default and the root are replaced. Another path that does not
    // exist is kept, and requests are then answered as file not found.
    if (folder.isEmpty() || folder == QLatin1String(kDefaultFirmwarePath) || IsFileSystemRoot(folder))
        folder = DefaultFirmwareFolder();
    ChangeFilePath(folder);
}

// Gives the path of the default folder with a trailing "/", creating the folder when needed. The
// result is empty only when there is no data folder to put it in.
QString TTFTPServerModel::DefaultFirmwareFolder()
{
    if (fDataFolder.isEmpty()) {
        fPrompt.Error(QString::fromLatin1(TFTPMsg::CannotCreateFolder).arg(QLatin1String("Firmware")));
        return {};
    }
    const QString folder = QDir(fDataFolder).filePath(QStringLiteral("Firmware")) + QLatin1Char('/');
    // Tested first because mkdir reports failure for a folder that is already there.
    if (QFileInfo(folder).isDir())
        return folder;
    // Owner-only: what lies here is served to the network, so no other local user may put files in.
    const bool made =
        QDir().mkpath(fDataFolder)
        && QDir(fDataFolder)
               .mkdir(QStringLiteral("Firmware"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A failure is told but the path is still returned, so the folder box shows where the files
    // are expected.
    if (!made)
        fPrompt.Error(QString::fromLatin1(TFTPMsg::CannotCreateFolder).arg(folder));
    return folder;
}

bool TTFTPServerModel::FormCloseQuery()
{
    if (!fTransferInProgress)
        return true;
    return fPrompt.Ask(TranslateText(QString::fromLatin1(TFTPMsg::CloseWhileTransferring)), false)
           == TPromptAnswer::paYes;
}

void TTFTPServerModel::FormClose()
{
    // The server stops first; a request served after Clear would fill the cache again.
    fServer.Deactivate();
    fFiles.Clear();
    fRefreshTimer->Stop();
    fSettings.WriteOrTell([this] { fSettings.SetFirmwarePath(fFilePath); },
                          [this](const QString &aText) { fPrompt.Warn(aText); });
}

// Does not raise OnFilePathChanged, since the edit comes from the folder box itself. The path is
// not checked here; every read resolves it anew.
void TTFTPServerModel::SetFilePath(const QString &Folder)
{
    fFilePath = Folder;
}

void TTFTPServerModel::FileChosen(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    // "/home/fw/Image.bin" gives "/home/fw" and then "/home/fw/". A file in the root gives "/",
    // which already ends in a slash and gets no second one.
    QString folder = QFileInfo(FileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    ChangeFilePath(folder);
}

void TTFTPServerModel::ChangeFilePath(const QString &folder)
{
    // Stored before the event, so a handler that asks for FilePath sees the new folder. A handler
    // that calls SetFilePath in turn starts no loop, as that raises no event.
    fFilePath = folder;
    if (OnFilePathChanged)
        OnFilePathChanged(fFilePath);
}

void TTFTPServerModel::SetFolderControlsEnabled(bool enabled)
{
    fFolderControlsEnabled = enabled;
    if (OnFolderControlsEnabled)
        OnFolderControlsEnabled(enabled);
}

void TTFTPServerModel::ShowTransferStatus(TTransferStatus Status, const QString &FileName)
{
    const TStatusDef &def = StatusDef(Status);
    fTransferInProgress = Status == TTransferStatus::tsReadRequest;
    SetFolderControlsEnabled(!fTransferInProgress);
    if (def.Sound && fSound)
        fSound->PlaySystemSound(QString::fromLatin1(def.Sound));
    fStatusText = FormatStatusText(def.Text, FileName);
    if (OnStatusText)
        OnStatusText(fStatusText);
    // taKeep matches neither test and leaves the timer alone.
    if (def.Timer == TTimerAction::taStart)
        fRefreshTimer->Start(RefreshInterval);
    else if (def.Timer == TTimerAction::taStop)
        fRefreshTimer->Stop();
}

void TTFTPServerModel::timerRefreshTimer()
{
    // The idle row is taKeep, so ShowTransferStatus would not stop the timer itself.
    fRefreshTimer->Stop();
    ShowTransferStatus(TTransferStatus::tsIdle);
}

void TTFTPServerModel::IdTrivialFTPServer1ReadFile(QString &FileName, const TTFTPPeer &, bool &GrantAccess,
                                                   QByteArray &Content, TTFTPRefusal &Refusal)
{
    // Shown before the read, with the name as requested, which also stops a pending refresh. A
    // granted request leaves this state standing; the refusals below replace it with their own.
    ShowTransferStatus(TTransferStatus::tsReadRequest, FileName);
    // Refused with no content until the read has succeeded, so only sfFound has to change the
    // answer.
    GrantAccess = false;
    Content.clear();
    try {
        // Folders in the request are dropped: "sub/Image.bin" is looked up as "Image.bin" directly
        // in the served folder.
        const QString bareName = TFTPBareFileName(FileName);
        QString error;
        switch (fFiles.Read(fFilePath, bareName, Content, error)) {
        case TServedFile::sfFound: GrantAccess = true; break;
        case TServedFile::sfMissing:
            ShowTransferStatus(TTransferStatus::tsFileMissing, bareName);
            Refusal = {TFTP::TErrorCode::ecFileNotFound, QString::fromLatin1(TFTPMsg::PeerFileNotFound)};
            break;
        case TServedFile::sfTooLarge:
            ShowTransferStatus(TTransferStatus::tsPrepareError);
            Refusal = {TFTP::TErrorCode::ecNotDefined, QString::fromLatin1(TFTPMsg::PeerFileTooLarge)};
            break;
        case TServedFile::sfError:
            ShowTransferStatus(TTransferStatus::tsPrepareError);
            Refusal = {TFTP::TErrorCode::ecNotDefined, QString::fromLatin1(TFTPMsg::PeerCannotRead)};
            break;
        }
    } catch (const std::exception &) {
        // Out of memory while reading, and the like: nothing half-read is handed on.
        GrantAccess = false;
        Content.clear();
        ShowTransferStatus(TTransferStatus::tsPrepareError);
        Refusal = {TFTP::TErrorCode::ecNotDefined, QString::fromLatin1(TFTPMsg::PeerCannotRead)};
    }
    fTransferInProgress = GrantAccess;
    SetFolderControlsEnabled(!GrantAccess);
}

void TTFTPServerModel::IdTrivialFTPServer1TransferComplete(bool Success, const TTFTPPeer &)
{
    if (fServer.TransferCount() == 0)
        fFiles.Clear(); // idle: no transfer holds a content any more
    ShowTransferStatus(Success ? TTransferStatus::tsCompleted : TTransferStatus::tsFailed);
}
