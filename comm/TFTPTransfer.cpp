#include "comm/TFTPTransfer.h"

#include "comm/TFTPMessages.h"
#include "comm/TFTPPacket.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>

TTFTPTransfer::TTFTPTransfer(const TTFTPPeer &aPeer, QByteArray aContent, int aResendInterval, int aMaxResends,
                             const TTimerFactory &aTimers, QObject *aParent)
    : QObject(aParent),
      fPeer(aPeer),
      fContent(std::move(aContent)),
      fResendInterval(aResendInterval),
      fMaxResends(aMaxResends),
      fResendTimer(MakeTimer(aTimers, TTimerKind::tkSingleShot, [this] { ResendTimeout(); })),
      fLastBlock(TFTP::BlockCount(fContent.size()))
{
    Q_ASSERT(fContent.size() <= TFTP::MaxContentSize);
}

TTFTPTransfer::~TTFTPTransfer() = default;

bool TTFTPTransfer::Start(const QHostAddress &LocalAddress, QString &ErrorText)
{
    fSocket = new QUdpSocket(this);
    fSocket->setProxy(QNetworkProxy::NoProxy); // as the server's: the panel is reached directly
    if (!fSocket->bind(LocalAddress, 0, QAbstractSocket::DontShareAddress)) {
        ErrorText = fSocket->errorString();
        fFinished = true;
        return false;
    }
    connect(fSocket, &QUdpSocket::readyRead, this, [this] { ReadPending(); });
    SendBlock();
    return true;
}

quint16 TTFTPTransfer::LocalPort() const
{
    return fSocket ? fSocket->localPort() : 0;
}

void TTFTPTransfer::Abort(const QString &Message)
{
    if (fFinished)
        return;
    fFinished = true;
    fResendTimer->Stop();
    fSocket->writeDatagram(TFTP::BuildError(TFTP::TErrorCode::ecNotDefined, Message), fPeer.Address, fPeer.Port);
    Release();
}

void TTFTPTransfer::Release()
{
    // The descriptor and the content go now, not when the object is deleted later.
    fSocket->close();
    fContent = QByteArray();
}

void TTFTPTransfer::SendBlock()
{
    const qsizetype offset = qsizetype(fBlock - 1) * TFTP::BlockSize;
    const qsizetype length = std::min<qsizetype>(TFTP::BlockSize, fContent.size() - offset);
    // A datagram the system could not send is lost like one lost on the wire: the resend covers both.
    fSocket->writeDatagram(TFTP::BuildData(fBlock, QByteArrayView(fContent).sliced(offset, length)), fPeer.Address,
                           fPeer.Port);
    fResendTimer->Start(fResendInterval);
}

void TTFTPTransfer::ReadPending()
{
    while (!fFinished && fSocket->hasPendingDatagrams()) {
        // One byte more than a packet may have, so that an oversized datagram shows as such.
        const QNetworkDatagram datagram = fSocket->receiveDatagram(TFTP::MaxPacketSize + 1);
        if (!datagram.isValid())
            return;
        HandleDatagram(datagram);
    }
}

void TTFTPTransfer::HandleDatagram(const QNetworkDatagram &datagram)
{
    TFTP::TPacket packet;
    QString reason;
    const bool wellFormed = TFTP::ParsePacket(datagram.data(), packet, reason);
    const TTFTPPeer sender{datagram.senderAddress(), quint16(datagram.senderPort())};
    if (!(sender == fPeer)) {
        // Someone else's packet: told so, and the transfer goes on. An ERROR is never answered, so
        // that two ends cannot keep each other busy.
        const bool isError = datagram.data().size() >= 2 && datagram.data().at(0) == 0
                             && datagram.data().at(1) == char(TFTP::TOpcode::opERROR);
        if (!isError && sender.Port != 0)
            fSocket->writeDatagram(TFTP::BuildError(TFTP::TErrorCode::ecUnknownTransferID,
                                                    QString::fromLatin1(TFTPMsg::PeerUnknownTransferID)),
                                   sender.Address, sender.Port);
        return;
    }
    if (!wellFormed)
        return; // the resend timer covers a mangled ACK
    if (packet.Opcode == TFTP::TOpcode::opERROR) {
        Finish(false);
        return;
    }
    if (packet.Opcode != TFTP::TOpcode::opACK || packet.Block != fBlock)
        return; // a repeated ACK of an earlier block, or a stray packet: nothing to do
    if (fBlock == fLastBlock) {
        Finish(true);
        return;
    }
    ++fBlock;
    fResends = 0;
    SendBlock();
}

void TTFTPTransfer::ResendTimeout()
{
    if (fFinished)
        return;
    if (fResends < fMaxResends) {
        ++fResends;
        SendBlock();
        return;
    }
    fSocket->writeDatagram(TFTP::BuildError(TFTP::TErrorCode::ecNotDefined,
                                            QString::fromLatin1(TFTPMsg::PeerTimedOut)),
                           fPeer.Address, fPeer.Port);
    Finish(false);
}

void TTFTPTransfer::Finish(bool success)
{
    if (fFinished)
        return;
    fFinished = true;
    fResendTimer->Stop();
    Release();
    if (OnFinished)
        OnFinished(success);
}
