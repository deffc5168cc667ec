// The session manager's connect and disconnect chains and their final steps.
#include "comm/uKAVSessionManager.h"

#include "comm/Comm.h"
#include "comm/KAVFire.h"
#include "comm/KAVRecordDispatch.h"
#include "comm/KAVSessionTexts.h"
#include "comm/flog.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"

#include <QDir>
#include <QMetaObject>
#include <QTimer>

namespace {

// The status reply: type code at 0, firmware at 1-3, the database version's digits at 4-7, the
// brand code at 29; 49 bytes below database version 18, 65 from 18. The checks read bytes 0-7 and 29
// only, so a reply that holds byte 29 goes through them whatever its layout; the diagnostics take the
// rest by the version.
constexpr int kStatusCheckedBytes = 30;
constexpr int kStatusTypeByte = 0;
constexpr int kStatusFirmwareByte = 1;
constexpr int kStatusDBVersionByte = 4;
constexpr int kStatusBrandByte = 29;
// The database versions a connection accepts; the link's firmware check then asks for 18 or more.
constexpr int kLowestAcceptedDBVersion = 13;
constexpr int kHighestAcceptedDBVersion = 23;
// The diagnostics record kind of a panel-status record.
constexpr int kPanelStatusRecord = 1;

uint8_t At(const QByteArray &b, int i)
{
    return uint8_t(b[i]);
}

} // namespace

// Bytes 1-3, each as two decimal digits at least, joined with "." (4, 30, 1: "04.30.01").
static QString FirmwareText(const QByteArray &reply)
{
    QStringList parts;
    for (int i = 0; i < 3; ++i)
        parts << QStringLiteral("%1").arg(At(reply, kStatusFirmwareByte + i), 2, 10, QLatin1Char('0'));
    return parts.join(QLatin1Char('.'));
}

// Bytes 4-7: the decimal texts of the four bytes one after the other, taken as a number (1 when
// that is not a 32-bit integer), of which the low 8 bits are the version (0, 0, 1, 2: 12).
static int DatabaseVersion(const QByteArray &reply)
{
    QString digits;
    for (int i = 0; i < 4; ++i)
        digits += QString::number(At(reply, kStatusDBVersionByte + i));
    bool ok = false;
    const int value = digits.toInt(&ok);
    return (ok ? value : 1) & 0xFF;
}

void TKAVSessionManager::ConnectToPanel(TKAVSessionPanel *aMappingPanel, TKAVSessionPanel *aActualPanel,
                                        TKAVSessionPanel *aDiagnosticPanel, TKAVSessionPanel *aExpectedPanel,
                                        TDisplayInfoEvent aDisplayEvent, TNotifyEvent ExecuteEvent)
{
    // 1. The trace restarts at every connect while "Debug" is on.
    if (fEnv.Settings && fEnv.Settings->Debug()) {
        SetTraceFileName(QDir(fEnv.TraceFolder).filePath(QString::fromLatin1(kTraceFileName)));
        TraceLog(QString::fromLatin1(kTraceConnectToPanel), kTraceRestartStep);
    }
    // 2-3.
    fPoppedUp.clear();
    ShowStatusForm(true);
    if (!aMappingPanel || !aActualPanel || !aDiagnosticPanel || !aExpectedPanel) {
        fSMConnectionStatus = ctDisconnected;
        ShowInfo(QString::fromLatin1(kNoPanelSelectedInfo), false);
        return;
    }
    // 4-6.
    // The session before is over, whatever its terminate became: its disconnect's Ready, and a read
    // whose end waited for it, are told before this one begins with an end state of its own.
    if (fEnd.Terminate && !fEnd.Terminate->Telling)
        TerminateReplyStep();
    RunHeldEnd(false, true);
    FinishReadEnd();
    const quint64 session = fEnd.Session + 1;
    fEnd = TSessionEnd();
    fEnd.Session = session;
    fMappingPanel = aMappingPanel;
    fActualPanel = aActualPanel;
    fDiagnosticPanel = aDiagnosticPanel;
    fExpectedPanel = aExpectedPanel;
    fOnConnectedToPanelReady = std::move(ExecuteEvent);
    if (fEnv.ConvLink && fEnv.ConvLink->Connected()) {
        fEnv.ConvLink->HangUp();
        fEnv.ConvLink->ClosePort();
    }
    SelectCommunication();
    // 7.
    if (fSMConnectionStatus != ctDisconnected) {
        fEnv.Prompt->Inform(QString::fromLatin1(kCannotDeleteWhileConnected));
        return;
    }
    // 8. The intervals of the two session timers.
    fIdleTimer->SetInterval(fEnv.Timings.IdleInterval);
    bool noPort = false;
    const TConnectionType kind = fExpectedPanel->Connection_Type();
    switch (kind) {
    case ctModem:
        Trace(QString::fromLatin1(kTraceConnectViaModem));
        fPanelStatusTimer->SetInterval(fExpectedPanel->Refresh_Rate(ctModem) * 1000);
        break;
    case ctComPort:
        if (fExpectedPanel->Com_Port_Number() == 0) {
            noPort = true;
        } else {
            Trace(QString::fromLatin1(kTraceConnectViaComPort));
            fPanelStatusTimer->SetInterval(fExpectedPanel->Refresh_Rate(ctComPort) * 1000);
        }
        break;
    case ctTcpIp:
        Trace(QString::fromLatin1(kTraceConnectViaTcpIp));
        fPanelStatusTimer->SetInterval(fExpectedPanel->Refresh_Rate(ctTcpIp) * 1000);
        break;
    }
    TKAVBaseCommunication *link = fLink;
    if (!link)
        return; // no link for the panel's connection kind
    // 9-11.
    fEnv.StatusLog->AssignCallbacks(false);
    link->SetKAVPanel(fExpectedPanel);
    link->OnDisplayInfo = std::move(aDisplayEvent);
    ShowInfo(QString::fromLatin1(kTryingToConnectInfo), false);
    link->OnDataReady = nullptr; // a continuation of the session before belongs to no request now
    link->OnComError = [this](TComErrorType e) { OnComErrorHandler(e); };
    fSMConnectionStatus = ctTryingToConnect;
    // 12.
    if (noPort) {
        OnComErrorHandler(etNoActiveComPort);
        return;
    }
    link->OnConnected = [this] { ConnectedStep(); };
    link->Connect();
}

void TKAVSessionManager::ConnectedStep()
{
    ShowInfo(QString::fromLatin1(kTryingToInitializeInfo) + QString::fromLatin1(kToWord)
                 + fExpectedPanel->Panel_Name() + QString::fromLatin1(kPleaseWaitSuffix),
             false);
    fLink->OnSessionInitialized = [this] { SessionInitializedStep(); };
    fLink->Do_Initiate_Session();
}

void TKAVSessionManager::SessionInitializedStep()
{
    ShowInfo(QString::fromLatin1(kSessionInitializedInfo), false);
    fLink->OnDataReady = [this](const QByteArray &aStream) { StatusReplyStep(aStream); };
    fLink->Get_Status_Request();
}

void TKAVSessionManager::StatusReplyStep(const QByteArray &aStream)
{
    TKAVBaseCommunication *link = fLink;
    // A reply too short to hold the brand code is a failed exchange, never read past its end.
    if (aStream.size() < kStatusCheckedBytes) {
        ShowInfo(QString::fromLatin1(kShortStatusReplyInfo).arg(aStream.size()).arg(kStatusCheckedBytes), false);
        OnComErrorHandler(etGeneralError);
        return;
    }
    // 1. The panel's type and brand; a mismatch has been reported by the link. A migration offer
    // is answered without waiting: the rest runs once the answer has come.
    link->VerifyCurrentPanelType(At(aStream, kStatusTypeByte), At(aStream, kStatusBrandByte),
                                 [this, link, aStream, life = std::weak_ptr<char>(fLife)](bool aAccepted) {
                                     if (!life.expired() && aAccepted && fLink == link)
                                         StatusAcceptedStep(aStream);
                                 });
}

void TKAVSessionManager::StatusAcceptedStep(const QByteArray &aStream)
{
    TKAVBaseCommunication *link = fLink;
    // 2-3.
    const QString firmware = FirmwareText(aStream);
    fActualPanel->SetFirmware_Version(firmware);
    fExpectedPanel->SetFirmware_Version(firmware);
    fPanelFirmwareVersionText = firmware;
    const int version = DatabaseVersion(aStream);
    fActualPanel->SetDatabase_Version(QString::number(version));
    fPanelDatabaseVersionNumber = version;
    // 4. A version the tool cannot work with ends the attempt here: no status record, never
    // connected, and the operation that asked for the connection does not start. One below 13 also
    // fails the firmware check, whose box follows the database box; one above 23 passes it.
    if (version < kLowestAcceptedDBVersion || version > kHighestAcceptedDBVersion) {
        RefuseDatabaseVersion();
        if (link)
            link->VerifyFirmwareVersion(fPanelDatabaseVersionNumber, fPanelFirmwareVersionText);
        return;
    }
    fExpectedPanel->SetDatabase_Version(fActualPanel->Database_Version());
    fMappingPanel->SetDatabase_Version(fActualPanel->Database_Version());
    // 5. Below 18 the link refuses the firmware (and has reported etWrongPanelFWVersion).
    if (!link->VerifyFirmwareVersion(fPanelDatabaseVersionNumber, fPanelFirmwareVersionText))
        return;
    // 6-7.
    if (!DispatchRecordOrEnd(*this, *fEnv.StatusLog, fEnv.Diagnostics, kPanelStatusRecord, aStream))
        return;
    ShowInfo(QString::fromLatin1(kConnectedInfo) + QString::fromLatin1(kToWord) + fExpectedPanel->Panel_Name(),
             false);
    fSMConnectionStatus = ctConnected;
    link->OnDataReady = nullptr;
    // 8-9.
    FireEvent(fOnConnectedToPanelReady);
    if (fSMConnectionStatus == ctConnected) {
        fEnv.Host->DisableConnectionMethod();
        StartSessionTimer(*fPanelStatusTimer);
        StartSessionTimer(*fIdleTimer);
    }
}

void TKAVSessionManager::RefuseDatabaseVersion()
{
    fEnv.Prompt->NotifyLater(TPromptNotice::pnError, QString::fromLatin1(kIncompatibleDBVersionsText));
    StopSessionTimers();
    fOnConnectedToPanelReady = nullptr;
    if (fLink) {
        fLink->OnDataReady = nullptr;
        fLink->Disconnect();
    }
    Post(WM_KAV_DISCONNECT);
    ConnectToPanelFailed();
    fEnv.StatusLog->SetMultiButtonCaption(QString::fromLatin1(kCloseCaption));
    fEnv.StatusLog->Close();
}

void TKAVSessionManager::ConnectToPanelFailed()
{
    StopSessionTimers();
    if (fLink)
        fLink->KAVTOLCTimeOutTimer().Stop();
    if (fSMConnectionStatus == ctTryingToConnect)
        fSMConnectionStatus = ctDisconnected;
    ShowInfo(QString::fromLatin1(kDisconnectedInfo), false);
    // An operation whose chain reached its end while the Cancel question stood is told as it ended;
    // a read whose chain reached its end, and whose own disconnect the session's failure overtook, is
    // told complete: what it read is whole.
    RunHeldEnd(false, true);
    FinishReadEnd();
    // A session lost under a running operation (the panel stopped answering), or never made for it:
    // the operation ends here, and the window says so. A window that shows a connection being made
    // ends it too. An operation waiting for the lost session's reply never starts.
    AbandonWait();
    EndOperationWindow();
    fEnv.Host->ConnectToPanelFailed();
}

void TKAVSessionManager::DisconnectFromPanel(TNotifyEvent ExecuteEvent)
{
    if (fSMConnectionStatus == ctDisconnected || fSMConnectionStatus == ctTryingToDisconnect)
        return;
    TKAVBaseCommunication *link = fLink;
    DropHeldRequest(); // a request held for the user's answer is not sent
    AbandonWait();     // nor one waiting for the reply pending
    if (link)
        link->OnDataReady = nullptr;
    StopSessionTimers();
    // What the end of the session meets (a refusal) is its own: the operation it closes keeps its
    // closing line's colour.
    fEnv.StatusLog->SessionEnding();
    ShowInfo(QString::fromLatin1(kTryingToDisconnectInfo), false);
    fSMConnectionStatus = ctTryingToDisconnect;
    fOnDisconnectedFromPanelReady = std::move(ExecuteEvent);
    // The operation under way in the session that ends, if any: the terminate's end ends it too.
    fEnd.Terminate = TSessionEnd::TTerminate{
        Slot().At(TSlotStage::ssUnderWay) ? std::optional<quint64>(Slot().State().Run) : std::nullopt};
    if (link)
        link->OnDataReady = [this](const QByteArray &) { TerminateReplyStep(); };
    if (fExpectedPanel && fExpectedPanel->Connection_Type() == ctModem)
        ShowInfo(QString::fromLatin1(kDisconnectedInfo), false);
    fSMConnectionStatus = ctDisconnected;
    fEnv.Host->EnableConnectionMethod();
    fEnv.Host->EnableCommunicationGUI(true);
    // An end that waited for the Cancel question's answer has its session ended now.
    RunHeldEnd(false, true);
    if (!link) {
        TerminateReplyStep();
        return;
    }
    // The terminate request's continuation runs once it is over: answered, timed out, the line
    // closed by the panel, or at once when nothing can go out.
    try {
        link->Terminate_Communications();
    } catch (...) {
        TerminateReplyStep();
    }
}

void TKAVSessionManager::TerminateReplyStep()
{
    // Once: the run it carries is taken now; the disconnect's Ready may begin a session of its own.
    const quint64 session = fEnd.Session;
    const bool carries = fEnd.Terminate && fEnd.Terminate->Run;
    const quint64 run = carries ? *fEnd.Terminate->Run : 0;
    if (fEnd.Terminate)
        fEnd.Terminate->Telling = true;
    if (TKAVBaseCommunication *link = fLink) {
        link->KAVTOLCTimeOutTimer().Stop();
        link->Disconnect();
        link->OnDataReady = nullptr;
    }
    ShowInfo(QString::fromLatin1(kDisconnectedInfo), false);
    try {
        FireEvent(fOnDisconnectedFromPanelReady);
    } catch (...) {
        // The Ready event of a disconnect must not stop the session from ending.
    }
    if (fEnd.Session == session)
        fEnd.Terminate.reset();
    fSMConnectionStatus = ctDisconnected;
    // A disconnect asked elsewhere (the diagnostics window's, the loop map's) while an operation
    // was under way: the operation ends with the session, and so does its window. One asked since,
    // waiting for a connection of its own, is not this session's.
    if (carries && Slot().StillRun(run))
        EndOperationWindow();
}

bool TKAVSessionManager::EndingRunStands() const
{
    return fEnd.Terminate && fEnd.Terminate->Run && Slot().StillRun(*fEnd.Terminate->Run);
}

bool TKAVSessionManager::UnderWayAfterTheSessionEnd() const
{
    return fEnd.Terminate && fEnd.Terminate->Telling && Slot().At(TSlotStage::ssUnderWay) && !EndingRunStands();
}

void TKAVSessionManager::OnCDDisconnectFromPanelReady()
{
    // A session left open for the operation that waits is not ended here.
    if (!Slot().WaitingOp())
        ShowInfo(QString::fromLatin1(kDisconnectedInfo), false);
    if (fLink)
        fLink->OnDataReady = nullptr;
    // One asked since this end began keeps its window as it is: it is connecting for itself.
    if (UnderWayAfterTheSessionEnd())
        return;
    if (!EndUnfinishedOperation())
        fEnv.StatusLog->ProcessComplete(QString());
    fEnv.Host->EnableCommunicationGUI(true);
    TNotifyEvent &ready = OnConfiguration_DownloadReady();
    if (ready) {
        try {
            FireEvent(ready);
            ready = nullptr;
        } catch (...) {
            // Swallowed; the slot stays set.
        }
    }
}

void TKAVSessionManager::OnCUDisconnectFromPanelReady()
{
    if (fLink)
        fLink->OnDataReady = nullptr;
    fEnv.Host->EnableCommunicationGUI(true);
    TNotifyEvent &ready = OnConfiguration_UploadReady();
    std::optional<TOperationHold> end = std::exchange(fEnd.ReadEnd, std::nullopt);
    // Only a read whose chain reached its end is complete. Any other end of the session that comes
    // here (a read stopped or failed, one still under way when the panel was let go, another
    // operation stopped with the session) is told as that operation's end.
    if (!ready || !ReachedEnd(TKAVOperation::opConfigurationUpload) || Slot().At(TSlotStage::ssUnderWay)) {
        EndOperationWindow();
        return;
    }
    ShowInfo(QString::fromLatin1(kConfigurationUploadCompleteInfo), false);
    FireEvent(ready);
    ready = nullptr;
    // What the Ready posted to the window runs before the read stops settling.
    if (end && *end)
        QMetaObject::invokeMethod(
            fContext.get(), [hold = std::move(*end)] {}, Qt::QueuedConnection);
}

void TKAVSessionManager::FinishReadEnd()
{
    if (fEnd.ReadEnd)
        OnCUDisconnectFromPanelReady();
}
