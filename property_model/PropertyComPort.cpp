// The conventional link's COM-port setting in "QELT.INI".
#include "property_model/PropertyComPort.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "property_model/PropBaseMessages.h"

#include <QDir>

namespace {

// Keeps three link settings in one section of an INI file, each field holding the value last read
// or written. The two yes/no settings share ReadNoYes and WriteNoYes, which take the key and the
// field to refresh; the port has its own pair because its text carries a number. Every read goes
// through fQELTIni and none answers from the field alone.
constexpr char kComPortKey[] = "ComPort";
constexpr char kUseComPortKey[] = "UseComport";
constexpr char kUseNetworkKey[] = "UseNetwork";
constexpr char kComPrefix[] = "COM";

QString Section()
{
    return QString::fromLatin1(kComPortSection);
}

} // namespace

TPropComPort *PropComPort = nullptr;

QELT_PROP_DEFINE(TPropComPort);

TPropComPort::TPropComPort(const QString &aIniFileName, QObject *aOwner)
    : TPropBase(aOwner), fQELTIni(aIniFileName)
{}

TNoYes TPropComPort::ReadNoYes(const char *aKey, TNoYes &aField)
{
    const QString text = fQELTIni.ReadString(Section(), QString::fromLatin1(aKey), QStringLiteral("No"));
    aField = text.toUpper() == QLatin1String("NO") ? No : Yes;
    return aField;
}

void TPropComPort::WriteNoYes(const char *aKey, TNoYes aValue, TNoYes &aField)
{
    // The field changes before the file does, so if the write raises, it already holds the new
    // value until the next read replaces it.
    aField = aValue;
    fQELTIni.WriteString(Section(), QString::fromLatin1(aKey),
                         aValue == Yes ? QStringLiteral("Yes") : QStringLiteral("No"));
}

TNoYes TPropComPort::ReadUseComPort()
{
    return ReadNoYes(kUseComPortKey, fUseComPort);
}
void TPropComPort::WriteUseComPort(TNoYes aValue)
{
    WriteNoYes(kUseComPortKey, aValue, fUseComPort);
}
TNoYes TPropComPort::ReadUseNetwork()
{
    return ReadNoYes(kUseNetworkKey, fUseNetwork);
}
void TPropComPort::WriteUseNetwork(TNoYes aValue)
{
    WriteNoYes(kUseNetworkKey, aValue, fUseNetwork);
}

TComPort TPropComPort::ReadComPort()
{
    const QString noPort = QString::fromLatin1(kNoActiveComPortText);
    const QString text = fQELTIni.ReadString(Section(), QString::fromLatin1(kComPortKey), noPort);
    // The no-port text as written, or as a language module showed it when it was written.
    if (text == noPort || text == TranslateText(QString::fromLatin1(kNoActiveComPortText))) {
        fComPort = No_Active_ComPort;
        return fComPort;
    }
    // Skips the "COM" prefix: "COM12" gives "12" and port 12, while "COM300" gives 300, beyond the
    // last port, and ends as No_Active_ComPort. A bare "COM" leaves an empty text, which fails the
    // conversion below.
    const QString digits = text.mid(3, 3);
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    if (!ok)
        throw EQeltError(QString(PropBaseMsg::NotInteger).arg(digits));
    // A number that names no port of TComPort reads as no port, never as a value outside the type.
    fComPort = number >= 1 && number < EnumCount<TComPort>() ? TComPort(number) : No_Active_ComPort;
    return fComPort;
}

void TPropComPort::WriteComPort(TComPort aValue)
{
    fComPort = aValue;
    // Mirrors ReadComPort: port 12 is stored as "COM12", and no port as the untranslated text, so
    // the file does not depend on the current language.
    const QString text = aValue == No_Active_ComPort
                             ? QString::fromLatin1(kNoActiveComPortText)
                             : QLatin1String(kComPrefix) + QString::number(quint16(aValue));
    fQELTIni.WriteString(Section(), QString::fromLatin1(kComPortKey), text);
}

QString DefaultQELTIniFileName()
{
    return QDir::current().filePath(QString::fromLatin1(kQELTIniFileName));
}
