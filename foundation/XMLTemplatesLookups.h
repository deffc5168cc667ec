#pragma once
// The lookup tables of the diagnostics and their transforms: built-in texts that start-up writes
// into the program's folder (ReferenceFileSteps), read back through the transforms into data sets.
//
// A lookup table is a declaration, its root element, one empty item element per row (every value an
// attribute, in the order of the transform's fields) and the root's end tag, a line each. A transform
// is the XmlTransformation document that reads such a table into rows ("ToCds"), or, for the two
// unused "ToXml" ones, would write rows back.
#include <QString>

#include <span>

// ---- Lookup tables ----

// "LoopStatus_Lookup.XML": the 64 loop-status conditions of panels below database version 18.
QString GetLoopStatusLookupXML();
// "LoopStatus_4Loop_Lookup.XML": the 168 conditions from database version 18 on.
QString GetLoopStatus4LoopLookupXML();
// "SystemStatus_Lookup.XML": 24 system-status bits (nothing reads it).
QString GetSystemStatusLookupXML();
// "MappingErrors_Lookup.XML": the 24 error codes of the loop controller's mapping.
QString GetMappingErrorsLookupXML();
// "MessageCounters_Lookup.XML": the 76 loop message kinds.
QString GetMessageCountersLookupXML();
// "DeviceStateBits_Lookup.XML" and "DeviceStateBits_4Loop_Lookup.XML": a device's 32 state bits,
// below database version 18 and from 18 on.
QString GetDeviceStateBitsLookupXML();
QString GetDeviceStateBits4LoopLookupXML();
// "InternalSensorTroubleBits_Lookup.XML", "InternalModuleTroubleBits_Lookup.XML": the 32 internal
// trouble bits of sensors and of modules, listed byte by byte, each from its highest bit down.
QString GetInternalSensorTroubleBitsLookupXML();
QString GetInternalModuleTroubleBitsLookupXML();

// ---- Their transforms ----

QString GetLoopStatusLookupFromXMLTransformXML(); // both loop-status tables
QString GetSystemStatusLookupFromXMLTransformXML();
QString GetMappingErrorsLookupFromXMLTransformXML();
QString GetMessageCountersLookupFromXMLTransformXML();
QString GetDeviceStateBitsLookupFromXMLTransformXML(); // both state-bit tables
QString GetInternalSensorTroubleBitsLookupFromXMLTransformXML();
QString GetInternalModuleTroubleBitsLookupFromXMLTransformXML();
// Written at start-up, read by no part of the program.
QString GetDeviceStatusFromXMLTransformXML();
QString GetDeviceStatusToXMLTransformXML();
QString GetLoopStatusHistoryFromXMLTransformXML();
QString GetLoopStatusHistoryToXMLTransformXML();

// ---- Building transforms ----

// One field of a flat transform: the data set's field and the item attribute of the same name.
struct TTransformFieldSpec
{
    const char *Name;
    const char *Type; // "string", "i4" or "i2"
    int Width;        // strings only
};

// A flat transform between items `item` of root `root` and rows of `fields`.
struct TFlatTransformSpec
{
    const char *Root;
    const char *Item;
    std::span<const TTransformFieldSpec> Fields;
    bool DatasetDelta = false; // PARAMS DATASET_DELTA="TRUE"
};

// The "ToCds" document (items to rows) and the "ToXml" document (rows to items) of a flat transform.
QString BuildFlatToCdsTransformXML(const TFlatTransformSpec &spec);
QString BuildFlatToXmlTransformXML(const TFlatTransformSpec &spec);
