#include "comm/uKAVTcpIpComm.h"

#include "comm/KAVCommTexts.h"
#include "comm/KAVFire.h"
#include "foundation/QeltError.h"

TKAVTcpIpCommunication::TKAVTcpIpCommunication(TKAVPort *AComPort, TKAVLinkEnvironment Env)
    : TKAVBaseCommunication(AComPort, std::move(Env)),
      fConnectTimer(MakeTimer(fEnv.Timers, TTimerKind::tkSingleShot,
                              [this] { ConnectFailed(QString::fromLatin1(kConnectTimedOutText)); }))
{}

TKAVTcpIpCommunication::~TKAVTcpIpCommunication() = default;

void TKAVTcpIpCommunication::Initialize()
{
    TKAVBaseCommunication::Initialize();
    if (!KAVPanel())
        throw EQeltError("No panel is set for the link");
    fApdComPort->Line().SetRTS(false);
    fApdComPort->Line().SetDTR(false);
    TKAVPortSettings &settings = fApdComPort->Settings;
    settings.DeviceLayer = TDeviceLayer::dlWinsock;
    settings.ComNumber = 0;
    settings.WsAddress = QStringLiteral("%1.%2.%3.%4")
                             .arg(KAVPanel()->IP1())
                             .arg(KAVPanel()->IP2())
                             .arg(KAVPanel()->IP3())
                             .arg(KAVPanel()->IP4());
    settings.WsPort = QString::number(KAVPanel()->TCP_IP_Port());
    fApdComPort->OnDataAvailable = [this] { DataTrigger(fApdComPort->BytesAvailable()); };
}

void TKAVTcpIpCommunication::Connect()
{
    fGatherer.Reset();
    fTcpGatherer.Reset();
    fConnectTimer->Stop();
    try {
        Initialize();
        fApdComPort->OnWinsockConnect = [this] {
            fConnectTimer->Stop();
            fApdComPort->OnWinsockError = nullptr; // a connection made is no longer a connect failure
            fApdComPort->OnWinsockClosed = [this] { LineGone(QString::fromLatin1(kPanelClosedConnectionText)); };
            fConnected = true;
            fConnectionStatus = ctConnected;
            FireEvent(OnConnected);
        };
        fApdComPort->OnWinsockError = [this](const QString &reason) { ConnectFailed(reason); };
        QString error;
        if (!fApdComPort->Open(error))
            throw EQeltError(error);
        fConnectTimer->Start(Timings().TcpConnectTimeOut);
    } catch (const EQeltError &e) {
        ConnectFailed(e.Message());
    }
}

void TKAVTcpIpCommunication::ClosePort()
{
    fConnectTimer->Stop();
    fApdComPort->OnWinsockConnect = nullptr;
    fApdComPort->OnWinsockError = nullptr;
    fApdComPort->OnWinsockClosed = nullptr;
    TKAVBaseCommunication::ClosePort();
}

void TKAVTcpIpCommunication::ConnectFailed(const QString &Reason)
{
    // A connection that is never made would leave the session waiting for ever.
    fConnectTimer->Stop();
    fApdComPort->OnWinsockConnect = nullptr;
    fApdComPort->OnWinsockError = nullptr;
    fApdComPort->OnWinsockClosed = nullptr;
    fApdComPort->Close();
    fConnected = false;
    const TKAVPortSettings &settings = fApdComPort->Settings;
    DoInfo(QString::fromLatin1(kPortOpenFailedInfo)
               .arg(settings.WsAddress + QLatin1Char(':') + settings.WsPort, Reason));
    ComErrorHandler(etConnectError);
}

void TKAVTcpIpCommunication::Pack()
{
    if (IsEncryptionEnabled())
        fDataStream = KAVEncipherDatagram(fDataStream, fAccessCodeHashStr);
    fCommandPacket = fDataStream;
}

void TKAVTcpIpCommunication::RePack()
{
    if (fCommandPacket.size() < 3)
        return;
    fTag = NextTag(fTag);
    if (!IsEncryptionEnabled()) {
        fCommandPacket[2] = char(fTag);
        return;
    }
    QByteArray plain = KAVDecipherPayload(fCommandPacket, fAccessCodeHashStr);
    if (plain.size() < 3)
        return;
    plain[2] = char(fTag);
    fDataStream = plain;
    Pack();
}

void TKAVTcpIpCommunication::DataTrigger(qsizetype)
{
    const QByteArray bytes = fApdComPort->ReadAll();
    QList<QByteArray> datagrams;
    if (IsTerminateCommand() && SessionEncrypted && !fAccessCodeHashStr.isEmpty()) {
        // The terminate's reply travels plain; the enciphered reply to the request before it may
        // still be on its way (a Cancel sends the terminate without waiting for it).
        // Any reply shorter than one cipher block, under the terminate's tag, is taken as its reply
        // (a refusal may carry more than its code).
        datagrams = fTcpGatherer.FeedPlainAfterCipher(bytes, fAccessCodeHashStr, kCipherBlockBytes - 1, fTag);
    } else {
        const QByteArray key = IsEncryptionEnabled() ? fAccessCodeHashStr : QByteArray();
        datagrams = fTcpGatherer.Feed(bytes, key);
    }
    for (const QByteArray &datagram : datagrams)
        StringPacket(datagram);
}

void TKAVTcpIpCommunication::DropGathered()
{
    const qsizetype held = fTcpGatherer.Buffered();
    if (held > 0) {
        // While the terminate's reply is awaited, what is held is the head of a late enciphered reply.
        const bool lateCipher = IsTerminateCommand() && SessionEncrypted && !fAccessCodeHashStr.isEmpty();
        const QByteArray key = IsEncryptionEnabled() || lateCipher ? fAccessCodeHashStr : QByteArray();
        const qsizetype announced = fTcpGatherer.Announced(key);
        if (announced > held)
            DoInfo(QString::fromLatin1(kReplyCutDroppedText)
                       .arg(GetCommandFromByte(fCommand))
                       .arg(held)
                       .arg(announced));
        else
            DoInfo(QString::fromLatin1(kReplyCutUnreadText).arg(GetCommandFromByte(fCommand)).arg(held));
    }
    fTcpGatherer.Reset();
}

// The datagram came un-framed and, in an enciphered session, deciphered by the gatherer: only the
// length and the negative acknowledgements are left to check.
bool TKAVTcpIpCommunication::UnPack()
{
    fDataStream = fReceivePacket;
    return CheckDatagram();
}
