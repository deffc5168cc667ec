// The line of the conventional link: setting up the serial port or the modem from the link
// settings, dialling, the modem's events, answering the panel's call back, hanging up and closing.
#include "comm/Comm.h"

#include "comm/CommTexts.h"
#include "comm/ConvDialerMap.h"
#include "comm/HayesModem.h"
#include "comm/KAVFire.h"
#include "comm/KAVPort.h"
#include "foundation/QeltError.h"

#include <QTimer>

#include <utility>

namespace {

constexpr int kSerialBaud = 9600;
constexpr int kModemBaud = 2400;

} // namespace

// ---- Set-up ----

void TCommunication::NextLineGeneration()
{
    ++fLineGeneration;
    fLinePauses = 0;
}

bool TCommunication::OperationUnderWay() const
{
    const bool dialling = fApdTapiDevice && fApdTapiDevice->Dialing();
    return fAwaitingReply || fTransfer != TTransfer::None || fAutoAnswer || dialling || fLinePauses > 0;
}

bool TCommunication::SessionUnderWay() const
{
    return OperationUnderWay() || (fApdTapiDevice && fApdTapiDevice->CallConnected());
}

void TCommunication::InitializeCom(std::function<void()> Then)
{
    NextLineGeneration(); // pauses of the line before lapse
    fAutoAnswer = false;
    fCallbackWindow->Stop();
    fAnswerCarrier->Stop();
    fAnsComPort->OnDataAvailable = nullptr;
    fAnsComPort->Close();
    RetireModem();
    fApdComPort->OnDataAvailable = nullptr;
    fApdComPort->Close();
    fSplitter.Reset();
    fNoCarrier = false;
    const TConvLinkSettings settings = Settings();
    fPortSettings = settings;
    if (settings.UseComPort) {
        fConnected = true; // a serial line counts as up at once
        InitializeApdComPort(kSerialBaud);
        InitializeAnsComPort(kSerialBaud);
        QString ignored;
        fApdComPort->Open(ignored); // a port that cannot be opened now is tried again when written
    } else {
        fConnected = false;
        fLateCopies.clear(); // the next call is a new line: nothing of the last one reaches it
        fApdTapiDevice = std::make_unique<THayesModem>(*fApdComPort, fEnv.Timers);
        InitializeApdComPort(kModemBaud);
        InitializeAnsComPort(kModemBaud);
        fApdTapiDevice->RetryWait = fEnv.Timings.ModemRetryWait;
        fApdTapiDevice->DialTimeOut = fEnv.Timings.ModemDialTimeOut;
        fApdTapiDevice->CarrierPoll = fEnv.Timings.ModemCarrierPoll;
        fApdTapiDevice->OnTapiConnect = [this](int rate) { TapiConnect(rate); };
        fApdTapiDevice->OnTapiFail = [this](bool cancelled) { TapiFail(cancelled); };
        fApdTapiDevice->OnTapiPortClose = [this] { TapiPortClose(); };
    }
    Pause(*fApdComPort, fEnv.Timings.SetupPause, std::move(Then));
}

void TCommunication::InitializeApdComPort(int BaudRate)
{
    TKAVPortSettings &s = fApdComPort->Settings;
    s.DeviceLayer = TDeviceLayer::dlSerial;
    s.Baud = BaudRate;
    s.ComNumber = fPortSettings.ComPort + 1;
    fApdComPort->OnDataAvailable = [this] { MainDataAvailable(); };
    fAnsComPort->OnDataAvailable = [this] { AnswerDataAvailable(); };
}

void TCommunication::InitializeAnsComPort(int BaudRate)
{
    TKAVPortSettings &s = fAnsComPort->Settings;
    s.DeviceLayer = TDeviceLayer::dlSerial;
    s.Baud = BaudRate;
    s.ComNumber = fPortSettings.ComPort + 1;
}

// A replaced modem must not report anything more; it is freed once the event it may be reporting
// from has returned.
void TCommunication::RetireModem()
{
    if (!fApdTapiDevice)
        return;
    fApdTapiDevice->OnTapiConnect = nullptr;
    fApdTapiDevice->OnTapiFail = nullptr;
    fApdTapiDevice->OnTapiPortClose = nullptr;
    fApdTapiDevice->CancelCall();
    fRetired.push_back(std::move(fApdTapiDevice));
    QTimer::singleShot(0, fContext.get(), [this] { fRetired.clear(); });
}

void TCommunication::Pause(TKAVPort &Port, int Ms, std::function<void()> Then)
{
    int &holds = &Port == fAnsComPort.get() ? fAnswerHolds : fMainHolds;
    ++holds;
    Port.HoldData(true);
    const int generation = fLineGeneration;
    // A pause that something waits on (a dial, the first request of a call back) is part of that
    // operation; the one after the ports are set up at the start is not.
    const bool waitedOn = bool(Then);
    if (waitedOn)
        ++fLinePauses;
    fPauses->After(Ms, [this, &Port, &holds, generation, waitedOn, Then = std::move(Then)] {
        Port.HoldData(--holds > 0);
        if (generation != fLineGeneration)
            return;
        if (waitedOn)
            --fLinePauses;
        if (Then)
            Then();
    });
}

// ---- Receiving on the ports ----

void TCommunication::MainDataAvailable()
{
    QByteArray bytes = fApdComPort->ReadAll();
    // What comes after the modem's "NO CARRIER" is the modem's own (its echo of what is written to
    // it), never a frame of the panel.
    const qsizetype carrierGone = fApdTapiDevice ? fApdTapiDevice->CallData(bytes) : -1;
    if (carrierGone >= 0)
        bytes.truncate(carrierGone);
    const QList<QByteArray> frames = fSplitter.Feed(bytes);
    for (const QByteArray &frame : frames)
        StringPacket(frame);
    if (carrierGone < 0)
        return;
    // The call has gone: the modem closes its port, and the request waiting fails then. Until then
    // nothing is sent again into it.
    fSplitter.Reset();
    fTimeOut->Stop();
    if (!std::exchange(fNoCarrier, true))
        DoInfo(QString::fromLatin1(kModemNoCarrier)); // logged as the modem said it
}

void TCommunication::AnswerDataAvailable()
{
    if (!fAutoAnswer)
        return;
    try {
        const QString text = QString::fromLatin1(fAnsComPort->ReadAll()).trimmed().toUpper();
        if (!text.isEmpty())
            DoInfo(text);
        if (text == QLatin1String(kModemRing) && CallbackWindowOpen()) {
            fAnsComPort->Write(kModemAnswer);
            DoInfo(QString::fromLatin1(kBlankInfoLine));
            DoInfo(QString::fromLatin1(kAnsweringCallInfo));
        }
        if (CallbackWindowOpen() && fAnsComPort->Line().DCD().value_or(false)) {
            fCallbackWindow->Stop(); // one call only
            DoInfo(QString::fromLatin1(kConnectedAtInfo).arg(fAnsComPort->Settings.Baud));
            fConnected = true;
            fAnswerCarrier->Start(fEnv.Timings.ModemCarrierPoll);
            fFirstFrame = false;
            fAnsPacket.clear();
            fAnsComPort->OnDataAvailable = [this] { GatherAnswerFrames(); };
            // No initiate on an answered call: the panel check starts the session.
            Pause(*fAnsComPort, fEnv.Timings.CallbackBeforePause, [this] {
                CheckPanelType();
                Pause(*fAnsComPort, fEnv.Timings.CallbackAfterPause, {});
            });
        }
    } catch (...) {
        // A port that fails before the call is taken answers nothing: the call-back window's
        // own time-out then ends the wait with its message.
    }
}

// Every 0x7E toggles between inside and outside a frame; a frame is handed on at its closing flag,
// and a stray byte between frames is dropped.
void TCommunication::GatherAnswerFrames()
{
    const QByteArray bytes = fAnsComPort->ReadAll();
    for (const char c : bytes) {
        if (uint8_t(c) == kConvFlag)
            fFirstFrame = !fFirstFrame;
        fAnsPacket.append(c);
        if (fFirstFrame) {
            if (fAnsPacket.size() >= kConvMaxFrameBytes) { // no frame is that long: start over
                fAnsPacket.clear();
                fFirstFrame = false;
            }
            continue;
        }
        const QByteArray frame = fAnsPacket;
        fAnsPacket.clear();
        if (frame.size() > 1)
            StringPacket(frame);
    }
}

// ---- Dialling and the modem's events ----

bool TCommunication::PhoneNumExists()
{
    return Panel && !PhoneNumber().isEmpty();
}

bool TCommunication::CallOfAnotherPanel(const TConvLinkSettings &Settings)
{
    const bool callUp = fApdTapiDevice && (fApdTapiDevice->CallConnected() || fApdTapiDevice->Dialing());
    if (!callUp && !fAutoAnswer)
        return false;
    // A call (or the wait for a call back) belongs to the panel it was made for, over the line the
    // settings named then.
    return !(Settings == fPortSettings) || !Panel || Panel->PanelName() != fCallPanel
           || PhoneNumber() != fCallNumber;
}

QString TCommunication::PhoneNumber()
{
    const TConvGroup dialer = Panel && ConvDialerLayoutOf(*Panel) == TConvDialerLayout::PLMDACTOnKRO
                                  ? TConvGroup::ConvPLMDialer
                                  : TConvGroup::Dialer;
    return PanelValue(dialer, QStringLiteral("Phone_Number"));
}

void TCommunication::Dial()
{
    // A new operation: the replies a terminate still owes no longer hold back a reply that fits,
    // and nothing of the last transfer is told again.
    for (TLateCopy &copy : fLateCopies)
        copy.Stale = copy.OfTerminate;
    fClosingLine.clear();
    if (fApdTapiDevice && fApdTapiDevice->CallConnected() && !fAutoAnswer && !fApdComPort->Alive()) {
        // The call's modem went (unplugged, maybe plugged back since): that call is over, and this
        // session dials a new one.
        fApdTapiDevice->PortGone(fApdComPort->Reason());
        fConnected = false;
    }
    // The write or read starts with the dial, before the line is set up for it: a hang-up while
    // the line is being set up stops it, a failed dial or a session that fails to start ends it.
    BeginTransfer();
    const TConvLinkSettings settings = Settings();
    if (CallOfAnotherPanel(settings)) {
        // Never a session on another panel's line, nor through a port the settings no longer
        // name: that call is hung up (the modem told, the port closed) and the line set up anew.
        HangUpLine();
        InitializeCom([this] { Dial(); });
        return;
    }
    const bool callUp = fApdTapiDevice && (fApdTapiDevice->CallConnected() || fApdTapiDevice->Dialing());
    const bool serialClosed = settings.UseComPort && !fConnected; // ClosePort closed it
    if ((!(settings == fPortSettings) || serialClosed) && !fAutoAnswer && !callUp) {
        // The ports were set up for another line, or the serial line was closed: set them up
        // first, or replies would be ignored.
        InitializeCom([this] { Dial(); });
        return;
    }
    if (fConnected || settings.UseComPort) {
        fOldAccessCode = true;
        if (fAutoAnswer)
            RunExtCommand();
        else
            InitiateSession();
        return;
    }
    if (fApdTapiDevice && fApdTapiDevice->CallConnected()) {
        RunExtCommand();
        return;
    }
    InitializeCom([this] {
        if (!fApdTapiDevice)
            return;
        fApdTapiDevice->MaxAttempts = fEnv.Timings.ModemDialAttempts;
        const QString number = PhoneNumber();
        fCallPanel = Panel ? Panel->PanelName() : QString();
        fCallNumber = number;
        DoInfo(QString::fromLatin1(kDialingInfo).arg(number));
        try {
            fApdTapiDevice->Dial(number);
        } catch (const EQeltError &e) {
            fConnected = false;
            DoInfo(e.Message());
            TransferEndedShort(false);
        }
    });
}

void TCommunication::TapiConnect(int Rate)
{
    DoInfo(QString::fromLatin1(kConnectedAtInfo).arg(Rate));
    fConnected = true;
    fOldAccessCode = true;
    if (fAutoAnswer)
        RunExtCommand();
    else
        InitiateSession();
}

void TCommunication::TapiFail(bool CancelledByCaller)
{
    fConnected = false;
    if (CancelledByCaller)
        DoInfo(QString::fromLatin1(kCallCancelledText));
    else
        DoInfo(fApdTapiDevice ? fApdTapiDevice->LastResult() : QString());
    TransferEndedShort(false);
}

void TCommunication::TapiPortClose()
{
    if (fAutoAnswer) {
        DoInfo(QString::fromLatin1(kAutoAnsweringInfo));
        fAnsComPort->Settings.ComNumber = fApdComPort->Settings.ComNumber;
        fAnsComPort->Settings.Baud = kModemBaud;
        QString error;
        if (!fAnsComPort->Open(error)) {
            DoInfo(error);
            return;
        }
        fAnsComPort->ClearInput(); // the modem's words at the end of the call just hung up
        fAnsComPort->Write(kModemDcdFollowsCarrier);
        fAnsComPort->Write(kModemAnswerAfter2Rings);
        fAnsComPort->Write(kModemEchoOn);
        fAnsComPort->OnDataAvailable = [this] { AnswerDataAvailable(); };
        return;
    }
    LineLost();
}

void TCommunication::LineLost()
{
    // The call has ended (the carrier went, or the call was cancelled): a request still waiting for
    // its reply will not get one.
    const bool waiting = fAwaitingReply;
    fConnected = false;
    // A call whose modem went tells why, once, with the end of what it carried.
    const QString reason = fApdTapiDevice && !fAutoAnswer ? fApdTapiDevice->PortGoneReason() : QString();
    if (!reason.isEmpty() && (waiting || fTransfer != TTransfer::None))
        DoInfo(reason);
    if (waiting)
        TransmissionFailed();
    else
        TransferEndedShort(false);
    InitializeCom();
}

void TCommunication::MainPortGone()
{
    if (fPortSettings.UseComPort || fAutoAnswer || !fApdTapiDevice)
        return;
    fApdTapiDevice->PortGone(fApdComPort->Reason());
}

void TCommunication::AnswerCarrierPoll()
{
    if (!fAutoAnswer) {
        fAnswerCarrier->Stop();
        return;
    }
    const std::optional<bool> dcd = fAnsComPort->Line().DCD();
    if (dcd.has_value() && !*dcd) {
        fAnswerCarrier->Stop();
        LineLost();
    }
}

// ---- Call back, hang-up, close ----

bool TCommunication::CallbackWindowOpen() const
{
    return fCallbackWindow->IsActive();
}

void TCommunication::AutoAnswer()
{
    HangUpLine(); // the operation goes on in the panel's call back
    if (fPortSettings.UseComPort)
        return; // a serial line is not called back
    fAutoAnswer = true;
    fCallbackWindow->Start(fEnv.Timings.CallbackWindow);
}

void TCommunication::CallbackWindowExpired()
{
    if (!fAutoAnswer)
        return;
    // The panel did not call back in time: the modem must not answer a later call.
    if (fAnsComPort->IsOpen())
        fAnsComPort->Write(kModemNoAutoAnswer);
    fAutoAnswer = false;
    fAnsComPort->OnDataAvailable = nullptr;
    fAnsComPort->Close();
    fConnected = false;
    DoInfo(QString::fromLatin1(kCallCancelledText));
    TransferEndedShort(false);
}

void TCommunication::HangUp()
{
    TransferEndedShort(true);
    HangUpLine();
}

void TCommunication::HangUpLine()
{
    DoInfo(QString::fromLatin1(kBlankInfoLine));
    DoInfo(QString::fromLatin1(kHangUpInfo));
    StopConversation();
    fHungUp = true;
    fAnswerCarrier->Stop();
    NextLineGeneration(); // a call-back pause still running sends nothing
    // The line as it was set up is the one hung up, whatever the settings name now.
    const TConvLinkSettings settings = fPortSettings;
    if (!settings.UseComPort) {
        if (fAutoAnswer) {
            if (fAnsComPort->Line().DCD().value_or(false)) {
                fAnsComPort->Write(kModemHangUp);
                fAnsComPort->Write(kModemReset);
                fAnsComPort->SetBaudRate(kModemBaud);
            } else if (fAnsComPort->IsOpen()) {
                // Still waiting for the call back: the modem must answer no call now.
                fAnsComPort->Write(kModemNoAutoAnswer);
            }
            fAutoAnswer = false;
            fCallbackWindow->Stop();
            fAnsComPort->OnDataAvailable = nullptr;
            fAnsComPort->Close();
        } else if (fApdTapiDevice) {
            fApdTapiDevice->MaxAttempts = 0;
            fApdTapiDevice->CancelCall();
        }
    }
    fConnected = settings.UseComPort;
}

void TCommunication::ClosePort()
{
    try {
        fConnected = false;
        StopConversation();
        fApdComPort->Close();
        if (!fPortSettings.UseComPort && !Settings().UseNetwork && fApdTapiDevice)
            fApdTapiDevice->CancelCall();
    } catch (...) {
        // Closing always ends disconnected: a port or modem that fails to close has nothing more to
        // say to the link, and the caller goes on as after any close.
    }
}
