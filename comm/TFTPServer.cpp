#include "comm/TFTPServer.h"

#include "comm/TFTPMessages.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>

namespace {

// The peer's text of a refusal that brings none of its own.
const char *DefaultRefusalText(TFTP::TErrorCode code)
{
    switch (code) {
    case TFTP::TErrorCode::ecFileNotFound: return TFTPMsg::PeerFileNotFound;
    case TFTP::TErrorCode::ecIllegalOperation: return TFTPMsg::PeerIllegalOperation;
    case TFTP::TErrorCode::ecUnknownTransferID: return TFTPMsg::PeerUnknownTransferID;
    case TFTP::TErrorCode::ecNotDefined: return TFTPMsg::PeerCannotRead;
    default: return TFTPMsg::PeerAccessViolation;
    }
}

bool IsErrorPacket(const QByteArray &bytes)
{
    return bytes.size() >= 2 && bytes.at(0) == 0 && bytes.at(1) == char(TFTP::TOpcode::opERROR);
}

} // namespace

TTFTPServer::TTFTPServer(QObject *aParent, TTimerFactory aTimers) : QObject(aParent), fTimers(std::move(aTimers))
{}

TTFTPServer::~TTFTPServer()
{
    Deactivate();
}

bool TTFTPServer::Active() const
{
    return fSocket != nullptr;
}

quint16 TTFTPServer::BoundPort() const
{
    return fSocket ? fSocket->localPort() : 0;
}

bool TTFTPServer::Activate(QString &ErrorText)
{
    if (fSocket)
        return true;
    auto *socket = new QUdpSocket(this);
    // The panels fetch their firmware on the installer's own network: never through a proxy the
    // environment or the desktop names (nor a lookup of one).
    socket->setProxy(QNetworkProxy::NoProxy);
    // Exclusive: a second server on the same port must fail here, not share the requests.
    if (!socket->bind(fSettings.Address, fSettings.Port, QAbstractSocket::DontShareAddress)) {
        ErrorText = socket->errorString();
        delete socket;
        return false;
    }
    fSocket = socket;
    connect(fSocket, &QUdpSocket::readyRead, this, [this] { ReadRequests(); });
    return true;
}

void TTFTPServer::Deactivate()
{
    for (TTFTPTransfer *transfer : std::exchange(fTransfers, {})) {
        transfer->Abort(QString::fromLatin1(TFTPMsg::PeerServerClosing));
        // Later: Deactivate may run inside an event of that very transfer.
        transfer->deleteLater();
    }
    if (fSocket) {
        fSocket->close();
        fSocket->deleteLater();
        fSocket = nullptr;
    }
}

void TTFTPServer::ReadRequests()
{
    // Each request is handled in full, events included, before the next is read; the socket may
    // go away inside a handler (Deactivate).
    QUdpSocket *socket = fSocket;
    while (socket && socket == fSocket && socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram(TFTP::MaxPacketSize + 1);
        if (!datagram.isValid())
            return;
        HandleRequest(datagram.data(), TTFTPPeer{datagram.senderAddress(), quint16(datagram.senderPort())});
    }
}

void TTFTPServer::HandleRequest(const QByteArray &bytes, const TTFTPPeer &peer)
{
    if (peer.Port == 0 || peer.Address.isNull() || IsErrorPacket(bytes))
        return;
    TFTP::TPacket packet;
    QString reason;
    if (!TFTP::ParsePacket(bytes, packet, reason)) {
        SendError(peer, TFTP::TErrorCode::ecIllegalOperation, TFTPMsg::PeerIllegalOperation);
        return;
    }
    switch (packet.Opcode) {
    case TFTP::TOpcode::opRRQ: StartRead(packet, peer); return;
    case TFTP::TOpcode::opWRQ:
        SendError(peer, TFTP::TErrorCode::ecAccessViolation, TFTPMsg::PeerAccessViolation);
        return;
    default: SendError(peer, TFTP::TErrorCode::ecIllegalOperation, TFTPMsg::PeerIllegalOperation); return;
    }
}

void TTFTPServer::StartRead(const TFTP::TPacket &request, const TTFTPPeer &peer)
{
    // A peer repeats its request while our first block is on its way: one transfer serves it.
    if (std::any_of(fTransfers.begin(), fTransfers.end(),
                    [&](const TTFTPTransfer *t) { return t->Peer() == peer; }))
        return;
    if (request.Mode == TFTP::TMode::mdOther) {
        SendError(peer, TFTP::TErrorCode::ecIllegalOperation, TFTPMsg::PeerUnknownMode);
        return;
    }
    // Refused before the handler looks at the file: a burst costs one small datagram a request.
    if (Busy(peer)) {
        SendError(peer, TFTP::TErrorCode::ecNotDefined, TFTPMsg::PeerServerBusy);
        return;
    }
    if (!OnReadFile) {
        SendError(peer, TFTP::TErrorCode::ecAccessViolation, TFTPMsg::PeerAccessViolation);
        return;
    }
    QString fileName = request.FileName;
    bool grant = false;
    QByteArray content;
    TTFTPRefusal refusal;
    OnReadFile(fileName, peer, grant, content, refusal);
    if (!fSocket)
        return; // deactivated by the handler
    if (!grant) {
        SendRefusal(peer, refusal);
        return;
    }
    if (request.Mode == TFTP::TMode::mdNetascii)
        content = TFTP::ToNetascii(content);
    if (content.size() > TFTP::MaxContentSize) {
        SendError(peer, TFTP::TErrorCode::ecNotDefined, TFTPMsg::PeerFileTooLarge);
        Complete(false, peer);
        return;
    }
    StartTransfer(std::move(content), peer);
}

bool TTFTPServer::Busy(const TTFTPPeer &peer) const
{
    if (int(fTransfers.size()) >= fSettings.MaxTransfers)
        return true;
    return std::any_of(fTransfers.begin(), fTransfers.end(), [&](const TTFTPTransfer *t) {
        return t->Peer().Address.isEqual(peer.Address, QHostAddress::TolerantConversion);
    });
}

void TTFTPServer::StartTransfer(QByteArray content, const TTFTPPeer &peer)
{
    auto *transfer =
        new TTFTPTransfer(peer, std::move(content), fSettings.ResendInterval, fSettings.MaxResends, fTimers, this);
    QString error;
    if (!transfer->Start(fSettings.Address, error)) {
        delete transfer;
        SendError(peer, TFTP::TErrorCode::ecNotDefined, TFTPMsg::PeerCannotRead);
        Complete(false, peer);
        return;
    }
    fTransfers.push_back(transfer);
    transfer->OnFinished = [this, transfer](bool success) { TransferFinished(transfer, success); };
}

void TTFTPServer::TransferFinished(TTFTPTransfer *transfer, bool success)
{
    const auto it = std::find(fTransfers.begin(), fTransfers.end(), transfer);
    if (it == fTransfers.end())
        return;
    fTransfers.erase(it);
    const TTFTPPeer peer = transfer->Peer();
    // Later: this runs inside the transfer's own socket or timer event.
    transfer->deleteLater();
    Complete(success, peer);
}

void TTFTPServer::Complete(bool success, const TTFTPPeer &peer)
{
    if (OnTransferComplete)
        OnTransferComplete(success, peer);
}

void TTFTPServer::SendError(const TTFTPPeer &peer, TFTP::TErrorCode code, const char *message)
{
    SendRefusal(peer, TTFTPRefusal{code, QString::fromLatin1(message)});
}

void TTFTPServer::SendRefusal(const TTFTPPeer &peer, const TTFTPRefusal &refusal)
{
    if (!fSocket)
        return;
    const QString text =
        refusal.Message.isEmpty() ? QString::fromLatin1(DefaultRefusalText(refusal.Code)) : refusal.Message;
    fSocket->writeDatagram(TFTP::BuildError(refusal.Code, text), peer.Address, peer.Port);
}
