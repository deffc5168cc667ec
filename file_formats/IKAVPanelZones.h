#pragma once
// Addressable-panel document: the software zones ("Zones" / "Zone") and the notification-appliance
// circuits ("NACZones" / "NACZone"). Zone n and NAC n are items n - 1; "Number" is a label only.
#include "file_formats/IKAVPanelEvents.h"

namespace IKAVPanel {

class TXMLZoneType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Number"),
        XMLText("ZoneName"),
        XMLText("ZoneType"),         // TKAVZoneType less "sz"
        XMLPadded("CorrelationIN1"), // correlation sets read with whole bytes
        XMLPadded("CorrelationIN2"),
        XMLPadded("CorrelationOUT"),
        XMLValue("TroubleCorrelation"),
        XMLValue("PreAlarmCorrelation"),
        XMLValue("UserKey"),
        XMLText("UserKeyType"),
        XMLValue("UserKeyFunction"),
        XMLText("MessageLine1"),
        XMLText("MessageLine2"),
        XMLValue("Coder1"),
        XMLValue("Coder2"),
        XMLValue("Coder3"),
        XMLValue("Coder4"),
        XMLGuarded("BytePool"),
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLZone = TXMLRef<TXMLZoneType>;

class TXMLZonesType : public TXMLNodeCollectionOf<TXMLZoneType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLZone Zone(int index) { return Item(index); }
};
using IXMLZones = TXMLRef<TXMLZonesType>;

class TXMLNACZoneType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Number"),
        XMLValue("CorrelationIN1"), // read as stored (no padding)
        XMLValue("CorrelationIN2"),
        XMLValue("CorrelationOUT"),
        XMLValue("TroubleCorrelation"),
        XMLValue("PreAlarmCorrelation"),
        XMLValue("Zone"),
        XMLText("NACName"),
        XMLText("NACType"), // TKAVNACType less "nt"
        XMLText("NACClass"),
        XMLText("Silenceable"),
        XMLText("CMS_Trouble_Reporting"),
        XMLValue("UserKey"),
        XMLText("UserKeyType"),
        XMLValue("UserKeyFunction"),
        XMLText("MessageLine1"),
        XMLText("MessageLine2"),
        XMLText("BytePool"),
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLNACZone = TXMLRef<TXMLNACZoneType>;

class TXMLNACZonesType : public TXMLNodeCollectionOf<TXMLNACZoneType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLNACZone NACZone(int index) { return Item(index); }
};
using IXMLNACZones = TXMLRef<TXMLNACZonesType>;

// Zone counts by model: 16 on the one-loop models, 32 on the others.
int KAVNumZones(const QString &model);

// Appends zones numZones.. that the list lacks, each written Number, ZoneName, ZoneType,
// CorrelationIN1, CorrelationIN2, CorrelationOUT, TroubleCorrelation, PreAlarmCorrelation, UserKey,
// UserKeyType, UserKeyFunction, Coder1..Coder4, MessageLine1, MessageLine2, BytePool, with its seven
// notification rows. zoneWord is the display word for "Zone". Existing zones are left as they are.
// Returns the number of zones appended.
int AddMissingKAVZones(TXMLZonesType &zones, int numZones, const QString &zoneWord);

// The one rule for a new panel's NAC types. The panel file of a new panel of QYXD, QYXE, QYXF, ZFRA
// or ZFRB has "Continuous_Silenceable" in NAC zones 0 to 3; every other model's panel file, and the
// ".ACT", ".AMP" and ".DIA" companions of every model, keep the built-in type.
//
// The NAC type of the model's new panel file: "Continuous_Silenceable" or empty (the built-in type).
QString KAVNewPanelNACType(const QString &model);
// Sets NACType of NAC zones 0 to 3 (those the list has) to KAVNewPanelNACType(model) when that is not
// empty. Returns whether anything was set.
bool ApplyKAVNewPanelNACType(TXMLNACZonesType &nacs, const QString &model);
// The content of a new panel file: builtInText (the new-panel document of GetNewKAVPanelXML) as 8-bit
// text, with ApplyKAVNewPanelNACType applied when the model has a NAC type of its own (the document
// then as TXMLDocument::SaveToXML writes it). Made in memory, so the file is written once, whole.
// Raises EQeltError when the text does not parse.
QByteArray KAVNewPanelFileXML(const QString &builtInText, const QString &model);

} // namespace IKAVPanel
