#pragma once
// The rows from which the built-in device catalogue tables and the internal-points table are written
// (XMLTemplatesCatalog.h). Only the writers read them: the program itself reads the written files.
// Each row holds its fields in the member order of its table's element.
#include <QtGlobal>

#include <span>

namespace catalogdata {

struct TModelRow
{
    qint32 ModelID, PanelModelID, SlideSwitch, Brand;
    const char *Name;
    qint32 Detector, NumberAddresses, FamilyType, HardwareType;
    const char *ModelName;
};

// A row of the alternative models table that differs from its row in the models table.
struct THLBChange
{
    qint32 PanelModelID;
    const char *Name;      // nullptr: unchanged
    const char *ModelName; // nullptr: unchanged
    qint32 HardwareType;   // -1: unchanged
};

struct TModelAddressRow
{
    qint32 ModelID, Address, DevTypeListID, DependentAddress, DefaultDeviceTypeID;
};

struct TModelPropertyRow
{
    qint32 PanelModelID, DeviceTypeID, PropertyListID, OutputInput, Personality, ActiveType, Active2Type,
        Active3Type, TroubleType, ModTimer, AltActiveType, AltPersonality, AltActive3Type;
};

struct TDeviceTypeRow
{
    qint32 DeviceTypeID;
    const char *DeviceType;
    const char *UserDeviceType;
};

struct TDevTypeListRow
{
    qint32 DevTypeListID, DeviceTypeID, Market, MatchKeyID, PanelModelID;
};

struct TPropertyTypeRow
{
    qint32 PropertyTypeID;
    const char *Name;
};

struct TPropertyListRow
{
    qint32 PropertyListID, PropertyTypeID, PropertySetID, DefaultIndex;
};

struct TPropertyValueRow
{
    qint32 PropertyTypeID, PropertySetID, Index;
    const char *Name;
    qint32 Value;
};

struct TInternalPointCategory
{
    qint32 Category, Points;
};

std::span<const TModelRow> Models();
// The alternative models table: the models rows without these panel models ...
std::span<const qint32> ModelsHLBOmitted();
// ... and with these rows changed.
std::span<const THLBChange> ModelsHLBChanged();
std::span<const TModelAddressRow> ModelAddress();
std::span<const TModelPropertyRow> ModelProperties();
std::span<const TDeviceTypeRow> DeviceTypes();
std::span<const TDevTypeListRow> DevTypeLists();
std::span<const TPropertyTypeRow> PropertyTypes();
std::span<const TPropertyListRow> PropertyLists();
std::span<const TPropertyValueRow> PropertyValues();
std::span<const TInternalPointCategory> InternalPointCategories();

} // namespace catalogdata
