/*
 * Settings travel through one pair of functions: typed getters convert what ReadText returns, and
 * setters turn their value into text for WriteText. Both build the store key from a constant
 * TSetting and open the store anew on each call, so two reads in a row may differ. RefuseStore
 * switches that pair to defaults and refusals, after which the file is no longer opened here.
 * Constructing an object also registers it as Crypto's phrase source, which ties that registration
 * to the object's lifetime. The reporting lists are changed from const methods and have no lock
 * here.
 */
#include "foundation/RegIniComponent.h"

#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "foundation/SettingsStore.h"

#include <QSettings>
#include <QtDebug>

namespace {

// Used for strict reads only; the tolerant path words its message with kSettingsBadValueText,
// which also names the file and key.
const char kErrInvalidDataType[] = "Invalid data type for '%1'";

using TSetting = TRegIniObj::TSetting;

// The stored values: section, value name, default as stored text. A null section is the
// edition's UserSettingsSection.
constexpr TSetting kDebug{kSettingsSection, "Debug", "0"};
constexpr TSetting kFirmware{kSettingsSection, "Firmware", "0"};
constexpr TSetting kFirmwarePath{kSettingsSection, "FirmwarePath", kDefaultFirmwarePath};
constexpr TSetting kTransferFirmware{kSettingsSection, "TransferFirmware", "0"};
constexpr TSetting kTrainingMode{kSettingsSection, "TrainingMode", "0"};
// This default covers missing or non-numeric text, while kDefaultTFTPPort covers a number out of
// range; the two must agree.
constexpr TSetting kTFTPPort{kSettingsSection, "TFTPPort", "69"};
constexpr TSetting kDiagnostics{kSettingsSection, "Diagnostics", "0"};
constexpr TSetting kDisplayPacket{kSettingsSection, "DisplayPacket", "0"};
constexpr TSetting kLastSelCorr{kSettingsSection, "LastSelCorr", "0"};
constexpr TSetting kLastSelZone{kSettingsSection, "LastSelZone", "0"};
constexpr TSetting kLastSelUserKey{kSettingsSection, "LastSelUserKey", "0"};
constexpr TSetting kHelpLinks{kSettingsSection, "HelpLinks", "0"};
constexpr TSetting kBuiltInPhrase{kSettingsSection, kBuiltInPhraseSetting, kDefaultBuiltInPhrase};
// With a null section the key depends on the object's edition, so each edition remembers its own
// value.
constexpr TSetting kRememberUserName{nullptr, "RememberUserName", "0"};
constexpr TSetting kLastUser{nullptr, "LastUser", ""};
// Every value above: each is read as text.
constexpr const TSetting *kSettings[] = {&kDebug,         &kFirmware,         &kFirmwarePath,   &kTransferFirmware,
                                         &kTrainingMode,  &kTFTPPort,         &kDiagnostics,    &kDisplayPacket,
                                         &kLastSelCorr,   &kLastSelZone,      &kLastSelUserKey, &kHelpLinks,
                                         &kBuiltInPhrase, &kRememberUserName, &kLastUser};

// The edition sections; every edition not listed uses kOtherEditionSection.
constexpr struct
{
    TChannel Channel;
    const char *Section;
} kEditionSections[] = {
    {KAV_DRL, "Settings/PVNTOLC"},
    {KAV_NRV, "Settings/WXLTOLC"},
};
// Not part of the table above, so TextKeys has to add it separately.
constexpr char kOtherEditionSection[] = "Settings/QYXTOLC";

// Writes digits because ReadInteger parses them back; a word such as "true" would fail to parse
// and read as the default.
QString BoolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The object whose BuiltInPhrase is the source of Crypto's built-in phrase.
const TRegIniObj *gPhraseOwner = nullptr;

} // namespace

TRegIniObj *RegIniObj = nullptr;

QString UserSettingsSectionFor(TChannel Channel)
{
    for (const auto &entry : kEditionSections)
        if (entry.Channel == Channel)
            return QString::fromLatin1(entry.Section);
    return QString::fromLatin1(kOtherEditionSection);
}

TRegIniObj::TRegIniObj(TChannel Channel, const QString &settingsFile, TComPortMap::TPortLister lister)
    : fSettingsFile(settingsFile),
      fUserSettingsSection(UserSettingsSectionFor(Channel)),
      fComPorts(settingsFile, std::move(lister))
{
    // The newest object takes over as owner. The source registered next captures this, so it must
    // not outlive the object.
    gPhraseOwner = this;
    SetBuiltInPhraseSource([this] {
        try {
            return BuiltInPhrase();
        } catch (const EQeltError &) {
            return QString(); // an unreadable phrase makes the built-in cipher pair fail
        }
    });
}

TRegIniObj::~TRegIniObj()
{
    // If A is made, then B, and A is destroyed first, B is the owner and its source stays
    // registered.
    if (gPhraseOwner == this) {
        SetBuiltInPhraseSource(nullptr);
        gPhraseOwner = nullptr;
    }
}

QString TRegIniObj::Key(const TSetting &setting) const
{
    return KeyIn(setting.Section ? QString::fromLatin1(setting.Section) : fUserSettingsSection, setting);
}

// The slash is the QSettings group separator: section "Settings/WXLTOLC" with name "LastUser"
// gives "Settings/WXLTOLC/LastUser".
QString TRegIniObj::KeyIn(const QString &section, const TSetting &setting)
{
    return section + QLatin1Char('/') + QString::fromLatin1(setting.Name);
}

// Values with a fixed section give one key, those with a null section one for each edition: 13 + 2
// × 3 = 19 keys. A setting left out of kSettings is missing here too, though its getter still
// works.
QStringList TRegIniObj::TextKeys()
{
    QStringList editions{QString::fromLatin1(kOtherEditionSection)};
    for (const auto &entry : kEditionSections)
        editions << QString::fromLatin1(entry.Section);
    QStringList keys;
    for (const TSetting *setting : kSettings) {
        if (setting->Section)
            keys << KeyIn(QString::fromLatin1(setting->Section), *setting);
        else
            for (const QString &section : editions)
                keys << KeyIn(section, *setting);
    }
    return keys;
}

// The reason doubles as the flag: StoreRefused tests whether it is non-empty, so an empty reason
// refuses nothing.
void TRegIniObj::RefuseStore(const QString &aReason)
{
    fRefusedText = aReason;
}

// The first refusal stops aWrites where it stands; setters that ran before it keep their stored
// values. Exceptions other than EQeltError pass through to the caller.
bool TRegIniObj::WriteOrTell(const std::function<void()> &aWrites,
                             const std::function<void(const QString &)> &aTell) const
{
    try {
        aWrites();
        return true;
    } catch (const EQeltError &e) {
        if (!StoreRefused() && !fToldRefusals.contains(e.Message())) {
            // Recorded before aTell runs, so a write made from inside aTell that fails with the
            // same text is not told again.
            fToldRefusals << e.Message();
            if (aTell)
                aTell(e.Message());
        }
    }
    return false;
}

QString TRegIniObj::ReadText(const TSetting &setting, bool aStrict) const
{
    if (StoreRefused())
        return QString::fromLatin1(setting.Default);
    const auto store = OpenSettingsStore(fSettingsFile);
    const QString key = Key(setting);
    const QVariant value = store->value(key);
    // A missing value is an invalid QVariant and skips this branch; only a value that is present
    // with another type is reported.
    if (value.isValid() && value.typeId() != QMetaType::QString) {
        if (aStrict)
            throw EQeltError(QString::fromLatin1(kErrInvalidDataType).arg(QLatin1String(setting.Name)));
        TellBadValue(store->fileName(), key, setting);
        return QString::fromLatin1(setting.Default);
    }
    fBadKeys.removeOne(key); // sound again: a later change of type is told anew
    // Text that is present but empty is returned as empty, not as the default; callers that need
    // otherwise handle it themselves.
    return value.isValid() ? value.toString() : QString::fromLatin1(setting.Default);
}

void TRegIniObj::TellBadValue(const QString &aFile, const QString &aKey, const TSetting &aSetting) const
{
    if (fBadKeys.contains(aKey))
        return;
    // Noted before OnBadValue is called, so a handler that reads the same setting again does not
    // start a second report.
    fBadKeys << aKey;
    // One arg call fills all three places in a single pass, so a "%1" inside a file name is not
    // replaced.
    const QString text = QString::fromLatin1(kSettingsBadValueText).arg(QLatin1String(aSetting.Name), aFile, aKey);
    qWarning().noquote() << text;
    if (OnBadValue)
        OnBadValue(text);
}

void TRegIniObj::WriteText(const TSetting &setting, const QString &value) const
{
    // Checked before the store is opened, so a refused file is not touched.
    if (StoreRefused())
        throw EQeltError(fRefusedText);
    const auto store = OpenSettingsStore(fSettingsFile);
    QString error;
    if (!WriteSettingsValue(*store, Key(setting), value, error))
        throw EQeltError(error);
}

// Parsing fails for text such as "abc" or "" and for numbers beyond int such as "3000000000"; each
// gives the setting's default.
int TRegIniObj::ReadInteger(const TSetting &setting) const
{
    bool ok = false;
    const int value = ReadText(setting).toInt(&ok, 10);
    return ok ? value : QString::fromLatin1(setting.Default).toInt();
}

// Any non-zero integer counts, so "-1" is true, while "yes" falls back to the default.
bool TRegIniObj::ReadBoolean(const TSetting &setting) const
{
    return ReadInteger(setting) != 0;
}

bool TRegIniObj::Debug() const
{
    return ReadBoolean(kDebug);
}
void TRegIniObj::SetDebug(bool Value)
{
    WriteText(kDebug, BoolText(Value));
}
bool TRegIniObj::Firmware() const
{
    return ReadBoolean(kFirmware);
}
void TRegIniObj::SetFirmware(bool Value)
{
    WriteText(kFirmware, BoolText(Value));
}
bool TRegIniObj::TransferFirmware() const
{
    return ReadBoolean(kTransferFirmware);
}
void TRegIniObj::SetTransferFirmware(bool Value)
{
    WriteText(kTransferFirmware, BoolText(Value));
}
bool TRegIniObj::TrainingMode() const
{
    return ReadBoolean(kTrainingMode);
}
void TRegIniObj::SetTrainingMode(bool Value)
{
    WriteText(kTrainingMode, BoolText(Value));
}
int TRegIniObj::TFTPPort() const
{
    const int port = ReadInteger(kTFTPPort);
    // Guards against text that parses but is no port: "70000" or "0" gives 69. The setter stores
    // its number unchecked, so the range holds on reading only.
    return port >= 1 && port <= 65535 ? port : kDefaultTFTPPort;
}
void TRegIniObj::SetTFTPPort(int Value)
{
    WriteText(kTFTPPort, QString::number(Value));
}
QString TRegIniObj::FirmwarePath() const
{
    return ReadText(kFirmwarePath);
}
void TRegIniObj::SetFirmwarePath(const QString &Value)
{
    WriteText(kFirmwarePath, Value);
}
bool TRegIniObj::Diagnostics() const
{
    return ReadBoolean(kDiagnostics);
}
void TRegIniObj::SetDiagnostics(bool Value)
{
    WriteText(kDiagnostics, BoolText(Value));
}
bool TRegIniObj::DisplayPacket() const
{
    return ReadBoolean(kDisplayPacket);
}
void TRegIniObj::SetDisplayPacket(bool Value)
{
    WriteText(kDisplayPacket, BoolText(Value));
}
// The number comes back as stored, negative ones included; checking it against what exists now is
// left to the caller.
int TRegIniObj::LastSelCorr() const
{
    return ReadInteger(kLastSelCorr);
}
void TRegIniObj::SetLastSelCorr(int Value)
{
    WriteText(kLastSelCorr, QString::number(Value));
}
int TRegIniObj::LastSelZone() const
{
    return ReadInteger(kLastSelZone);
}
void TRegIniObj::SetLastSelZone(int Value)
{
    WriteText(kLastSelZone, QString::number(Value));
}
int TRegIniObj::LastSelUserKey() const
{
    return ReadInteger(kLastSelUserKey);
}
void TRegIniObj::SetLastSelUserKey(int Value)
{
    WriteText(kLastSelUserKey, QString::number(Value));
}
bool TRegIniObj::HelpLinks() const
{
    return ReadBoolean(kHelpLinks);
}
void TRegIniObj::SetHelpLinks(bool Value)
{
    WriteText(kHelpLinks, BoolText(Value));
}
bool TRegIniObj::RememberUserName() const
{
    return ReadBoolean(kRememberUserName);
}
void TRegIniObj::SetRememberUserName(bool Value)
{
    WriteText(kRememberUserName, BoolText(Value));
}

QString TRegIniObj::BuiltInPhrase() const
{
    // Strict, so a value of another type throws here. In a refused store ReadText returns the
    // default before it looks at any type.
    const QString phrase = ReadText(kBuiltInPhrase, true);
    return phrase.isEmpty() ? QString::fromLatin1(kDefaultBuiltInPhrase) : phrase;
}

// Storing an empty text amounts to a reset, since the getter then returns the default phrase.
void TRegIniObj::SetBuiltInPhrase(const QString &Value)
{
    WriteText(kBuiltInPhrase, Value);
}

QString TRegIniObj::LastUser() const
{
    return DecryptWithInstallKey(ReadText(kLastUser));
}

void TRegIniObj::SetLastUser(const QString &Value)
{
    // Empty skips the encryption, so clearing the name does not depend on the install key.
    WriteText(kLastUser, Value.isEmpty() ? QString() : EncryptWithInstallKey(Value));
}

// Ports are listed anew on each call; the result is the first port found now, even when
// COMPortList already held names.
QString TRegIniObj::ActiveCOMPortList(QStringList *COMPortList)
{
    const QStringList ports = fComPorts.ActivePorts();
    if (COMPortList)
        COMPortList->append(ports);
    return ports.isEmpty() ? QString() : ports.first();
}

QString TRegIniObj::FirstActiveCOMPortList(QStringList *COMPortList)
{
    QStringList ports = fComPorts.ActivePorts();
    // Filters the local copy before both uses, so the appended names and the returned one follow
    // the same rule. The match is case-sensitive: "com3" is dropped.
    ports.removeIf(
        [](const QString &name) { return !name.startsWith(QLatin1String(kComPortPrefix), Qt::CaseSensitive); });
    if (COMPortList)
        COMPortList->append(ports);
    return ports.isEmpty() ? QString() : ports.first();
}
