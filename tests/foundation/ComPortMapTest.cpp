/*
 * Checks the table that ties COM names to device paths and is kept in the ComPorts group of an INI
 * file. Each fixture test has its own temporary folder and plants or inspects entries directly
 * through QSettings. A port-listing function handed to the map decides which devices are found and
 * in what order, and a second map on the same file plays a later run. The last test uses the
 * system's own list and sends bytes through a real pseudo-terminal.
 */
#include "foundation/ComPortMap.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace {

class ComPortMapTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
    // The QSettings object goes out of scope on return and writes its changes out, so the entry is
    // in the file before a map is built on it.
    void Preset(const QString &key, const QString &value)
    {
        QSettings settings(Settings(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("ComPorts/") + key, value);
    }
    QString Settings() const { return fDir.filePath("settings.ini"); }
    QTemporaryDir fDir;
};

TEST(ComPortNames, ParseAndFormat)
{
    // Valid names are upper-case COM and a number from 1 to 256 with nothing after it. Everything
    // else gives 0, including a number too long for an int.
    const struct
    {
        const char *name;
        int number;
    } cases[] = {
        {"COM1", 1},           {"COM12", 12}, {"COM256", 256}, {"COM257", 0}, {"COM0", 0},
        {"com3", 0},           {"COM", 0},    {"COM1a", 0},    {"COM-1", 0},  {"No_Active_ComPort", 0},
        {"COM99999999999", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComPortNumber(QString::fromLatin1(c.name)), c.number) << c.name;
    EXPECT_EQ(ComPortName(7), "COM7");
    EXPECT_EQ(ComPortName(0), "");
    EXPECT_EQ(ComPortName(257), "");
}

TEST_F(ComPortMapTest, ListedPortsGetLowestFreeNumbersAndKeepThem)
{
    Preset("COM1", "/dev/ttyACM0");
    Preset("COM3", "not a path"); // a hand-made entry: its number stays taken, and is not used
    Preset("COM5", fDir.filePath("regular-file"));
    Preset("COM7", "/dev/null"); // mapped and present as a character device
    QFile(fDir.filePath("regular-file")).open(QIODevice::WriteOnly);

    QStringList listed = {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyACM0"};
    TComPortMap map(Settings(), [&] { return listed; });
    // COM1, 3, 5 and 7 are taken, so ttyUSB0 gets 2 and ttyS0 gets 4, in listed order, while
    // ttyACM0 keeps its 1. COM5 is not active because its path is a regular file, not a device.
    EXPECT_EQ(map.ActivePorts(), QStringList({"COM1", "COM2", "COM4", "COM7"}));
    EXPECT_EQ(map.DevicePath("COM2"), "/dev/ttyUSB0");
    EXPECT_EQ(map.DevicePath("COM4"), "/dev/ttyS0");
    EXPECT_EQ(map.DevicePath("COM3"), "");
    EXPECT_EQ(map.ComName("/dev/ttyS0"), "COM4");

    // Another run, ports found in another order and one unplugged: names are kept.
    listed = {"/dev/ttyS0", "/dev/ttyUSB1"};
    TComPortMap later(Settings(), [&] { return listed; });
    // The unplugged ttyUSB0 still holds COM2, so the new ttyUSB1 gets 6, the lowest number nobody
    // holds.
    EXPECT_EQ(later.ActivePorts(), QStringList({"COM4", "COM6", "COM7"}));
    EXPECT_EQ(later.DevicePath("COM2"), "/dev/ttyUSB0");
    QSettings stored(Settings(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("ComPorts/COM3").toString(), "not a path");
    EXPECT_EQ(stored.value("ComPorts/COM6").toString(), "/dev/ttyUSB1");
}

TEST_F(ComPortMapTest, RefusesRelativePathsAndAFullTable)
{
    TComPortMap map(Settings(), [] { return QStringList(); });
    EXPECT_EQ(map.RegisterDevice("ttyUSB0"), "");
    EXPECT_EQ(map.RegisterDevice(""), "");
    {
        // These entries are written after the map was built, so RegisterDevice must look at the
        // stored table as it is now. With all 256 numbers taken a new path is refused, but a path
        // already in the table still gets its name.
        QSettings settings(Settings(), QSettings::IniFormat);
        for (int n = kComPortFirst; n <= kComPortLast; ++n)
            settings.setValue(QStringLiteral("ComPorts/COM%1").arg(n), QStringLiteral("/dev/x%1").arg(n));
    }
    EXPECT_EQ(map.RegisterDevice("/dev/ttyUSB9"), "");
    EXPECT_EQ(map.RegisterDevice("/dev/x256"), "COM256");
}

// The whole road: a pseudo-terminal registered as a COM port, opened by its COM name through
// QSerialPort, bytes both ways.
TEST_F(ComPortMapTest, PseudoTerminalOpensByComName)
{
    int master = -1;
    int slave = -1;
    char slaveName[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, slaveName, nullptr, nullptr), 0);
    ::close(slave); // QSerialPort opens it by path

    TComPortMap map(Settings()); // the system's own port list
    const QString name = map.RegisterDevice(QString::fromLocal8Bit(slaveName));
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(map.ActivePorts().contains(name));
    EXPECT_EQ(map.RegisterDevice(QString::fromLocal8Bit(slaveName)), name) << "registered once";

    QSerialPort port;
    // A fresh map on the same file finds the path, which shows that the registration was stored
    // and not just remembered.
    port.setPortName(TComPortMap(Settings()).DevicePath(name));
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    ASSERT_TRUE(port.setBaudRate(QSerialPort::Baud115200));

    // The length is given because the data holds a zero byte, where a plain C string would end.
    // CR, LF and \x03 are bytes that a terminal outside raw mode may translate or act on.
    const QByteArray frame("\x02\x10\x00\xFF\r\n\x03", 7);
    ASSERT_EQ(port.write(frame), frame.size());
    ASSERT_TRUE(port.waitForBytesWritten(kGuardMs));
    QByteArray received;
    while (received.size() < frame.size()) {
        // The bytes may arrive in pieces, hence the loop. Polling first limits each wait to 2
        // seconds, where a bare read could block for good.
        pollfd pfd{master, POLLIN, 0};
        ASSERT_EQ(::poll(&pfd, 1, 2000), 1) << "nothing arrived on the master side";
        char buffer[64];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        received.append(buffer, n);
    }
    EXPECT_EQ(received, frame) << "raw mode: bytes pass unchanged";

    const QByteArray reply("\x06\x00\x7F", 3);
    ASSERT_EQ(::write(master, reply.constData(), size_t(reply.size())), reply.size());
    QByteArray answer;
    // Ends when the reply is complete or a wait times out; after a timeout the comparison below
    // reports the short answer.
    while (answer.size() < reply.size() && port.waitForReadyRead(kGuardMs))
        answer.append(port.readAll());
    EXPECT_EQ(answer, reply);

    port.close();
    ::close(master);
}

} // namespace
