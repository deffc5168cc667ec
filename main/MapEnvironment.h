#pragma once
// What the loop mapping windows reach in the running main window: the configured panel and its
// actual-map companion, the session's mapping read, the communication-status log, the device
// catalogue's defaults for an accepted device, and the smoke-verification notice.
#include "diagnostics/MappingPresenter.h"

#include <optional>

class TDefaultDevices;
class TDisplayMsg;
class TKAVPanel;
class TMainWindowModel;
class TReadWriteCommands;
class TUserPrompt;

// None without an open addressable panel and its actual-map companion, or without the session.
// aCommands (the session's read and write commands) puts the actual map back to its file after a
// mapping read that did not reach its end, and remembers that for the map's next opening (the map
// says so: LastReadPutBack); none: the map keeps what such a read left. aOwner names
// the map window that asks the read (the session drops its request waiting when the window closes:
// TKAVSessionManager::DropRequestsOf).
std::optional<TMapEnvironment> ProgramMapEnvironment(TMainWindowModel &aWindow, TDefaultDevices *aDevices,
                                                     TDisplayMsg *aNotice, TReadWriteCommands *aCommands = nullptr,
                                                     const void *aOwner = nullptr);

// An edit of a configured device of aExpected from the map takes the loop-device window's catalogue
// rules: the device-type defaults with the linked module, serial numbers passed on (the map's
// ApplyEditDefaults and BeginEdit).
void SetMapEditRules(TMapEnvironment &aEnv, TKAVPanel &aExpected, TDefaultDevices &aDevices, TUserPrompt &aPrompt,
                     TChannel aEdition);
