// The files start-up brings up to the program's own version, in writing order; their names come from
// the file-naming object.
//
// A step whose Text is nullptr names a document whose routine belongs to a later part of the
// program (the report transforms); the owner of that document puts
// its routine in place of nullptr here, keeping the order.
#include "foundation/XMLTemplates.h"

#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplatesCatalog.h"
#include "foundation/XMLTemplatesLookups.h"
#include "foundation/XMLTemplatesReportTransforms.h"

namespace {

using S = TBuiltInFileStep;

// Written at every start, in every edition. "PLMPanel.xtr" is requested twice in a row; the second
// request finds the file current.
const TBuiltInFileStep kTransformSteps[] = {
    {S::bfWrite, &TKAVFiles::ConvPanelTransformFile, "GetConvPanelTransformXML", GetConvPanelTransformXML},
    {S::bfWrite, &TKAVFiles::PLMPanelTransformFile, "GetPLMPanelTransformXML", GetPLMPanelTransformXML},
    {S::bfWrite, &TKAVFiles::PLMPanelTransformFile, "GetPLMPanelTransformXML", GetPLMPanelTransformXML},
    {S::bfWrite, &TKAVFiles::HistoryTransformFile, "GetHistoryTransformXML", GetHistoryTransformXML},
    {S::bfWrite, &TKAVFiles::StatusTransformFile, "GetStatusTransformXML", GetStatusTransformXML},
    {S::bfWrite, &TKAVFiles::ProjectTransformFile, "GetProjectTransformXML", GetProjectTransformXML},
    {S::bfWrite, &TKAVFiles::UserTransformFile, "GetUserTransformXML", GetUserTransformXML},
    {S::bfWrite, &TKAVFiles::WalkTestTransformFile, "GetWalkTestTransformXML", GetWalkTestTransformXML},
    {S::bfWrite, &TKAVFiles::ActivityTransformFile, "GetActivityTransformXML", GetActivityTransformXML},
    {S::bfWrite, &TKAVFiles::DeviceTransformFile, "GetDeviceTransformXML", GetDeviceTransformXML},
    {S::bfWrite, &TKAVFiles::KAVHistoryTransformFile, "GetKAVHistoryTransformXML", GetKAVHistoryTransformXML},
    {S::bfWrite, &TKAVFiles::KAVWalkTestTransformFile, "GetKAVWalkTestTransformXML", GetKAVWalkTestTransformXML},
    {S::bfWrite, &TKAVFiles::KAVDeviceStatusTransformFile, "GetKAVDeviceStatusTransformXML",
     GetKAVDeviceStatusTransformXML},
    {S::bfWrite, &TKAVFiles::KAVSensitivityTransformFile, "GetKAVSensitivityTransformXML",
     GetKAVSensitivityTransformXML},
    {S::bfWrite, &TKAVFiles::KAVPanelTransformFile, "GetKAVPanelTransformXML", GetKAVPanelTransformXML},
    {S::bfWrite, &TKAVFiles::KAVProjectValidationFile, "GetKAVProjectValidationTransformXML",
     GetKAVProjectValidationTransformXML},
};

// Written at every start of an addressable edition.
const TBuiltInFileStep kReferenceSteps[] = {
    // The device catalogue.
    {S::bfWrite, &TKAVFiles::ModelsFile, "GetModelsXML", GetModelsXML},
    {S::bfWrite, &TKAVFiles::ModelsFileHLB, "GetModelsHLBXML", GetModelsHLBXML},
    {S::bfWrite, &TKAVFiles::DeviceTypesFile, "GetDeviceTypesXML", GetDeviceTypesXML},
    {S::bfWrite, &TKAVFiles::DevTypeListsFile, "GetDevTypeListsXML", GetDevTypeListsXML},
    {S::bfWrite, &TKAVFiles::ModelAddressFile, "GetModelAddressXML", GetModelAddressXML},
    {S::bfWrite, &TKAVFiles::ModelPropertiesFile, "GetModelPropertiesXML", GetModelPropertiesXML},
    {S::bfWrite, &TKAVFiles::PropertyListsFile, "GetPropertyListsXML", GetPropertyListsXML},
    {S::bfWrite, &TKAVFiles::PropertyTypesFile, "GetPropertyTypesXML", GetPropertyTypesXML},
    {S::bfWrite, &TKAVFiles::PropertyValuesFile, "GetPropertyValuesXML", GetPropertyValuesXML},
    // The diagnostics lookups.
    {S::bfWrite, &TKAVFiles::DeviceStateBits_LookupFile, "GetDeviceStateBitsLookupXML",
     GetDeviceStateBitsLookupXML},
    {S::bfWrite, &TKAVFiles::DeviceStateBits_4Loop_LookupFile, "GetDeviceStateBits4LoopLookupXML",
     GetDeviceStateBits4LoopLookupXML},
    {S::bfWrite, &TKAVFiles::InternalSensorTroubleBits_LookupFile, "GetInternalSensorTroubleBitsLookupXML",
     GetInternalSensorTroubleBitsLookupXML},
    {S::bfWrite, &TKAVFiles::InternalModuleTroubleBits_LookupFile, "GetInternalModuleTroubleBitsLookupXML",
     GetInternalModuleTroubleBitsLookupXML},
    {S::bfWrite, &TKAVFiles::LoopStatus_LookupFile, "GetLoopStatusLookupXML", GetLoopStatusLookupXML},
    {S::bfWrite, &TKAVFiles::LoopStatus_4Loop_LookupFile, "GetLoopStatus4LoopLookupXML",
     GetLoopStatus4LoopLookupXML},
    {S::bfWrite, &TKAVFiles::MappingErrors_LookupFile, "GetMappingErrorsLookupXML", GetMappingErrorsLookupXML},
    {S::bfWrite, &TKAVFiles::MessageCounters_LookupFile, "GetMessageCountersLookupXML",
     GetMessageCountersLookupXML},
    {S::bfWrite, &TKAVFiles::SystemStatus_LookupFile, "GetSystemStatusLookupXML", GetSystemStatusLookupXML},
    // The internal-points table (the file name is spelled so) and its lookup copy, the same text;
    // an obsolete lookup of unassigned points is removed in between.
    {S::bfWrite, &TKAVFiles::InternalPointsFile, "GetInternalPointsXML", GetInternalPointsXML},
    {S::bfDelete, &TKAVFiles::UnusedInternalPoints_LookupFile, "", nullptr},
    {S::bfWrite, &TKAVFiles::InternalPoints_LookupFile, "GetInternalPointsXML", GetInternalPointsXML},
    // The lookup transforms; the device-state-bit and loop-status ones serve two names each.
    {S::bfWrite, &TKAVFiles::DeviceStateBits_Lookup_FromXMLFile, "GetDeviceStateBitsLookupFromXMLTransformXML",
     GetDeviceStateBitsLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::DeviceStateBits_4Loop_Lookup_FromXMLFile,
     "GetDeviceStateBitsLookupFromXMLTransformXML", GetDeviceStateBitsLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::InternalSensorTroubleBits_Lookup_FromXMLFile,
     "GetInternalSensorTroubleBitsLookupFromXMLTransformXML",
     GetInternalSensorTroubleBitsLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::InternalModuleTroubleBits_Lookup_FromXMLFile,
     "GetInternalModuleTroubleBitsLookupFromXMLTransformXML",
     GetInternalModuleTroubleBitsLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::DeviceStatus_FromXMLFile, "GetDeviceStatusFromXMLTransformXML",
     GetDeviceStatusFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::DeviceStatus_ToXMLFile, "GetDeviceStatusToXMLTransformXML",
     GetDeviceStatusToXMLTransformXML},
    {S::bfWrite, &TKAVFiles::LoopStatus_History_FromXMLFile, "GetLoopStatusHistoryFromXMLTransformXML",
     GetLoopStatusHistoryFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::LoopStatus_History_ToXMLFile, "GetLoopStatusHistoryToXMLTransformXML",
     GetLoopStatusHistoryToXMLTransformXML},
    {S::bfWrite, &TKAVFiles::LoopStatus_Lookup_FromXMLFile, "GetLoopStatusLookupFromXMLTransformXML",
     GetLoopStatusLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::LoopStatus_4Loop_Lookup_FromXMLFile, "GetLoopStatusLookupFromXMLTransformXML",
     GetLoopStatusLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::MappingErrors_Lookup_FromXMLFile, "GetMappingErrorsLookupFromXMLTransformXML",
     GetMappingErrorsLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::MessageCounters_Lookup_FromXMLFile, "GetMessageCountersLookupFromXMLTransformXML",
     GetMessageCountersLookupFromXMLTransformXML},
    {S::bfWrite, &TKAVFiles::SystemStatus_Lookup_FromXMLFile, "GetSystemStatusLookupFromXMLTransformXML",
     GetSystemStatusLookupFromXMLTransformXML},
};

} // namespace

std::span<const TBuiltInFileStep> TransformFileSteps()
{
    return kTransformSteps;
}

std::span<const TBuiltInFileStep> ReferenceFileSteps()
{
    return kReferenceSteps;
}
