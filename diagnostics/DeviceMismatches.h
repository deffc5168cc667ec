#pragma once
// The device mismatch lists of one loop: installed devices without a configured counterpart
// ("Unconfigured") and configured devices without an installed one ("Uninstalled"). The
// counterpart is looked up by edition, not by the map's matching mode: by device address in
// KAV_QYX and KAV_WRT, by serial number in KAV_NRV and KAV_DRL; the other editions pair nothing,
// so every device is listed.
#include "foundation/PropertyType.h"

#include <QString>
#include <QStringList>

#include <vector>

class TKAVPanelDevices;

struct TMismatchTable
{
    QStringList Header;
    std::vector<QStringList> Rows;
    QString Total; // "Total = 003"
};

struct TDeviceMismatches
{
    TMismatchTable Unconfigured;
    TMismatchTable Uninstalled;
};

// Both lists of aLoop; empty tables (header and "Total = 000") when a panel is missing or the loop
// is 0.
TDeviceMismatches ListDeviceMismatches(TKAVPanelDevices *aActual, TKAVPanelDevices *aExpected, int aLoop,
                                       TChannel aEdition);

// Column widths as the mismatch and selection lists size them: column by column, the widest text
// measured so far, in this or any earlier column, + 10. aWidth measures one text.
template <class TMeasure>
std::vector<int> GrowingColumnWidths(const QStringList &aHeader, const std::vector<QStringList> &aRows,
                                     TMeasure aWidth)
{
    std::vector<int> widths;
    int widest = 0;
    for (int col = 0; col < aHeader.size(); ++col) {
        widest = std::max(widest, int(aWidth(aHeader.at(col))));
        for (const QStringList &row : aRows)
            if (col < row.size())
                widest = std::max(widest, int(aWidth(row.at(col))));
        widths.push_back(widest + 10);
    }
    return widths;
}
