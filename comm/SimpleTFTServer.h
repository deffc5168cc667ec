#pragma once
// The logic of the firmware transfer window (TFormTFTPServer), headless: while the window is open
// the TFTP server answers read requests from one folder, and the state of the last transfer is
// shown as a status text with a system sound.
//
// The window fills the events below (status bar, folder controls, folder box), calls the handlers
// named after its own (FormCreate, FormCloseQuery, FormClose, the picker) and passes edits of the
// folder box through SetFilePath. Everything runs on the user-interface thread: the server is
// event-driven there, so TransferInProgress has one writer at a time.
//
// Transfer states (ShowTransferStatus):
//   0 idle             "Listening..."                                           no sound
//   1 read request     "Transferring: %s" (the name as requested)               "DeviceConnect"
//   2 file not found   "The file "%s" cannot be found at the specified location." (bare name)
//                                                                               "SystemExclamation"
//   3 preparing failed "Unexpected error!"                                      "SystemHand"
//   4 completed        "Transfer completed successfully"                        "SystemAsterisk"
//   5 failed           "Transfer failed!!"                                      "DeviceFail"
// States 2 to 5 start the refresh timer (60000 ms, once); its tick shows state 0 again. A new read
// request (state 1) stops a refresh still pending, so it cannot report "Listening..." in the middle
// of the next transfer.
#include "comm/OneShotTimer.h"
#include "comm/TFTPServedFile.h"
#include "comm/TFTPServer.h"

#include <QString>

#include <functional>
#include <memory>

class TRegIniObj;
class TSystemSound;
class TUserPrompt;

// The refresh timer is a one-shot timer.
using TRefreshTimer = TOneShotTimer;
using TQtRefreshTimer = TQtOneShotTimer;

enum class TTransferStatus {
    tsIdle = 0,
    tsReadRequest = 1,
    tsFileMissing = 2,
    tsPrepareError = 3,
    tsCompleted = 4,
    tsFailed = 5,
};

class TTFTPServerModel
{
public:
    static constexpr int RefreshInterval = 60000; // ms

    // aSettings: FirmwarePath is read at FormCreate and written at FormClose. aPrompt: where the
    // errors and the closing question go (it must outlive the model). aSound: null plays nothing.
    // aRefreshTimer: null takes a TQtRefreshTimer. aDataFolder: the program's data folder (AppFolder),
    // holding "Firmware/", the folder served when none is set.
    TTFTPServerModel(TRegIniObj &aSettings, TUserPrompt &aPrompt, TSystemSound *aSound,
                     std::unique_ptr<TRefreshTimer> aRefreshTimer, const QString &aDataFolder);
    ~TTFTPServerModel();
    TTFTPServerModel(const TTFTPServerModel &) = delete;
    TTFTPServerModel &operator=(const TTFTPServerModel &) = delete;

    // The server (IdTrivialFTPServer1); its port and address may be set before FormCreate.
    TTFTPServer &Server() { return fServer; }

    // Opening: activates the server (state 0; when the port cannot be bound, state 3 without the
    // refresh timer, and the reason through the prompt) and fills the folder from "FirmwarePath".
    // A folder that is missing, "C:\" or the root of the file system is replaced by the data folder's
    // "Firmware" (created, owner-only, when missing), which FormClose then stores.
    void FormCreate();
    // Closing may go on: without a transfer in progress at once; during one only when the user
    // answers Yes to "A file transfer is in progress.  Are you sure that you want to exit?".
    bool FormCloseQuery();
    // Closing: deactivates the server and stores the folder in "FirmwarePath" (a store that cannot be
    // written is told through the prompt).
    void FormClose();

    // The folder box (edFilePath): the served folder as the user sees it.
    const QString &FilePath() const { return fFilePath; }
    void SetFilePath(const QString &Folder);
    // The picker (sbLaunchFilePicker) chose FileName: the folder box becomes that file's folder, with
    // a trailing "/". The window serves folders, not single files.
    void FileChosen(const QString &FileName);

    // The status routine; FileName is shown by states 1 and 2.
    void ShowTransferStatus(TTransferStatus Status, const QString &FileName = {});
    // The refresh timer's tick: stops it and shows state 0.
    void timerRefreshTimer();

    // Server events. A granted file's bytes are shared by every running transfer of the same file.
    void IdTrivialFTPServer1ReadFile(QString &FileName, const TTFTPPeer &Peer, bool &GrantAccess,
                                     QByteArray &Content, TTFTPRefusal &Refusal);
    void IdTrivialFTPServer1TransferComplete(bool Success, const TTFTPPeer &Peer);

    bool TransferInProgress() const { return fTransferInProgress; }
    const QString &StatusText() const { return fStatusText; }
    bool FolderControlsEnabled() const { return fFolderControlsEnabled; }
    const TRefreshTimer &RefreshTimer() const { return *fRefreshTimer; }

    // For the window: the status bar's text, the enabled state of edFilePath and sbLaunchFilePicker,
    // and the folder box's text when the model changes it.
    std::function<void(const QString &Text)> OnStatusText;
    std::function<void(bool Enabled)> OnFolderControlsEnabled;
    std::function<void(const QString &Folder)> OnFilePathChanged;

private:
    QString DefaultFirmwareFolder();
    void SetFolderControlsEnabled(bool enabled);
    void ChangeFilePath(const QString &folder);

    TRegIniObj &fSettings;
    TUserPrompt &fPrompt;
    TSystemSound *fSound;
    std::unique_ptr<TRefreshTimer> fRefreshTimer;
    QString fDataFolder;
    TTFTPServer fServer;
    TServedFileCache fFiles; // emptied whenever no transfer runs
    QString fFilePath;
    QString fStatusText;
    bool fTransferInProgress = false;
    bool fFolderControlsEnabled = true;
};
