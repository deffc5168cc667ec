// The files start-up brings up to the program's own version, in writing order.
//
// A step whose Text is nullptr names a document whose routine belongs to a later part of the
// program (report transforms, device catalogue, diagnostics lookups); the owner of that document puts
// its routine in place of nullptr here, keeping the order.
#include "foundation/XMLTemplates.h"

namespace {

using S = TBuiltInFileStep;

// Written at every start, in every edition. "PLMPanel.xtr" is requested twice in a row; the second
// request finds the file current.
const TBuiltInFileStep kTransformSteps[] = {
    {S::bfWrite, "ConvPanel.xtr", "GetConvPanelTransformXML", nullptr},
    {S::bfWrite, "PLMPanel.xtr", "GetPLMPanelTransformXML", nullptr},
    {S::bfWrite, "PLMPanel.xtr", "GetPLMPanelTransformXML", nullptr},
    {S::bfWrite, "History.xtr", "GetHistoryTransformXML", nullptr},
    {S::bfWrite, "PanelStatus.xtr", "GetStatusTransformXML", nullptr},
    {S::bfWrite, "Project.xtr", "GetProjectTransformXML", nullptr},
    {S::bfWrite, "User.xtr", "GetUserTransformXML", nullptr},
    {S::bfWrite, "WalkTest.xtr", "GetWalkTestTransformXML", nullptr},
    {S::bfWrite, "Activity.xtr", "GetActivityTransformXML", nullptr},
    {S::bfWrite, "Device.xtr", "GetDeviceTransformXML", nullptr},
    {S::bfWrite, "HistoryKAV.xtr", "GetKAVHistoryTransformXML", nullptr},
    {S::bfWrite, "WalkTestKAV.xtr", "GetKAVWalkTestTransformXML", nullptr},
    {S::bfWrite, "DeviceStatusKAV.xtr", "GetKAVDeviceStatusTransformXML", nullptr},
    {S::bfWrite, "SensitivityKAV.xtr", "GetKAVSensitivityTransformXML", nullptr},
    {S::bfWrite, "KAVPanel.xtr", "GetKAVPanelTransformXML", nullptr},
    {S::bfWrite, "ProjectValidationKAV.xtr", "GetKAVProjectValidationTransformXML", nullptr},
};

// Written at every start of an addressable edition.
const TBuiltInFileStep kReferenceSteps[] = {
    // The device catalogue.
    {S::bfWrite, "tblModels.XML", "GetModelsXML", nullptr},
    {S::bfWrite, "tblModelsHLB.XML", "GetModelsHLBXML", nullptr},
    {S::bfWrite, "tblDeviceTypes.XML", "GetDeviceTypesXML", nullptr},
    {S::bfWrite, "tblDeviceTypeLists.XML", "GetDevTypeListsXML", nullptr},
    {S::bfWrite, "tblModelAddress.XML", "GetModelAddressXML", nullptr},
    {S::bfWrite, "tblModelProperties.XML", "GetModelPropertiesXML", nullptr},
    {S::bfWrite, "tblPropertyLists.XML", "GetPropertyListsXML", nullptr},
    {S::bfWrite, "tblPropertyTypes.XML", "GetPropertyTypesXML", nullptr},
    {S::bfWrite, "tblPropertyValues.XML", "GetPropertyValuesXML", nullptr},
    // The diagnostics lookups.
    {S::bfWrite, "DeviceStateBits_Lookup.XML", "GetDeviceStateBitsLookupXML", nullptr},
    {S::bfWrite, "DeviceStateBits_4Loop_Lookup.XML", "GetDeviceStateBits4LoopLookupXML", nullptr},
    {S::bfWrite, "InternalSensorTroubleBits_Lookup.XML", "GetInternalSensorTroubleBitsLookupXML", nullptr},
    {S::bfWrite, "InternalModuleTroubleBits_Lookup.XML", "GetInternalModuleTroubleBitsLookupXML", nullptr},
    {S::bfWrite, "LoopStatus_Lookup.XML", "GetLoopStatusLookupXML", nullptr},
    {S::bfWrite, "LoopStatus_4Loop_Lookup.XML", "GetLoopStatus4LoopLookupXML", nullptr},
    {S::bfWrite, "MappingErrors_Lookup.XML", "GetMappingErrorsLookupXML", nullptr},
    {S::bfWrite, "MessageCounters_Lookup.XML", "GetMessageCountersLookupXML", nullptr},
    {S::bfWrite, "SystemStatus_Lookup.XML", "GetSystemStatusLookupXML", nullptr},
    // The internal-points table (the file name is spelled so) and its lookup copy, the same text;
    // an obsolete lookup of unassigned points is removed in between.
    {S::bfWrite, "InternatlPoints.XML", "GetInternalPointsXML", nullptr},
    {S::bfDelete, "InternalPoints_LookupFile.XML", "", nullptr},
    {S::bfWrite, "InternalPoints_Lookup.XML", "GetInternalPointsXML", nullptr},
    // The lookup transforms; the device-state-bit and loop-status ones serve two names each.
    {S::bfWrite, "DeviceStateBits_Lookup_FromXML.XTR", "GetDeviceStateBitsLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "DeviceStateBits_4Loop_Lookup_FromXML.XTR", "GetDeviceStateBitsLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "InternalSensorTroubleBits_Lookup_FromXML.XTR", "GetInternalSensorTroubleBitsLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "InternalModuleTroubleBits_Lookup_FromXML.XTR", "GetInternalModuleTroubleBitsLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "DeviceStatus_FromXML.XTR", "GetDeviceStatusFromXMLTransformXML", nullptr},
    {S::bfWrite, "DeviceStatus_ToXML.XTR", "GetDeviceStatusToXMLTransformXML", nullptr},
    {S::bfWrite, "LoopStatus_History_FromXML.XTR", "GetLoopStatusHistoryFromXMLTransformXML", nullptr},
    {S::bfWrite, "LoopStatus_History_ToXML.XTR", "GetLoopStatusHistoryToXMLTransformXML", nullptr},
    {S::bfWrite, "LoopStatus_Lookup_FromXML.XTR", "GetLoopStatusLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "LoopStatus_4Loop_Lookup_FromXML.XTR", "GetLoopStatusLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "MappingErrors_Lookup_FromXML.XTR", "GetMappingErrorsLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "MessageCounters_Lookup_FromXML.XTR", "GetMessageCountersLookupFromXMLTransformXML", nullptr},
    {S::bfWrite, "SystemStatus_Lookup_FromXML.XTR", "GetSystemStatusLookupFromXMLTransformXML", nullptr},
};

} // namespace

std::span<const TBuiltInFileStep> TransformFileSteps() { return kTransformSteps; }

std::span<const TBuiltInFileStep> ReferenceFileSteps() { return kReferenceSteps; }
