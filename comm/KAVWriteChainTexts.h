#pragma once
// The fixed texts of the write to an addressable panel, used exactly as they stand; "%1", "%2" are
// filled with QString::arg.

inline constexpr char kSendingPanelConfigurationInfo[] = "Sending Panel Configuration";
inline constexpr char kPanelConfigurationAcknowledgedInfo[] = "Panel Configuration Acknowledged";
inline constexpr char kSendingInternalPointRangeInfo[] = "Sending Internal PointRange for Category %1";
// Internal points: loop 0 and the point's address.
inline constexpr char kDownloadingLoopDeviceInfo[] = "Downloading Loop %1, Device %2";
inline constexpr char kInternalPointAcknowledgedInfo[] = "Device Configuration Loop %1, Address %2 acknowledged";
inline constexpr char kSendDeviceConfigurationInfo[] = "Send Device Configuration for Loop %1, Address %2";
inline constexpr char kSendingDeviceConfigurationInfo[] = "Sending Device Configuration for Loop %1, Address %2";
inline constexpr char kGettingValidDeviceListInfo[] = "Getting Valid Device List for Loop %1";
// Loop devices: the loop and the device's address (the acknowledgement: its position).
inline constexpr char kRetrievingDeviceConfigurationInfo[] =
    "Retrieving Device Configuration Loop %1 Device Index %2";
inline constexpr char kDeviceConfigurationAcknowledgedInfo[] =
    "Device Configuration Loop %1 Device Index %2 Acknowledged";
// With the trailing blank.
inline constexpr char kSendingLoopDeviceConfigurationInfo[] =
    "Sending Device Configuration Loop %1 Device Index %2 ";
inline constexpr char kDeletingDeviceConfigurationInfo[] = "Deleting Device Configuration Loop %1 Device Index %2";
inline constexpr char kNoMoreLoopsInfo[] = "No more loops";
inline constexpr char kOPNotificationAcknowledgedInfo[] = "OP Notification Acknowledged";
inline constexpr char kSendingOHNotificationAccountInfo[] = "Sending OH Notification for IP Account %1.";
inline constexpr char kSendingOHNotificationInfo[] = "Sending OH Notification.";
inline constexpr char kOHReceiverAcknowledgedAccountInfo[] = "OH Receiver Acknowledged for IP Account %1.";
inline constexpr char kOHReceiverAcknowledgedInfo[] = "OH Receiver Acknowledged";
inline constexpr char kSendingDACTConfigurationInfo[] = "Sending DACT Configuration";
inline constexpr char kDACTConfigurationAcknowledgedInfo[] = "DACT Configuration Acknowledged";
inline constexpr char kSendingUserKeyInfo[] = "Sending User Key %1 Configuration";
inline constexpr char kUserKeyAcknowledgedInfo[] = "User Key %1 Configuration Acknowledged";

// ---- The blocks by name (how far a write that did not reach its end got) ----
inline constexpr char kPanelBlockName[] = "Panel Configuration";
// The loop (0: an internal point) and the address.
inline constexpr char kDeviceRecordName[] = "Loop %1, Address %2";
inline constexpr char kDeleteRecordName[] = "Loop %1, Address %2 (deleted)";
inline constexpr char kOPBlockName[] = "OP Notification";
inline constexpr char kReceiverBlockName[] = "OH Receiver for IP Account %1";
inline constexpr char kDialerBlockName[] = "DACT Configuration";
inline constexpr char kUserKeyBlockName[] = "User Key %1 Configuration";

// ---- Why a write stopped (then the session's "Communication Error") ----
inline constexpr char kWriteNoPanelObjectError[] = "Write stopped: no configured panel to write";
// The block kind and the encoder's reason.
inline constexpr char kWriteBlockNotEncodedError[] = "Write stopped: block %1 could not be built: %2";
// The loop and the device's address.
inline constexpr char kWriteBadDeviceAddressError[] = "Write stopped: loop %1 has a device at address %2";
// An entry of the panel's valid device list that names no device, and the loop.
inline constexpr char kWriteBadDeviceIndexError[] =
    "Write stopped: device index '%1' in the valid device list of loop %2";
// Why a block could not be built (the second part of kWriteBlockNotEncodedError).
inline constexpr char kWriteNoDeviceAtError[] = "no device at position %1 of loop %2";
inline constexpr char kWriteUnknownKindError[] = "unknown block kind %1";
inline constexpr char kWriteNoBlockForVersionError[] = "no block for database version '%1'";
