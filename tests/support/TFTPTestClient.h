#pragma once
// A small TFTP client for tests and benchmarks, written from RFC 1350 on its own (it shares no code
// with the server): it fetches one file over a real UDP socket on the event loop of the calling
// thread, and misbehaves on request (withholds an ACK once, sends every ACK twice, never
// acknowledges the last block). Header-only and free of test frameworks, so benchmarks use it too.
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

// Runs the event loop until Done() holds or TimeoutMs passed; false on time-out. No sleeping: it
// blocks until an event comes, a tick of its own waking it to look at the deadline.
inline bool TFTPWaitUntil(const std::function<bool()> &Done, int TimeoutMs = 10000)
{
    const QDeadlineTimer deadline(TimeoutMs);
    QTimer look;
    look.start(5);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The bytes of a string literal without its closing zero (zeros inside it are kept).
template <std::size_t N>
QByteArray TFTPRaw(const char (&Literal)[N])
{
    return QByteArray(Literal, qsizetype(N - 1));
}

struct TTFTPFetchResult
{
    bool Completed = false; // the last (short) block arrived
    bool TimedOut = false;
    QByteArray Content;                // the blocks in order
    std::vector<std::uint16_t> Blocks; // every DATA block number received, repeats included
    int ErrorCode = -1;                // the ERROR received, if any
    QString ErrorMessage;
    quint16 ServerPort = 0; // the transfer ID (port) the reply came from
};

class TTFTPTestClient
{
public:
    // Local: the address the client sends from (another loopback address than 127.0.0.1 is another
    // peer address to the server); by default the loopback address of the server's kind.
    explicit TTFTPTestClient(quint16 ServerPort, QHostAddress Server = QHostAddress::LocalHost,
                             const QHostAddress &Local = {})
        : fServer(std::move(Server)), fServerPort(ServerPort)
    {
        const QHostAddress loopback(fServer.protocol() == QAbstractSocket::IPv6Protocol
                                        ? QHostAddress::LocalHostIPv6
                                        : QHostAddress::LocalHost);
        fSocket.bind(Local.isNull() ? loopback : Local, 0);
        QObject::connect(&fSocket, &QUdpSocket::readyRead, [this] { ReadPending(); });
    }

    // The ACK of each of these blocks is withheld the first time the block arrives.
    std::set<std::uint16_t> WithholdAckOnce;
    // Every ACK is sent twice.
    bool DuplicateAcks = false;
    // When false, the last block is never acknowledged.
    bool AckLastBlock = true;
    // Called on every DATA block that arrives, before it is acknowledged.
    std::function<void(std::uint16_t Block)> OnData;

    // A read request: opcode 1, name, 0, mode, 0.
    static QByteArray ReadRequest(const QByteArray &Name, const QByteArray &Mode = "octet",
                                  std::uint16_t Opcode = 1)
    {
        QByteArray out;
        out.append(char(Opcode >> 8))
            .append(char(Opcode & 0xFF))
            .append(Name)
            .append('\0')
            .append(Mode)
            .append('\0');
        return out;
    }
    static QByteArray Ack(std::uint16_t Block)
    {
        QByteArray out("\0\4", 2);
        return out.append(char(Block >> 8)).append(char(Block & 0xFF));
    }

    // Fetches Name and waits until the last block or an ERROR arrives (or TimeoutMs passes).
    TTFTPFetchResult Fetch(const QByteArray &Name, const QByteArray &Mode = "octet", int TimeoutMs = 10000)
    {
        return Exchange(ReadRequest(Name, Mode), TimeoutMs);
    }
    // Sends any bytes to the server's port and waits as Fetch does.
    TTFTPFetchResult Exchange(const QByteArray &Datagram, int TimeoutMs = 10000)
    {
        Start(Datagram);
        return Wait(TimeoutMs);
    }
    // The two halves of Exchange, for several clients at once.
    void Start(const QByteArray &Datagram)
    {
        fResult = TTFTPFetchResult{};
        fNextBlock = 1;
        fFinished = false;
        fSocket.writeDatagram(Datagram, fServer, fServerPort);
    }
    TTFTPFetchResult Wait(int TimeoutMs = 10000)
    {
        fResult.TimedOut = !TFTPWaitUntil([this] { return fFinished; }, TimeoutMs);
        return fResult;
    }
    bool Finished() const { return fFinished; }
    // Sends bytes to the transfer's port (the server's transfer ID) from this client's own port.
    void SendToTransfer(const QByteArray &Datagram)
    {
        fSocket.writeDatagram(Datagram, fServer, fResult.ServerPort);
    }

    const TTFTPFetchResult &Result() const { return fResult; }
    QUdpSocket &Socket() { return fSocket; }

private:
    static std::uint16_t U16(const QByteArray &b, int at)
    {
        return std::uint16_t((std::uint8_t(b[at]) << 8) | std::uint8_t(b[at + 1]));
    }

    void ReadPending()
    {
        while (fSocket.hasPendingDatagrams()) {
            const QNetworkDatagram d = fSocket.receiveDatagram();
            const QByteArray b = d.data();
            if (b.size() < 4)
                continue;
            if (fResult.ServerPort == 0)
                fResult.ServerPort = quint16(d.senderPort());
            else if (d.senderPort() != fResult.ServerPort)
                continue; // another transfer ID: not ours
            const std::uint16_t opcode = U16(b, 0);
            if (opcode == 5 && !fFinished) {
                fResult.ErrorCode = U16(b, 2);
                fResult.ErrorMessage = QString::fromLatin1(b.mid(4, b.indexOf('\0', 4) - 4));
                fFinished = true;
            } else if (opcode == 3) {
                HandleData(U16(b, 2), b.mid(4));
            }
        }
    }

    void HandleData(std::uint16_t block, const QByteArray &payload)
    {
        fResult.Blocks.push_back(block);
        if (OnData)
            OnData(block);
        if (block == fNextBlock && !fFinished) {
            fResult.Content.append(payload);
            fNextBlock = std::uint16_t(block + 1);
            const bool last = payload.size() < 512;
            if (WithholdAckOnce.erase(block) == 0 && (!last || AckLastBlock))
                SendAck(block);
            if (last) {
                fResult.Completed = true;
                fFinished = true;
            }
        } else if (block + 1 == fNextBlock && (AckLastBlock || !fResult.Completed)) {
            SendAck(block); // a repeat: its ACK was lost (or withheld); also after the last block
        }
    }

    void SendAck(std::uint16_t block)
    {
        for (int i = 0; i < (DuplicateAcks ? 2 : 1); ++i)
            fSocket.writeDatagram(Ack(block), fServer, fResult.ServerPort);
    }

    QHostAddress fServer;
    quint16 fServerPort;
    QUdpSocket fSocket;
    TTFTPFetchResult fResult;
    std::uint16_t fNextBlock = 1;
    bool fFinished = false;
};
