#pragma once
// TDefaultDevices: the device catalogue of an addressable edition as the rest of the program uses it.
// It owns the loaded catalogue (TDeviceCatalog: the eight tables and their indexes), builds one
// default device per catalogue model of the edition's brand, and sets devices up for their model,
// model address and device type: the models and types their drop-downs offer, the panel model number
// the panel knows them under, their input/output, activation, trouble and timer codes, and the
// settings of their property list with choices and defaults. It also makes and sets up the linked
// modules at the further addresses of multi-address modules.
//
// Addresses passed here ("Address", "aAddress") count the addresses of one catalogue model from 1;
// they are no loop addresses. A model number is a TDeviceModel ordinal (a PanelModelID of the models
// table); ModelID is the catalogue model, which may stand for several panel models.
//
// Lifetime: the catalogue object (Catalog()) lives as long as this object; Initialize replaces its
// tables in place, so a reference to it stays good. The default devices live until the next
// Initialize or LoadModel. Modules made here answer their input/output questions through Catalog().
//
// One program-wide instance, the global DefaultDevices, exists in the addressable editions only: the
// start-up unit makes it (Channel = the running edition, MarketPlace = US, then Initialize) after it
// has written the reference files, and hands it on (the panels' TPanelDeps::Catalogue, the windows'
// dependencies); code takes the catalogue it is given. Tests make their own and hand it in the same
// way. The default devices belong to no panel: they name their values as the catalogue's Channel
// stood when they were built.
#include "devices/DeviceCatalog.h"
#include "devices/DeviceTypes.h"

#include <QList>
#include <QString>

#include <map>
#include <memory>

class QThread;
class TKAVFiles;
class TPropBase;
class TPropDevice;
class TPropDetector;
class TPropModule;

// One entry of GetAllDetectors / GetAllModules: the text shown for the model and the default device.
struct TDefaultDeviceEntry
{
    QString Text;
    TPropDevice *Device = nullptr;
};

class TDefaultDevices
{
public:
    // Nothing is loaded; Channel starts as ZMB, MarketPlace as US. The file names come from files.
    explicit TDefaultDevices(const TKAVFiles &files);
    ~TDefaultDevices();
    TDefaultDevices(const TDefaultDevices &) = delete;
    TDefaultDevices &operator=(const TDefaultDevices &) = delete;

    // Loads the eight tables (the models from "tblModelsHLB.XML" when useHLBSensors, else from
    // "tblModels.XML"), indexes them and builds the default devices anew. Fails whole: raises
    // EQeltError with the loader's message, the conversion error or "Duplicates not allowed", and the
    // tables, indexes and default devices held before stay as they were.
    //
    // The default devices are built here, with the tables (some 30 ms of work), and not when first
    // asked for: the first device record of a read asks for one while replies come in on the window
    // thread. The start-up calls this on its background thread; the devices built there are handed
    // to the thread that made this object.
    void Initialize(bool useHLBSensors);
    // Rebuilds the default devices from the loaded tables (after Channel or MarketPlace changed);
    // the tables and indexes stay.
    void LoadModel();
    // How many times the default devices were built (Initialize and LoadModel): a caller can tell
    // that a step of its own built none.
    int DefaultsBuilds() const { return fBuilds; }

    // ---- Edition and marketplace (neither reloads anything) ----
    TChannel Channel() const { return fCatalog.Channel(); }
    // Also sets the brand: 1 for KAV_QYX and KAV_WRT, 2 for every other edition.
    void SetChannel(TChannel value) { fCatalog.SetChannel(value); }
    TCountry MarketPlace() const { return fCatalog.MarketPlace(); }
    void SetMarketPlace(TCountry value) { fCatalog.SetMarketPlace(value); }

    // The loaded tables and their lookups (the record conversions read them from here).
    const TDeviceCatalog &Catalog() const { return fCatalog; }

    // ---- Default devices ----
    // The default device of that panel model, or nullptr when it has none (not of the edition, brand
    // 0, not in the table).
    TPropDevice *GetDefaultDevice(TDeviceModel model) const;
    // The same object typed for the caller; nullptr also when it is of the other kind.
    TPropDetector *GetDefaultDetector(TDeviceModel model) const;
    TPropModule *GetDefaultModule(TDeviceModel model) const;
    // Append the default detectors, or modules, in ascending panel model number: the text shown for
    // the device's Model value and the device. In the KAV_DRL edition the module shown as "VM35" is
    // listed as "VM36".
    void GetAllDetectors(QList<TDefaultDeviceEntry> &aDetectors) const;
    void GetAllModules(QList<TDefaultDeviceEntry> &aModules) const;

    // ---- Lookups of the catalogue ----
    bool GetDefaultDeviceTypeID(qint32 aModelID, qint32 aAddress, qint32 &aDefaultDeviceTypeID) const;
    // The match key of the type chosen at the parent's first address; False, aMatchKey untouched,
    // when none.
    bool GetMatchKey(TPropModule &aParentModule, qint32 &aMatchKey) const;
    qint32 GetModelNumAddress(qint32 aPanelModelID) const { return fCatalog.GetModelNumAddress(aPanelModelID); }
    bool IsDeviceAnInput(qint32 aPanelModelID, qint32 aDeviceTypeID) const;
    bool IsDeviceAnOutput(qint32 aPanelModelID, qint32 aDeviceTypeID) const;
    bool IsValidDeviceType(qint32 aPanelModelID, qint32 aDeviceTypeID) const;

    // ---- Setting devices up ----
    // Sets aDevice up from scratch for its ModelID, Model and Device_Type at model address Address:
    // every property hidden, the Model drop-down filled, the type list of the address offered for
    // Device_Type and Operation, PanelModelID, the codes and the property list (with defaults) of the
    // model-properties row, Device_Address shown and disabled. OnVisibleUpdate does not fire for the
    // duration, also when a step raises; the device's document announces the visibility change once,
    // at the end. A missing model-address row leaves the list and
    // the offered types as they were; a missing model-properties row leaves codes and settings.
    void SetDeviceProperties(TPropDevice &aDevice, qint32 Address);
    // Refreshes aDevice after its type or panel model changed: its property list (defaults only when
    // SetDefaultValue) and IsInput / IsOutput.
    void SetProperties(TPropDevice &aDevice, bool SetDefaultValue);
    // Makes the module at the aAddress-th address (2 and up) of a multi-address parent, owned by the
    // parent's owner, and sets it up from the parent (SetLinkModuleProperties). False, nothing made
    // and aLinkedModule untouched, when the parent's model has no such address or the new module
    // cannot be set up.
    bool AddLinkedModule(TPropModule &aParentModule, TPropModule *&aLinkedModule, qint32 aAddress);
    // Sets up aModule, a copy of a default device, for address aAddress of catalogue model ModelId.
    // With Clone the display texts of the Model and type values are left as the copy has them. False,
    // nothing changed, when the model has no such address.
    bool AddModule(qint32 ModelId, TPropModule &aModule, qint32 aAddress, bool Clone);
    // Sets up a linked module from its parent: the address index (2 for a two-address parent, else
    // the linked module's distance from its start address + 1), that address's type list (its own, or
    // the parent's match key when it depends on the first address), then the codes and property list.
    // False, nothing changed, when the parent's model has no row at that index, the row's
    // DependentAddress is neither 0 nor 1, or a dependent address finds no match key.
    bool SetLinkModuleProperties(TPropModule &aParentModule, TPropModule &aLinkedModule);

    // ---- Drop-downs and property lists (the steps of the set-up above) ----
    // Model offers exactly the models of the device's kind and of the edition, under their catalogue
    // names. Does nothing while a copied device is set up.
    void FillModelEnum(TPropDevice &aDevice);
    // Device_Type (and Operation when withOperation) offer exactly the types of list listID; their
    // display texts come from the device-types table (unless a copied device is set up).
    void FillDeviceTypeEnum(TPropDevice &aDevice, qint32 listID, bool withOperation);
    // Shows each setting of property list propertyListID with its choices, and sets it to its default
    // when setDefaults. A setting the device does not have is passed over.
    void ApplyPropertyList(TPropDevice &aDevice, qint32 propertyListID, bool setDefaults);
    // Shows the values of set (propertyTypeID, propertySetID) of property aPropName, each under its
    // display text; the other values stay as they are.
    void FillPropertyValues(TPropDevice &aDevice, const QString &aPropName, qint32 propertyTypeID,
                            qint32 propertySetID);

    // The name of the value with that ordinal in the enumeration of aObject's published property
    // aPropName; False when there is no such property, it is no enumeration, or the ordinal is out of
    // its range.
    static bool GetEnumValueName(const TPropBase &aObject, qint32 ordinal, const QString &aPropName,
                                 QString &aName);

private:
    using TDefaults = std::map<qint32, std::unique_ptr<TPropDevice>>; // by panel model number
    TDefaults BuildDefaults();
    std::unique_ptr<TPropDevice> MakeDefaultDevice(const IModels::IXMLModel &row);
    void ListDefaults(bool detectors, QList<TDefaultDeviceEntry> &aList) const;

    const TKAVFiles &fFiles;
    TDeviceCatalog fCatalog; // before fDefaults: default modules refer to it
    TDefaults fDefaults;
    QThread *fHome;  // the thread that made this object: the default devices belong to it
    int fBuilds = 0; // BuildDefaults runs
    // True while a device copied from a default device is set up (AddModule with Clone).
    bool fClone = false;
};

// The program's device catalogue (addressable editions only; nullptr otherwise). Made and released by
// the start-up unit (main/QELTStartup.h) only.
extern TDefaultDevices *DefaultDevices;
