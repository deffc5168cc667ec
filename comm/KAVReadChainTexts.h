#pragma once
// The fixed texts of the read from a panel (the configuration upload). "%1" and "%2" places are
// filled with QString::arg.

// ---- Information lines, in the order the read writes them ----
inline constexpr char kReadConnectionCompleteInfo[] = "Connection Complete";
inline constexpr char kReadRetrievingPanelInfo[] = "Retrieving Panel Configuration";
inline constexpr char kReadPanelReceivedInfo[] = "Panel Configuration Received";
inline constexpr char kReadRetrievingDACTInfo[] = "Retrieving DACT Configuration";
inline constexpr char kReadDACTReceivedInfo[] = "DACT Configuration Received";
inline constexpr char kReadRetrievingRangeInfo[] = "Retrieving Internal Point Range %1";
inline constexpr char kReadRetrievingPointInfo[] = "Retrieving Loop %1, Device %2";
inline constexpr char kReadPointReceivedInfo[] = "Loop %1, Device %2 received";
inline constexpr char kReadRetrievingValidListInfo[] = "Retrieving Valid Device List for loop %1";
inline constexpr char kReadGettingValidListInfo[] = "Getting Valid Device List for Loop %1";
inline constexpr char kReadRetrievingDeviceInfo[] = "Retrieving Device Configuration Loop %1 Device Index %2";
inline constexpr char kReadDeviceReceivedInfo[] = "Loop %1, Index %2 Received";
inline constexpr char kReadDeviceAddressInfo[] = "Device Address %1 received";
inline constexpr char kReadTransformingInfo[] = "Transforming data for Loop %1 Address %2";
// Spelled so.
inline constexpr char kReadDeviceTransformFailedInfo[] = "Exception during device configuration tranform.";
inline constexpr char kReadDiscoveryInProgressInfo[] =
    "New Device Discovery In Progress. Actual data not retrieved.";
inline constexpr char kReadMappingInProgressInfo[] = "Mapping In Progress. Mapping Data not retrieved.";
inline constexpr char kReadGettingActualDeviceInfo[] = "Getting Actual Device Loop %1 Device Index %2 of %3";
inline constexpr char kReadNoMoreDevicesInfo[] = "No More Devices";
inline constexpr char kReadNoMoreLoopsLeftInfo[] = "no more loops left";
inline constexpr char kReadNoMoreLoopsOPInfo[] = "No more loops, Retrieving OP Notifier";
inline constexpr char kReadOPReceivedInfo[] = "Op Notifier received";
inline constexpr char kReadRetrievingOHInfo[] = "Retrieving OH Receiver for IP Account %1.";
inline constexpr char kReadOHReceivedInfo[] = "OH Receiver received";
inline constexpr char kReadOHAcknowledgedInfo[] = "OH Receiver Acknowledged for IP Account %1.";
inline constexpr char kReadRetrievingUserKeyInfo[] = "Retrieving User Key %1 Configuration";
inline constexpr char kReadUserKeyReceivedInfo[] = "User Key Configuration %1 received";

// ---- Why a read stops (each followed by the session's "Communication Error") ----
inline constexpr char kReadNoPanelObjectText[] = "The read has no panel object to fill";
inline constexpr char kReadBlockFailedText[] = "The %1 received cannot be read: %2";
inline constexpr char kReadRetransmittedText[] =
    "The %1 request was sent again, so the panel's reply cannot be matched to its %2: the read is stopped";
// What a refused device record costs: that device only (loop, device index + 1, the reason).
inline constexpr char kReadRecordRefusedText[] = "Loop %1, Device %2 not read: %3";
// %1 the model received, %2 the address received.
inline constexpr char kReadNoDeviceMadeText[] = "model %1 at address %2 gives no device";
// The blocks a failed load names (kReadBlockFailedText).
inline constexpr char kReadPanelBlockName[] = "panel configuration";
inline constexpr char kReadPointRecordName[] = "internal point record of address %1";
inline constexpr char kReadAddressOutOfRangeText[] =
    "Device address %1 reported by the panel is out of range (1 to %2)";
inline constexpr char kReadUnknownModelText[] = "Device model %1 reported by the panel is unknown";
