#pragma once
// The fixed texts of the conventional-panel link (TCommunication): numbered errors, step texts,
// information lines and the modem's command strings. Texts are used exactly as they stand,
// trailing blanks included; "%1" places are filled with QString::arg. Texts shared with the
// addressable link come from KAVCommTexts.h.
#include "comm/KAVCommTexts.h"

// ---- Window messages the link posts to the main window (parameters 0) ----
inline constexpr int WM_CONV_AUTO_ANSWER = 1025; // the panel will call back: answer it
inline constexpr int WM_CONV_HANG_UP = 1026;     // the terminate reply: hang up

// ---- Numbered errors (OnError): the number, the text and whether it pops up ----
struct TConvErrorText
{
    int Number;
    const char *Text;
    bool PopUp;
};
inline constexpr TConvErrorText kErrJumper{
    0, "Please put in the program jumper or \r\nenable the unattended download mode", true};
inline constexpr TConvErrorText kErrTransmissionFailed{2, "Transmission Failed", false};
inline constexpr TConvErrorText kErrPacketCRCConv{3, kPacketCRCErrorText, false};
inline constexpr TConvErrorText kErrPacketSizeConv{4, kPacketSizeErrorText, false};
inline constexpr TConvErrorText kErrPanelMismatched{5, "Panel Mismatched", true};
inline constexpr TConvErrorText kErrPasscodeIncorrect{6, "Passcode Incorrect", true};
inline constexpr TConvErrorText kErrPanelWrite{9, "Panel Write Error", false};
inline constexpr TConvErrorText kErrReadingPanel{10, "Error Reading Panel", false};
inline constexpr TConvErrorText kErrChangingAccessCode{15, "Error changing access code", false};
inline constexpr TConvErrorText kErrReadingHistory{16, "Error Reading event History", false};
inline constexpr TConvErrorText kErrDialerMismatched{10000, "Dialer Mismatchted", true};
// Dialer steps; where the text is followed by a number, the step's number is appended as decimal
// digits and added to the base.
inline constexpr TConvErrorText kErrWriteAccount{11, "Error writing Dialer Account ", false};
inline constexpr TConvErrorText kErrWriteSettings{12, "Error writing Dialer settings", false};
inline constexpr TConvErrorText kErrWriteSystem1{13, "Error writing Dialer System Event 1", false};
inline constexpr TConvErrorText kErrWriteSystem2{14, "Error writing Dialer System Event 2", false};
inline constexpr TConvErrorText kErrWriteIDC{20, "Error Writing IDC", false};
inline constexpr TConvErrorText kErrWriteIDCText{20, "Error Writing IDC Text ", false};
inline constexpr TConvErrorText kErrWriteNAC{40, "Error Writing NAC ", false};
inline constexpr TConvErrorText kErrWriteRestoreCode{94, "Error Writing to NAC/IDC Restore Code", false};
inline constexpr TConvErrorText kErrWriteLCD{96, "Error Writing LCD", false};
inline constexpr TConvErrorText kErrReadAccount{51, "Error reading Dialer Account ", false};
inline constexpr TConvErrorText kErrReadSettings{52, "Error Reading Dialer Settings", false};
inline constexpr TConvErrorText kErrReadSystem1{53, "Error Reading System Event 1", false};
inline constexpr TConvErrorText kErrReadSystem2{54, "Error Reading System Event 2", false};
inline constexpr TConvErrorText kErrReadSystem3{55, "Error Reading System Event 3", false};
inline constexpr TConvErrorText kErrReadIDC{60, "Error reading IDC", false};
inline constexpr TConvErrorText kErrReadNAC{80, "Error Reading Dialer NAC", false};
inline constexpr TConvErrorText kErrReadRestoreCode{95, "Error Reading restore code ", false};
inline constexpr TConvErrorText kErrReadLCD{98, "Error Reading LCD ", false};
inline constexpr TConvErrorText kErrReadZoneText{99, "Error Reading LCD Text", false};

// The lines that follow "Panel Mismatched" and "Dialer Mismatchted", each after "\r\n".
inline constexpr char kConvLineBreak[] = "\r\n";
inline constexpr char kProjectPanelIsA[] = "Project Panel is a ";
inline constexpr char kConnectedPanelIsA[] = "Connected Panel is a ";
inline constexpr char kPanelNameSuffix[] = " Panel";
inline constexpr char kInvalidPanelName[] = "Invalid Panel";
inline constexpr char kProjectDialerIsSecond[] = "Project dialer is a Y-DACT";
inline constexpr char kPanelDialerIsKRO[] = "Panel dialer is a KRODACT";
inline constexpr char kProjectDialerIsKRO[] = "Project dialer is a KRODACT";
inline constexpr char kPanelDialerIsSecond[] = "Panel dialer is a Y-DACT";

// ---- Step texts (OnInfo, after the blank line) ----
inline constexpr char kCheckPanelTypeStep[] = "Check Panel Type";
inline constexpr char kWriteToPanelStep[] = "Write To Panel";
inline constexpr char kWriteMayTakeAMinute[] = "This operation may take a minute.  Please wait!";
inline constexpr char kReadFromPanelStep[] = "Read From Panel";
inline constexpr char kTerminatingStep[] = "Terminating Communication";
inline constexpr char kInitiatingStep[] = "Initiating Session";
inline constexpr char kChangeAccessCodeStep[] = "Change Access Code";
inline constexpr char kWalkTestStep[] = "Walk Test";
// Dialer writes
inline constexpr char kWriteAccountStep[] = "Write To DIALER account %1";
inline constexpr char kWritePLMAccountStep[] = "Write To PLM DIALER account %1";
inline constexpr char kWriteSettingsStep[] = "Write To DIALER Settings";
inline constexpr char kWritePLMSettingsStep[] = "Write To PLM DIALER Settings";
inline constexpr char kWriteSystemStep[] = "Write To DIALER System Event %1";
inline constexpr char kWriteIDCStep[] = "Write To DIALER IDC Event Zone %1";
inline constexpr char kWriteNACStep[] = "Write To DIALER NAC Event Zone %1";
inline constexpr char kWriteRestoreStep[] = "Write To DIALER NAC/IDC Restore Code";
inline constexpr char kWriteZoneTextStep[] = "Write IDC %1 Text";
inline constexpr char kWriteLCDStep[] = "Write LCD %1";
// Dialer reads
inline constexpr char kReadAccountStep[] = "Reading From DIALER account %1";
inline constexpr char kReadSettingsStep[] = "Reading From DIALER Settings";
inline constexpr char kReadSystemStep[] = "Reading From DIALER System Event %1";
inline constexpr char kReadIDCStep[] = "Reading from DIALER IDC Event ZONE %1";
inline constexpr char kReadNACStep[] = "Reading From DIALER NAC Event ZONE %1";
inline constexpr char kReadRestoreStep[] = "Reading From DIALER NAC/IDC Restore Code";
inline constexpr char kReadZoneTextStep[] = "Read IDC %1 Text";
inline constexpr char kReadLCDStep[] = "Reading From LCD %1";

// ---- Information lines ----
inline constexpr char kPanelWriteSuccessful[] = "Panel Write Successful";
inline constexpr char kPanelReadSuccessful[] = "Panel Read Successful";
inline constexpr char kDialerDownloadStart[] = "DIALER Download";
inline constexpr char kDialerUploadStart[] = "DIALER UpLoad";
inline constexpr char kDialerDownloadSuccessful[] = "DIALER Download Successful";
inline constexpr char kDialerReadSuccessful[] = "DIALER Read Successful";
inline constexpr char kEventHistoryReadSuccessful[] = "Event History Read Successful";
inline constexpr char kAccessCodeChanged[] = "Access Code Changed";
// The panel's status file could not be made or written (the reason names the file); the status
// still shows on the facia.
inline constexpr char kStatusNotSavedInfo[] = "The panel status could not be saved: %1";
// The closing line of a write or read that ended short: how it ended, the last record the panel
// acknowledged, and the record that left and got no good reply (which a write's panel may hold);
// or, for a write, that none was written.
inline constexpr char kWriteFailedInfo[] = "Write to panel failed.";
inline constexpr char kWriteStoppedInfo[] = "Write to panel stopped.";
inline constexpr char kReadFailedInfo[] = "Read from panel failed.";
inline constexpr char kReadStoppedInfo[] = "Read from panel stopped.";
inline constexpr char kLastAcknowledgedInfo[] = " Last record acknowledged: %1.";
inline constexpr char kRecordMayBeHeldInfo[] = " %1 was sent; the panel may hold it.";
inline constexpr char kRecordNotAnsweredInfo[] = " %1 was sent; no good reply came.";
inline constexpr char kNoRecordWrittenInfo[] = " No record was written.";
// The closing line of a history read stopped by the user (Hang Up); one that failed closes with
// kErrReadingHistory.
inline constexpr char kHistoryStoppedInfo[] = "Event history read stopped.";
inline constexpr char kDialingInfo[] = "Dialing %1 . . .";
inline constexpr char kHangUpInfo[] = "Hang Up";
