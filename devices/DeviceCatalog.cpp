// Loading, indexing and looking up the device catalogue.
#include "devices/DeviceCatalog.h"

#include "devices/DeviceTypes.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"

#include <QHash>

namespace {

// The numbers are joined without a separator, so 1 with 23 and 12 with 3 both give "123". Where
// the exact pair matters, the ids of the row found are compared as well, as IsValidDeviceType
// does.
QString JoinKey(qint32 a, qint32 b)
{
    return QString::number(a) + QString::number(b);
}

// Reads every member of a row once, so that an empty or non-decimal integer fails the load and
// never a later lookup.
void ConvertRow(TXMLNode &row)
{
    const auto &members = row.ElementDef().Members;
    for (int i = 0; i < int(members.size()); ++i) {
        // GetInt forces the text through the integer conversion; the results are discarded, since
        // only a failure matters here.
        if (members[std::size_t(i)].Kind == TXMLKind::Integer)
            row.GetInt(i);
        else
            row.Get(i);
    }
}

// Item is named by the caller and List deduced from the argument. Rows keep the order of the
// document, and their position in the vector is the number the indexes store.
template <class Item, class List>
std::vector<TXMLRef<Item>> ConvertedRows(const TXMLRef<List> &list)
{
    const int count = list->Count();
    std::vector<TXMLRef<Item>> rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        TXMLRef<Item> row = list->Item(i);
        ConvertRow(*row);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The index stores the position of a row, not the row. A plain insert would replace the earlier
// entry, so a repeated key throws instead and ends the load.
template <class Key>
void AddUnique(QHash<Key, int> &index, const Key &key, int row)
{
    if (index.contains(key))
        throw EQeltError(SDuplicatesNotAllowed);
    index.insert(key, row);
}

// Indexes rows by the text of their run followed by the 1-based ordinal within the run; a run is a
// sequence of rows with the same run text.
template <class Row, class RunText>
void IndexRuns(QHash<QString, int> &index, const std::vector<Row> &rows, RunText runText)
{
    // Rows with run texts 7, 7, 8 get the keys "71", "72" and "81". If 7 came again after 8, its
    // ordinal would restart at 1, the key "71" would repeat and AddUnique would throw, so the rows
    // of a run must stand together in the file.
    QString previous;
    int ordinal = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        const QString run = runText(rows[std::size_t(i)]);
        ordinal = (i > 0 && run == previous) ? ordinal + 1 : 1;
        AddUnique(index, run + QString::number(ordinal), i);
        previous = run;
    }
}

// The rows under run text + 1, + 2, ... up to the first key the index lacks or the first row that
// does not belong to the run asked for.
template <class Row, class Belongs>
std::vector<Row> WalkRun(const QHash<QString, int> &index, const std::vector<Row> &rows, const QString &run,
                         Belongs belongs)
{
    std::vector<Row> found;
    // A run can't be longer than the table, which bounds the walk.
    for (int k = 1; k <= int(rows.size()); ++k) {
        const auto it = index.constFind(run + QString::number(k));
        if (it == index.constEnd())
            break;
        const Row &row = rows[std::size_t(*it)];
        // The key alone does not prove membership. If list 7 has ten rows, the eleventh step looks
        // for "711", which is the first row of list 71; this test ends the walk there.
        if (!belongs(row))
            break;
        found.push_back(row);
    }
    return found;
}

// On a miss the caller's row is left untouched. Callers that pass a fresh, empty row can therefore
// test the row itself afterwards.
template <class Row, class Key>
bool Find(const QHash<Key, int> &index, const std::vector<Row> &rows, const Key &key, Row &row)
{
    const auto it = index.constFind(key);
    if (it == index.constEnd())
        return false;
    row = rows[std::size_t(*it)];
    return true;
}

} // namespace

// One complete state of the catalogue: the documents, their rows in file order, and indexes that
// hold positions in those row vectors. Once BuildIndexes has run, reordering or removing rows
// would make the indexes point at the wrong ones.
struct TDeviceCatalog::TTables
{
    // The documents stay alive through their roots.
    IXMLModels Models;
    IXMLModelAddress ModelAddress;
    IXMLModelProperties ModelProperties;
    IXMLDevTypeLists DevTypeLists;
    IXMLDeviceTypes DeviceTypes;
    IXMLPropertyLists PropertyLists;
    IXMLPropertyTypes PropertyTypes;
    IXMLPropertyValues PropertyValues;

    std::vector<IModels::IXMLModel> ModelRows;
    std::vector<IModelAddress::IXMLModel> ModelAddressRows;
    std::vector<IXMLModelProperty> ModelPropertyRows;
    std::vector<IXMLDevTypeList> DevTypeListRows;
    std::vector<IXMLDeviceType> DeviceTypeRows;
    std::vector<IXMLPropertyList> PropertyListRows;
    std::vector<IXMLPropertyType> PropertyTypeRows;
    std::vector<IXMLPropertyValue> PropertyValueRows;

    // Keyed by the panel model id, not by the model id that the address table uses.
    QHash<qint32, int> dicModels;
    // The key is the model id joined with the address.
    QHash<QString, int> dicModelAddress;
    QHash<qint32, int> dicDeviceTypes;
    // The key is the list id followed by the row's ordinal within that list, as IndexRuns builds
    // it; dicPropertyLists works the same way.
    QHash<QString, int> dicDeviceTypeLists;
    QHash<QString, int> dicModelProperties;
    QHash<qint32, int> dicPropertyTypes;
    QHash<QString, int> dicPropertyLists;
    // The key joins type, set and ordinal: the first value of type 3, set 2 is found under "321".
    QHash<QString, int> dicPropertyValues;

    void BuildIndexes();
};

// Expects all row vectors to be filled and the indexes empty; running it twice on the same tables
// would throw at the first row, as its key is already present.
void TDeviceCatalog::TTables::BuildIndexes()
{
    for (int i = 0; i < int(ModelRows.size()); ++i)
        AddUnique(dicModels, ModelRows[std::size_t(i)]->Get_PanelModelID(), i);
    for (int i = 0; i < int(ModelAddressRows.size()); ++i) {
        const auto &row = ModelAddressRows[std::size_t(i)];
        AddUnique(dicModelAddress, JoinKey(row->Get_ModelID(), row->Get_Address()), i);
    }
    for (int i = 0; i < int(DeviceTypeRows.size()); ++i)
        AddUnique(dicDeviceTypes, DeviceTypeRows[std::size_t(i)]->Get_DeviceTypeID(), i);
    // Device type lists span several rows, so they are indexed as runs, not by a unique id.
    IndexRuns(dicDeviceTypeLists, DevTypeListRows,
              [](const IXMLDevTypeList &row) { return QString::number(row->Get_DevTypeListID()); });
    for (int i = 0; i < int(ModelPropertyRows.size()); ++i) {
        const auto &row = ModelPropertyRows[std::size_t(i)];
        AddUnique(dicModelProperties, JoinKey(row->Get_PanelModelID(), row->Get_DeviceTypeID()), i);
    }
    for (int i = 0; i < int(PropertyTypeRows.size()); ++i)
        AddUnique(dicPropertyTypes, PropertyTypeRows[std::size_t(i)]->Get_PropertyTypeID(), i);
    IndexRuns(dicPropertyLists, PropertyListRows,
              [](const IXMLPropertyList &row) { return QString::number(row->Get_PropertyListID()); });
    // The run of a value is its joined type-and-set text.
    IndexRuns(dicPropertyValues, PropertyValueRows, [](const IXMLPropertyValue &row) {
        return JoinKey(row->Get_PropertyTypeID(), row->Get_PropertySetID());
    });
}

// ---- TDeviceCatalog ----

TDeviceCatalog::TDeviceCatalog(const TKAVFiles &files) : fFiles(files) {}

// Defined here because TTables is complete only in this file, and destroying the tables needs the
// full type.
TDeviceCatalog::~TDeviceCatalog() = default;

// Only the models file depends on useHLBSensors. Each document is loaded and its rows converted at
// once, so an error in any file leaves through an exception and the half-filled tables are dropped
// with the local pointer.
std::unique_ptr<TDeviceCatalog::TTables> TDeviceCatalog::Load(const TKAVFiles &files, bool useHLBSensors)
{
    auto t = std::make_unique<TTables>();
    t->Models = LoadModels(useHLBSensors ? files.ModelsFileHLB() : files.ModelsFile());
    t->ModelRows = ConvertedRows<IModels::TXMLModelType>(t->Models);
    t->ModelAddress = LoadModelAddress(files.ModelAddressFile());
    t->ModelAddressRows = ConvertedRows<IModelAddress::TXMLModelType>(t->ModelAddress);
    t->ModelProperties = LoadModelProperties(files.ModelPropertiesFile());
    t->ModelPropertyRows = ConvertedRows<IModelProperties::TXMLModelPropertyType>(t->ModelProperties);
    t->DevTypeLists = LoadDevTypeLists(files.DevTypeListsFile());
    t->DevTypeListRows = ConvertedRows<IDevTypeLists::TXMLDevTypeListType>(t->DevTypeLists);
    t->DeviceTypes = LoadDeviceTypes(files.DeviceTypesFile());
    t->DeviceTypeRows = ConvertedRows<IDeviceTypes::TXMLDeviceType>(t->DeviceTypes);
    t->PropertyLists = LoadPropertyLists(files.PropertyListsFile());
    t->PropertyListRows = ConvertedRows<IPropertyLists::TXMLPropertyListType>(t->PropertyLists);
    t->PropertyTypes = LoadPropertyTypes(files.PropertyTypesFile());
    t->PropertyTypeRows = ConvertedRows<IPropertyTypes::TXMLPropertyType>(t->PropertyTypes);
    t->PropertyValues = LoadPropertyValues(files.PropertyValuesFile());
    t->PropertyValueRows = ConvertedRows<IPropertyValues::TXMLPropertyValueType>(t->PropertyValues);
    // Must come last, as it indexes the rows of all eight tables.
    t->BuildIndexes();
    return t;
}

// A successful call replaces all tables, so references handed out by ModelRows and the other row
// accessors must not be kept across it.
void TDeviceCatalog::Initialize(bool useHLBSensors)
{
    // Built aside and swapped in whole: a failure leaves the tables held before.
    fTables = Load(fFiles, useHLBSensors);
}

// The two named channels share brand 1 and all others get 2. The tables are not reloaded.
void TDeviceCatalog::SetChannel(TChannel value)
{
    fChannel = value;
    fBrand = (value == KAV_QYX || value == KAV_WRT) ? 1 : 2;
}

const TDeviceCatalog::TTables &TDeviceCatalog::Tables() const
{
    // Until a first load succeeds, this shared empty set stands in, so lookups miss and walks
    // return nothing, and no caller has to check for null.
    static const TTables empty;
    return fTables ? *fTables : empty;
}

// This and the following accessors give the rows in file order, as references into the tables held
// at the moment.
const std::vector<IModels::IXMLModel> &TDeviceCatalog::ModelRows() const
{
    return Tables().ModelRows;
}
const std::vector<IModelAddress::IXMLModel> &TDeviceCatalog::ModelAddressRows() const
{
    return Tables().ModelAddressRows;
}
const std::vector<IXMLModelProperty> &TDeviceCatalog::ModelPropertyRows() const
{
    return Tables().ModelPropertyRows;
}
const std::vector<IXMLDeviceType> &TDeviceCatalog::DeviceTypeRows() const
{
    return Tables().DeviceTypeRows;
}
const std::vector<IXMLDevTypeList> &TDeviceCatalog::DevTypeListRows() const
{
    return Tables().DevTypeListRows;
}
const std::vector<IXMLPropertyType> &TDeviceCatalog::PropertyTypeRows() const
{
    return Tables().PropertyTypeRows;
}
const std::vector<IXMLPropertyList> &TDeviceCatalog::PropertyListRows() const
{
    return Tables().PropertyListRows;
}
const std::vector<IXMLPropertyValue> &TDeviceCatalog::PropertyValueRows() const
{
    return Tables().PropertyValueRows;
}

// ---- Keyed lookups ----

bool TDeviceCatalog::GetModel(qint32 panelModelID, IModels::IXMLModel &row) const
{
    return Find(Tables().dicModels, Tables().ModelRows, panelModelID, row);
}

bool TDeviceCatalog::GetModelAddress(qint32 modelID, qint32 address, IModelAddress::IXMLModel &row) const
{
    return Find(Tables().dicModelAddress, Tables().ModelAddressRows, JoinKey(modelID, address), row);
}

// The list id is –1 when the address has no row, so the output is defined either way.
bool TDeviceCatalog::GetModelAddressDevTypeListID(qint32 modelID, qint32 address, qint32 &listID) const
{
    IModelAddress::IXMLModel row;
    listID = GetModelAddress(modelID, address, row) ? row->Get_DevTypeListID() : -1;
    // The row started out empty and is filled only on a hit, so its state is the result.
    return bool(row);
}

bool TDeviceCatalog::GetDefaultDeviceTypeID(qint32 modelID, qint32 address, qint32 &deviceTypeID) const
{
    IModelAddress::IXMLModel row;
    deviceTypeID = GetModelAddress(modelID, address, row) ? row->Get_DefaultDeviceTypeID() : -1;
    return bool(row);
}

bool TDeviceCatalog::GetModelProperty(qint32 panelModelID, qint32 deviceTypeID, IXMLModelProperty &row) const
{
    return Find(Tables().dicModelProperties, Tables().ModelPropertyRows, JoinKey(panelModelID, deviceTypeID), row);
}

bool TDeviceCatalog::GetPropertyListID(qint32 panelModelID, qint32 deviceTypeID, qint32 &listID) const
{
    IXMLModelProperty row;
    listID = GetModelProperty(panelModelID, deviceTypeID, row) ? row->Get_PropertyListID() : -1;
    return bool(row);
}

bool TDeviceCatalog::GetModelIDOfPanelModel(qint32 panelModelID, qint32 &modelID) const
{
    IModels::IXMLModel row;
    // A model that exists but whose brand IsOfEdition refuses is reported like a missing one:
    // false, with –1 as the model id.
    const bool found =
        GetModel(panelModelID, row) && row->Get_PanelModelID() == panelModelID && IsOfEdition(row->Get_Brand());
    modelID = found ? row->Get_ModelID() : -1;
    return found;
}

bool TDeviceCatalog::GetHardwareTypeOfPanelModel(qint32 panelModelID, qint32 &hardwareType) const
{
    IModels::IXMLModel row;
    const bool found =
        GetModel(panelModelID, row) && row->Get_PanelModelID() == panelModelID && IsOfEdition(row->Get_Brand());
    // Set on both paths, so a value from an earlier call can't linger in the caller's variable.
    hardwareType = found ? row->Get_HardwareType() : -1;
    return found;
}

bool TDeviceCatalog::GetDevTypeListPanelModelID(qint32 listID, qint32 deviceTypeID, qint32 &panelModelID) const
{
    // Set before the walk, so the caller gets –1 when no row of the list fits both the device type
    // and the market.
    panelModelID = -1;
    for (const IXMLDevTypeList &row : DevTypeList(listID)) {
        // The first fitting row in file order wins. A row for the right type but another market is
        // passed over and the walk goes on.
        if (row->Get_DeviceTypeID() == deviceTypeID && MarketApplies(row->Get_Market())) {
            panelModelID = row->Get_PanelModelID();
            return true;
        }
    }
    return false;
}

bool TDeviceCatalog::GetPropertyTypeName(qint32 propertyTypeID, QString &name) const
{
    IXMLPropertyType row;
    // Unlike the id lookups, a miss leaves the caller's name as it was.
    if (!Find(Tables().dicPropertyTypes, Tables().PropertyTypeRows, propertyTypeID, row))
        return false;
    name = row->Get_Name();
    return true;
}

bool TDeviceCatalog::GetPropertyName(qint32 propertyTypeID, QString &propertyName) const
{
    QString name;
    if (!GetPropertyTypeName(propertyTypeID, name))
        return false;
    // A name such as "Alarm Type" becomes "Alarm_Type". The replacement works on the local string;
    // the caller's variable is assigned only on success.
    propertyName = name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return true;
}

// ---- Walks ----

std::vector<IXMLDevTypeList> TDeviceCatalog::DevTypeList(qint32 listID) const
{
    // Each step is a hash lookup, so the cost follows the length of the list, not the size of the
    // table. An unknown list id gives an empty vector.
    return WalkRun(Tables().dicDeviceTypeLists, Tables().DevTypeListRows, QString::number(listID),
                   [listID](const IXMLDevTypeList &row) { return row->Get_DevTypeListID() == listID; });
}

std::vector<IXMLPropertyList> TDeviceCatalog::PropertyList(qint32 propertyListID) const
{
    return WalkRun(Tables().dicPropertyLists, Tables().PropertyListRows, QString::number(propertyListID),
                   [propertyListID](const IXMLPropertyList &row) {
                       return row->Get_PropertyListID() == propertyListID;
                   });
}

std::vector<IXMLPropertyValue> TDeviceCatalog::PropertyValueSet(qint32 propertyTypeID, qint32 propertySetID) const
{
    return WalkRun(Tables().dicPropertyValues, Tables().PropertyValueRows, JoinKey(propertyTypeID, propertySetID),
                   [propertyTypeID, propertySetID](const IXMLPropertyValue &row) {
                       // Both ids are compared, because a walk for type 1, set 23 uses the same
                       // keys as one for type 12, set 3.
                       return row->Get_PropertyTypeID() == propertyTypeID
                              && row->Get_PropertySetID() == propertySetID;
                   });
}

// The types come in list order, and a type listed twice appears twice. The market of a row is not
// considered here, unlike in GetDevTypeListPanelModelID.
std::vector<qint32> TDeviceCatalog::OfferedDeviceTypes(qint32 listID) const
{
    std::vector<qint32> types;
    for (const IXMLDevTypeList &row : DevTypeList(listID)) {
        IXMLDeviceType type;
        // A list entry whose type has no row in the device type table is skipped and the rest of
        // the list is still used.
        if (!Find(Tables().dicDeviceTypes, Tables().DeviceTypeRows, row->Get_DeviceTypeID(), type))
            continue;
        const qint32 ordinal = type->Get_DeviceTypeID();
        // The ids are meant to be used as TDeviceTypes ordinals, so those outside 0 to EnumCount –
        // 1 are left out.
        if (ordinal >= 0 && ordinal < EnumCount<TDeviceTypes>())
            types.push_back(ordinal);
    }
    return types;
}

// ---- Scans ----

bool TDeviceCatalog::GetMatchKey(qint32 parentModelID, qint32 parentDeviceTypeID, qint32 &matchKey) const
{
    // The list is the one the parent model has at address 1. If there is none the id stays –1, and
    // the scan then matches only rows carrying that number.
    qint32 firstList = -1;
    GetModelAddressDevTypeListID(parentModelID, 1, firstList);
    for (const IXMLDevTypeList &row : Tables().DevTypeListRows) {
        if (row->Get_DevTypeListID() == firstList && row->Get_DeviceTypeID() == parentDeviceTypeID
            && MarketApplies(row->Get_Market())) {
            // Written only on a match; otherwise matchKey keeps the caller's value, so the return
            // value has to be checked.
            matchKey = row->Get_MatchKeyID();
            return true;
        }
    }
    return false;
}

// Takes the first row with this list id and device type whatever its market, which is the
// difference from GetDevTypeListPanelModelID. On failure panelModelID is not touched.
bool TDeviceCatalog::GetRecordModelNumber(qint32 key, qint32 deviceTypeID, qint32 &panelModelID) const
{
    for (const IXMLDevTypeList &row : Tables().DevTypeListRows) {
        if (row->Get_DevTypeListID() == key && row->Get_DeviceTypeID() == deviceTypeID) {
            panelModelID = row->Get_PanelModelID();
            return true;
        }
    }
    return false;
}

// ---- Input, output and validity ----

bool TDeviceCatalog::IsDeviceAnInput(qint32 panelModelID, qint32 deviceTypeID) const
{
    // Compares the ids directly, without the joined key. The load refuses a repeated pair, so at
    // most one row can match.
    for (const IXMLModelProperty &row : Tables().ModelPropertyRows) {
        if (row->Get_PanelModelID() == panelModelID && row->Get_DeviceTypeID() == deviceTypeID) {
            const qint32 io = row->Get_OutputInput();
            // The value 3 counts as input and output alike, 1 as input only and 0 as output only;
            // a device without a row is neither.
            return io == 1 || io == 3;
        }
    }
    return false;
}

bool TDeviceCatalog::IsDeviceAnOutput(qint32 panelModelID, qint32 deviceTypeID) const
{
    IXMLModelProperty row;
    // The ids are compared again after the lookup, since a different pair of numbers can produce
    // the same joined key.
    if (!GetModelProperty(panelModelID, deviceTypeID, row) || row->Get_PanelModelID() != panelModelID
        || row->Get_DeviceTypeID() != deviceTypeID)
        return false;
    const qint32 io = row->Get_OutputInput();
    return io == 0 || io == 3;
}

bool TDeviceCatalog::IsValidDeviceType(qint32 panelModelID, qint32 deviceTypeID) const
{
    IXMLModelProperty row;
    // A pair is valid exactly when the model property table has a row for it.
    return GetModelProperty(panelModelID, deviceTypeID, row) && row->Get_PanelModelID() == panelModelID
           && row->Get_DeviceTypeID() == deviceTypeID;
}

qint32 TDeviceCatalog::GetModelNumAddress(qint32 panelModelID) const
{
    IModels::IXMLModel row;
    // An unknown model counts as having one address.
    return GetModel(panelModelID, row) ? row->Get_NumberAddresses() : 1;
}

// ---- Dual-address models ----

QSet<qint32> LoadDualAddressModels(const TKAVFiles &files)
{
    // Reads the standard models file afresh on each call and needs no catalogue; the HLB variant
    // is not consulted.
    const IXMLModels models = LoadModels(files.ModelsFile());
    QSet<qint32> dual;
    for (int i = 0; i < models->Count(); ++i) {
        const IModels::IXMLModel row = models->Model(i);
        // The set holds model ids, not panel model ids. One panel model with two or more addresses
        // is enough to put its model id in, and repeats collapse in the set.
        if (row->Get_NumberAddresses() > 1)
            dual.insert(row->Get_ModelID());
    }
    return dual;
}
