#pragma once
// Fixed texts of the data upgrade. Those shown to the user pass through TranslateText where they are
// shown or written; "%d" in a format text is the number put in.
#include <QLatin1StringView>

namespace DataCompatMsg {

// ---- Notices and questions (display texts) ----
inline constexpr QLatin1StringView SystemEventsReset{
    "System Events have not been updated properly in the panel being loaded, therefore the system events and "
    "their event notification settings have been reset to the default settings of current version of the TOLC. "
    "\r\nIf you have made any configuration settings for system events and their event notification details, "
    "please redo the changes once the panel is loaded."};
inline constexpr QLatin1StringView TestFrequencyDefaulted{
    "Dialer Transmission Test Frequency is converted from\r\ndays to hours in this version of TOLC.\r\nDuring "
    "this conversion to hours, value of Dialer\r\nTransmission Test Frequency is not in the range of 0\r\nto 240 "
    "hours.\r\nHence this value is defaulted to 6hrs."};
inline constexpr QLatin1StringView UserKeyAlarmOn{
    "User Key 1 function will be defaulted to \"Alarm ON\" to\r\ncomply with ULC S527 requirements.\r\nDo you "
    "want to Continue?"};

// ---- Failures of a run (raised; the caller shows them) ----
// %1 the ".BAK" file found.
inline constexpr QLatin1StringView BackupExists{
    "The panel's files were not upgraded: \"%1\" already exists. It may be the only good copy left by an "
    "upgrade that was cut short; check the panel's files and move it away before opening the panel."};
// %1 the file, %2 the reason.
inline constexpr QLatin1StringView BackupFailed{
    "The panel's files were not upgraded: \"%1\" cannot be backed up: %2"};
// %1 the failure, %2 the files left as the failed run made them (one a line).
inline constexpr QLatin1StringView RollbackIncomplete{
    "%1\r\nThese files could not be put back as they were; their \".BAK\" copies are kept:\r\n%2"};
// %1 the attribute, %2 the text.
inline constexpr QLatin1StringView NotAnInteger{"'%2' is not a valid integer value (%1)"};
// The document a step or a version test failed on: %1 the file, %2 the failure.
inline constexpr QLatin1StringView FailedInFile{"\"%1\": %2"};
// An attribute that is not of its type: %1 the attribute, %2 its text, %3 the conversion error.
inline constexpr QLatin1StringView AttributeNotReadable{"%1=\"%2\": %3"};
// A code that the built-in phrase cannot read or that cannot be enciphered anew. %1 the attribute.
inline constexpr QLatin1StringView CodeNotReadable{
    "The panel code \"%1\" cannot be read with the built-in phrase; the panel's files were left as they were."};
inline constexpr QLatin1StringView CodeNotEnciphered{
    "The panel code \"%1\" cannot be enciphered with the installation key; the panel's files were left as they "
    "were."};
// %1 the name, %2 what it should name.
inline constexpr QLatin1StringView UnknownName{"Unknown %2 name \"%1\""};

} // namespace DataCompatMsg
