/*
 * Maps between configured models and the type and brand codes a connected panel reports. One table
 * serves both directions: by model to get the expected type code, and by type and brand together
 * to get a name, since models of different brands share type codes.
 */
#include "comm/KAVPanelCodes.h"

#include "comm/KAVCommTexts.h"

namespace {

struct TModelCode
{
    TPanelType Model;
    uint8_t TypeCode;
    uint8_t Brand; // the brand whose connected panels are named after this model; 0 none
};

// One row per addressable model: its type code, and the brand under which a connected panel with
// that code is named after it.
constexpr TModelCode kModelCodes[] = {
    {QYXD, kTypeCodeD, kBrandQYX}, {QYXE, kTypeCodeE, kBrandQYX}, {QYXF, kTypeCodeG, kBrandQYX},
    {WXLA, kTypeCodeD, kBrandWXL}, {WXLB, kTypeCodeF, kBrandWXL}, {WXLC, kTypeCodeG, kBrandWXL},
    {PVNA, kTypeCodeD, kBrandPVN}, {PVNB, kTypeCodeF, kBrandPVN}, {PVNC, kTypeCodeG, kBrandPVN},
    {ZFRA, kTypeCodeD, 0},         {ZFRB, kTypeCodeE, 0},
};

} // namespace

uint8_t ExpectedPanelTypeCode(TPanelType Model)
{
    for (const TModelCode &m : kModelCodes)
        if (m.Model == Model)
            return m.TypeCode;
    return 0;
}

uint8_t ExpectedPanelBrand(TChannel Channel)
{
    switch (Channel) {
    case KAV_QYX:
    case KAV_WRT: return kBrandQYX;
    case KAV_NRV: return kBrandWXL;
    case KAV_DRL: return kBrandPVN;
    default: return 0;
    }
}

QString ConnectedPanelName(uint8_t PanelType, uint8_t PanelBrand)
{
    // Rows with brand 0 are skipped, or a panel reporting brand 0 and code 100 would be named
    // ZFRA. Code 102 with brand 2 gives WXLB.
    for (const TModelCode &m : kModelCodes)
        if (m.Brand != 0 && m.Brand == PanelBrand && m.TypeCode == PanelType)
            return EnumName(m.Model);
    return QString::fromLatin1(kInvalidPanelTypeName);
}

QString MigrationTarget(TPanelType Model, uint8_t ExpectedBrand, uint8_t PanelType, uint8_t PanelBrand)
{
    if (PanelType != kTypeCodeG || PanelBrand != ExpectedBrand)
        return {};
    const uint8_t expectedType = ExpectedPanelTypeCode(Model);
    if (expectedType == kTypeCodeF && PanelBrand == kBrandPVN)
        return QStringLiteral("PVNC?");
    if (expectedType == kTypeCodeF && PanelBrand == kBrandWXL)
        return QStringLiteral("WXLC?");
    // The type code alone is not enough here, because ZFRB expects 101 as well and has no
    // migration target.
    if (expectedType == kTypeCodeE && Model == QYXE)
        return QStringLiteral("QYXF?");
    return {};
}
