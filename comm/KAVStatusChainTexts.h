#pragma once
// The fixed texts of the status, diagnostics and mapping chains. Used exactly as they stand; "%1"
// places are filled with QString::arg.

inline constexpr char kForWord[] = " for ";
inline constexpr char kLoopWord[] = " Loop ";
inline constexpr char kDeviceWord[] = " Device ";
inline constexpr char kDoneSuffix[] = " Done";

// ---- Status read ----
inline constexpr char kReadingPanelStatusInfo[] = "Reading Panel Status";
inline constexpr char kReadingLoopProgressInfo[] = "Reading Loop Progress";
inline constexpr char kReadingAnalogStatusInfo[] = "Reading Analog Status";

// ---- Diagnostics read ----
inline constexpr char kReadingPanelConfigurationInfo[] = "Reading Panel Configuration";
inline constexpr char kReadingMappingErrorsInfo[] = "Reading Mapping Errors";
inline constexpr char kReadingMessageCountersInfo[] = "Reading Message Counters";
inline constexpr char kReadingActualDevicesInfo[] = "Reading Actual Devices";
inline constexpr char kEllipsis[] = "...";
inline constexpr char kDiagnosticsUploadCompleteInfo[] = "Diagnostics Upload Complete";

// ---- Mapping read ----
inline constexpr char kGettingPanelConfigurationInfo[] = "Getting Panel Configuration";
inline constexpr char kPanelConfigurationRetrievedInfo[] = "Panel Configuration Retrieved";
inline constexpr char kMappingUploadCompleteInfo[] = "Mapping Upload Complete";
// The refusal while the panel maps its loops: the new-device-discovery editions, the others.
inline constexpr char kNewDeviceDiscoveryRefusal[] =
    "New Device Discovery in progress... Please try again later.\r"
    "Use \"Diagnostics -> Loop Status\" to monitor New Starts progress";
inline constexpr char kMappingRefusal[] = "Mapping in progress... Please try again later.\r"
                                          "Use \"Diagnostics -> Loop Status\" to monitor mapping progress";

// ---- Device walk ----
inline constexpr char kGettingValidDeviceListInfo[] = "Getting Valid Device List for Loop %1";
inline constexpr char kGettingActualDeviceInfo[] = "Getting Actual Device Loop %1 Device Index %2";
inline constexpr char kGettingActualDeviceOfInfo[] = "Getting Actual Device Loop %1 Device Index %2 of %3";
inline constexpr char kNoMoreDevicesInfo[] = "No More Devices";
inline constexpr char kNoMoreLoopsLeftInfo[] = "no more loops left";
inline constexpr char kNoMoreLoopsInfo[] = "No more loops";

// A received panel block the panel object could not take: the reason.
inline constexpr char kPanelBlockNotTakenInfo[] = "Panel configuration not taken: %1";
