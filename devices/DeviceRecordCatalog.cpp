/*
 * Copies the catalogue's type-list and model-property rows, and the rows of both models files,
 * into hash maps at construction, so that a later lookup is one probe of a map. The constructor is
 * the only writer; afterwards the const methods copy values out and report a miss by returning
 * false. The input, output and validity answers all go through GetModelProperties, so they agree
 * on which row counts. Default device types are the exception: they are asked of the live
 * catalogue at each call.
 */
#include "devices/DeviceRecordCatalog.h"

#include "devices/DeviceCatalog.h"
#include "foundation/KAVFiles.h"

namespace {

// Puts a in the high 32 bits and b in the low ones, so different pairs never share a key: (1, 15)
// gives 0x10000000F and (11, 5) gives 0xB00000005. The cast through quint32 keeps a negative b
// from spreading its sign over a.
quint64 PairKey(qint32 a, qint32 b)
{
    return (quint64(quint32(a)) << 32) | quint32(b);
}

// The first row of each model number, in file order.
QHash<qint32, TRecordModelRow> IndexModels(const QString &aFileName)
{
    const IXMLModels models = LoadModels(aFileName);
    QHash<qint32, TRecordModelRow> index;
    for (int i = 0; i < models->Count(); ++i) {
        const IModels::IXMLModel row = models->Model(i);
        const qint32 panelModelID = row->Get_PanelModelID();
        // QHash::insert replaces an existing value, so without this test the last row of a number
        // would win.
        if (!index.contains(panelModelID))
            index.insert(panelModelID, {row->Get_HardwareType(), row->Get_FamilyType()});
    }
    return index;
}

} // namespace

TDeviceRecordCatalog::TDeviceRecordCatalog(const TDeviceCatalog &aCatalogue, const TKAVFiles &aFiles)
    : fCatalogue(aCatalogue),
      fModels(IndexModels(aFiles.ModelsFile())),
      fModelsHLB(IndexModels(aFiles.ModelsFileHLB()))
{
    for (const IXMLDevTypeList &row : aCatalogue.DevTypeListRows()) {
        const quint64 key = PairKey(row->Get_DevTypeListID(), row->Get_DeviceTypeID());
        if (!fRecordModelNumbers.contains(key))
            fRecordModelNumbers.insert(key, row->Get_PanelModelID());
    }
    for (const IXMLModelProperty &row : aCatalogue.ModelPropertyRows()) {
        const quint64 key = PairKey(row->Get_PanelModelID(), row->Get_DeviceTypeID());
        if (fModelProperties.contains(key))
            continue;
        TRecordModelProperties p;
        p.Personality = row->Get_Personality();
        p.ActiveType = row->Get_ActiveType();
        p.Active2Type = row->Get_Active2Type();
        p.Active3Type = row->Get_Active3Type();
        p.TroubleType = row->Get_TroubleType();
        p.ModTimer = row->Get_ModTimer();
        p.AltActiveType = row->Get_AltActiveType();
        p.AltPersonality = row->Get_AltPersonality();
        p.AltActive3Type = row->Get_AltActive3Type();
        p.OutputInput = row->Get_OutputInput();
        fModelProperties.insert(key, p);
    }
}

bool TDeviceRecordCatalog::GetRecordModelNumber(qint32 aKey, qint32 aDeviceTypeID, qint32 &aPanelModelID) const
{
    const auto it = fRecordModelNumbers.constFind(PairKey(aKey, aDeviceTypeID));
    // A miss leaves aPanelModelID as the caller set it; SaveExpectedDevicePart relies on this to
    // keep its preset key.
    if (it == fRecordModelNumbers.constEnd())
        return false;
    aPanelModelID = *it;
    return true;
}

bool TDeviceRecordCatalog::GetModel(qint32 aPanelModelID, bool aUseHLBSensors, TRecordModelRow &aRow) const
{
    const QHash<qint32, TRecordModelRow> &models = aUseHLBSensors ? fModelsHLB : fModels;
    const auto it = models.constFind(aPanelModelID);
    if (it == models.constEnd())
        return false;
    aRow = *it;
    return true;
}

bool TDeviceRecordCatalog::GetModelProperties(qint32 aPanelModelID, qint32 aDeviceTypeID,
                                              TRecordModelProperties &aRow) const
{
    const auto it = fModelProperties.constFind(PairKey(aPanelModelID, aDeviceTypeID));
    if (it == fModelProperties.constEnd())
        return false;
    aRow = *it;
    return true;
}

bool TDeviceRecordCatalog::IsDeviceAnInput(qint32 panelModelID, qint32 deviceTypeID) const
{
    TRecordModelProperties row;
    // OutputInput 3 makes a type both an input and an output; a pair without a row is neither.
    return GetModelProperties(panelModelID, deviceTypeID, row) && (row.OutputInput == 1 || row.OutputInput == 3);
}

bool TDeviceRecordCatalog::IsDeviceAnOutput(qint32 panelModelID, qint32 deviceTypeID) const
{
    TRecordModelProperties row;
    return GetModelProperties(panelModelID, deviceTypeID, row) && (row.OutputInput == 0 || row.OutputInput == 3);
}

bool TDeviceRecordCatalog::IsValidDeviceType(qint32 aPanelModelID, qint32 aDeviceTypeID) const
{
    TRecordModelProperties row;
    return GetModelProperties(aPanelModelID, aDeviceTypeID, row);
}

bool TDeviceRecordCatalog::GetDefaultDeviceTypeID(qint32 aModelID, qint32 aAddress, qint32 &aDeviceTypeID) const
{
    return fCatalogue.GetDefaultDeviceTypeID(aModelID, aAddress, aDeviceTypeID);
}
