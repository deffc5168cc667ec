// Device status history binding, its held state and its lookups.
#include "diagnostics/IDeviceStatusHistory.h"

#include "diagnostics/DiagnosticsDocument.h"
#include "diagnostics/uDiagnostics_Globals.h"

namespace IDeviceStatusHistory {

// The definitions nest from reading to device to history, and constinit keeps them independent of
// initialisation order between files.
constinit const TXMLElementDef TXMLValueType::Def = XMLElement<TXMLValueType>("Value");
constinit const TXMLElementDef TXMLDeviceStatusType::Def =
    XMLList<TXMLDeviceStatusType, TXMLValueType>("DeviceStatus", "Value");
constinit const TXMLElementDef TXMLDeviceStatusHistoryType::Def =
    XMLList<TXMLDeviceStatusHistoryType, TXMLDeviceStatusType>("DeviceStatusHistory", "DeviceStatus");

IXMLDeviceStatusHistoryType LoadDeviceStatusHistory(const QString &fileName)
{
    // Goes through the loader that names the file, so that the error text tells the user which
    // history failed.
    return LoadDocumentNamingFile<TXMLDeviceStatusHistoryType>(fileName);
}

} // namespace IDeviceStatusHistory

IXMLDeviceStatusHistoryType DeviceStatusHistory;
// A QPointer turns null when its table is destroyed, so freeing the owner cannot leave a dangling
// table here.
QPointer<TClientDataSet> DeviceStateBitsData;
QPointer<TClientDataSet> SensorTroubleBitsData;
QPointer<TClientDataSet> ModuleTroubleBitsData;

namespace {

TClientDataSet *LoadBitTable(QObject *aOwner, const TDiagnosticsEnvironment &aEnvironment, const char *aName)
{
    return LoadLookupDataSet(aOwner, aEnvironment.Folder(), QString::fromLatin1(aName),
                             QStringLiteral("BitPosition"), true);
}

} // namespace

void LoadDeviceStatusLookups(QObject *aOwner, const QString &aHistoryFile,
                             const TDiagnosticsEnvironment &aEnvironment)
{
    // Version 17 takes the first table and version 18 the 4Loop one.
    const char *stateTable = aEnvironment.Version() < FourLoopDatabaseVersion ? "DeviceStateBits_Lookup"
                                                                              : "DeviceStateBits_4Loop_Lookup";
    // Loaded into a local first: if this raises, the table held before is neither deleted nor
    // replaced.
    TClientDataSet *states = LoadBitTable(aOwner, aEnvironment, stateTable);
    // A refresh loads the table again: the one it replaces goes now, not with its owner at the end.
    delete DeviceStateBitsData.data();
    DeviceStateBitsData = states;
    // The trouble-bit tables do not depend on the version, so they are loaded again only after
    // their owner has freed them.
    if (!SensorTroubleBitsData)
        SensorTroubleBitsData = LoadBitTable(aOwner, aEnvironment, "InternalSensorTroubleBits_Lookup");
    if (!ModuleTroubleBitsData)
        ModuleTroubleBitsData = LoadBitTable(aOwner, aEnvironment, "InternalModuleTroubleBits_Lookup");
    QString error;
    // An existing history is left alone, since it holds readings gathered over time.
    if (!WriteFileIfMissing(aHistoryFile, GetEmptyDeviceStatusHistoryXML(), error))
        throw EQeltError(error);
}
