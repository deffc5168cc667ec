#pragma once
// The port of the addressable-panel links: a serial line (QSerialPort) or, with the socket device
// layer, a TCP/IP connection (QTcpSocket), set up as the link's Initialize says and opened by its
// Connect. The session manager owns the ports and hands them to the links; the serial and the
// TCP/IP link share one.
//
// Everything runs on the user-interface thread. Received bytes are announced through
// OnDataAvailable (the link's data-available handler) from the event loop; while delivery is held
// (HoldData) they stay in the port and are announced when it is released.
#include "comm/IntervalTimer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QSerialPort;
class QTcpSocket;
class TComPortMap;

// The control lines of a serial port. A pseudo-terminal carries neither DTR nor DCD, so tests hand
// in a line of their own; real ports use the serial port's own lines.
class TModemLine
{
public:
    virtual ~TModemLine() = default;
    virtual void SetDTR(bool On) = 0;
    virtual void SetRTS(bool On) = 0;
    // Carrier detect; no value when the line cannot tell.
    virtual std::optional<bool> DCD() const = 0;
};

enum class TDeviceLayer { dlSerial, dlWinsock };

struct TKAVPortSettings
{
    TDeviceLayer DeviceLayer = TDeviceLayer::dlSerial;
    // Serial: "COM" + ComNumber, found through the COM-port map; 8 data bits, no parity, 1 stop bit.
    int ComNumber = 0;
    int Baud = 9600;
    // Socket: the host address text and the service port text.
    QString WsAddress;
    QString WsPort;
};

class TKAVPort
{
public:
    // aTimers makes the timer that announces released data from the event loop; none: a real one.
    explicit TKAVPort(TComPortMap &aComPorts, const TTimerFactory &aTimers = {});
    ~TKAVPort();
    TKAVPort(const TKAVPort &) = delete;
    TKAVPort &operator=(const TKAVPort &) = delete;

    TKAVPortSettings Settings;

    // Serial: opens the port now; false with the reason in Error. Socket: starts connecting and
    // returns true; OnWinsockConnect or OnWinsockError follows from the event loop. False with
    // Error when the settings cannot name a port.
    bool Open(QString &Error);
    // Closes the port (a serial port drops DTR as it closes). Bytes not yet read are lost.
    void Close();
    // Serial: open. Socket: connected.
    bool IsOpen() const;
    // Writes all of Bytes; false when the port is not open or refuses them (a serial device that went
    // away: the port is closed then, as DeviceGone says).
    bool Write(QByteArrayView Bytes);
    // Writes all of Bytes as Write does; a serial port that is closed, or whose device went away (an
    // adapter unplugged: the write is refused and the port closes), is first opened again by its
    // name, so that an adapter plugged back in takes them. False when it cannot be opened or refuses
    // them; Reason() says why. A socket is never opened again here.
    bool WriteReopening(QByteArrayView Bytes);
    // Serial: open, and its device has not hung up (a device unplugged, even one plugged back since
    // under the same name, leaves this port's descriptor hung up). Socket: connected.
    // A serial port found hung up is closed as when its device goes (OnDeviceGone follows).
    bool Alive();
    // Why the port is not open or not alive, as the system said it ("COM3: Input/output error",
    // "192.168.1.20:3000: Connection refused"); "COM3: the port is not open" when nothing more is
    // known.
    QString Reason() const;
    QByteArray ReadAll();
    // Drops every byte received and not read yet, those the system still holds for the port too.
    void ClearInput();
    qsizetype BytesAvailable() const;
    // Changes the rate of an open serial port.
    void SetBaudRate(int Baud);

    // Holds back (true) or releases (false) the announcement of received bytes; bytes that came in
    // while held are announced after the release.
    void HoldData(bool Hold);

    // The line in use: the one set, else the serial port's own.
    TModemLine &Line();
    // Sets a line (not owned; nullptr: the port's own).
    void SetLine(TModemLine *Line) { fLine = Line; }

    // "COM" + Settings.ComNumber.
    QString ComName() const;

    // Whether the socket goes to the panel directly, whatever proxy the environment or the desktop
    // names (it always does: a panel is on the installer's own network).
    bool DirectSocket() const;

    std::function<void()> OnDataAvailable;
    std::function<void()> OnWinsockConnect;
    std::function<void(const QString &Reason)> OnWinsockError;
    // The far end closed a connection that was made; from the event loop, after the bytes that came
    // before the close were announced.
    std::function<void()> OnWinsockClosed;
    // Serial: the device under the open port went (it hung up, or refused a read or a write), and
    // the port has closed itself; from the event loop, once for each open.
    std::function<void()> OnDeviceGone;

private:
    void Announce();
    // The serial device went: the port is closed, the reason kept, OnDeviceGone told.
    void DeviceGone(const QString &Error);

    TComPortMap &fComPorts;
    std::unique_ptr<QSerialPort> fSerial;
    std::unique_ptr<QTcpSocket> fSocket;
    std::unique_ptr<TModemLine> fOwnLine;
    std::unique_ptr<TIntervalTimer> fRelease;
    std::unique_ptr<QObject> fContext; // OnDeviceGone is told from the event loop through it
    QString fGoneReason;
    int fOpens = 0; // raised at each open and close
    TModemLine *fLine = nullptr;
    bool fHold = false;
};
