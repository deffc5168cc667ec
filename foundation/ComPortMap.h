#pragma once
// Serial ports by the names panels and settings use: "COM1" … "COM256".
//
// The settings group "ComPorts" maps each name to a device path ("COM3" = "/dev/ttyUSB0"). A port
// that the system lists without a mapping gets the lowest free number when first seen, and the
// mapping is kept, so a port keeps its name across runs. A device the system does not list (a
// pseudo-terminal, a socat link) can be registered explicitly.
#include <QString>
#include <QStringList>

#include <functional>

inline constexpr char kComPortGroup[] = "ComPorts";
inline constexpr char kComPortPrefix[] = "COM";
inline constexpr int kComPortFirst = 1;
inline constexpr int kComPortLast = 256;

// "COM12" gives 12 (prefix compared with letter case); any other text, or a number outside
// 1..256, gives 0.
int ComPortNumber(QStringView name);
// 12 gives "COM12"; empty outside 1..256.
QString ComPortName(int number);

class TComPortMap
{
public:
    // Device paths of the serial ports the system currently knows, in the system's order.
    using TPortLister = std::function<QStringList()>;

    // settingsFile: see OpenSettingsStore. lister: by default QSerialPortInfo::availablePorts().
    explicit TComPortMap(const QString &settingsFile = {}, TPortLister lister = {});

    // The device path mapped to comName; empty when there is none.
    QString DevicePath(const QString &comName) const;
    // The COM name mapped to devicePath (the lowest, should two name it); empty when none.
    QString ComName(const QString &devicePath) const;
    // The COM name of devicePath, giving it the lowest free number when it has none. Empty when the
    // path is not absolute, all 256 names are taken, or the mapping could not be stored.
    QString RegisterDevice(const QString &devicePath);
    // The names of the ports present now, by number: every port the system lists (registered
    // first when new) and every mapped device that exists as a character device.
    QStringList ActivePorts();

private:
    QString fSettingsFile;
    TPortLister fLister;
};
