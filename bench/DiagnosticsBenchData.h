#pragma once
// Stored diagnostics documents of a busy panel, written as the program writes them, for the
// diagnostics benchmarks.
#include <QByteArray>
#include <QString>

namespace benchdata {

// A ".DLS" of aItems loop-status items of 21 bytes each, newest first.
inline QByteArray FullLoopStatus(int aItems)
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<LoopStatus LastUpdate=\"N/A\" PanelType=\"0\" "
        "PanelDBRev=\"0\" DACTDBRev=\"0\" OHReceiverRev=\"0\" OPNotifierRev=\"0\" LoopDeviceRev=\"0\" "
        "PseudoDeviceRev=\"0\" Unattended=\"0\" PanelBrand=\"0\" PanelOptions=\"0\">";
    for (int i = 0; i < aItems; ++i) {
        xml += "<LoopStatusItem DateTime=\"45000." + QByteArray::number(i) + "\"";
        for (int b = 1; b <= 21; ++b)
            xml += " B" + QByteArray::number(b) + "=\"" + QByteArray::number((i + b) % 256) + "\"";
        xml += "/>";
    }
    return xml + "</LoopStatus>";
}

// The serial number of the device at aAddress of aLoop.
inline QString Serial(int aLoop, int aAddress)
{
    return QStringLiteral("11%1").arg(aLoop * 1000 + aAddress, 8, 10, QLatin1Char('0'));
}

// A ".DSH" of aLoops x aDevicesPerLoop detectors with aReadings readings each.
inline QByteArray StoredHistory(int aLoops, int aDevicesPerLoop, int aReadings)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<DeviceStatusHistory>";
    for (int loop = 1; loop <= aLoops; ++loop) {
        for (int address = 1; address <= aDevicesPerLoop; ++address) {
            xml += "<DeviceStatus Model=\"VQ11\" Serial=\"" + Serial(loop, address).toLatin1()
                   + "\" S=\"Normal\" M1=\"Room\" M2=\"Floor\" PD=\"01/02/2024\" Loop=\""
                   + QByteArray::number(loop) + "\" Device=\"" + QByteArray::number(address)
                   + "\" IsSensor=\"True\" IsModule=\"False\" Comments=\"Add comments here\">";
            for (int r = 0; r < aReadings; ++r)
                xml += "<Value DT=\"45000." + QByteArray::number(r)
                       + "\" D=\"3\" SB=\"0\" TB=\"0\" Q=\"50\" L=\"0\"/>";
            xml += "</DeviceStatus>";
        }
    }
    return xml + "</DeviceStatusHistory>";
}

} // namespace benchdata
