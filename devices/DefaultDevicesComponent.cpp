// TDefaultDevices: loading the catalogue, the default devices and the lookups it passes through.
// Setting devices up is in DefaultDevicesSetup.cpp.
#include "devices/DefaultDevicesComponent.h"

#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "foundation/QELTGlobal.h"

#include <QThread>

TDefaultDevices *DefaultDevices = nullptr;

namespace {

// The module model whose display name the KAV_DRL edition lists under the name of its own module.
const QLatin1StringView kVM35("VM35");
const QLatin1StringView kVM36("VM36");

} // namespace

TDefaultDevices::TDefaultDevices(const TKAVFiles &files)
    : fFiles(files), fCatalog(files), fHome(QThread::currentThread())
{}

TDefaultDevices::~TDefaultDevices() = default;

// ---- Loading ----

void TDefaultDevices::Initialize(bool useHLBSensors)
{
    // The new tables are loaded aside; the default devices are built from them once they are in
    // place, and the old tables go back when that fails, so a failure changes nothing.
    TDeviceCatalog fresh(fFiles);
    fresh.Initialize(useHLBSensors);
    fCatalog.SwapTables(fresh);
    TDefaults defaults;
    try {
        defaults = BuildDefaults();
    } catch (...) {
        fCatalog.SwapTables(fresh);
        throw;
    }
    fDefaults.swap(defaults);
}

void TDefaultDevices::LoadModel()
{
    TDefaults defaults = BuildDefaults();
    fDefaults.swap(defaults);
}

TDefaultDevices::TDefaults TDefaultDevices::BuildDefaults()
{
    ++fBuilds;
    TDefaults defaults;
    const auto &rows = fCatalog.ModelRows();
    // Row 0 is the placeholder model and never gets a device.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const IModels::IXMLModel &row = rows[i];
        if (!fCatalog.IsOfEdition(row->Get_Brand()))
            continue;
        std::unique_ptr<TPropDevice> device = MakeDefaultDevice(row);
        if (!device)
            continue;
        TPropDevice &d = *device;
        defaults[row->Get_PanelModelID()] = std::move(device);
        // A detector of a two-address model that reports a parent is set up for its second address.
        const qint32 address = d.IsModule() ? 1 : (d.GetParent_Address() != 0 ? 2 : 1);
        SetDeviceProperties(d, address);
    }
    // Built aside (the start-up loads the catalogue on a thread of its own), the devices still belong
    // to the thread that made the catalogue, where they are used and freed.
    if (QThread::currentThread() != fHome)
        for (auto &entry : defaults)
            entry.second->moveToThread(fHome);
    return defaults;
}

std::unique_ptr<TPropDevice> TDefaultDevices::MakeDefaultDevice(const IModels::IXMLModel &row)
{
    const qint32 panelModel = row->Get_PanelModelID();
    // A number that is no model of this program cannot become a device.
    if (panelModel < 0 || panelModel >= EnumCount<TDeviceModel>())
        return nullptr;
    std::unique_ptr<TPropDevice> device;
    if (row->Get_Detector() == 1)
        device = std::make_unique<TPropDetector>();
    else
        device = std::make_unique<TPropModule>(fCatalog);
    TPropDevice &d = *device;
    d.SetEdition(Channel()); // no panel owns it: it names its values as the catalogue's edition
    const qint32 modelID = row->Get_ModelID();
    d.SetModel(TDeviceModel(panelModel));
    d.SetModelID(modelID);
    d.SetNumberAddresses(row->Get_NumberAddresses());
    d.SetFamily_Type(row->Get_FamilyType());
    d.SetHardware_Type(row->Get_HardwareType());
    qint32 type = -1;
    if (fCatalog.GetDefaultDeviceTypeID(modelID, 1, type) && type >= 0 && type < EnumCount<TDeviceTypes>()) {
        d.SetDevice_Type(TDeviceTypes(type));
        d.SetOperation(TDeviceTypes(type));
    }
    IModelAddress::IXMLModel first;
    if (d.IsModule() && fCatalog.GetModelAddress(modelID, 1, first))
        d.SetDependentAddress(first->Get_DependentAddress());
    return device;
}

// ---- Default devices ----

TPropDevice *TDefaultDevices::GetDefaultDevice(TDeviceModel model) const
{
    const auto it = fDefaults.find(qint32(model));
    return it == fDefaults.end() ? nullptr : it->second.get();
}

TPropDetector *TDefaultDevices::GetDefaultDetector(TDeviceModel model) const
{
    return dynamic_cast<TPropDetector *>(GetDefaultDevice(model));
}

TPropModule *TDefaultDevices::GetDefaultModule(TDeviceModel model) const
{
    return dynamic_cast<TPropModule *>(GetDefaultDevice(model));
}

void TDefaultDevices::ListDefaults(bool detectors, QList<TDefaultDeviceEntry> &aList) const
{
    for (const auto &[panelModel, device] : fDefaults) {
        if (detectors ? !device->IsDetector() : !device->IsModule())
            continue;
        QString text = device->DisplayValue(QStringLiteral("Model"), EnumName(device->GetModel()));
        if (!detectors && Channel() == KAV_DRL && text == kVM35)
            text = kVM36;
        aList.append({text, device.get()});
    }
}

void TDefaultDevices::GetAllDetectors(QList<TDefaultDeviceEntry> &aDetectors) const
{
    ListDefaults(true, aDetectors);
}

void TDefaultDevices::GetAllModules(QList<TDefaultDeviceEntry> &aModules) const
{
    ListDefaults(false, aModules);
}

// ---- Lookups ----

bool TDefaultDevices::GetDefaultDeviceTypeID(qint32 aModelID, qint32 aAddress, qint32 &aDefaultDeviceTypeID) const
{
    return fCatalog.GetDefaultDeviceTypeID(aModelID, aAddress, aDefaultDeviceTypeID);
}

bool TDefaultDevices::GetMatchKey(TPropModule &aParentModule, qint32 &aMatchKey) const
{
    return fCatalog.GetMatchKey(aParentModule.GetModelID(), qint32(aParentModule.GetDevice_Type()), aMatchKey);
}

bool TDefaultDevices::IsDeviceAnInput(qint32 aPanelModelID, qint32 aDeviceTypeID) const
{
    return fCatalog.IsDeviceAnInput(aPanelModelID, aDeviceTypeID);
}

bool TDefaultDevices::IsDeviceAnOutput(qint32 aPanelModelID, qint32 aDeviceTypeID) const
{
    return fCatalog.IsDeviceAnOutput(aPanelModelID, aDeviceTypeID);
}

bool TDefaultDevices::IsValidDeviceType(qint32 aPanelModelID, qint32 aDeviceTypeID) const
{
    return fCatalog.IsValidDeviceType(aPanelModelID, aDeviceTypeID);
}

bool TDefaultDevices::GetEnumValueName(const TPropBase &aObject, qint32 ordinal, const QString &aPropName,
                                       QString &aName)
{
    const TPropInfo *info = aObject.FindProp(aPropName);
    if (!info || !info->Enum() || !info->Enum()->IsValidOrdinal(ordinal))
        return false;
    aName = info->Enum()->Name(ordinal);
    return true;
}
