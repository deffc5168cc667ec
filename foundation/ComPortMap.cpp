/*
 * Translates between COM names and device paths through a settings group. Each lookup opens the
 * store and reads the group afresh, so the object holds no mapping that could grow stale.
 * RegisterDevice adds entries, and ActivePorts first registers what the lister reports, then reads
 * the map again to add mapped character devices.
 */
#include "foundation/ComPortMap.h"

#include "foundation/SettingsStore.h"

#include <QMap>
#include <QSerialPortInfo>
#include <QSettings>

#include <sys/stat.h>

namespace {

// Number → device path of every valid entry of the group.
QMap<int, QString> ReadMap(QSettings &settings)
{
    // Ordered by number, which is why the searches below find the lowest name first.
    QMap<int, QString> map;
    settings.beginGroup(QString::fromLatin1(kComPortGroup));
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        const int number = ComPortNumber(key);
        const QVariant value = settings.value(key);
        // QSettings reads an unquoted value with commas as a list; such an entry, or one whose
        // path is not absolute, is left out of the map but still occupies its name in
        // RegisterDevice.
        if (number == 0 || value.typeId() != QMetaType::QString)
            continue;
        const QString path = value.toString();
        if (path.startsWith(QLatin1Char('/')))
            map.insert(number, path);
    }
    // The callers go on to use full keys, so the group must be closed again.
    settings.endGroup();
    return map;
}

bool IsCharacterDevice(const QString &path)
{
    struct stat st
    {};
    // stat follows links, so a link to a terminal device counts, and a path that does not exist
    // gives false.
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

QStringList SystemPorts()
{
    QStringList paths;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports)
        paths.append(port.systemLocation());
    return paths;
}

} // namespace

int ComPortNumber(QStringView name)
{
    const QLatin1StringView prefix(kComPortPrefix);
    if (!name.startsWith(prefix, Qt::CaseSensitive) || name.size() == prefix.size())
        return 0;
    const QStringView digits = name.mid(prefix.size());
    int number = 0;
    for (const QChar c : digits) {
        // The bound is tested before multiplying, so the number never exceeds 2569 and cannot
        // overflow however long the text is. Leading zeros are accepted: "COM007" gives 7.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || number > kComPortLast)
            return 0;
        number = number * 10 + (c.unicode() - '0');
    }
    return number >= kComPortFirst && number <= kComPortLast ? number : 0;
}

QString ComPortName(int number)
{
    if (number < kComPortFirst || number > kComPortLast)
        return {};
    return QString::fromLatin1(kComPortPrefix) + QString::number(number);
}

TComPortMap::TComPortMap(const QString &settingsFile, TPortLister lister)
    : fSettingsFile(settingsFile), fLister(lister ? std::move(lister) : TPortLister(SystemPorts))
{}

QString TComPortMap::DevicePath(const QString &comName) const
{
    const int number = ComPortNumber(comName);
    if (number == 0)
        return {};
    const auto settings = OpenSettingsStore(fSettingsFile);
    return ReadMap(*settings).value(number);
}

QString TComPortMap::ComName(const QString &devicePath) const
{
    const auto settings = OpenSettingsStore(fSettingsFile);
    const QMap<int, QString> map = ReadMap(*settings);
    // Paths are compared as text; a link and its target are two different devices here.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == devicePath)
            return ComPortName(it.key());
    return {};
}

QString TComPortMap::RegisterDevice(const QString &devicePath)
{
    if (!devicePath.startsWith(QLatin1Char('/')))
        return {};
    const auto settings = OpenSettingsStore(fSettingsFile);
    // A known path returns its name before anything is written, so registering twice changes
    // nothing.
    const QMap<int, QString> map = ReadMap(*settings);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (it.value() == devicePath)
            return ComPortName(it.key());

    int number = kComPortFirst;
    // Asks the store, not the map, so that an entry ReadMap skipped is not overwritten. With COM1
    // and COM3 present the loop stops at 2.
    while (number <= kComPortLast
           && settings->contains(QString::fromLatin1(kComPortGroup) + QLatin1Char('/') + ComPortName(number)))
        ++number;
    if (number > kComPortLast)
        return {};
    const QString name = ComPortName(number);
    QString error;
    // The name is given out only once stored; otherwise a later run could give it to another
    // device.
    return WriteSettingsValue(*settings, QString::fromLatin1(kComPortGroup) + QLatin1Char('/') + name, devicePath,
                              error)
               ? name
               : QString();
}

QStringList TComPortMap::ActivePorts()
{
    QMap<int, QString> active;
    const QStringList listed = fLister();
    for (const QString &path : listed) {
        const QString name = RegisterDevice(path);
        if (!name.isEmpty())
            active.insert(ComPortNumber(name), name);
    }
    // Read again after the registrations above. A port found both ways has one number and so
    // appears once.
    const auto settings = OpenSettingsStore(fSettingsFile);
    const QMap<int, QString> map = ReadMap(*settings);
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        if (IsCharacterDevice(it.value()))
            active.insert(it.key(), ComPortName(it.key()));
    // Values come in key order, which puts COM2 before COM10, unlike a sort by text.
    return active.values();
}
