/*
 * Converts the settings of a conventional panel to its byte block and back, driven by bit tables
 * rather than code per field. Shape picks a family's panel, zone and NAC layouts with their
 * offsets, Context tells which record is at hand, and EncodeConvRecord or DecodeConvRecord does
 * the bit work. A block is the panel record, then a fixed number of zone slots, then four NAC
 * slots, however many are in use. The remote modules form a separate record outside that block,
 * and it is only decoded here.
 */
#include "comm/ConvBlock.h"

#include "property_model/PropertyType.h"

namespace {

constexpr int kKROZoneSlots = 15;
constexpr int kPLMZoneSlots = 10;
constexpr int kNACSlots = 4;
constexpr int kKROZoneBytes = 2;
constexpr int kPLMZoneBytes = 4;
// The offsets follow from the sizes above: KRO zones start after the 1-byte panel record, and the
// NACs at 1 + 15 * 2 = 31; for PLM it is 3 + 10 * 4 = 43. Encoding only appends and never uses
// them, so a changed record size or slot count must be carried over here, or decoding reads the
// wrong bytes.
constexpr int kKROZonesAt = 1;
constexpr int kKRONACsAt = 31;
constexpr int kPLMZonesAt = 3;
constexpr int kPLMNACsAt = 43;

using G = TConvGroup;
// Stands in the zone and NAC entries for the number set in TConvRecordContext::Index, so one
// layout serves every slot; panel and remote module entries use the fixed index 0.
constexpr int R = kRecordIndex;

const TConvRecordLayout &KROPanel()
{
    static const TConvRecordLayout layout{1,
                                          {
                                              ConvFlag(0, 0, G::Panel, 0, "Auto_Signal_Silence", "as20Minutes",
                                                       "asOff"),
                                              ConvFlag(0, 1, G::Panel, 0, "Aux_Power_Reset", "Yes", "No"),
                                              ConvFlag(0, 2, G::Panel, 0, "Reset_Inhibit", "ss1Minute", "ssOff"),
                                          }};
    return layout;
}

// A zone-type byte holds one bit per type; any other byte leaves the type as it was.
const TConvRecordLayout &KROZone()
{
    static const TConvRecordLayout layout{
        kKROZoneBytes,
        {
            ConvCodes(0, 0, 8, G::IDCZone, R, "Zone_Type",
                      {{"Alarm_unverified", 0x01},
                       {"Alarm_verified", 0x02},
                       {"WaterFlow_Retard", 0x04},
                       {"WaterFlow_No_Retard", 0x08},
                       {"WaterFlow_Retard_Supervisory", 0x10},
                       {"WaterFlow_Supervisory", 0x20},
                       {"Supervisory_Latching", 0x40},
                       {"Monitor_nonLatching", 0x80}}),
            ConvFlag(1, 0, G::IDCZone, R, "NAC_Zone_1", "Yes", "No"),
            ConvFlag(1, 1, G::IDCZone, R, "NAC_Zone_2", "Yes", "No"),
            ConvFlag(1, 2, G::IDCZone, R, "NAC_Zone_3", "Yes", "No", coTenZonesEncode | coTenZonesDecode),
            ConvFlag(1, 3, G::IDCZone, R, "NAC_Zone_4", "Yes", "No", coTenZonesEncode | coTenZonesDecode),
            ConvFlag(1, 4, G::IDCZone, R, "IDC_Class", "A", "B"),
        }};
    return layout;
}

// The output type bits are tested in turn, so the highest set one of the three wins.
const TConvRecordLayout &KRONAC()
{
    // With several type bits set, 0x03 reads as Temporal and 0x05 as Lumora_with_Horn_Silence. Bit
    // 3 belongs to no entry.
    static const TConvRecordLayout layout{
        1,
        {
            ConvLastBit(0, G::NACZone, R, "Output_Type",
                        {{"Continuous", 0x01}, {"Temporal", 0x02}, {"Lumora_with_Horn_Silence", 0x04}}),
            ConvFlag(0, 4, G::NACZone, R, "NAC_Class", "A", "B"),
            ConvFlag(0, 5, G::NACZone, R, "Silenceable", "Yes", "No"),
        }};
    return layout;
}

const TConvRecordLayout &PLMPanel()
{
    // Entries give byte, first bit and width, and must not overlap. The last byte is full:
    // WaterFlow_Delay takes bits 0 to 4 and Disable_Lockout bits 5 to 7, so loIDC_NAC, code 3,
    // appears in the byte as 0x60.
    static const TConvRecordLayout layout{
        3,
        {
            ConvNumber(0, 0, 4, G::Panel, 0, "AC_Fail_Delay"),
            ConvNumber(0, 4, 2, G::Panel, 0, "Panel_Operating_Mode", &EnumInfo<TPanelOperatingMode>(), 1),
            ConvFlag(0, 6, G::Panel, 0, "Enable_Passcode", "Yes", "No"),
            ConvNumber(1, 0, 5, G::Panel, 0, "Auto_NAC_Silence"),
            ConvFlag(1, 5, G::Panel, 0, "Reset_Inhibit", "ss1Minute", "ssOff"),
            ConvFlag(1, 6, G::Panel, 0, "DZW_Mode", "Common_Alarm", "Matrix"),
            ConvNumber(2, 0, 5, G::Panel, 0, "WaterFlow_Delay", &EnumInfo<TppWaterFlowDelay>()),
            ConvCodes(2, 5, 3, G::Panel, 0, "Disable_Lockout",
                      {{"loNone", 0}, {"loIDC_NAC", 3}, {"loRemote_Disconnect", 4}, {"loAll", 7}}, "loNone"),
        }};
    return layout;
}

const TConvRecordLayout &PLMZone()
{
    // The coders are packed two to a byte with the odd one in the high half: field values 3 for
    // Coder1 and 5 for Coder2 make 0x35. NAC_Zone_3 and NAC_Zone_4 carry the ten-zone option for
    // encoding alone, while the KRO table has it for decoding too.
    static const TConvRecordLayout layout{
        kPLMZoneBytes,
        {
            ConvNumber(0, 0, 4, G::IDCZone, R, "Zone_Type", &EnumInfo<TPLMZoneType>(), 1),
            ConvNumber(0, 4, 4, G::IDCZone, R, "Matrix_DZW_Relay"),
            ConvFlag(1, 0, G::IDCZone, R, "NAC_Zone_1", "Yes", "No"),
            ConvFlag(1, 1, G::IDCZone, R, "NAC_Zone_2", "Yes", "No"),
            ConvFlag(1, 2, G::IDCZone, R, "NAC_Zone_3", "Yes", "No", coTenZonesEncode),
            ConvFlag(1, 3, G::IDCZone, R, "NAC_Zone_4", "Yes", "No", coTenZonesEncode),
            ConvFlag(1, 4, G::IDCZone, R, "IDC_Class", "A", "B"),
            ConvFlag(1, 5, G::IDCZone, R, "Non_Latching", "Yes", "No"),
            ConvFlag(1, 6, G::IDCZone, R, "Service_Detector_Enable", "Yes", "No"),
            ConvNumber(2, 4, 4, G::IDCZone, R, "Coder1"),
            ConvNumber(2, 0, 4, G::IDCZone, R, "Coder2"),
            ConvNumber(3, 4, 4, G::IDCZone, R, "Coder3"),
            ConvNumber(3, 0, 4, G::IDCZone, R, "Coder4"),
        }};
    return layout;
}

const TConvRecordLayout &PLMNAC()
{
    static const TConvRecordLayout layout{
        1,
        {
            ConvNumber(0, 0, 4, G::NACZone, R, "Output_Type", &EnumInfo<TPLMOutputType>(), 1),
            ConvNumber(0, 4, 2, G::NACZone, R, "NAC_Class", &EnumInfo<TPLMClassType>()),
            ConvFlag(0, 7, G::NACZone, R, "Silenceable", "Yes", "No"),
        }};
    return layout;
}

const TConvRecordLayout &RemoteModules()
{
    // Bits 4 and 7 of the first byte have no entry, so the bit numbers there are not consecutive.
    static const TConvRecordLayout layout{
        kRemoteModuleBytes,
        {
            ConvFlag(0, 0, G::RemoteModule, 0, "DZK_A", "Present", "Not_Present"),
            ConvFlag(0, 1, G::RemoteModule, 0, "DZK_B", "Present", "Not_Present"),
            ConvFlag(0, 2, G::RemoteModule, 0, "DZQ1_A", "Present", "Not_Present"),
            ConvFlag(0, 3, G::RemoteModule, 0, "DZQ2_A", "Present", "Not_Present"),
            ConvFlag(0, 5, G::RemoteModule, 0, "DZQ1_B", "Present", "Not_Present"),
            ConvFlag(0, 6, G::RemoteModule, 0, "DZQ2_B", "Present", "Not_Present"),
            ConvFlag(1, 0, G::RemoteModule, 0, "DZW1_A", "Present", "Not_Present"),
            ConvFlag(1, 1, G::RemoteModule, 0, "DZW2_A", "Present", "Not_Present"),
            ConvFlag(1, 2, G::RemoteModule, 0, "DZW3_A", "Present", "Not_Present", coPLMPanel),
            ConvFlag(1, 3, G::RemoteModule, 0, "DZW4_A", "Present", "Not_Present"),
            ConvFlag(1, 4, G::RemoteModule, 0, "DZW1_B", "Present", "Not_Present"),
            ConvFlag(1, 5, G::RemoteModule, 0, "DZW2_B", "Present", "Not_Present"),
            ConvFlag(1, 6, G::RemoteModule, 0, "DZW3_B", "Present", "Not_Present", coPLMPanel),
            ConvFlag(1, 7, G::RemoteModule, 0, "DZW4_B", "Present", "Not_Present"),
        }};
    return layout;
}

// Where the parts of a family's block sit.
struct TBlockShape
{
    // References to function-local statics, which live until the program ends, so a shape can be
    // returned and copied freely.
    const TConvRecordLayout &Panel;
    const TConvRecordLayout &Zone;
    const TConvRecordLayout &NAC;
    int ZoneSlots;
    int ZonesAt;
    int NACsAt;
};

TBlockShape Shape(TConvFamily f)
{
    if (f == TConvFamily::KRO)
        return {KROPanel(), KROZone(), KRONAC(), kKROZoneSlots, kKROZonesAt, kKRONACsAt};
    return {PLMPanel(), PLMZone(), PLMNAC(), kPLMZoneSlots, kPLMZonesAt, kPLMNACsAt};
}

TConvRecordContext Context(TConvFamily f, int zones, int index)
{
    TConvRecordContext c;
    // Any family other than KRO is treated as PLM, the same fallback as in Shape and
    // ConvBlockSize; the three must agree. TenZones is set for exactly 10 zones, not for fewer.
    c.Family = f == TConvFamily::KRO ? TConvFamily::KRO : TConvFamily::PLM;
    c.TenZones = zones == 10;
    c.Index = index;
    return c;
}

} // namespace

int ConvBlockSize(TConvFamily Family)
{
    return Family == TConvFamily::KRO ? kKROBlockSize : kPLMBlockSize;
}

QByteArray EncodeConvBlock(TConvFamily Family, int Zones, int NACs, const TConvValueReader &Read)
{
    const TBlockShape s = Shape(Family);
    QByteArray block = EncodeConvRecord(s.Panel, Context(Family, Zones, 0), Read);
    // Unused slots are filled with zeros to keep the later parts in place: a KRO panel with 10
    // zones gets 10 zero bytes for zones 11 to 15, and its NACs still start at 31. Zones beyond
    // the slots are not written.
    for (int z = 1; z <= s.ZoneSlots; ++z)
        block +=
            z <= Zones ? EncodeConvRecord(s.Zone, Context(Family, Zones, z), Read) : QByteArray(s.Zone.Size, '\0');
    for (int n = 1; n <= kNACSlots; ++n)
        block +=
            n <= NACs ? EncodeConvRecord(s.NAC, Context(Family, Zones, n), Read) : QByteArray(s.NAC.Size, '\0');
    return block;
}

TConvAssignments DecodeConvBlock(TConvFamily Family, int Zones, int NACs, QByteArrayView Block)
{
    const TBlockShape s = Shape(Family);
    const auto part = [&](qsizetype at, qsizetype size) {
        // QByteArrayView::sliced must stay within the view, so a short block is clipped. With 13
        // PLM bytes, zone 3 at 3 + 2 * 4 = 11 gets two bytes, and zone 4 at 15 gets an empty view.
        return at >= Block.size() ? QByteArrayView() : Block.sliced(at, std::min(size, Block.size() - at));
    };
    TConvAssignments out = DecodeConvRecord(s.Panel, Context(Family, Zones, 0), part(0, s.Panel.Size));
    for (int z = 1; z <= std::min(Zones, s.ZoneSlots); ++z)
        out += DecodeConvRecord(s.Zone, Context(Family, Zones, z),
                                part(s.ZonesAt + (z - 1) * s.Zone.Size, s.Zone.Size));
    for (int n = 1; n <= std::min(NACs, kNACSlots); ++n)
        out +=
            DecodeConvRecord(s.NAC, Context(Family, Zones, n), part(s.NACsAt + (n - 1) * s.NAC.Size, s.NAC.Size));
    return out;
}

TConvAssignments DecodeConvRemoteModules(TConvFamily Family, QByteArrayView Bytes)
{
    return DecodeConvRecord(RemoteModules(), Context(Family, 0, 0), Bytes);
}

QStringList ConvRemoteModuleNames(TConvFamily Family)
{
    QStringList names;
    // The zero bytes serve only to make the decoder list its entries; the values are dropped.
    // Taking the names from the same table keeps them, and their order, in step with what
    // DecodeConvRemoteModules returns.
    for (const TConvAssignment &a : DecodeConvRemoteModules(Family, QByteArray(kRemoteModuleBytes, '\0')))
        names << a.Name;
    return names;
}
