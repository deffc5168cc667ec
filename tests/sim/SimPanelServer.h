#pragma once
// The far end of a real port for the simulated panel, run on a thread of its own:
//  - Pty: a pseudo-terminal (openpty); the link opens it by DevicePath() as its serial line: a name
//    of its own (a link to the device in a folder of the far end's) that goes before the device
//    does, so a link that opens its port again by that name never reaches a pseudo-terminal that
//    took the same number meanwhile (another test's, in a parallel run), and the serial port's lock
//    file, named after it, is this far end's alone;
//  - Tcp: a listener on 127.0.0.1 at a free port (TcpPort());
//  - Modem: a Hayes modem on a pseudo-terminal in front of the panel: AT commands, dialling results
//    from a script, CONNECT, a call back by RING, carrier detect and DTR through Line().
// Start() returns once the far end is ready, which the thread reports through a pipe.
// A far end started while a test's clock runs (sim/SimTime.h) counts its delays on that clock.
#include "sim/SimPanel.h"
#include "sim/SimTime.h"

#include "comm/KAVPort.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

namespace sim {

enum class TTransport { Pty, Tcp, Modem };

struct TModemScript
{
    // Result of each dial, in turn; when used up, "CONNECT 2400".
    QStringList DialResults;
    // The pause between two RINGs of the call back, from the moment the terminal raises DTR.
    int RingIntervalMs = 100;
    // The modem echoes what it is sent in command mode from the start (most modems' factory
    // setting, E1), the end of a call included; else only after ATE1.
    bool Echo = false;
    // Pseudo-terminal and TCP/IP: the rate of the simulated line in bit/s. Bytes then take the time a serial
    // line needs (10 bits a byte) in both directions (over TCP/IP: a panel behind a serial-to-network
    // bridge); 0: no delay.
    int LineBaud = 0;
};

class TServerThread;

class TPanelServer
{
public:
    TPanelServer(TTransport Transport, TPanelConfig Config, TModemScript Script = {});
    // Any other simulated panel behind the transport (Panel() is then not to be called).
    TPanelServer(std::shared_ptr<TFarEnd> FarEnd, TTransport Transport, TModemScript Script = {});
    // Stops the thread it started (first leaving the test's clock it counted on).
    ~TPanelServer();
    TPanelServer(const TPanelServer &) = delete;
    TPanelServer &operator=(const TPanelServer &) = delete;

    // TCP/IP: the address it listens on (before Start; default 127.0.0.1).
    void SetListenAddress(const QHostAddress &Address) { fListen = Address; }
    // Starts the far end and waits (at most 120 s) for it to report ready. False with a reason.
    bool Start(QString &Error);

    // ---- Ends a technician meets (from any thread; they take effect on the far end's thread) ----
    // The panel freezes as a stopped process does: it reads nothing more and sends nothing more, but
    // keeps the connection (a TCP/IP connection is still accepted, and what comes waits in the
    // socket). Woken, it sends what it had ready and then handles what came meanwhile. A panel frozen
    // from the start is a port that accepts a connection and never answers.
    void Freeze(bool Frozen);
    // TCP/IP: the panel's program ends: the connection is closed and no new one is accepted.
    void CloseLink();
    // The far end's thread stops for aMs of real time from its next turn, as on a machine too busy
    // to run it: what comes meanwhile waits in the line, and goes on afterwards. Returns at once.
    void Stall(int aMs);

    TPanel &Panel() { return *fPanel; }
    QString DevicePath() const;
    quint16 TcpPort() const;
    // The modem's control lines as the link's port sees them: DTR from the link, carrier detect.
    TModemLine &Line();
    // The same lines as a port that carries no carrier detect sees them (a pseudo-terminal, a
    // three-wire cable): DTR reaches the modem, carrier detect cannot be told.
    TModemLine &LineWithoutCarrierDetect();
    bool Carrier() const;
    // Pseudo-terminals: the link has read everything the far end sent (nothing handled, queued or
    // on its way).
    bool OutputRead() const;
    // Modem: the call back rings once now, besides the rings of RingIntervalMs.
    void Ring();
    // Modem commands received, in order (trimmed, upper case).
    QStringList ModemCommands() const;
    // The number of TCP/IP connections accepted.
    int Connections() const;

    // ---- On a test's clock (from the test's thread) ----
    // Everything sent either way on the line has been taken and handled: the far end handles
    // nothing and has nothing to write (what a frozen panel leaves unread or holds back aside), no
    // byte is on its way, no connection waits to be accepted or to hear that the far end closed it,
    // and the terminal has read what came while it has the line open. Delays on the clock do not
    // count: they run when the clock reaches them.
    bool Quiet() const;
    // Pseudo-terminals: the far end has bytes from the terminal it has not taken yet, or is handling
    // them (a thread slow to run on a busy machine). From any thread, at once; TCP/IP: false.
    bool Taking() const;
    // When the far end's next delay falls due on the clock; none: none is pending.
    std::optional<qint64> NextDue() const;
    // Runs every delay due at aNow, in order of due time, on the far end's thread; returns once they
    // ran.
    void RunDue(qint64 aNow);
    // The clock ends before the far end: the delays pending on it are dropped, later ones run in
    // real time.
    void LeaveTestTime();

private:
    std::shared_ptr<TPanel> fPanel; // the addressable panel, when it is the far end
    std::unique_ptr<TServerThread> fThread;
    std::unique_ptr<TModemLine> fLine;
    std::unique_ptr<TModemLine> fLineWithoutDCD;
    QHostAddress fListen{QHostAddress::LocalHost};
    TTestTime *fTime = nullptr; // the clock it counts on, while attached
};

} // namespace sim
