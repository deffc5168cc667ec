/*
 * Turns two kinds of link code into display text: a session failure into its message, by ordinal,
 * and a command byte into its name, by search. Both tables are constant and both lookups build
 * their QString from them at each call, so no state is shared and no order of calls is needed.
 * Codes outside the tables are answered too, with an empty string or a fixed name.
 */
#include "comm/KAVCommTypes.h"

#include "comm/KAVCommTexts.h"

#include <array>

namespace {

// The position is the key: an entry must stand at its enumerator's ordinal, and the trailing names
// are only comments. Reordering TComErrorType alone would shift the messages without a compile
// error.
constexpr std::array<const char *, EnumCount<TComErrorType>()> kComErrorInfoTexts = {
    "",                                                                  // etTimeOut
    "Communication Error",                                               // etGeneralError
    "Error Disconnecting",                                               // etDisconnectError
    "Error Connecting",                                                  // etConnectError
    "Communication Error Wrong Panel Brand",                             // etWrongPanelBrand
    "Communication Error Wrong Panel Type",                              // etWrongPanelType
    "Login Error!\r\nPossible Reason(s):1. Not able to login to panel.", // etWrongPassword
    "Retry Failed and Communications Were Aborted",                      // etRetryFailed
    "Incompatible Panel FW Version ",                                    // etWrongPanelFWVersion
    "Communication Error! Active ComPort not available.",                // etNoActiveComPort
    "Communication Error! Please check connection.",                     // etCableError
    "Connection Aborted!.",                                              // etConnectionAborted
    "",                                                                  // etNone
};

struct TCommandName
{
    uint8_t Command;
    const char *Name;
};

// Every name the link knows; 135 is not among them.
constexpr TCommandName kCommandNames[] = {
    {129, "Status Request"},
    {130, "Event History Report"},
    {131, "Configuration Download"},
    {132, "Configuration Upload"},
    {133, "Terminate Communications"},
    {134, "Initiate Session"},
    {144, "Walk Test Report"},
    {145, "Device Status Report"},
    {146, "Device Sensitivity/Maintenance Report"},
    {147, "Analog System Status Report"},
    {148, "Firmware Header Download"},
    {149, "Firmware Download"},
    {150, "Firmware Download Complete"},
    {151, "Device Actual Configuration"},
    {152, "Loop Progress Report"},
    {154, "Mapping Errors Report"},
    {155, "Message Counters Report"},
    {156, "Valid Device List Report"},
    {157, "Start CLI"},
    {158, "Loop Device Status Report"},
    {159, "Internal Point Range"},
    {160, "Get Panel DB Version"},
    {161, "Device Diagnostics Report"},
};

} // namespace

QString ComErrorInfoText(TComErrorType Error)
{
    const int ordinal = int(Error);
    // Both bounds are tested before indexing, as a cast can give the enum any number. Ordinal 8
    // (etWrongPanelFWVersion) gives "Incompatible Panel FW Version ", trailing blank included; 13
    // gives a null QString.
    return ordinal >= 0 && ordinal < int(kComErrorInfoTexts.size())
               ? QString::fromLatin1(kComErrorInfoTexts[ordinal])
               : QString();
}

// Searches by value because the bytes have gaps: 152 finds "Loop Progress Report", while 153
// matches no entry and runs through to the fallback. The first match wins, so a second entry for a
// byte would never be reached.
QString GetCommandFromByte(uint8_t PCommand)
{
    for (const TCommandName &c : kCommandNames)
        if (c.Command == PCommand)
            return QString::fromLatin1(c.Name);
    return QString::fromLatin1(kUnknownCommandName);
}
