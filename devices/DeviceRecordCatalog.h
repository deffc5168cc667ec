#pragma once
// TDeviceRecordCatalog: the catalogue lookups of the device record conversions, read once from the
// catalogue's tables and kept in plain indexes, so that packing or reading a record never reloads or
// scans a table.
//
// - The model number a record carries: the first type-list row with the list and device type asked
//   for, Market ignored (TDeviceCatalog::GetRecordModelNumber).
// - Hardware and family type of a model number: the first row of the models table that the current
//   alternative-sensor flag selects. Both tables are read here, since the flag can change between
//   two records while the catalogue keeps the table it was loaded with.
// - The model properties of a model number and device type, and whether that type is an input, an
//   output, or valid for it: the one row that carries both numbers (the catalogue's answers).
// - The default device type of a model address: the catalogue's own lookup.
//
// Made after the catalogue is loaded, and made again when the catalogue is loaded again; it keeps a
// reference to the catalogue, which must outlive it.
#include "devices/DeviceIOCatalog.h"

#include <QHash>

class TDeviceCatalog;
class TKAVFiles;

struct TRecordModelRow
{
    qint32 HardwareType = 0;
    qint32 FamilyType = 0;
};

struct TRecordModelProperties
{
    qint32 Personality = 0;
    qint32 ActiveType = 0;
    qint32 Active2Type = 0;
    qint32 Active3Type = 0;
    qint32 TroubleType = 0;
    qint32 ModTimer = 0;
    qint32 AltActiveType = 0;
    qint32 AltPersonality = 0;
    qint32 AltActive3Type = 0;
    qint32 OutputInput = 0;
};

class TDeviceRecordCatalog : public TDeviceIOCatalog
{
public:
    // Reads "tblModels.XML" and "tblModelsHLB.XML" named by aFiles and indexes the loaded catalogue.
    // Raises EQeltError with the loader's message when a models table cannot be read.
    TDeviceRecordCatalog(const TDeviceCatalog &aCatalogue, const TKAVFiles &aFiles);

    bool GetRecordModelNumber(qint32 aKey, qint32 aDeviceTypeID, qint32 &aPanelModelID) const;
    // From "tblModelsHLB.XML" when aUseHLBSensors, else "tblModels.XML".
    bool GetModel(qint32 aPanelModelID, bool aUseHLBSensors, TRecordModelRow &aRow) const;
    bool GetModelProperties(qint32 aPanelModelID, qint32 aDeviceTypeID, TRecordModelProperties &aRow) const;
    bool IsDeviceAnInput(qint32 panelModelID, qint32 deviceTypeID) const override;
    bool IsDeviceAnOutput(qint32 panelModelID, qint32 deviceTypeID) const override;
    bool IsValidDeviceType(qint32 aPanelModelID, qint32 aDeviceTypeID) const;
    bool GetDefaultDeviceTypeID(qint32 aModelID, qint32 aAddress, qint32 &aDeviceTypeID) const;

private:
    const TDeviceCatalog &fCatalogue;
    QHash<quint64, qint32> fRecordModelNumbers;
    QHash<qint32, TRecordModelRow> fModels;
    QHash<qint32, TRecordModelRow> fModelsHLB;
    QHash<quint64, TRecordModelProperties> fModelProperties;
};
