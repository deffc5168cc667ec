/*
 * Computes where the records of the dialer memory lie and how long they are. ConvDialerLayoutOf
 * picks the layout, and the address functions look it up in one of two constant tables, of which
 * the two PLMDACT layouts share one. Record numbers count from 1 and are not checked here.
 */
#include "comm/ConvDialerMap.h"

namespace {

// The bases lie one record before the first, since numbers start at 1: KRODACT account 1 is at 24
// * 1 + 92 = 116, right after the four passcode bytes from 112.
struct TMap
{
    uint16_t Passcode;
    int AccountBase; // account a at 24a + base
    uint16_t Settings;
    int SettingsSize;
    uint16_t SystemEvents;
    int IDCBase; // zone z at size * z + base
    int IDCSize;
    int NACBase;
    int NACSize;
    int LCDBase; // line l at 17l + base
};

constexpr TMap kKRODACT{kKRODACTPasscodeAddress, 92, 164, 20, 196, 245, 15, 482, 3, 589};
constexpr TMap kPLMDACT{kPLMDACTPasscodeAddress, 129, 201, 30, 233, 297, 24, 553, 8, 610};
constexpr int kZoneTextBase = 644;

const TMap &Map(TConvDialerLayout L)
{
    return IsPLMDACT(L) ? kPLMDACT : kKRODACT;
}

} // namespace

TConvDialerLayout ConvDialerLayoutOf(TConvLinkPanel &Panel)
{
    // A PLM panel is decided without reading Dialer_Model. On a KRO panel a value other than
    // PLMDACT, an empty one included, means KRODACT.
    if (Panel.Family() != TConvFamily::KRO)
        return TConvDialerLayout::PLMDACTOnPLM;
    const QString model = Panel.Value(TConvGroup::Panel, 0, QStringLiteral("Dialer_Model"));
    return model.compare(EnumName(PLMDACT), Qt::CaseInsensitive) == 0 ? TConvDialerLayout::PLMDACTOnKRO
                                                                      : TConvDialerLayout::KRODACT;
}

uint16_t ConvPasscodeAddress(TConvDialerLayout L)
{
    return Map(L).Passcode;
}

uint16_t ConvAccountAddress(TConvDialerLayout L, int Account)
{
    return uint16_t(kAccountRecordSize * Account + Map(L).AccountBase);
}

uint16_t ConvSettingsAddress(TConvDialerLayout L)
{
    return Map(L).Settings;
}

int ConvSettingsSize(TConvDialerLayout L)
{
    return Map(L).SettingsSize;
}

uint16_t ConvSystemEventsAddress(TConvDialerLayout L)
{
    return Map(L).SystemEvents;
}

uint16_t ConvIDCEventsAddress(TConvDialerLayout L, int Zone)
{
    return uint16_t(Map(L).IDCSize * Zone + Map(L).IDCBase);
}

int ConvIDCEventsSize(TConvDialerLayout L)
{
    return Map(L).IDCSize;
}

uint16_t ConvNACEventsAddress(TConvDialerLayout L, int NAC)
{
    return uint16_t(Map(L).NACSize * NAC + Map(L).NACBase);
}

int ConvNACEventsSize(TConvDialerLayout L)
{
    return Map(L).NACSize;
}

uint16_t ConvLCDAddress(TConvDialerLayout L, int Line)
{
    return uint16_t(kTextRecordSize * Line + Map(L).LCDBase);
}

uint16_t ConvZoneTextAddress(int Zone)
{
    return uint16_t(kTextRecordSize * Zone + kZoneTextBase);
}
