#pragma once
// A read-only TFTP server (RFC 1350) on UDP: it answers read requests through OnReadFile and sends
// each granted content from a socket of its own (see TFTPTransfer.h), several transfers at once.
//
// Nothing can be written through it: a write request gets ERROR 2 "Access violation" and nothing
// else happens. Modes "octet" (the bytes as they are) and "netascii" (line ends converted) are
// served; any other mode, any other packet on the server's port, and any datagram that is no
// well-formed packet get ERROR 4. An ERROR is never answered. A content that would need more than
// 65535 blocks is refused with ERROR 0 "File too large" instead of letting block numbers wrap.
// RFC 2347 options in a request are ignored, so the peer falls back to plain 512-byte blocks.
//
// A burst of requests cannot exhaust the program's descriptors or memory: at most MaxTransfers
// transfers run at once, and one per peer address; any other request gets ERROR 0 "Server busy, try
// again later" before its file is looked at. A transfer's socket is closed as soon as it ends or
// times out.
//
// Event-driven on the thread that owns it (the user-interface thread); no thread of its own.
#include "comm/TFTPPacket.h"
#include "comm/TFTPTransfer.h"

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <vector>

class QUdpSocket;

// Why a read request is refused: the ERROR packet the peer gets.
struct TTFTPRefusal
{
    TFTP::TErrorCode Code = TFTP::TErrorCode::ecFileNotFound;
    QString Message;
};

struct TTFTPServerSettings
{
    // Where to listen: every interface by default, as the panels fetching firmware are on the
    // installer's network; tests listen on loopback.
    QHostAddress Address = QHostAddress::Any;
    // The TFTP port; 0 lets the system choose a free one (see TTFTPServer::BoundPort).
    quint16 Port = 69;
    // Milliseconds without the ACK of a DATA block before it is sent again.
    int ResendInterval = 1000;
    // How often one block is sent again before the transfer fails.
    int MaxResends = 5;
    // Transfers at once (each holds a socket and its content); one per peer address in any case.
    int MaxTransfers = 4;
};

class TTFTPServer final : public QObject
{
public:
    // The transfers' resend timers come from aTimers (none: real ones).
    explicit TTFTPServer(QObject *aParent = nullptr, TTimerFactory aTimers = {});
    ~TTFTPServer() override;

    // Takes effect at the next Activate.
    TTFTPServerSettings &Settings() { return fSettings; }
    const TTFTPServerSettings &Settings() const { return fSettings; }

    // Starts listening. False, with the reason in ErrorText, when the port cannot be bound (taken, or
    // below 1024 without the right to bind it); the server stays inactive then. True when already active.
    bool Activate(QString &ErrorText);
    // Stops listening and ends every running transfer (their peers get ERROR 0); no OnTransferComplete
    // fires for them.
    void Deactivate();
    bool Active() const;
    // The port listened on while active, else 0.
    quint16 BoundPort() const;
    // Transfers running now.
    int TransferCount() const { return int(fTransfers.size()); }

    // A read request. FileName is the requested name (Latin-1, as sent; the handler may rewrite it).
    // The handler sets GrantAccess and, when granting, Content (the file's bytes as they are on disk;
    // the server applies the mode); when refusing, Refusal is sent (Message empty: the code's text).
    // Without a handler every read is refused with ERROR 2.
    std::function<void(QString &FileName, const TTFTPPeer &Peer, bool &GrantAccess, QByteArray &Content,
                       TTFTPRefusal &Refusal)>
        OnReadFile;
    // The end of a granted transfer: true when the peer acknowledged the last block.
    std::function<void(bool Success, const TTFTPPeer &Peer)> OnTransferComplete;

private:
    void ReadRequests();
    void HandleRequest(const QByteArray &bytes, const TTFTPPeer &peer);
    void StartRead(const TFTP::TPacket &request, const TTFTPPeer &peer);
    bool Busy(const TTFTPPeer &peer) const;
    void StartTransfer(QByteArray content, const TTFTPPeer &peer);
    void TransferFinished(TTFTPTransfer *transfer, bool success);
    void SendError(const TTFTPPeer &peer, TFTP::TErrorCode code, const char *message);
    void SendRefusal(const TTFTPPeer &peer, const TTFTPRefusal &refusal);
    void Complete(bool success, const TTFTPPeer &peer);

    TTFTPServerSettings fSettings;
    QUdpSocket *fSocket = nullptr;
    std::vector<TTFTPTransfer *> fTransfers; // children of this object
    TTimerFactory fTimers;
};
