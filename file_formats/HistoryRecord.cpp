// Decoding of the panel's 8-byte history record.
#include "file_formats/HistoryRecord.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <QLatin1StringView>

#include <array>

namespace {

// Turns the raw bytes of a history record into display text. DecodeHistoryRecord checks the
// length, then picks single bytes by their THistoryRecordByte offset, splits the two packed ones
// with masks and shifts, and looks names up in the tables below. The lookup functions check their
// own ranges, so odd numbers from a panel give an empty name or "None" instead of an error.
// Everything is stateless.
constexpr QLatin1StringView kActivation{"Activation"};
constexpr QLatin1StringView kRestoration{"Restoration"};
constexpr QLatin1StringView kRecordTooShort{"A history record of %1 bytes is too short: %2 bytes expected"};

// Event names by event number 1-30: the KRO column, then the PLM column.
constexpr std::array<std::array<const char *, 2>, 30> kEventNames{{
    {"Internal Comm Trouble", "Internal Comm Trouble"},
    {"CMS Test Abnormal", "CMS Test Abnormal"},
    {"Annunciator Trouble", "Annunciator Trouble"},
    {"Battery Bad", "Battery Bad"},
    {"Battery Missing", "Battery Missing"},
    {"AC Failure", "AC Failure"},
    {"Charger Trouble", "Charger Trouble"},
    {"Ground Fault", "Ground Fault"},
    {"XFMR 2 Trouble", "XFMR 2 Trouble"},
    {"Aux Power Trouble", "Aux Power Trouble"},
    {"Walk Test", "Walk Test"},
    {"Drill", "Alarm ON / Drill"},
    {"Reset Mode", "Reset Mode"},
    {"Signal Silenced", "Signal Silenced"},
    {"Trouble Silenced", "Trouble Silenced"},
    {"Phone Line 1 Trouble", "Phone Line 1 Trouble"},
    {"Phone Line 2 Trouble", "Phone Line 2 Trouble"},
    {"Program Mode", "Program Mode"},
    {"Dialer Delivery Failure", "Dialer Delivery Failure"},
    {"Dialer Disabled", "Dialer Disabled"},
    {"CMS Test Normal", "CMS Test Normal"},
    {"Alarm", "DZW Disable"},
    {"WaterFlow", "Alarm"},
    {"Trouble", "WaterFlow"},
    {"Supervisory", "Trouble"},
    {"Monitor", "Supervisory"},
    {"Trouble (NAC)", "Monitor"},
    {"Peripheral Disabled", "Zone Disable"},
    {"Zone Disabled", "NAC Trouble"},
    {"NAC Disabled", "NAC Disabled"},
}};

// Accounts by nibble value 0-3; any other value is "None" too.
constexpr std::array<const char *, 4> kAccounts{"None", "Account 1", "Account 2", "Both"};

// The cast to unsigned matters where char is signed: byte 0x86 would otherwise become -122 instead
// of 134.
int Byte(QByteArrayView aRecord, THistoryRecordByte aField)
{
    return static_cast<unsigned char>(aRecord[static_cast<qsizetype>(aField)]);
}

// Pads to two digits but does not cut: 7 gives "07" and 123 gives "123".
QString TwoDigits(int aValue)
{
    return QStringLiteral("%1").arg(aValue, 2, 10, QLatin1Char('0'));
}

} // namespace

QString HistoryEventName(int aEvent, THistoryCodeColumn aColumn)
{
    if (aEvent < 1 || aEvent > int(kEventNames.size()))
        return QString();
    // Event 1 is row 0. Event 22 reads "Alarm" in the KRO column and "DZW Disable" in the PLM
    // column, so the wrong column gives a plausible but false name.
    return QString::fromLatin1(kEventNames[std::size_t(aEvent - 1)][aColumn == THistoryCodeColumn::KRO ? 0 : 1]);
}

QString HistoryAccountsText(int aNibble)
{
    if (aNibble < 0 || aNibble >= int(kAccounts.size()))
        aNibble = 0;
    return QString::fromLatin1(kAccounts[std::size_t(aNibble)]);
}

THistoryRecord DecodeHistoryRecord(QByteArrayView aRecord, THistoryCodeColumn aColumn)
{
    // Must precede the first Byte call, which does not check its position. Longer input is
    // accepted.
    if (aRecord.size() < kHistoryRecordSize)
        throw EQeltError(QString(kRecordTooShort).arg(aRecord.size()).arg(kHistoryRecordSize));
    using F = THistoryRecordByte;
    const int stateEvent = Byte(aRecord, F::StateEvent);
    const int accounts = Byte(aRecord, F::Accounts);

    THistoryRecord r;
    // Month 3, day 9 and year byte 4 give "03/09/2005".
    r.Date = QStringLiteral("%1/%2/%3")
                 .arg(TwoDigits(Byte(aRecord, F::Month)), TwoDigits(Byte(aRecord, F::Day)))
                 .arg(Byte(aRecord, F::YearSince2001) + 2001);
    r.Time = TwoDigits(Byte(aRecord, F::Hour)) + QLatin1Char(':') + TwoDigits(Byte(aRecord, F::Minute));
    // Byte 0x86 has the top bit set, so it is an activation.
    r.State = (stateEvent & 0x80) ? TranslateText(QString(kActivation)) : TranslateText(QString(kRestoration));
    // The mask removes the state bit: 0x86 becomes event 6, "AC Failure". Unmasked, 134 would find
    // no name.
    r.Code = HistoryEventName(stateEvent & 0x7F, aColumn);
    r.ID = Byte(aRecord, F::RecordNumber);
    // Accounts byte 0x31 gives Success "Both" from the high nibble and Delivery "Account 1" from
    // the low one.
    r.Success = HistoryAccountsText(accounts >> 4);
    r.Delivery = HistoryAccountsText(accounts & 0x0F);
    return r;
}
