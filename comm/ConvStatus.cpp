/*
 * Decodes the payload of a status reply into a flat list of named text values, each tagged with
 * its part and index. DecodeConvStatus reads fixed payload offsets, and Flags expands a status
 * byte into rows through the bit-name tables. Every field is checked against the payload size on
 * its own, so a short payload loses only the fields it does not reach.
 */
#include "comm/ConvStatus.h"

#include <array>

namespace {

constexpr int kFirmwareAt = 1;
constexpr int kRevisionAt = 4;
constexpr int kIDCAt = 9;
constexpr int kIDCBytes = 15;
constexpr int kNACAt = 24;
constexpr int kNACBytes = 4;
constexpr int kSystemAt = 28;
constexpr uint8_t kJumperMask = 0x0F;
constexpr uint8_t kUnattendedAbove = 15;

// The flag names of one status byte, by bit (null: the bit is not read).
using TBitNames = std::array<const char *, 8>;
// Position in a table is the bit number, lowest first, so moving a name changes which bit it
// reports.
constexpr TBitNames kIDCBits{"Alarm",   "Supervisory", "Monitor",          "WaterFlow",
                             "Trouble", "Disabled",    "Service_Detector", nullptr};
constexpr TBitNames kNACBits{"Trouble", "Shorted", "Over_Current", "Disabled", nullptr, nullptr, nullptr, nullptr};
constexpr std::array<TBitNames, 3> kSystemBits{{
    {"Annunciator_Supervision_Trouble", "Annunciator_Communication_Trouble", "Battery_Bad", "Battery_Missing",
     "AC_Failure", "Charger_Trouble", "Ground_Fault", "XFRMR2_Trouble"},
    {"Aux_Power_Trouble", "Internal_Comm_Failure", "Annunciator_Disabled", nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"Remote_Disconnect", nullptr, "Lamp_Test", "Panel_Silenced", "Signal_Silenced", "Reset", "Drill",
     "Walk_Test"},
}};

void Flags(QList<TConvStatusValue> &out, TConvStatusPart part, int index, uint8_t b, const TBitNames &names)
{
    // A clear bit still gives a "No" row; only unnamed bits give none. An IDC byte of 0x09 yields
    // seven rows, with Alarm and WaterFlow "Yes".
    for (int bit = 0; bit < 8; ++bit)
        if (names[size_t(bit)])
            out.append({part, index, QString::fromLatin1(names[size_t(bit)]),
                        (b >> bit & 1) ? QStringLiteral("Yes") : QStringLiteral("No")});
}

} // namespace

QString ConvVersionText(QByteArrayView ThreeBytes)
{
    QStringList parts;
    // The bytes 01 0A 20 give "01.0A.20".
    for (const char b : ThreeBytes)
        parts << QStringLiteral("%1").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char('.'));
}

QList<TConvStatusValue> DecodeConvStatus(QByteArrayView Payload, int Zones)
{
    QList<TConvStatusValue> out;
    const auto has = [&](qsizetype at, qsizetype n) { return at + n <= Payload.size(); };
    const auto panel = [&](const char *name, const QString &value) {
        out.append({TConvStatusPart::Panel, 0, QString::fromLatin1(name), value});
    };
    if (has(kFirmwareAt, 3))
        panel("Version", ConvVersionText(Payload.sliced(kFirmwareAt, 3)));
    if (has(kRevisionAt, 1))
        panel("Revision_Level", QString::number(uint8_t(Payload[kRevisionAt])));
    if (has(kConvStatusDialerVersion, 3))
        panel("Dialer_Version", ConvVersionText(Payload.sliced(kConvStatusDialerVersion, 3)));
    if (has(kConvStatusPermission, 1)) {
        // One byte holds two settings: any low-nibble bit means the jumper is in, and any
        // high-nibble bit exceeds 15 and enables downloading. 0x10 gives "Out" and "Enabled".
        const uint8_t b = uint8_t(Payload[kConvStatusPermission]);
        panel("Jumper", (b & kJumperMask) ? QStringLiteral("In") : QStringLiteral("Out"));
        panel("Unattended_DownLoad",
              b > kUnattendedAbove ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
    }
    // Zones count from 1, so zone 1 is payload byte 9 and zone 15 is byte 23. Capping at 15 keeps
    // a larger Zones from reading the NAC bytes that follow.
    for (int z = 1; z <= kIDCBytes && z <= Zones; ++z)
        if (has(kIDCAt + z - 1, 1))
            Flags(out, TConvStatusPart::IDC, z, uint8_t(Payload[kIDCAt + z - 1]), kIDCBits);
    for (int n = 1; n <= kNACBytes; ++n)
        if (has(kNACAt + n - 1, 1))
            Flags(out, TConvStatusPart::NAC, n, uint8_t(Payload[kNACAt + n - 1]), kNACBits);
    // These flags belong to the whole panel, so all three bytes report index 0 and the name alone
    // tells them apart.
    for (int s = 0; s < 3; ++s)
        if (has(kSystemAt + s, 1))
            Flags(out, TConvStatusPart::System, 0, uint8_t(Payload[kSystemAt + s]), kSystemBits[size_t(s)]);
    return out;
}
