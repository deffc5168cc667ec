#pragma once
// The fixed texts of the addressable-panel session: the communication-status log, the please-wait
// box and the session manager. Texts are used exactly as they stand; "%1" places are filled with
// QString::arg.

// ---- Communication-status log ----
inline constexpr char kCommStatusCaption[] = "Communication Status";
inline constexpr char kInfoPrefix[] = "(INFO) ";
inline constexpr char kErrorLineFormat[] = "(ERROR) %1 : %2";
inline constexpr char kWithRetriesSuffix[] = " with Retries!";
inline constexpr char kDisconnectQuestion[] = "Are you sure that you want to disconnect?";
inline constexpr char kLogfileSavedText[] = "Logfile is saved successfully.";
// A log file that could not be written: the file and the reason.
inline constexpr char kLogfileNotSavedText[] = "The log file %1 could not be saved: %2";
inline constexpr char kCancelCaption[] = "&Cancel";
inline constexpr char kCloseCaption[] = "Close";
inline constexpr char kSaveAsCaption[] = "&Save as";
inline constexpr char kErrorCountCaption[] = "Error Count:";
inline constexpr char kRetryCountCaption[] = "Retry Count:";
inline constexpr char kLogFileFilter[] = "*.txt";
inline constexpr char kLogFileExtension[] = "txt";

// The closing line of a write or a read that did not reach its end: stopped by the user, or failed.
inline constexpr char kWriteStoppedLine[] = "Write to panel stopped.";
inline constexpr char kWriteFailedLine[] = "Write to panel failed.";
inline constexpr char kReadStoppedLine[] = "Read from panel stopped.";
inline constexpr char kReadFailedLine[] = "Read from panel failed.";
// What the panel may hold after such a write, on the lines after: the last block it acknowledged,
// and the block sent whose reply never came (the block's name); or that none was written.
inline constexpr char kLastBlockAcknowledgedText[] = "Last block acknowledged: %1.";
inline constexpr char kBlockMayBeHeldText[] = "%1 was sent; the panel may hold it.";
inline constexpr char kNoBlockWrittenText[] = "No block was written.";
// The closing lines of a diagnostics read ("Refresh" of the diagnostics window) that did not reach
// its end: the window goes on showing what its last complete read stored.
inline constexpr char kDiagnosticsStoppedLine[] = "Diagnostics refresh stopped.";
inline constexpr char kDiagnosticsFailedLine[] = "Diagnostics refresh failed.";
inline constexpr char kDiagnosticsLastRefreshText[] = "The diagnostics window shows the last complete refresh.";
// The closing line of a report read or a mapping read that did not reach its end.
inline constexpr char kHistoryStoppedLine[] = "History report read stopped.";
inline constexpr char kHistoryFailedLine[] = "History report read failed.";
inline constexpr char kWalkTestStoppedLine[] = "Walk test report read stopped.";
inline constexpr char kWalkTestFailedLine[] = "Walk test report read failed.";
inline constexpr char kDeviceStatusStoppedLine[] = "Device status report read stopped.";
inline constexpr char kDeviceStatusFailedLine[] = "Device status report read failed.";
inline constexpr char kSensitivityStoppedLine[] = "Device sensitivity report read stopped.";
inline constexpr char kSensitivityFailedLine[] = "Device sensitivity report read failed.";
inline constexpr char kMappingStoppedLine[] = "Mapping read stopped.";
inline constexpr char kMappingFailedLine[] = "Mapping read failed.";

// The operations by name, in the lines and notices that name one.
inline constexpr char kWriteName[] = "Write to panel";
inline constexpr char kReadName[] = "Read from panel";
inline constexpr char kStatusName[] = "Panel status read";
inline constexpr char kDiagnosticsName[] = "Diagnostics refresh";
inline constexpr char kMappingName[] = "Mapping read";
inline constexpr char kHistoryName[] = "History report read";
inline constexpr char kWalkTestName[] = "Walk test report read";
inline constexpr char kDeviceStatusName[] = "Device status report read";
inline constexpr char kSensitivityName[] = "Device sensitivity report read";
// An operation that waited for the one under way, and the session ended first (the operation's name).
inline constexpr char kDidNotStartLine[] = "%1 did not start.";
// An operation being prepared (its window's question or preview standing) when the session it was
// prepared in ended (the operation's name).
inline constexpr char kDidNotStartLostLine[] = "%1 did not start: the connection to the panel was lost.";
// An operation asked when it may not be (the operation's name; %2 the name of the one that waits).
inline constexpr char kRefusedWhileConnectingText[] =
    "%1 cannot start while the connection to the panel is being made. Ask again once it is connected.";
inline constexpr char kRefusedUnderWayText[] = "%1 is under way already.";
inline constexpr char kRefusedWaitingText[] = "%1 is waiting already for the operation under way to end.";
inline constexpr char kRefusedAnotherWaitsText[] =
    "%1 cannot start now: %2 is waiting for the operation under way to end.";
// The operation asked is ending (a question or window of its end is open), or another is being
// prepared (its window's checks and questions); %2 the other's name.
inline constexpr char kRefusedEndingText[] = "%1 is ending. Ask again once it has ended.";
inline constexpr char kRefusedPreparingText[] = "%1 cannot start now: %2 is being prepared.";

// ---- Please-wait box ----
inline constexpr char kPleaseWaitCaption[] = "Please Wait";
inline constexpr char kPleaseWaitLabel[] = "The system is busy. Please wait.";
inline constexpr char kBusyTimerLine[] = "Busy timer";
inline constexpr char kBusyTimerWaitCompleteLine[] = "Busy timer wait complete";

// ---- Session manager: information lines ----
inline constexpr char kNoPanelSelectedInfo[] = "No KAV Panel Selected";
inline constexpr char kTryingToConnectInfo[] = "Trying to connect. Please Wait...";
inline constexpr char kTryingToInitializeInfo[] = "Trying To Initialize a Session";
inline constexpr char kToWord[] = " to ";
inline constexpr char kPleaseWaitSuffix[] = " Please Wait...";
inline constexpr char kSessionInitializedInfo[] = "Session Initialized";
inline constexpr char kConnectedInfo[] = "Connected";
inline constexpr char kTryingToDisconnectInfo[] = "Trying to disconnect. Please Wait...";
inline constexpr char kDisconnectedInfo[] = "Disconnected...";
inline constexpr char kConfigurationUploadCompleteInfo[] = "Configuration Upload Complete";
inline constexpr char kWaitingForProcessInfo[] = "Waiting for current process to complete";
// The same text for every operation that the user stops waiting for.
inline constexpr char kUserAbortedWaitInfo[] = "User aborted Mapping Upload from Busy Form";
inline constexpr char kStartingWriteInfo[] = "Starting Configuration Write To Panel";
inline constexpr char kStartingReadInfo[] = "Starting Configuration Read From Panel";
inline constexpr char kCheckingConnectionInfo[] = "Checking Connection...";
inline constexpr char kBeginMappingInfo[] = "Begin Mapping Upload";
// The status reply was shorter than its 65 bytes.
inline constexpr char kShortStatusReplyInfo[] = "Status reply too short: %1 of %2 bytes";

// ---- Session manager: questions and boxes ----
inline constexpr char kNotConnectedQuestion[] = "Not connected to the panel, would you like to connect?";
inline constexpr char kComPortConnectHint[] =
    "Set \"Printer/VQB\" type to option \"None/QELT\" on the Panel and in TOLC.\r\n"
    "Set the \"RS232 TOLC Enable\" option on the panel before communicating";
inline constexpr char kCannotDeleteWhileConnected[] = "Cannot delete panel while connected";
inline constexpr char kIncompatibleDBVersionsText[] = "Incompatible Database versions";

// ---- Session manager: trace lines ----
inline constexpr char kTraceConnectToPanel[] = "ConnectToPanel";
inline constexpr char kTraceConnectViaModem[] = "Connect via Modem";
inline constexpr char kTraceConnectViaComPort[] = "Connect via ComPort";
inline constexpr char kTraceConnectViaTcpIp[] = "Connect via TCPIP";
