#pragma once
// What a loop device asks of the device catalogue: whether a device type is an input, or an output,
// of a panel model. Both numbers are the catalogue's: a TDeviceModel ordinal (PanelModelID) and a
// TDeviceTypes ordinal (DeviceTypeID). The catalogue (TDeviceCatalog) answers; tests hand in their
// own answers.
#include <QtGlobal>

class TDeviceIOCatalog
{
public:
    virtual ~TDeviceIOCatalog() = default;
    virtual bool IsDeviceAnInput(qint32 panelModelID, qint32 deviceTypeID) const = 0;
    virtual bool IsDeviceAnOutput(qint32 panelModelID, qint32 deviceTypeID) const = 0;
};
