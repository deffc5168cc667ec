#pragma once
// The report transforms: the XmlTransformation documents through which the report forms read their
// XML data files into rows (".xtr" in the program's folder, written at start-up by the table of
// TransformFileSteps). A report transform nests: a row of one level may hold, in a nested field, the
// rows of elements below its own element, as deep as the document goes.
//
// The documents built here: "Project.xtr", "User.xtr", "Activity.xtr", "WalkTest.xtr",
// "ProjectValidationKAV.xtr" and the four conventional ones ("ConvPanel.xtr", "PLMPanel.xtr",
// "History.xtr", "PanelStatus.xtr"). The builder is shared with the transforms of the other reports.
#include "foundation/XMLTemplatesLookups.h"

#include <QString>

#include <span>

// A text field of a row taken from an attribute of another name (Attribute), or from the attribute
// of its own name when Attribute is nullptr. The skeleton's second METADATA copy may declare it
// otherwise: SecondWidth 0 as in the first, kNotInSecondCopy left out, another number that width;
// SecondName another name there.
inline constexpr int kNotInSecondCopy = -1;
struct TReportSourceField
{
    const char *Name;
    int Width;
    const char *Attribute = nullptr;
    int SecondWidth = 0;
    const char *SecondName = nullptr;
};

// The text fields a row takes from one element: the row's element itself (Element "") or one below
// it ("\Contact", "\Dialer\AdvancedConfiguration"; the first of each name).
struct TReportFieldGroup
{
    const char *Element;
    std::span<const TReportSourceField> Fields;
};

// One level of rows: the nested field that holds them (nullptr for the outer rows), the path of
// their elements (the outer level from the document element, "\Project\Region"; a nested level
// relative to the enclosing row's element, "\UserProjs\UserProj"), their value fields (each taken
// from the element's attribute of the same name), the levels nested in them, then the fields taken
// by element (Groups). The data set declares Fields, then the fields of Groups, then the nested fields.
// SecondOnly: fields the skeleton's second METADATA copy declares after the level's own and nothing
// selects. Dest: the rows' dest when it is not "Field\ROWField".
struct TReportTransformLevel
{
    const char *Field;
    const char *From;
    std::span<const TTransformFieldSpec> Fields;
    std::span<const TReportTransformLevel> Nested = {};
    std::span<const TReportFieldGroup> Groups = {};
    std::span<const TTransformFieldSpec> SecondOnly = {};
    const char *Dest = nullptr;
};

struct TReportTransformSpec
{
    const char *RootName; // the source document's element, for the schema
    TReportTransformLevel Rows;
    bool DataEncoding = true; // the Transform names DataEncoding="ISO-8859-1"
    // A value field of the outer rows that the skeleton's second METADATA copy leaves out (the first
    // copy defines the data set, so readers never see the difference), or nullptr.
    const char *OmitFromSecondCopy = nullptr;
    // The rows' path as the schema names it, where it differs from the selection's (nullptr: the same).
    const char *SchemaFrom = nullptr;
};

// The whole "ToCds" document of a report transform, lines separated by CR LF, no declaration.
QString BuildReportTransformXML(const TReportTransformSpec &spec);

// "Project.xtr": the project row, its regions, their sites, their panels.
QString GetProjectTransformXML();
// "User.xtr": the users root row (NextID), one row per user, each user's project entries.
QString GetUserTransformXML();
// "Activity.xtr": one row per entry of the activity log.
QString GetActivityTransformXML();
// "WalkTest.xtr": one row per walk-test record (nothing reads it).
QString GetWalkTestTransformXML();
// "ProjectValidationKAV.xtr": one row per record of a project validation result.
QString GetKAVProjectValidationTransformXML();

// The addressable panels' report data (the files the session's report requests fill): one row per
// Record, every field text but the sensitivity's Dirty.
// "HistoryKAV.xtr" and "WalkTestKAV.xtr" (identical): the event history and the walk test.
QString GetKAVHistoryTransformXML();
QString GetKAVWalkTestTransformXML();
// "DeviceStatusKAV.xtr": the device status.
QString GetKAVDeviceStatusTransformXML();
// "SensitivityKAV.xtr": the device sensitivity (HardwareType not selected).
QString GetKAVSensitivityTransformXML();

// The conventional panels' report transforms (XMLTemplatesConvReportTransforms.cpp).
// "ConvPanel.xtr": a KRO-series panel document, one root row with its lists nested.
QString GetConvPanelTransformXML();
// "PLMPanel.xtr": a PLM-series panel document, likewise.
QString GetPLMPanelTransformXML();
// "History.xtr": one row per entry of a conventional event history.
QString GetHistoryTransformXML();
// "PanelStatus.xtr": the conventional status document, its NAC and IDC entries nested.
QString GetStatusTransformXML();

// The addressable configuration report's transforms (XMLTemplatesKAVReportTransforms.cpp).
// "KAVPanel.xtr": an addressable panel document, one root row with its lists nested.
QString GetKAVPanelTransformXML();
// "Correlations.xtr": the configuration report's correlation document (".COR"), one row per
// correlation with its two member groups nested.
QString GetCorrelationsTransformXML();

// The addressable difference report's comparison documents (XMLTemplatesDifference.cpp).
// "Device.xtr": one row per loop of a device document, its devices and their notifications nested.
QString GetDeviceTransformXML();
// "UserKeys.xtr": one row per user key of a user-key document, its correlations nested.
QString GetUserKeysTransformXML();
