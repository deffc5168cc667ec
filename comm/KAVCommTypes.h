#pragma once
// Types that the addressable-panel link shares with the session manager, the main window and the
// diagnostics window, and the link's command bytes.
#include "property_model/EnumInfo.h"

#include <QString>

#include <cstdint>

// The state of a link's port, and the session manager's own state. The link uses ctConnected and
// ctDisconnected only.
QELT_ENUMERATION(TConnectionStatusType, ctTryingToConnect, ctConnected, ctTryingToDisconnect, ctDisconnected,
                 ctInSession, ctError, ctBusy);

// Session failures, reported through OnComError. Ordinals 0-12 as listed.
QELT_ENUMERATION(TComErrorType, etTimeOut, etGeneralError, etDisconnectError, etConnectError, etWrongPanelBrand,
                 etWrongPanelType, etWrongPassword, etRetryFailed, etWrongPanelFWVersion, etNoActiveComPort,
                 etCableError, etConnectionAborted, etNone);

// Filters of the device-status and sensitivity reports; the link sends the filter byte it is given.
QELT_ENUMERATION(TKAVDeviceStatus, dsAll, dsActive, dsAlarm, dsSupervisory, dsTrouble, dsDisabled, dsOther);
QELT_ENUMERATION(TKAVDeviceSensitivity, dsAllSensitivity, dsGT20, dsGT80);

// The information text the session manager's error handler shows for an error kind; empty for
// etTimeOut (the link has shown its own) and etNone. For etWrongPassword the enciphered-initiate
// addition follows (kWrongPasswordDateAddition).
QString ComErrorInfoText(TComErrorType Error);

// Command bytes of the addressable link (byte 3 of a request datagram).
namespace KAVCmd {
inline constexpr uint8_t StatusRequest = 129;
inline constexpr uint8_t EventHistoryReport = 130;
inline constexpr uint8_t ConfigurationDownload = 131;
inline constexpr uint8_t ConfigurationUpload = 132;
inline constexpr uint8_t TerminateCommunications = 133;
inline constexpr uint8_t InitiateSession = 134;
inline constexpr uint8_t InitiateSessionEncrypted = 135;
inline constexpr uint8_t WalkTestReport = 144;
inline constexpr uint8_t DeviceStatusReport = 145;
inline constexpr uint8_t DeviceSensitivityReport = 146;
inline constexpr uint8_t AnalogSystemStatusReport = 147;
inline constexpr uint8_t DeviceActualConfiguration = 151;
inline constexpr uint8_t LoopProgressReport = 152;
inline constexpr uint8_t MappingErrorsReport = 154;
inline constexpr uint8_t MessageCountersReport = 155;
inline constexpr uint8_t ValidDeviceListReport = 156;
inline constexpr uint8_t LoopDeviceStatusReport = 158;
inline constexpr uint8_t InternalPointRange = 159;
inline constexpr uint8_t GetPanelDBVersion = 160;
} // namespace KAVCmd

// The first reply byte of a negative acknowledgement; a NAK is a datagram of exactly 5 bytes.
inline constexpr uint8_t kNakByte = 255;
inline constexpr int kNakDatagramLength = 5;

// Destinations and sources of the configuration requests 131 and 132.
namespace KAVBlock {
inline constexpr uint8_t Panel = 0;
inline constexpr uint8_t Dialer = 1;
inline constexpr uint8_t Device = 2;
inline constexpr uint8_t OffPremises = 3;
inline constexpr uint8_t Receiver = 4;
inline constexpr uint8_t UserKey = 5;
} // namespace KAVBlock

// The name of a command byte, as packet dumps head it; "Unknown Command" for every byte the
// names table does not hold (135 among them).
QString GetCommandFromByte(uint8_t PCommand);
