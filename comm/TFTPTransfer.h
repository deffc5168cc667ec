#pragma once
// One read transfer of the TFTP server: sends a content block by block to one peer from a socket of
// its own (RFC 1350: the server's side of every transfer has a new transfer ID, its own UDP port).
//
// Lock-step: block n is sent, and block n+1 only after the peer's ACK n. A DATA block whose ACK has
// not come within the resend interval is sent again, up to the resend limit; then the transfer
// fails. Only the first ACK of the block in flight moves on: a repeated ACK of an earlier block is
// ignored, never answered with a resend (that would double every block from then on). A packet from
// any other address or port gets ERROR 5 and leaves the transfer as it is. An ERROR from the peer
// ends the transfer as failed.
//
// Runs on the thread that owns it, driven by the socket's and the timer's events.
#include "comm/IntervalTimer.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <cstdint>
#include <functional>

class QNetworkDatagram;
class QUdpSocket;

// The far end of a transfer: its address and UDP port (its transfer ID).
struct TTFTPPeer
{
    QHostAddress Address;
    quint16 Port = 0;

    bool operator==(const TTFTPPeer &other) const
    {
        return Port == other.Port && Address.isEqual(other.Address, QHostAddress::TolerantConversion);
    }
};

class TTFTPTransfer final : public QObject
{
public:
    // aResendInterval in milliseconds; aMaxResends: how often one block is sent again before the
    // transfer fails. The resend timer comes from aTimers (none: a real one).
    TTFTPTransfer(const TTFTPPeer &aPeer, QByteArray aContent, int aResendInterval, int aMaxResends,
                  const TTimerFactory &aTimers = {}, QObject *aParent = nullptr);
    ~TTFTPTransfer() override;

    // Binds a socket of its own on aLocalAddress (any free port) and sends block 1. False, with the
    // socket's reason in aErrorText, when no socket can be bound; nothing is sent then.
    bool Start(const QHostAddress &aLocalAddress, QString &aErrorText);
    // Ends the transfer without OnFinished, telling the peer through ERROR 0 with aMessage.
    void Abort(const QString &aMessage);

    const TTFTPPeer &Peer() const { return fPeer; }
    bool Finished() const { return fFinished; }
    // The transfer's own port, once started.
    quint16 LocalPort() const;

    // Fired once, when the last block is acknowledged (true) or the transfer failed (false).
    std::function<void(bool aSuccess)> OnFinished;

private:
    void ReadPending();
    void HandleDatagram(const QNetworkDatagram &aDatagram);
    void SendBlock();
    void ResendTimeout();
    void Finish(bool aSuccess);
    void Release();

    TTFTPPeer fPeer;
    QByteArray fContent;
    int fResendInterval;
    int fMaxResends;
    QUdpSocket *fSocket = nullptr;
    std::unique_ptr<TIntervalTimer> fResendTimer;
    qint64 fLastBlock;        // the number of blocks, the last one shorter than 512 bytes
    std::uint16_t fBlock = 1; // the block in flight
    int fResends = 0;         // resends of the block in flight
    bool fFinished = false;
};
