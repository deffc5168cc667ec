#include "comm/KAVPort.h"

#include "comm/KAVCommTexts.h"
#include "foundation/ComPortMap.h"

#include <QSerialPort>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <poll.h>

#include <cerrno>
#include <cstring>

namespace {

// The serial port's own control lines.
class TSerialPortLine final : public TModemLine
{
public:
    explicit TSerialPortLine(const std::unique_ptr<QSerialPort> &Port) : fPort(Port) {}
    void SetDTR(bool On) override
    {
        if (fPort && fPort->isOpen())
            fPort->setDataTerminalReady(On);
    }
    void SetRTS(bool On) override
    {
        if (fPort && fPort->isOpen())
            fPort->setRequestToSend(On);
    }
    std::optional<bool> DCD() const override
    {
        if (!fPort || !fPort->isOpen())
            return std::nullopt;
        fPort->clearError();
        const QSerialPort::PinoutSignals pins = fPort->pinoutSignals();
        if (fPort->error() != QSerialPort::NoError)
            return std::nullopt;
        return pins.testFlag(QSerialPort::DataCarrierDetectSignal);
    }

private:
    const std::unique_ptr<QSerialPort> &fPort;
};

// The device behind the open descriptor aFd has hung up (its far end closed, its adapter gone).
bool HungUp(int aFd)
{
    pollfd p{aFd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

TKAVPort::TKAVPort(TComPortMap &aComPorts, const TTimerFactory &aTimers)
    : fComPorts(aComPorts),
      fRelease(MakeTimer(aTimers, TTimerKind::tkSingleShot, [this] { Announce(); })),
      fContext(std::make_unique<QObject>())
{
    fRelease->SetInterval(0);
}

TKAVPort::~TKAVPort()
{
    OnDataAvailable = nullptr;
    OnWinsockConnect = nullptr;
    OnWinsockError = nullptr;
    OnWinsockClosed = nullptr;
    OnDeviceGone = nullptr;
    Close();
}

QString TKAVPort::ComName() const
{
    return ComPortName(Settings.ComNumber);
}

bool TKAVPort::Open(QString &Error)
{
    Close();
    if (Settings.DeviceLayer == TDeviceLayer::dlWinsock) {
        fSocket = std::make_unique<QTcpSocket>();
        QTcpSocket *socket = fSocket.get();
        // A panel is reached directly: a proxy of the environment (http_proxy) or the desktop would be
        // handed the panel's address, or refuse the connection.
        socket->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this] { Announce(); });
        QObject::connect(socket, &QTcpSocket::connected, socket, [this] {
            if (OnWinsockConnect)
                OnWinsockConnect();
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this, socket] {
            if (OnWinsockError && socket->state() != QAbstractSocket::ConnectedState)
                OnWinsockError(socket->errorString());
        });
        // Told from the event loop: the close may come inside the socket's own signal, and the
        // handler may close the port.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            QMetaObject::invokeMethod(
                socket,
                [this] {
                    if (OnWinsockClosed)
                        OnWinsockClosed();
                },
                Qt::QueuedConnection);
        });
        bool ok = false;
        const int port = Settings.WsPort.toInt(&ok);
        if (!ok || port <= 0 || port > 65535) {
            Error = Settings.WsPort;
            fSocket.reset();
            return false;
        }
        socket->connectToHost(Settings.WsAddress, quint16(port));
        return true;
    }
    const QString name = ComName();
    const QString path = fComPorts.DevicePath(name);
    if (path.isEmpty()) {
        Error = QString::fromLatin1(kPortOpenFailedInfo).arg(name, QString::fromLatin1(kNoDeviceForPortText));
        fGoneReason = Error;
        return false;
    }
    auto serial = std::make_unique<QSerialPort>();
    serial->setPortName(path);
    if (!serial->open(QIODevice::ReadWrite)) {
        Error = QString::fromLatin1(kPortOpenFailedInfo).arg(name, serial->errorString());
        fGoneReason = Error;
        return false;
    }
    if (!serial->setBaudRate(Settings.Baud) || !serial->setDataBits(QSerialPort::Data8)
        || !serial->setParity(QSerialPort::NoParity) || !serial->setStopBits(QSerialPort::OneStop)
        || !serial->setFlowControl(QSerialPort::NoFlowControl)) {
        Error = QString::fromLatin1(kPortOpenFailedInfo).arg(name, serial->errorString());
        fGoneReason = Error;
        return false;
    }
    QObject::connect(serial.get(), &QSerialPort::readyRead, serial.get(), [this] { Announce(); });
    if (fLine)
        fLine->SetDTR(true); // what opening a serial line does to DTR
    // A device that went away (a cable pulled, an adapter unplugged, a far end closed) cannot be
    // used again: close it, so that the next write opens the port anew (or fails) instead of the
    // port spinning on the error, and tell the port's user. It shows as a resource error, or as a
    // read of nothing from a line that hung up.
    QObject::connect(serial.get(), &QSerialPort::errorOccurred, serial.get(),
                     [this](QSerialPort::SerialPortError e) {
                         if (!fSerial)
                             return;
                         // A line that hung up is told as a write to it says (the error's own
                         // text may be that of a line-control request that failed after it).
                         const bool hungUp = HungUp(int(fSerial->handle()));
                         if (e == QSerialPort::ResourceError || (e == QSerialPort::ReadError && hungUp))
                             DeviceGone(hungUp ? QString::fromLocal8Bit(std::strerror(EIO))
                                               : fSerial->errorString());
                     });
    fSerial = std::move(serial);
    fGoneReason.clear();
    ++fOpens;
    return true;
}

void TKAVPort::DeviceGone(const QString &Error)
{
    if (!fSerial || !fSerial->isOpen())
        return;
    fGoneReason = QString::fromLatin1(kPortOpenFailedInfo).arg(ComName(), Error);
    fSerial->close();
    // Told from the event loop: the device may go inside a write of the port's user. A notice of an
    // open that has since been closed or opened again is stale.
    QMetaObject::invokeMethod(
        fContext.get(),
        [this, open = fOpens] {
            if (open == fOpens && OnDeviceGone) {
                const std::function<void()> handler = OnDeviceGone;
                handler();
            }
        },
        Qt::QueuedConnection);
}

bool TKAVPort::Alive()
{
    if (fSocket)
        return IsOpen();
    if (!fSerial || !fSerial->isOpen())
        return false;
    if (!HungUp(int(fSerial->handle())))
        return true;
    DeviceGone(QString::fromLocal8Bit(std::strerror(EIO))); // what a read from it says
    return false;
}

QString TKAVPort::Reason() const
{
    if (Settings.DeviceLayer == TDeviceLayer::dlWinsock) {
        const QString why = fSocket && fSocket->error() != QAbstractSocket::UnknownSocketError
                                ? fSocket->errorString()
                                : QString::fromLatin1(kPortNotOpenText);
        return QString::fromLatin1(kPortOpenFailedInfo)
            .arg(Settings.WsAddress + QLatin1Char(':') + Settings.WsPort, why);
    }
    if (!fGoneReason.isEmpty())
        return fGoneReason;
    return QString::fromLatin1(kPortOpenFailedInfo).arg(ComName(), QString::fromLatin1(kPortNotOpenText));
}

void TKAVPort::Close()
{
    ++fOpens; // a notice of the device's end still on its way is stale
    if (fSerial) {
        if (fLine && fSerial->isOpen())
            fLine->SetDTR(false); // what closing a serial line does to DTR
        fSerial->disconnect();
        if (fSerial->isOpen())
            fSerial->flush(); // what was written before the close still goes out
        fSerial->close();
        fSerial.reset();
    }
    if (fSocket) {
        fSocket->disconnect();
        fSocket->flush();
        fSocket->abort();
        fSocket.reset();
    }
}

bool TKAVPort::DirectSocket() const
{
    return !fSocket || fSocket->proxy().type() == QNetworkProxy::NoProxy;
}

bool TKAVPort::IsOpen() const
{
    if (fSerial)
        return fSerial->isOpen();
    return fSocket && fSocket->state() == QAbstractSocket::ConnectedState;
}

bool TKAVPort::Write(QByteArrayView Bytes)
{
    if (!IsOpen())
        return false;
    if (fSerial) {
        fSerial->clearError();
        // On the wire now, not when the event loop next turns: a request sent before a reply is
        // worked through goes out while the work runs. A device that refuses them (it went away:
        // the port is closed then) has not sent them.
        const bool taken = fSerial->write(Bytes.constData(), Bytes.size()) == Bytes.size();
        if (taken)
            fSerial->flush();
        const QSerialPort::SerialPortError error = fSerial->error();
        const bool refused = error == QSerialPort::WriteError || error == QSerialPort::ResourceError;
        if ((!taken || refused) && error != QSerialPort::NoError)
            DeviceGone(fSerial->errorString());
        return taken && fSerial->isOpen() && !refused;
    }
    if (fSocket->write(Bytes.constData(), Bytes.size()) != Bytes.size())
        return false;
    fSocket->flush();
    return true;
}

bool TKAVPort::WriteReopening(QByteArrayView Bytes)
{
    if (Write(Bytes))
        return true;
    if (Settings.DeviceLayer != TDeviceLayer::dlSerial)
        return false;
    QString error; // kept for Reason()
    return Open(error) && Write(Bytes);
}

QByteArray TKAVPort::ReadAll()
{
    if (fSerial)
        return fSerial->readAll();
    if (fSocket)
        return fSocket->readAll();
    return {};
}

void TKAVPort::ClearInput()
{
    if (fSerial && fSerial->isOpen())
        fSerial->clear(QSerialPort::Input);
    if (fSocket)
        fSocket->readAll();
}

qsizetype TKAVPort::BytesAvailable() const
{
    if (fSerial)
        return fSerial->bytesAvailable();
    if (fSocket)
        return fSocket->bytesAvailable();
    return 0;
}

void TKAVPort::SetBaudRate(int Baud)
{
    Settings.Baud = Baud;
    if (fSerial)
        fSerial->setBaudRate(Baud);
}

void TKAVPort::HoldData(bool Hold)
{
    fHold = Hold;
    if (!Hold && BytesAvailable() > 0)
        fRelease->Start();
}

void TKAVPort::Announce()
{
    if (fHold || BytesAvailable() == 0)
        return;
    if (OnDataAvailable) {
        const std::function<void()> handler = OnDataAvailable; // the handler may replace itself
        handler();
    }
}

TModemLine &TKAVPort::Line()
{
    if (fLine)
        return *fLine;
    if (!fOwnLine)
        fOwnLine = std::make_unique<TSerialPortLine>(fSerial);
    return *fOwnLine;
}
