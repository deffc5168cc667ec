#include "comm/uKAVCommunication.h"

#include "comm/KAVCipher.h"
#include "comm/KAVCommTexts.h"
#include "comm/KAVFire.h"
#include "comm/KAVPacketDump.h"
#include "comm/flog.h"
#include "foundation/Crypto.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"

#include <utility>

bool SessionEncrypted = false;
TKAVBaseCommunication *CurrentKAVLink = nullptr;

namespace {

qsizetype LengthField(const QByteArray &datagram)
{
    return qsizetype(uint8_t(datagram[0])) << 8 | uint8_t(datagram[1]);
}

} // namespace

TKAVBaseCommunication::TKAVBaseCommunication(TKAVPort *aComPort, TKAVLinkEnvironment aEnv)
    : fEnv(std::move(aEnv)),
      fApdComPort(aComPort),
      fTimeOutTimer(MakeTimer(fEnv.Timers, TTimerKind::tkSingleShot, [this] { TimeOutTimerTimer(); }))
{
    if (!fEnv.Host || !fEnv.Prompt || !fEnv.Channel)
        throw EQeltError("The link needs a host, a prompt and the edition");
    fTimeOutTimer->SetInterval(fEnv.Timings.ReplyTimeOut);
}

TKAVBaseCommunication::~TKAVBaseCommunication()
{
    if (CurrentKAVLink == this)
        CurrentKAVLink = nullptr;
    fTimeOutTimer->Stop();
    // The port outlives the link: none of its handlers may still reach this object.
    if (fApdComPort) {
        fApdComPort->OnDataAvailable = nullptr;
        fApdComPort->OnWinsockConnect = nullptr;
        fApdComPort->OnWinsockError = nullptr;
        fApdComPort->OnWinsockClosed = nullptr;
    }
}

void TKAVBaseCommunication::SetCommand(uint8_t Value)
{
    fCommand = Value;
    fNumTry = 1;
}

TChannel TKAVBaseCommunication::Channel() const
{
    return fEnv.Channel();
}

QByteArray TKAVBaseCommunication::DailyDateCode() const
{
    return fEnv.DailyDateCode ? fEnv.DailyDateCode() : GetDailyDateCode(uint8_t(Channel()));
}

// ---- Events ----

void TKAVBaseCommunication::DoError(int ErrNum, const QString &ErrMsg, bool PopUp)
{
    FireEvent(OnError, ErrNum, ErrMsg, PopUp);
}

void TKAVBaseCommunication::DoInfo(const QString &Info)
{
    FireEvent(OnInfo, Info);
}

void TKAVBaseCommunication::ShowDisplayInfo(const QString &Info, bool PopupMsg)
{
    FireEvent(OnDisplayInfo, Info, PopupMsg);
}

void TKAVBaseCommunication::ReportComError(TComErrorType Error)
{
    FireEvent(OnComError, Error);
}

// ---- Datagram and frame ----

void TKAVBaseCommunication::WriteDatagramHeader(qsizetype Length)
{
    if (Length < 4 || Length > kMaxDatagramBytes)
        throw EQeltError("Out of range");
    fTag = NextTag(fTag);
    fReplyPosted = false; // a reply still waiting belongs to the request before this one
    fDataStream.clear();
    fDataStream.append(char(Length >> 8));
    fDataStream.append(char(Length & 0xFF));
    fDataStream.append(char(fTag));
}

void TKAVBaseCommunication::SendRequest(uint8_t Cmd, QByteArrayView Arguments, const QStringList &aInfo)
{
    fCommand = Cmd;
    fNumTry = 1; // a new request has its own transmissions
    WriteDatagramHeader(4 + Arguments.size());
    fDataStream.append(char(Cmd));
    fDataStream.append(Arguments);
    Pack();
    if (fHolding && Cmd != KAVCmd::TerminateCommunications) {
        // Sent (or dropped) when the hold ends; its lines are told only if it leaves.
        fRequestHeld = true;
        fHeldInfoLines = aInfo;
        return;
    }
    for (const QString &line : aInfo)
        DoInfo(line);
    Transmit();
}

void TKAVBaseCommunication::ResumeRequests(bool aSend)
{
    fHolding = false;
    const QStringList lines = std::exchange(fHeldInfoLines, {});
    if (!std::exchange(fRequestHeld, false))
        return;
    if (aSend) {
        for (const QString &line : lines)
            DoInfo(line);
        Transmit();
    } else {
        OnDataReady = nullptr;
    }
}

void TKAVBaseCommunication::Transmit()
{
    fCommunicationError = false;
    SendCommand();
    // A port that refused the bytes gives no reply and, with the timer stopped, no time-out: the
    // session would wait for ever. The owner hears of it at once, and why.
    if (fCommunicationError) {
        if (fApdComPort)
            DoInfo(fApdComPort->Reason());
        ReportComError(etCableError);
    }
}

bool TKAVBaseCommunication::IsInitiateCommand() const
{
    return fCommand == KAVCmd::InitiateSession || fCommand == KAVCmd::InitiateSessionEncrypted;
}

bool TKAVBaseCommunication::IsEncryptedInitiateCommand() const
{
    return fCommand == KAVCmd::InitiateSessionEncrypted;
}

bool TKAVBaseCommunication::IsTerminateCommand() const
{
    return fCommand == KAVCmd::TerminateCommunications;
}

bool TKAVBaseCommunication::IsEncryptionEnabled() const
{
    return SessionEncrypted && !IsTerminateCommand() && !IsInitiateCommand() && fKAVPanel
           && fKAVPanel->Connection_Type() != ctModem;
}

void TKAVBaseCommunication::Pack()
{
    fDataStreamSV = fDataStream;
    if (IsEncryptionEnabled())
        fDataStream = KAVEncipherDatagram(fDataStream, fAccessCodeHashStr);
    fCommandPacket = FrameDatagram(fDataStream);
}

void TKAVBaseCommunication::RePack()
{
    if (fDataStreamSV.size() < 3)
        return;
    fDataStream = fDataStreamSV;
    fTag = NextTag(fTag);
    fDataStream[2] = char(fTag);
    Pack();
}

void TKAVBaseCommunication::SendCommand()
{
    fTimeOutTimer->Start();
    if (!fApdComPort || !WritePort()) {
        fCommunicationError = true;
        fTimeOutTimer->Stop();
        return;
    }
    DumpPacket(fCommandPacket, false);
}

bool TKAVBaseCommunication::WritePort()
{
    // A serial line's port that is closed, or whose device went away, is opened again by its name;
    // one still gone keeps its reason for the owner's error. A line closed on purpose stays closed.
    if (fConnected && GetConnectionType() == ctComPort)
        return fApdComPort->WriteReopening(fCommandPacket);
    return fApdComPort->Write(fCommandPacket);
}

// ---- Receiving ----

void TKAVBaseCommunication::DataTrigger(qsizetype)
{
    if (!fApdComPort)
        return;
    const QList<QByteArray> frames = fGatherer.Feed(fApdComPort->ReadAll());
    for (const QByteArray &frame : frames)
        StringPacket(frame);
}

void TKAVBaseCommunication::StringPacket(const QByteArray &Packet)
{
    if (!fConnected)
        return;
    try {
        DumpPacket(Packet, true);
        if (fAsking)
            return; // the pending request waits for the user's answer
        fReceivePacket = Packet;
        if (UnPack())
            AcceptDatagram();
    } catch (...) {
        // A frame that cannot be handled is dropped; the time-out takes care of the request.
    }
}

void TKAVBaseCommunication::AcceptDatagram()
{
    // Only the reply taken answers the request: a late reply to an earlier transmission, or one
    // under another tag, leaves the count of transmissions as it is (else a panel that always
    // answers too late would be asked for ever).
    if (fDataStream.size() < 3 || uint8_t(fDataStream[2]) != fTag || fReplyPosted)
        return; // another request's reply, or a second copy of this one
    // The initiate's reply counts as its answer only once it steers the session (its handler).
    if (!IsInitiateCommand())
        fNumTry = 1;
    fReceiveData = fDataStream.mid(3);
    fReplyPosted = true;
    Host().PostKAVMessage(WM_KAV_PACKET_RECEIVED);
}

bool TKAVBaseCommunication::UnPack()
{
    const TUnframedPacket unframed = UnframeAndCheckCRC(fReceivePacket);
    fDataStream = unframed.Payload;
    if (!unframed.CRCValid) {
        DoError(kErrPacketCRC, QString::fromLatin1(kPacketCRCErrorText));
        return false;
    }
    if (LateCipherReply(fDataStream))
        return false;
    if (IsEncryptionEnabled())
        fDataStream = KAVDecipherPayload(fDataStream, fAccessCodeHashStr);
    return CheckDatagram();
}

// The terminate's reply travels plain, but the enciphered reply to the request before it may still
// come first (a Cancel or a disconnect sends the terminate without waiting for it): such a reply is
// skipped, as the TCP/IP link's gatherer does.
bool TKAVBaseCommunication::LateCipherReply(const QByteArray &Payload) const
{
    if (!IsTerminateCommand() || !SessionEncrypted || fAccessCodeHashStr.isEmpty())
        return false;
    if (Payload.size() >= 3 && LengthField(Payload) == Payload.size())
        return false; // a whole plain datagram
    if (Payload.isEmpty() || Payload.size() % kCipherBlockBytes != 0)
        return false;
    const QByteArray plain = KAVDecipherPayload(Payload, fAccessCodeHashStr);
    return plain.size() >= 3 && LengthField(plain) >= 3 && CipherSize(LengthField(plain)) == Payload.size();
}

bool TKAVBaseCommunication::CheckDatagram()
{
    // A datagram holds at least its length and tag, and exactly as many bytes as its length says.
    if (fDataStream.size() < 3 || LengthField(fDataStream) != fDataStream.size()) {
        DoError(kErrPacketSize, QString::fromLatin1(kPacketSizeErrorText));
        DoInfo(QString::fromLatin1(kReplyLengthRefusedText)
                   .arg(GetCommandFromByte(fCommand))
                   .arg(fDataStream.size())
                   .arg(fDataStream.size() < 2 ? 0 : LengthField(fDataStream)));
        return false;
    }
    if (fDataStream.size() != kNakDatagramLength || uint8_t(fDataStream[3]) != kNakByte)
        return true;
    if (IsTerminateCommand())
        return true; // a refused terminate is its reply all the same: it ends the session
    const int code = uint8_t(fDataStream[4]);
    if (code == 2 && IsEncryptedInitiateCommand()) {
        AskUnsecureMode();
        return false; // for now: the answer decides
    }
    if (code == 4) {
        DoError(kErrNakBase + code, QString::fromLatin1(kNak4Text));
        return false;
    }
    DoError(kErrNakBase + code, QString::fromLatin1(kNackAText));
    return code == 3 && IsInitiateCommand();
}

void TKAVBaseCommunication::AskUnsecureMode()
{
    fTimeOutTimer->Stop();
    fAsking = true;
    TPromptQuestion question;
    question.Text = QString::fromLatin1(kUnencryptedFirmwareQuestion);
    Prompt().AskLater(question, OnThisLine([this, nak = fDataStream](TPromptAnswer aAnswer) {
                          if (aAnswer == TPromptAnswer::paYes) {
                              InitiateSession();
                              SessionEncrypted = false;
                              return;
                          }
                          fTimeOutTimer->Start();
                          fDataStream = nak;
                          AcceptDatagram();
                      }));
}

std::function<void(TPromptAnswer)> TKAVBaseCommunication::OnThisLine(std::function<void(TPromptAnswer)> aStep)
{
    return
        [this, life = std::weak_ptr<char>(fLife), line = fLineNumber, aStep = std::move(aStep)](TPromptAnswer a) {
            if (life.expired())
                return;
            if (line != fLineNumber)
                return; // the line was closed since: ClosePort has ended the question's hold
            fAsking = false;
            aStep(a);
        };
}

// ---- Time-out and retransmission ----

void TKAVBaseCommunication::TimeOutTimerTimer()
{
    fTimeOutTimer->Stop();
    DropGathered();
    ComErrorHandler(etTimeOut);
}

void TKAVBaseCommunication::DropGathered()
{
    fGatherer.Reset();
}

void TKAVBaseCommunication::ComErrorHandler(TComErrorType Error)
{
    if (Error == etTimeOut) {
        DoInfo(QString::fromLatin1(kCommunicationTimeOutText));
        if (IsTerminateCommand()) {
            // The panel did not answer the end of the session: the line is given up, and the end
            // goes on without the reply.
            DoInfo(QString::fromLatin1(kTerminateNotConfirmedText));
            ReportComError(Error);
            EndTerminate();
            return;
        }
        ReTry();
    }
    ReportComError(Error);
}

void TKAVBaseCommunication::EndTerminate()
{
    fTimeOutTimer->Stop();
    const TDataReadyEvent step = std::exchange(OnDataReady, nullptr);
    ClosePort();
    if (step)
        step(QByteArray());
}

void TKAVBaseCommunication::LineGone(const QString &aReason)
{
    if (!fConnected)
        return;
    fConnected = false;    // nothing more goes out on it
    fTimeOutTimer->Stop(); // nothing can answer on it
    if (IsTerminateCommand() && OnDataReady) {
        EndTerminate(); // the session was ending: it ends as the panel was asked
        return;
    }
    DoInfo(aReason);
    ClosePort();
    ReportComError(etCableError);
}

void TKAVBaseCommunication::ReTry()
{
    if (fNumTry <= 2 && fConnected) {
        DoInfo(QString::fromLatin1(kRetransmittingText));
        ++fNumTry;
        RePack();
        Transmit();
        return;
    }
    if (fWriteToPanel) {
        DoError(kErrWriteToPanelFailed, QString::fromLatin1(kWriteToPanelFailedText));
        fWriteToPanel = false;
    }
    ReportComError(etRetryFailed);
    fNumTry = 1;
}

// ---- Packet dump ----

void TKAVBaseCommunication::DumpPacket(QByteArrayView Bytes, bool Incoming)
{
    try {
        if (!fEnv.Settings)
            return;
        const bool display = fEnv.Settings->DisplayPacket();
        const bool debug = fEnv.Settings->Debug();
        if (!display && !debug)
            return;
        TKAVDumpView view;
        view.Incoming = Incoming;
        view.Framed = FramedLink();
        // Framed links show the bytes as they pass the port; the TCP/IP link dumps a received
        // datagram after deciphering it.
        view.Cipher = IsEncryptionEnabled() && (view.Framed || !Incoming);
        view.Command = fCommand;
        view.Destination = fPendingDestination;
        const QString header = Incoming ? QString::fromLatin1(kReceivedDumpHeader) : GetCommandFromByte(fCommand);
        const QStringList lines = KAVDumpLines(header, Bytes, view);
        for (const QString &line : lines) {
            if (display)
                ShowDisplayInfo(line, false);
            if (debug)
                TraceLog(line, 0);
        }
    } catch (...) {
        // The dump is only shown and traced: a failure there never touches the frame or the session.
    }
}

// ---- Port operations ----

void TKAVBaseCommunication::Connect()
{
    fGatherer.Reset();
}

void TKAVBaseCommunication::Disconnect()
{
    try {
        ClosePort();
    } catch (...) {
        // The line has ended either way: the disconnect below is told whatever the close did.
    }
    fConnectionStatus = ctDisconnected;
    FireEvent(OnDisconnected);
    fWriteToPanel = false;
}

void TKAVBaseCommunication::Initialize()
{
    if (!fApdComPort)
        throw EQeltError("No port is set for the link");
    fApdComPort->Close();
    fApdComPort->OnDataAvailable = nullptr;
    fApdComPort->Settings = TKAVPortSettings{};
    fTimeOutTimer->SetInterval(fEnv.Timings.ReplyTimeOut);
    // A reply of the connection closed here may still wait for its packet message: it must not be
    // handed to the next session (a late terminate reply would end the new connection).
    fReplyPosted = false;
}

TConnectionType TKAVBaseCommunication::GetConnectionType() const
{
    return ctComPort;
}

void TKAVBaseCommunication::AutoAnswer()
{
    HangUp();
}

void TKAVBaseCommunication::HangUp() {}

void TKAVBaseCommunication::Dial() {}

void TKAVBaseCommunication::ClosePort()
{
    fConnected = false;
    OnDataReady = nullptr;
    fReplyPosted = false;
    EndLineQuestions();
    if (fApdComPort) {
        try {
            fApdComPort->OnDataAvailable = nullptr;
            fApdComPort->Line().SetRTS(true);
            fApdComPort->Line().SetDTR(true);
            fApdComPort->Close();
        } catch (...) {
            // Closing always ends disconnected: a port that fails to close has nothing more to say.
        }
    }
    fConnectionStatus = ctDisconnected;
}
