#pragma once
// TDeviceCatalog: the device catalogue of the addressable editions, the eight tables loaded from the
// reference files in the program's folder and indexed, with the lookups that set a device up for its
// model, model address and device type. The default-device builder (DefaultDevicesComponent) owns one
// and builds its default devices and drop-downs from it.
//
// The tables are read only from the files (never from the rows compiled into the program); they are
// held read-only between two Initialize calls. Every integer of every row is converted once, when the
// tables are loaded, so a lookup never fails on a row it reaches.
//
// Indexes: models and device types and property types by their integer number; model addresses by
// the decimal ModelID followed by the decimal Address ("412"); model properties by PanelModelID then
// DeviceTypeID ("115"); type lists, property lists and property values by the list number (for values
// the property type and set) followed by the row's ordinal within its run of rows ("411" ... "4110").
// A second row under a key fails the load with "Duplicates not allowed".
//
// Walks through a list go ordinal by ordinal and stop at the first key the index lacks, or at the
// first row that belongs to another list, type or set (a list of ten rows does not run into the list
// whose number extends its own by one digit).
#include "devices/DeviceIOCatalog.h"
#include "devices/ICatalogModels.h"
#include "devices/ICatalogTypes.h"
#include "property_model/PropertyType.h"

#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TKAVFiles;

// The error of an index that meets a second row under one key.
inline constexpr const char *SDuplicatesNotAllowed = "Duplicates not allowed";

// The Brand of models rows offered in every addressable edition.
inline constexpr qint32 BrandEveryEdition = 4;
// Market of a type-list row that applies in every marketplace; any other value N applies when the
// marketplace's ordinal + 1 equals N.
inline constexpr qint32 MarketEvery = 3;

class TDeviceCatalog : public TDeviceIOCatalog
{
public:
    // The file names come from files (ModelsFile, ModelsFileHLB, ModelAddressFile, ...), read at each
    // Initialize. Channel starts as ZMB (brand 2), MarketPlace as US; no table is loaded.
    explicit TDeviceCatalog(const TKAVFiles &files);
    ~TDeviceCatalog() override;
    TDeviceCatalog(const TDeviceCatalog &) = delete;
    TDeviceCatalog &operator=(const TDeviceCatalog &) = delete;

    // Loads the models table (from "tblModelsHLB.XML" when useHLBSensors, else "tblModels.XML"), then
    // model address, model properties, type lists, device types, property lists, property types and
    // property values, and indexes them. Throws EQeltError with the loader's message (missing or
    // ill-formed file, another root), the conversion error (an empty or non-decimal integer anywhere)
    // or "Duplicates not allowed"; the tables and indexes held before then stay in place.
    void Initialize(bool useHLBSensors);
    bool IsLoaded() const { return bool(fTables); }
    // Exchanges the loaded tables and indexes (not the edition or marketplace) with other's: a caller
    // that must build more from new tables before they count loads them into a catalogue of its own,
    // swaps them in, and swaps back when its own step fails.
    void SwapTables(TDeviceCatalog &other) noexcept { fTables.swap(other.fTables); }

    // ---- Edition and marketplace ----
    TChannel Channel() const { return fChannel; }
    // Also sets the brand: 1 for KAV_QYX and KAV_WRT, 2 for every other edition. Reloads nothing.
    void SetChannel(TChannel value);
    qint32 Brand() const { return fBrand; }
    TCountry MarketPlace() const { return fMarketPlace; }
    void SetMarketPlace(TCountry value) { fMarketPlace = value; }
    // A models row of this brand is offered in the edition: its brand, or BrandEveryEdition.
    bool IsOfEdition(qint32 brand) const { return brand == fBrand || brand == BrandEveryEdition; }
    // Market applies in the current marketplace.
    bool MarketApplies(qint32 market) const { return market == MarketEvery || market == int(fMarketPlace) + 1; }

    // ---- The tables, in file order (empty before the first Initialize) ----
    const std::vector<IModels::IXMLModel> &ModelRows() const;
    const std::vector<IModelAddress::IXMLModel> &ModelAddressRows() const;
    const std::vector<IXMLModelProperty> &ModelPropertyRows() const;
    const std::vector<IXMLDeviceType> &DeviceTypeRows() const;
    const std::vector<IXMLDevTypeList> &DevTypeListRows() const;
    const std::vector<IXMLPropertyType> &PropertyTypeRows() const;
    const std::vector<IXMLPropertyList> &PropertyListRows() const;
    const std::vector<IXMLPropertyValue> &PropertyValueRows() const;

    // ---- Keyed lookups: true and the result when found; false (result -1 or null) otherwise ----
    bool GetModel(qint32 panelModelID, IModels::IXMLModel &row) const; // any brand
    bool GetModelAddress(qint32 modelID, qint32 address, IModelAddress::IXMLModel &row) const;
    bool GetModelAddressDevTypeListID(qint32 modelID, qint32 address, qint32 &listID) const;
    bool GetDefaultDeviceTypeID(qint32 modelID, qint32 address, qint32 &deviceTypeID) const;
    // The row found under the joined key, which may carry another pair (1, 15 and 11, 5 both give
    // "115"); the callers that need both numbers check them.
    bool GetModelProperty(qint32 panelModelID, qint32 deviceTypeID, IXMLModelProperty &row) const;
    bool GetPropertyListID(qint32 panelModelID, qint32 deviceTypeID, qint32 &listID) const;
    // Counted only when the models row is of the edition.
    bool GetModelIDOfPanelModel(qint32 panelModelID, qint32 &modelID) const;
    bool GetHardwareTypeOfPanelModel(qint32 panelModelID, qint32 &hardwareType) const;
    // The panel model number of type deviceTypeID in list listID: the first row of the list with that
    // type whose Market applies in the current marketplace.
    bool GetDevTypeListPanelModelID(qint32 listID, qint32 deviceTypeID, qint32 &panelModelID) const;
    bool GetPropertyTypeName(qint32 propertyTypeID, QString &name) const;
    // The device property a setting drives: its Name with every blank replaced by "_".
    bool GetPropertyName(qint32 propertyTypeID, QString &propertyName) const;

    // ---- List walks (through the indexes, stopping as described above) ----
    std::vector<IXMLDevTypeList> DevTypeList(qint32 listID) const;
    std::vector<IXMLPropertyList> PropertyList(qint32 propertyListID) const;
    std::vector<IXMLPropertyValue> PropertyValueSet(qint32 propertyTypeID, qint32 propertySetID) const;
    // The device types list listID offers, in list order: each row's type when the device-types table
    // holds it and it is a TDeviceTypes ordinal (0 to 146). Market plays no part.
    std::vector<qint32> OfferedDeviceTypes(qint32 listID) const;

    // ---- Scans in file order ----
    // The match key of the type chosen at the first address of a module of catalogue model
    // parentModelID: the list of its address 1 (-1 when none), then the first type-list row of that
    // list and type whose Market applies. False, matchKey untouched, when no row qualifies.
    bool GetMatchKey(qint32 parentModelID, qint32 parentDeviceTypeID, qint32 &matchKey) const;
    // The model number a device record carries: the first type-list row whose DevTypeListID is key
    // and whose DeviceTypeID is deviceTypeID, Market ignored (key: ModelID, + 1000 at a dependent
    // address). False when none.
    bool GetRecordModelNumber(qint32 key, qint32 deviceTypeID, qint32 &panelModelID) const;

    // ---- Input, output and validity ----
    // The first model-properties row in file order with both numbers decides: OutputInput 1 or 3.
    bool IsDeviceAnInput(qint32 panelModelID, qint32 deviceTypeID) const override;
    // The row under the joined key, when it carries both numbers: OutputInput 0 or 3.
    bool IsDeviceAnOutput(qint32 panelModelID, qint32 deviceTypeID) const override;
    // A row under the joined key that carries both numbers exists.
    bool IsValidDeviceType(qint32 panelModelID, qint32 deviceTypeID) const;
    // NumberAddresses of the models row of that panel model (any brand), or 1 when there is none.
    qint32 GetModelNumAddress(qint32 panelModelID) const;

private:
    struct TTables;
    static std::unique_ptr<TTables> Load(const TKAVFiles &files, bool useHLBSensors);
    const TTables &Tables() const;

    const TKAVFiles &fFiles;
    TChannel fChannel = ZMB;
    qint32 fBrand = 2;
    TCountry fMarketPlace = US;
    std::unique_ptr<TTables> fTables;
};

// The catalogue models that occupy more than one loop address (NumberAddresses above 1), from the
// models table at files.ModelsFile() (whatever the alternative-sensor choice). Throws EQeltError when the file
// cannot be loaded or a number cannot be read, before the caller has changed anything.
QSet<qint32> LoadDualAddressModels(const TKAVFiles &files);
