#include "comm/uKAVDialerComm.h"

#include "comm/KAVCommTexts.h"
#include "comm/KAVFire.h"
#include "foundation/QeltError.h"


TKAVDialerCommunication::TKAVDialerCommunication(THayesModem *ATapiDevice, TKAVPort *AComPort,
                                                 TKAVLinkEnvironment Env)
    : TKAVBaseCommunication(AComPort, std::move(Env)),
      fApdTapiDevice(ATapiDevice),
      fPauses(fEnv.Timers),
      fCallbackWindow(MakeTimer(fEnv.Timers, TTimerKind::tkSingleShot, [this] { CallbackWindowExpired(); })),
      // The hang-up message of ClosePort goes out when its pause is over.
      fClosePause(MakeTimer(fEnv.Timers, TTimerKind::tkSingleShot, [this] {
          fApdComPort->HoldData(--fHolds > 0);
          Host().PostKAVMessage(WM_KAV_HANG_UP);
      }))
{
    if (!fApdTapiDevice)
        throw EQeltError("The modem link needs a modem");
}

TKAVDialerCommunication::~TKAVDialerCommunication()
{
    if (fHolds > 0)
        fApdComPort->HoldData(false); // pauses that will not end now must not keep the port held
    fApdTapiDevice->OnTapiConnect = nullptr;
    fApdTapiDevice->OnTapiFail = nullptr;
    fApdTapiDevice->OnTapiPortClose = nullptr;
    fApdComPort->OnDeviceGone = nullptr;
}

bool TKAVDialerCommunication::CallbackWindowOpen() const
{
    return fCallbackWindow->IsActive();
}

void TKAVDialerCommunication::Pause(int Ms, std::function<void()> Then)
{
    ++fHolds;
    fApdComPort->HoldData(true);
    fPauses.After(Ms, [this, Then = std::move(Then)] {
        if (Then)
            Then();
        fApdComPort->HoldData(--fHolds > 0);
    });
}

void TKAVDialerCommunication::Initialize()
{
    TKAVBaseCommunication::Initialize();
    if (!KAVPanel())
        throw EQeltError("No panel is set for the link");
    fAutoAnswer = false;
    TKAVPortSettings &settings = fApdComPort->Settings;
    settings.DeviceLayer = TDeviceLayer::dlSerial;
    settings.Baud = kModemBaud;
    settings.ComNumber = kModemComNumber;
    fApdTapiDevice->MaxAttempts = Timings().ModemDialAttempts;
    fApdTapiDevice->RetryWait = Timings().ModemRetryWait;
    fApdTapiDevice->DialTimeOut = Timings().ModemDialTimeOut;
    fApdTapiDevice->CarrierPoll = Timings().ModemCarrierPoll;
    fApdTapiDevice->OnTapiConnect = [this](int rate) { TapiConnect(rate); };
    fApdTapiDevice->OnTapiFail = [this](bool cancelled) { TapiFail(cancelled); };
    fApdTapiDevice->OnTapiPortClose = [this] { TapiPortClose(); };
    // A modem unplugged under a call has lost it: a dialled call ends as when its carrier drops (and
    // its port's close ends the line); the panel's call back, answered on the port opened directly,
    // ends its line here.
    fApdComPort->OnDeviceGone = [this] {
        if (!fAutoAnswer)
            fApdTapiDevice->PortGone(fApdComPort->Reason());
        else
            LineGone(fApdComPort->Reason());
    };
    fApdComPort->OnDataAvailable = [this] { DataTrigger(fApdComPort->BytesAvailable()); };
}

void TKAVDialerCommunication::Connect()
{
    fGatherer.Reset();
    if (fClosePause->IsActive()) { // a hang-up still to come belongs to the call before
        fClosePause->Stop();
        fApdComPort->HoldData(--fHolds > 0);
    }
    try {
        Initialize();
        fApdTapiDevice->Dial(KAVPanel()->Phone_Number());
    } catch (const EQeltError &e) {
        fApdTapiDevice->CancelCall();
        DoInfo(e.Message());
        Host().ConnectToPanelFailed();
        fConnected = false;
    }
}

void TKAVDialerCommunication::TapiConnect(int Rate)
{
    DoInfo(QString::fromLatin1(kConnectedAtInfo).arg(Rate));
    fConnected = true;
    fConnectionStatus = ctConnected;
    fOldAccessCode = true;
    Pause(Timings().ModemConnectPause, [this] { FireEvent(OnConnected); });
}

void TKAVDialerCommunication::TapiFail(bool CancelledByLink)
{
    // Why the last attempt failed: the modem's result, or a port that could not be opened again.
    if (!CancelledByLink && !fApdTapiDevice->LastResult().isEmpty())
        DoInfo(fApdTapiDevice->LastResult());
    ShowDisplayInfo(QString::fromLatin1(kCallCancelledText), false);
    fConnected = false;
    if (!CancelledByLink)
        Host().PostKAVMessage(WM_KAV_HANG_UP);
    Host().ConnectToPanelFailed();
}

void TKAVDialerCommunication::TapiPortClose()
{
    // A call whose modem went (its port hung up, refused a read or a write, or closed) has lost its
    // line: what waits on it is given up at once, with the reason, as on a connection the panel
    // closes.
    if (fConnected && !fAutoAnswer && !fApdTapiDevice->PortGoneReason().isEmpty()) {
        LineGone(fApdTapiDevice->PortGoneReason());
        return;
    }
    if (fAutoAnswer) {
        DoInfo(QString::fromLatin1(kAutoAnsweringInfo));
        fApdComPort->Settings.Baud = kModemBaud;
        fApdComPort->Settings.ComNumber = kModemComNumber;
        QString error;
        if (fApdComPort->Open(error)) {
            fApdComPort->Write(kModemDcdFollowsCarrier);
            fApdComPort->Write(kModemAnswerAfter2Rings);
            fApdComPort->Write(kModemEchoOn);
            fApdComPort->OnDataAvailable = [this] { TriggerAvail(); };
        } else {
            DoInfo(error);
        }
    } else if (!fConnected) {
        try {
            Initialize();
        } catch (const EQeltError &) {
        }
        Host().EnableConnectionMethod();
    } else if (!fApdTapiDevice->CancelCall()) {
        ClosePort();
    }
    // A terminate request still waiting for its reply ends with the line: its continuation runs,
    // and its time-out goes with it (left running, it would end a call dialled after this one).
    // Any other request is left to its time-out: the reply buffer holds an earlier reply, which
    // must not be taken for this one.
    if (!fApdTapiDevice->CancelCall() && OnDataReady && IsTerminateCommand()) {
        fTimeOutTimer->Stop();
        HandReplyOn();
    }
}

void TKAVDialerCommunication::TriggerAvail()
{
    if (!fAutoAnswer)
        return;
    try {
        const QString text = QString::fromLatin1(fApdComPort->ReadAll()).trimmed().toUpper();
        if (text == QLatin1String(kModemRing) && CallbackWindowOpen()) {
            fApdComPort->Write(kModemAnswer);
            DoInfo(QString::fromLatin1(kBlankInfoLine));
            DoInfo(QString::fromLatin1(kAnsweringCallInfo));
        }
        Host().UpdatingGUIsOnTryingToConnect();
        if (CallbackWindowOpen() && fApdComPort->Line().DCD().value_or(false)) {
            fCallbackWindow->Stop(); // one call only
            DoInfo(QString::fromLatin1(kConnectedAtInfo).arg(fApdComPort->Settings.Baud));
            fConnected = true;
            fApdComPort->OnDataAvailable = [this] { DataTrigger(fApdComPort->BytesAvailable()); };
            Pause(Timings().CallbackBeforePause, [this] {
                FireEvent(OnSessionInitialized);
                Pause(Timings().CallbackAfterPause, {});
            });
        }
    } catch (...) {
        // A port that fails before the call is taken answers nothing: the call-back window's
        // own time-out then ends the wait with its message.
    }
}

void TKAVDialerCommunication::AutoAnswer()
{
    HangUp();
    fAutoAnswer = true;
    fCallbackWindow->Start(Timings().CallbackWindow);
}

void TKAVDialerCommunication::CallbackWindowExpired()
{
    // The panel did not call back in time: the modem must not answer a later call.
    fApdComPort->Write(kModemNoAutoAnswer);
    fAutoAnswer = false;
    fApdComPort->OnDataAvailable = nullptr;
    fApdComPort->Close();
    fConnected = false;
    ShowDisplayInfo(QString::fromLatin1(kCallCancelledText), false);
    Host().ConnectToPanelFailed();
}

void TKAVDialerCommunication::HangUp()
{
    if (!fAutoAnswer) {
        fApdTapiDevice->CancelCall();
    } else {
        if (fApdComPort->Line().DCD().value_or(false)) {
            fApdComPort->Write(kModemHangUp);
            fApdComPort->Write(kModemReset);
            fApdComPort->SetBaudRate(kModemBaud);
        } else {
            // Still waiting for the call back: the wait ends here, and the modem answers no call.
            fApdComPort->Write(kModemNoAutoAnswer);
        }
        fAutoAnswer = false;
        fCallbackWindow->Stop();
    }
    fApdComPort->OnDataAvailable = nullptr;
    fApdComPort->Close();
    fConnected = false;
    EndLineQuestions();
}

void TKAVDialerCommunication::ClosePort()
{
    OnDataReady = nullptr;
    fReplyPosted = false;
    EndLineQuestions();
    // The port is held for the closing pause; the hang-up message goes out when the pause is over,
    // never while the line may still be answering.
    if (!fClosePause->IsActive()) {
        ++fHolds;
        fApdComPort->HoldData(true);
    }
    fClosePause->Start(Timings().ModemClosePause);
}
