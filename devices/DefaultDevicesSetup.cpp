// TDefaultDevices: setting devices up for their model, model address and device type, and the linked
// modules of multi-address modules.
//
// The chain through the tables: a device's catalogue model and address give its type list (model
// address), the list gives the panel model number of the chosen type (type lists, by marketplace),
// and that number with the type gives the codes and the property list (model properties).
#include "devices/DefaultDevicesComponent.h"

#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "property_model/DocNotifier.h"

#include <QtGlobal>

#include <utility>

namespace {

const QString kModel = QStringLiteral("Model");
const QString kDeviceType = QStringLiteral("Device_Type");
const QString kOperation = QStringLiteral("Operation");
const QString kAltOperation = QStringLiteral("AltOperation");
const QString kDeviceAddress = QStringLiteral("Device_Address");
const QString kSerialNumber = QStringLiteral("Serial_Number");

// The model whose Operation and AltOperation settings are offered.
constexpr qint32 kOperationModel = 51;

// The DZQ modules of both families: the chosen type decides under which variant the panel knows them.
bool IsVariantModule(qint32 model)
{
    return model == 73 || model == 74 || (model >= 76 && model <= 79) || model == 85 || model == 86;
}

// The DZQ modules whose serial number is not entered by hand.
bool HasFixedSerialNumber(qint32 model)
{
    return model == 73 || model == 74 || model == 78 || model == 79;
}

bool IsModel(qint32 n)
{
    return n >= 0 && n < EnumCount<TDeviceModel>();
}

bool IsDeviceType(qint32 n)
{
    return n >= 0 && n < EnumCount<TDeviceTypes>();
}

// OutputInput of a model-properties row: 1 input, 0 output, 3 both.
void SetInputOutput(TPropDevice &aDevice, const IXMLModelProperty &row)
{
    const qint32 io = row->Get_OutputInput();
    aDevice.SetIsInput(io == 1 || io == 3);
    aDevice.SetIsOutput(io == 0 || io == 3);
}

// The activation, trouble and timer codes of a model-properties row (all but Personality and the
// input/output flags).
void SetCodes(TPropDevice &aDevice, const IXMLModelProperty &row)
{
    aDevice.SetInput_Type(row->Get_ActiveType());
    aDevice.SetInput_2_Type(row->Get_Active2Type());
    aDevice.SetInput_3_Type(row->Get_Active3Type());
    aDevice.SetTrouble_Type(row->Get_TroubleType());
    aDevice.SetMod_Timers(row->Get_ModTimer());
    aDevice.SetAlt_Personality(row->Get_AltPersonality());
    aDevice.SetAlt_Input_Type(row->Get_AltActiveType());
    aDevice.SetAlt_Input_3_Type(row->Get_AltActive3Type());
}

// Device_Address is shown but never edited; the DZQ modules' serial numbers are not edited either.
void LockAddress(TPropDevice &aDevice, bool lockSerialNumber)
{
    aDevice.Show(kDeviceAddress, true);
    aDevice.Disable(kDeviceAddress);
    if (lockSerialNumber)
        aDevice.Disable(kSerialNumber);
}

} // namespace

// ---- Drop-downs and property lists ----

void TDefaultDevices::FillModelEnum(TPropDevice &aDevice)
{
    if (fClone)
        return; // a copy keeps the model texts of its default device
    aDevice.HideAllEnum(kModel);
    const bool detector = aDevice.IsDetector();
    const bool module = aDevice.IsModule();
    const auto &rows = fCatalog.ModelRows();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const IModels::IXMLModel &row = rows[i];
        const qint32 kind = row->Get_Detector();
        if (!fCatalog.IsOfEdition(row->Get_Brand()) || !((kind == 1 && detector) || (kind == 0 && module)))
            continue;
        QString name;
        if (!GetEnumValueName(aDevice, row->Get_PanelModelID(), kModel, name))
            continue;
        aDevice.ShowEnum(kModel, name);
        aDevice.AddValueDisplayStr(kModel, name, row->Get_Name());
    }
}

void TDefaultDevices::FillDeviceTypeEnum(TPropDevice &aDevice, qint32 listID, bool withOperation)
{
    const int properties = withOperation ? 2 : 1;
    const QString names[2] = {kDeviceType, kOperation};
    if (!fClone) {
        // The display texts follow the rows' positions: position p names the type of ordinal p.
        const auto &types = fCatalog.DeviceTypeRows();
        const int count = qMin(int(types.size()), EnumCount<TDeviceTypes>());
        for (int p = 0; p < count; ++p) {
            const QString value = EnumName(TDeviceTypes(p));
            const QString text = types[std::size_t(p)]->Get_UserDeviceType();
            for (int k = 0; k < properties; ++k)
                aDevice.AddValueDisplayStr(names[k], value, text);
        }
    }
    for (int k = 0; k < properties; ++k)
        aDevice.HideAllEnum(names[k]);
    for (const qint32 type : fCatalog.OfferedDeviceTypes(listID)) {
        const QString value = EnumName(TDeviceTypes(type));
        for (int k = 0; k < properties; ++k)
            aDevice.ShowEnum(names[k], value);
    }
}

void TDefaultDevices::ApplyPropertyList(TPropDevice &aDevice, qint32 propertyListID, bool setDefaults)
{
    for (const IXMLPropertyList &row : fCatalog.PropertyList(propertyListID)) {
        const qint32 type = row->Get_PropertyTypeID();
        QString name;
        if (!fCatalog.GetPropertyName(type, name) || !aDevice.FindProp(name))
            continue;
        aDevice.HideAllEnum(name);
        aDevice.Show(name, true);
        FillPropertyValues(aDevice, name, type, row->Get_PropertySetID());
        QString value;
        if (setDefaults && GetEnumValueName(aDevice, row->Get_DefaultIndex(), name, value))
            aDevice.SetPropValue(name, value);
    }
}

void TDefaultDevices::FillPropertyValues(TPropDevice &aDevice, const QString &aPropName, qint32 propertyTypeID,
                                         qint32 propertySetID)
{
    for (const IXMLPropertyValue &row : fCatalog.PropertyValueSet(propertyTypeID, propertySetID)) {
        QString value;
        if (!GetEnumValueName(aDevice, row->Get_Index(), aPropName, value))
            continue;
        aDevice.ShowEnum(aPropName, value);
        aDevice.AddValueDisplayStr(aPropName, value, row->Get_Name());
    }
}

// ---- Setting devices up ----

void TDefaultDevices::SetDeviceProperties(TPropDevice &aDevice, qint32 Address)
{
    // Showing a property fires OnVisibleUpdate: it stays quiet for the whole set-up (the document's
    // listeners hear the visibility change once, at the end), and the copy flag is cleared, however
    // the set-up ends.
    const TDocQuiet quiet(aDevice, TDocQuiet::AnnounceOnce, DocVisibility);
    struct TClearClone
    {
        bool &Clone;
        ~TClearClone() { Clone = false; }
    } clearClone{fClone};

    aDevice.HideAll();
    FillModelEnum(aDevice);

    qint32 listID = -1;
    if (fCatalog.GetModelAddressDevTypeListID(aDevice.GetModelID(), Address, listID)) {
        aDevice.SetDevTypeListID(listID);
        FillDeviceTypeEnum(aDevice, listID, true);
    }

    const qint32 model = qint32(aDevice.GetModel());
    const qint32 type = qint32(aDevice.GetDevice_Type());
    qint32 listedModel = -1;
    const bool listed = fCatalog.GetDevTypeListPanelModelID(aDevice.GetDevTypeListID(), type, listedModel);
    const qint32 panelModel = listed ? listedModel : model;
    aDevice.SetPanelModelID(panelModel);

    IXMLModelProperty row;
    if (fCatalog.GetModelProperty(panelModel, type, row)) {
        if (model == kOperationModel) {
            aDevice.Show(kOperation, true);
            aDevice.Show(kAltOperation, true);
        }
        aDevice.SetPersonality(row->Get_Personality());
        // A DZQ module becomes the variant its type list names for the chosen type.
        if (IsVariantModule(model) && listed && listedModel != 0 && IsModel(listedModel)) {
            aDevice.SetModel(TDeviceModel(listedModel));
            qint32 hardware = 0;
            if (fCatalog.GetHardwareTypeOfPanelModel(listedModel, hardware))
                aDevice.SetHardware_Type(hardware);
        }
        SetInputOutput(aDevice, row);
        SetCodes(aDevice, row);
        qint32 propertyList = -1;
        if (fCatalog.GetPropertyListID(panelModel, type, propertyList))
            ApplyPropertyList(aDevice, propertyList, true);
        aDevice.SetOperation(aDevice.GetDevice_Type());
    }

    LockAddress(aDevice, HasFixedSerialNumber(qint32(aDevice.GetModel())));
}

void TDefaultDevices::SetProperties(TPropDevice &aDevice, bool SetDefaultValue)
{
    const qint32 panelModel = aDevice.GetPanelModelID();
    const qint32 type = qint32(aDevice.GetDevice_Type());
    qint32 propertyList = -1;
    if (fCatalog.GetPropertyListID(panelModel, type, propertyList))
        ApplyPropertyList(aDevice, propertyList, SetDefaultValue);
    IXMLModelProperty row;
    if (fCatalog.GetModelProperty(panelModel, type, row))
        SetInputOutput(aDevice, row);
}

bool TDefaultDevices::AddModule(qint32 ModelId, TPropModule &aModule, qint32 aAddress, bool Clone)
{
    IModelAddress::IXMLModel row;
    if (!fCatalog.GetModelAddress(ModelId, aAddress, row))
        return false;
    if (IsModel(row->Get_ModelID()))
        aModule.SetModel(TDeviceModel(row->Get_ModelID()));
    if (IsDeviceType(row->Get_DefaultDeviceTypeID()))
        aModule.SetDevice_Type(TDeviceTypes(row->Get_DefaultDeviceTypeID()));
    fClone = Clone;
    SetDeviceProperties(aModule, aAddress); // clears fClone however it ends
    LockAddress(aModule, true);
    return true;
}

bool TDefaultDevices::AddLinkedModule(TPropModule &aParentModule, TPropModule *&aLinkedModule, qint32 aAddress)
{
    IModelAddress::IXMLModel row;
    if (!fCatalog.GetModelAddress(aParentModule.GetModelID(), aAddress, row))
        return false;
    // Given to the parent's owner only once it is set up; until then a failure just drops it.
    auto module = std::make_unique<TPropModule>(fCatalog);
    const qint32 start = aParentModule.GetStart_Address();
    module->SetStart_Address(start);
    module->SetDevice_Address(start + aAddress - 1);
    module->SetNumberAddresses(aParentModule.GetNumberAddresses());
    module->HideAll();
    if (IsModel(row->Get_ModelID()))
        module->SetModel(TDeviceModel(row->Get_ModelID()));
    FillModelEnum(*module);
    module->SetModelID(row->Get_ModelID());
    if (IsDeviceType(row->Get_DefaultDeviceTypeID())) {
        module->SetDevice_Type(TDeviceTypes(row->Get_DefaultDeviceTypeID()));
        module->SetOperation(TDeviceTypes(row->Get_DefaultDeviceTypeID()));
    }
    if (!SetLinkModuleProperties(aParentModule, *module))
        return false;
    LockAddress(*module, true);
    module->setParent(aParentModule.parent());
    aLinkedModule = module.release();
    return true;
}

bool TDefaultDevices::SetLinkModuleProperties(TPropModule &aParentModule, TPropModule &aLinkedModule)
{
    // Every precondition is checked before the linked module changes.
    const qint32 index = aParentModule.GetNumberAddresses() == 2
                             ? 2
                             : qAbs(aLinkedModule.GetStart_Address() - aLinkedModule.GetDevice_Address()) + 1;
    IModelAddress::IXMLModel address;
    if (!fCatalog.GetModelAddress(aParentModule.GetModelID(), index, address))
        return false;
    const qint32 dependent = address->Get_DependentAddress();
    qint32 listID = -1;
    if (dependent == 0)
        listID = address->Get_DevTypeListID();
    else if (dependent != 1 || !GetMatchKey(aParentModule, listID))
        return false;

    FillDeviceTypeEnum(aLinkedModule, listID, false);
    aLinkedModule.SetDevTypeListID(listID);
    aLinkedModule.SetDependentAddress(dependent);

    // The codes come from the row of the module's own model; the panel model number and the property
    // list from the type list, so the two may differ.
    const qint32 type = qint32(aLinkedModule.GetDevice_Type());
    IXMLModelProperty row;
    if (!fCatalog.GetModelProperty(qint32(aLinkedModule.GetModel()), type, row))
        return true;
    qint32 panelModel = -1;
    if (!fCatalog.GetDevTypeListPanelModelID(aLinkedModule.GetDevTypeListID(), type, panelModel))
        panelModel = aParentModule.GetPanelModelID();
    aLinkedModule.SetPanelModelID(panelModel);
    qint32 modelID = -1;
    if (!fCatalog.GetModelIDOfPanelModel(panelModel, modelID))
        modelID = aParentModule.GetModelID();
    aLinkedModule.SetModelID(modelID);
    aLinkedModule.SetPersonality(row->Get_Personality());
    SetCodes(aLinkedModule, row);
    SetInputOutput(aLinkedModule, row);
    qint32 propertyList = -1;
    if (fCatalog.GetPropertyListID(panelModel, type, propertyList))
        ApplyPropertyList(aLinkedModule, propertyList, true);
    return true;
}
