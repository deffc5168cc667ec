#pragma once
// Device status history document (".DSH" beside an addressable panel's files): every device ever
// seen on the panel's loops, known by its serial number, with a growing series of readings, and the
// three bit lookups that name a reading's state bits and internal trouble bits.
//
// Root "DeviceStatusHistory" (no attributes) holding one "DeviceStatus" per device, in the order
// first recorded; each holds its readings "Value", oldest first. Every attribute is text.
#include "diagnostics/DiagnosticsEnvironment.h"
#include "file_formats/ClientDataSet.h"
#include "file_formats/XMLBinding.h"

#include <QPointer>

namespace IDeviceStatusHistory {

// One reading: DT (day number, en-US form), D percent dirty, L CO running days, SB state bits and TB
// internal trouble bits (unsigned decimal), Q quality.
class TXMLValueType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("DT"), XMLText("D"), XMLText("L"), XMLText("SB"), XMLText("TB"), XMLText("Q"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(DT)
    QELT_XML_TEXT(D)
    QELT_XML_TEXT(L)
    QELT_XML_TEXT(SB)
    QELT_XML_TEXT(TB)
    QELT_XML_TEXT(Q)
};
using IXMLValueType = TXMLRef<TXMLValueType>;

// One device: its identity and place, the user's comment, and its readings.
class TXMLDeviceStatusType : public TXMLNodeCollectionOf<TXMLValueType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Model"), XMLText("Serial"),   XMLText("S"),        XMLText("M1"),
        XMLText("Loop"),  XMLText("Device"),   XMLText("IsSensor"), XMLText("IsModule"),
        XMLText("PD"),    XMLText("Comments"), XMLText("M2"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Model)
    QELT_XML_TEXT(Serial)
    QELT_XML_TEXT(S)
    QELT_XML_TEXT(M1)
    QELT_XML_TEXT(Loop)
    QELT_XML_TEXT(Device)
    QELT_XML_TEXT(IsSensor)
    QELT_XML_TEXT(IsModule)
    QELT_XML_TEXT(PD)
    QELT_XML_TEXT(Comments)
    QELT_XML_TEXT(M2)
    IXMLValueType Value(int index) { return Item(index); }
};
using IXMLDeviceStatusType = TXMLRef<TXMLDeviceStatusType>;

class TXMLDeviceStatusHistoryType : public TXMLNodeCollectionOf<TXMLDeviceStatusType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLDeviceStatusType DeviceStatus(int index) { return Item(index); }
};
using IXMLDeviceStatusHistoryType = TXMLRef<TXMLDeviceStatusHistoryType>;

// Loads a history file. Raises EQeltError naming the file when it is missing, cannot be read or
// parsed, or its root is not "DeviceStatusHistory".
IXMLDeviceStatusHistoryType LoadDeviceStatusHistory(const QString &fileName);

} // namespace IDeviceStatusHistory

using IDeviceStatusHistory::IXMLDeviceStatusHistoryType;
using IDeviceStatusHistory::IXMLDeviceStatusType;
using IDeviceStatusHistory::IXMLValueType;
using IDeviceStatusHistory::LoadDeviceStatusHistory;

// ---- Held state ----

// The history of the diagnostics window's panel: the window loads it when it is given a panel of
// another name; released at program end.
extern IXMLDeviceStatusHistoryType DeviceStatusHistory;
// The bit lookups, indexed on BitPosition, read only, owned by the owner given to
// LoadDeviceStatusLookups (null once it freed them, or before the first load).
extern QPointer<TClientDataSet> DeviceStateBitsData;
extern QPointer<TClientDataSet> SensorTroubleBitsData;
extern QPointer<TClientDataSet> ModuleTroubleBitsData;

// Loads the state-bit table of the shown panel's database version (aEnvironment.Version():
// "DeviceStateBits_Lookup" below 18, "DeviceStateBits_4Loop_Lookup" from 18 on) into
// DeviceStateBitsData on every call (the table it replaces is freed), and the sensor and module
// trouble-bit tables while they are not loaded; then writes the empty history document to
// aHistoryFile when no such file exists. Raises EQeltError naming the file that could not be read or
// written; a table that failed leaves the one loaded before in place.
void LoadDeviceStatusLookups(QObject *aOwner, const QString &aHistoryFile,
                             const TDiagnosticsEnvironment &aEnvironment);
