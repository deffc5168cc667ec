#pragma once
// The built-in device catalogue tables and the built-in internal-points table, as the texts from
// which start-up writes them into the program's folder (ReferenceFileSteps).
//
// Each routine builds a fresh text from the rows of XMLTemplatesCatalogData.cpp: the declaration
// <?xml version="1.0" encoding="ISO-8859-1"?>, the root start tag, one empty item element per row
// indented by two blanks with its fields as attributes in member order (the model properties write
// AltActive3Type before AltPersonality), then the root end tag; lines end in CR LF and no line end
// follows the root's end tag. The internal-points table keeps its two fields in child elements, four
// lines a point. None of them can fail.
#include <QString>

QString GetModelsXML();          // "Models" of "Model" rows (tblModels.XML)
QString GetModelsHLBXML();       // the same for the alternative sensors (tblModelsHLB.XML)
QString GetModelAddressXML();    // "ModelAddress" of "Model" rows (tblModelAddress.XML)
QString GetModelPropertiesXML(); // "ModelProperties" of "ModelProperty" rows (tblModelProperties.XML)
QString GetDeviceTypesXML();     // "DeviceTypes" of "DeviceType" rows (tblDeviceTypes.XML)
QString GetDevTypeListsXML();    // "DevTypeLists" of "DevTypeList" rows (tblDeviceTypeLists.XML)
QString GetPropertyTypesXML();   // "PropertyTypes" of "PropertyType" rows (tblPropertyTypes.XML)
QString GetPropertyListsXML();   // "PropertyLists" of "PropertyList" rows (tblPropertyLists.XML)
QString GetPropertyValuesXML();  // "PropertyValues" of "PropertyValue" rows (tblPropertyValues.XML)
// "InternalPoints" of "InternalPoint" items with the child elements TOLC_ID and PANEL_ID
// (InternatlPoints.XML and InternalPoints_Lookup.XML).
QString GetInternalPointsXML();
