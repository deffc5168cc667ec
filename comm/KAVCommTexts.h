#pragma once
// The fixed texts of the addressable-panel link: numbered errors, information lines, questions and
// notices, and the modem's command strings. Texts are used exactly as they stand; "%1" places are
// filled with QString::arg.

// Numbered errors (OnError).
inline constexpr int kErrPacketCRC = 3;
inline constexpr int kErrPacketSize = 4;
inline constexpr int kErrWriteToPanelFailed = 999;
inline constexpr int kErrNakBase = 5000;
inline constexpr char kPacketCRCErrorText[] = "Packet CRC Error";
inline constexpr char kPacketSizeErrorText[] = "Packet Size Error";
inline constexpr char kNackAText[] = "NACK A";
inline constexpr char kNackBText[] = "NACK B";
inline constexpr char kNak4Text[] =
    "The write operation requires a\r\nuser to log on with a level 2 password at the panel";
inline constexpr char kWriteToPanelFailedText[] = "Write to panel failed!";

// Information lines (OnInfo).
inline constexpr char kCommunicationTimeOutText[] = "Communication Time Out\rCheck your connection.";
inline constexpr char kRetransmittingText[] = "Retransmitting . . .";
// The connection ended from the panel's side while a request waited for its reply.
inline constexpr char kPanelClosedConnectionText[] = "The panel closed the connection.";
inline constexpr char kBlankInfoLine[] = " ";
inline constexpr char kStatusRequestInfo[] = "Status Request";
inline constexpr char kEventHistoryInfo[] = "Event History";
inline constexpr char kStatusRequestedInfo[] = "Status Requested";
inline constexpr char kSessionInitiatedInfo[] = "Session initiated";
inline constexpr char kWaitingForCallbackInfo[] = "Waiting for callback";
inline constexpr char kConnectedAtInfo[] = "Connected at %1";
inline constexpr char kAutoAnsweringInfo[] = "Auto Answering . . .";
inline constexpr char kAnsweringCallInfo[] = "Answering call . . .";
// A port that cannot be opened: its COM name and the reason.
inline constexpr char kPortOpenFailedInfo[] = "%1: %2";
inline constexpr char kNoDeviceForPortText[] = "no serial device is set for this port";
// A port written to while it is not open, with no other reason known.
inline constexpr char kPortNotOpenText[] = "the port is not open";
inline constexpr char kConnectTimedOutText[] = "connection timed out";
// A reply refused for its length: the request, the bytes received, the length its header gives.
inline constexpr char kReplyLengthRefusedText[] =
    "Reply to %1 refused: %2 bytes received, its length field says %3";
inline constexpr char kReplyCutDroppedText[] =
    "Reply to %1 incomplete at the time-out: %2 bytes received, its length field says %3; dropped";
// The same when too few bytes came to read the length field (an enciphered reply's first block).
inline constexpr char kReplyCutUnreadText[] =
    "Reply to %1 incomplete at the time-out: %2 bytes received, too few to read its length; dropped";
// A reply to the terminate request with a status the session does not know (its bytes in hex).
inline constexpr char kTerminateUnexpectedReplyText[] = "Unexpected reply to Terminate Communications: %1";
// A reply to the terminate request that holds no byte at all.
inline constexpr char kTerminateEmptyReplyText[] = "Empty reply to Terminate Communications";
// The terminate request refused (the panel's code): the session ends all the same.
inline constexpr char kTerminateRefusedText[] = "The panel refused to end the session (code %1).";
// The terminate request never answered: the line is given up without the panel's word.
inline constexpr char kTerminateNotConfirmedText[] = "The panel did not confirm the end of the session.";

// Display lines (OnDisplayInfo).
inline constexpr char kCallCancelledText[] = "Call Cancelled";

// Packet dump.
inline constexpr char kReceivedDumpHeader[] = "Received:";
inline constexpr char kUnknownCommandName[] = "Unknown Command";
inline constexpr char kRedactedByte[] = "[**]";

// Questions and boxes.
inline constexpr char kUnencryptedFirmwareQuestion[] =
    "Your Panel has unencrypted Firmware, would you like to proceed with unsecure communication mode?\r\n"
    "For Secure communication please upgrade your Firmware to 4.30 or higher version.";
inline constexpr char kPanelTypeMismatchText[] =
    "Panel Type Mismatch: Expecting \"%1\" panel but connected to \"%2\" panel.";
// A connected panel of a brand the running edition does not work with (its name, or "Invalid Panel
// Type" for codes no model has).
inline constexpr char kPanelBrandMismatchText[] =
    "Panel Brand Mismatch: connected to \"%1\" panel, a brand this program does not work with.";
inline constexpr char kMigrateQuestionText[] = "Do you wish to migrate from %1 To %2";
inline constexpr char kRS232AfterMigrationText[] =
    "Please set \"RS232 TOLC Enable\" option again after migration.";
inline constexpr char kIncompatibleFirmwareText[] =
    "This Version of TOLC is not compatible with %1 firmware version. Please check the release notes and TOLC "
    "about box for compatible firmware versions.";
inline constexpr char kInvalidPanelTypeName[] = "Invalid Panel Type";

// The session manager's information texts per TComErrorType (KAVCommTypes.cpp holds the table).
inline constexpr char kWrongPasswordDateAddition[] = "\r\n2. Panel date is not matching with System date.";

// Hayes modem strings.
inline constexpr char kModemDial[] = "ATDT%1\r";
inline constexpr char kModemEchoOn[] = "ATE1\r\n";
inline constexpr char kModemDcdFollowsCarrier[] = "AT&C1\r\n";
inline constexpr char kModemAnswerAfter2Rings[] = "ATS0=2\r\n";
inline constexpr char kModemNoAutoAnswer[] = "ATS0=0\r\n";
inline constexpr char kModemAnswer[] = "ATA\r\n";
inline constexpr char kModemHangUp[] = "ATH0\r\n";
inline constexpr char kModemReset[] = "ATZ\r\n";
inline constexpr char kModemRing[] = "RING";
