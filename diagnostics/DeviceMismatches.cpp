/*
 * Compares two device maps of one loop in both directions and turns the devices left without a
 * partner into table rows. Counterpart decides the pairing for both passes, so the two lists
 * follow the same rule. The serial number column depends on the edition, and headers and rows are
 * built under the same flag to keep their cells aligned. Totals are taken last, from the finished
 * rows.
 */
#include "diagnostics/DeviceMismatches.h"

#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"
#include "foundation/StringResource.h"

namespace {

// The device of aOther that pairs with aDevice in this edition, or null.
TPropDevice *Counterpart(TPropDevice &aDevice, TKAVPanelDevices &aOther, int aLoop, TChannel aEdition)
{
    switch (aEdition) {
    case KAV_QYX:
    case KAV_WRT: return aOther.GetDeviceByAddr(aLoop, aDevice.GetDevice_Address());
    case KAV_NRV:
    case KAV_DRL: return aOther.GetDeviceBySerialNum(aLoop, aDevice.GetSerial_Number());
    default: return nullptr;
    }
}

QString Total(std::size_t aRows)
{
    // At least three digits are written: 7 gives "= 007", 1234 stays "= 1234".
    return TranslateText(QStringLiteral("Total")) + QString::asprintf(" = %3.3d", int(aRows));
}

QString Address(TPropDevice &aDevice)
{
    return QString::asprintf("%3.3d", int(aDevice.GetDevice_Address()));
}

} // namespace

TDeviceMismatches ListDeviceMismatches(TKAVPanelDevices *aActual, TKAVPanelDevices *aExpected, int aLoop,
                                       TChannel aEdition)
{
    const bool withSerial = aEdition != KAV_QYX;
    TDeviceMismatches lists;
    lists.Unconfigured.Header = {TranslateText(QStringLiteral("Address")), TranslateText(QStringLiteral("Model"))};
    lists.Uninstalled.Header = {TranslateText(QStringLiteral("Address"))};
    if (withSerial) {
        lists.Unconfigured.Header.append(TranslateText(QStringLiteral("Serial Number")));
        lists.Uninstalled.Header.append(TranslateText(QStringLiteral("Serial Number")));
    }
    lists.Uninstalled.Header << TranslateText(QStringLiteral("Line 1")) << TranslateText(QStringLiteral("Line 2"));

    // Both maps are needed even for one list, since each pass looks up its partners in the other
    // map.
    if (aActual && aExpected && aLoop != 0) {
        for (int i = 0; i < aActual->GetNumDevices(aLoop); ++i) {
            TPropDevice *d = aActual->GetDevice(aLoop, i);
            if (!d || Counterpart(*d, *aExpected, aLoop, aEdition))
                continue;
            QStringList row{Address(*d), d->DisplayValue(QStringLiteral("Model"), d->GetPropValue(u"Model"))};
            // Must agree with the header: the serial number comes third here, but second in the
            // Uninstalled rows below.
            if (withSerial)
                row.append(d->GetSerial_Number());
            lists.Unconfigured.Rows.push_back(row);
        }
        for (int i = 0; i < aExpected->GetNumDevices(aLoop); ++i) {
            TPropDevice *e = aExpected->GetDevice(aLoop, i);
            // Empty slots are skipped, so the total can be lower than GetNumDevices.
            if (!e || Counterpart(*e, *aActual, aLoop, aEdition))
                continue;
            QStringList row{Address(*e)};
            if (withSerial)
                row.append(e->GetSerial_Number());
            row << e->GetMessage_Line_1() << e->GetMessage_Line_2();
            lists.Uninstalled.Rows.push_back(row);
        }
    }
    lists.Unconfigured.Total = Total(lists.Unconfigured.Rows.size());
    lists.Uninstalled.Total = Total(lists.Uninstalled.Rows.size());
    return lists;
}
